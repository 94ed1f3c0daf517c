// Reading and composing multi-values.

#include "organizer/values/multi_values.h"

namespace tess::organizer {
namespace {

// A stored list is cut into views, and engine text is turned back into the stored form. Both
// directions skip or stop at empty items, because an empty item marks the end of a list. The views
// point into the caller's buffers, which must outlive them.
constexpr std::size_t kBlanksDroppedAfterComma = 5;

std::string stored(const std::vector<std::string_view>& items) {
  std::string list;
  for (const auto item : items) {
    // Without items only the closing NUL is written, which is the empty list.
    if (item.empty()) continue;
    list.append(item);
    list += '\0';
  }
  list += '\0';
  return list;
}

}  // namespace

std::vector<std::string_view> multiValueItems(std::string_view list) {
  std::vector<std::string_view> items;
  while (!list.empty() && list.front() != '\0') {
    const auto end = list.find('\0');
    items.push_back(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return items;
}

std::string joinMultiValue(std::string_view list) {
  std::string text;
  for (const auto item : multiValueItems(list)) {
    if (!text.empty()) text += ", ";
    text.append(item);
  }
  return text;
}

std::string multiValueToStore(std::string_view text, std::optional<std::string_view> existing) {
  std::vector<std::string_view> items;
  if (text.find(',') != std::string_view::npos) {
    while (true) {
      const auto comma = text.find(',');
      items.push_back(text.substr(0, comma));
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
      // Blanks go only after a comma: "a,  b,,c" is stored as a, b and c.
      for (std::size_t n = 0; n < kBlanksDroppedAfterComma && text.starts_with(' '); ++n)
        text.remove_prefix(1);
    }
    return stored(items);
  }
  if (text.empty()) return stored(items);
  items.push_back(text);
  if (existing) {
    const auto old = multiValueItems(*existing);
    // Index 0 is the replaced item: with A, B, C stored, the text "B" gives B, C.
    for (std::size_t i = 1; i < old.size(); ++i)
      if (old[i] != text) items.push_back(old[i]);
  }
  return stored(items);
}

}  // namespace tess::organizer
