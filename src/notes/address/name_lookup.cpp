// Turning a directory item into the text of a short name.
#include "notes/address/name_lookup.h"

#include <algorithm>

#include "base/bounded_text.h"

namespace tess::notes {
namespace {

constexpr std::string_view kUsersView = "$Users";
constexpr std::string_view kShortNameItem = "ShortName";
constexpr std::string_view kJoin = "; ";

template <typename T, typename Text>
std::string joined(const std::vector<T>& values, Text text) {
  std::string result;
  for (const auto& value : values) {
    if (!result.empty()) result += kJoin;
    result += text(value);
  }
  return result;
}

std::string itemText(const DirectoryItem& item) {
  const auto number = [](double value) { return formatString("%g", value); };
  const auto same = [](const std::string& text) { return text; };
  switch (item.type) {
    case kItemNumber:
      return item.numbers.empty() ? std::string() : number(item.numbers.front());
    case kItemNumberList:
      return joined(item.numbers, number);
    case kItemTime:
      return item.times.empty() ? std::string() : item.times.front();
    case kItemTimeList: {
      std::string text = joined(item.times, same);
      const std::string ranges =
          joined(item.ranges, [](const auto& range) { return range.first + " - " + range.second; });
      if (!text.empty() && !ranges.empty()) text += kJoin;
      return text + ranges;
    }
    case kItemText:
      return item.texts.empty() ? std::string() : item.texts.front();
    case kItemTextList:
      return joined(item.texts, same);
    default:
      return {};
  }
}

}  // namespace

std::uint16_t LookupItemText(const DirectoryItem& item, std::span<char> out) {
  const std::span<char> bounded = out.first(std::min(out.size(), kItemTextSize));
  copyText(bounded, "");
  if (const std::uint16_t status = item.status & kNotesStatusMask; status != 0) return status;
  copyText(bounded, itemText(item));
  return 0;
}

std::uint16_t LookupShortName(NameDirectoryApi& api, std::string_view userName, std::string_view server,
                              std::string_view, std::span<char> out) {
  copyText(out, "");
  std::vector<DirectoryItem> matches;
  if (api.lookup(server, kUsersView, userName, kShortNameItem, matches) != 0) return 0;
  for (const auto& match : matches) {
    if (match.type == 0) continue;
    if (const std::uint16_t status = LookupItemText(match, out); status != 0) return status;
  }
  return 0;
}

}  // namespace tess::notes
