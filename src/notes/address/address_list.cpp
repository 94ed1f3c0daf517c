// From the entries of a Notes address list to one engine recipient text.
#include "notes/address/address_list.h"

#include <fstream>
#include <vector>

#include "base/bounded_text.h"
#include "notes/address/address_scanners.h"
#include "notes/address/packed_string.h"
#include "notes/address/recipients.h"

namespace tess::notes {
namespace {

// Spaces around at-signs and before the entry go; the work is done on characters, since an
// at-sign byte can be the second half of a double-byte character.
PackedString tidyEntry(PackedString entry) {
  entry.erase(0, entry.find_first_not_of(u' ') == kNoPosition ? entry.size() : entry.find_first_not_of(u' '));
  for (std::size_t at = entry.find(u'@'); at != kNoPosition; at = entry.find(u'@', at + 1)) {
    std::size_t before = at;
    while (before > 0 && entry[before - 1] == u' ') --before;
    entry.erase(before, at - before);
    at = before;
    std::size_t after = at + 1;
    while (after < entry.size() && entry[after] == u' ') ++after;
    entry.erase(at + 1, after - at - 1);
  }
  return entry;
}

std::string resolveCanonical(PackedString entry, AddressDirectory& directory) {
  if (const std::size_t at = entry.find(u'@'); at != kNoPosition) entry.erase(at);
  std::string abbreviated = directory.abbreviateName(Unpack(entry));
  if (const auto server = directory.mailServer()) {
    std::string shortName = directory.shortName(abbreviated, *server);
    // The short name's at-sign is looked for in the text as the directory gave it.
    if (shortName.find('@') != std::string::npos) return shortName;
  }
  return abbreviated;
}

}  // namespace

std::optional<MailServer> ParseMailServer(std::string_view value) {
  if (value.empty()) return std::nullopt;
  constexpr std::string_view kServerLabel = "CN=";
  constexpr std::size_t kOrganisationLabel = 2;  // "O="
  const std::size_t slash = value.find('/');
  std::string_view server = value.substr(0, slash);
  if (server.starts_with(kServerLabel)) server.remove_prefix(kServerLabel.size());
  MailServer result{std::string(server), {}};
  if (slash != std::string_view::npos && value.size() > slash + kOrganisationLabel)
    result.organisation = value.substr(slash + 1 + kOrganisationLabel);
  return result;
}

std::string ConvertAddressList(const CodePage& page, std::string_view notesList, AddressDirectory& directory,
                               std::string_view dumpPath) {
  std::ofstream dump;
  if (dumpPath.size() > 1) dump.open(std::string(dumpPath), std::ios::binary | std::ios::app);
  if (notesList.size() <= kNotesListSeparator.size()) return {};

  try {
    const PackedString list = Pack(page, notesList);
    const PackedString separator = Pack(page, kNotesListSeparator);
    const std::string kComma[] = {","};
    CRecipList recipients;
    for (std::size_t start = 0, end; (end = list.find(separator, start)) != kNoPosition;
         start = end + separator.size()) {
      const PackedString raw = list.substr(start, end - start);
      if (dump.is_open()) dump << Unpack(raw) << '\n';
      PackedString entry = tidyEntry(raw);
      std::string text =
          entry.starts_with(u"CN=") ? resolveCanonical(std::move(entry), directory) : Unpack(entry);
      const auto report = [&](const char* what) {
        directory.log(formatString("ConvertAddressList: the entry \"%.100s\" %s", text.c_str(), what));
      };
      if (!ConvertNameList(page, kComma, text, false)) report("could not be quoted; it is used as it stands");
      // A recipient that does not parse keeps what was recognised of it; the rest still count.
      const std::size_t before = recipients.size();
      if (recipients.Add(page, text) != kRecipOk) report("did not parse whole");
      for (std::size_t i = before; i < recipients.size(); ++i)
        if (!recipients[i].text(PR_DISPLAY_NAME) && !recipients[i].text(PR_EMAIL_ADDRESS))
          report("has neither name nor address; left out");
    }
    std::string result;
    if (const std::int32_t status = recipients.Format(page, result, nullptr, std::string::npos, 0,
                                                      kFormatDropEqualName | kFormatNoTypePrefix);
        status != kRecipOk) {
      directory.log(formatString("ConvertAddressList: formatting the recipients failed (0x%08X)",
                                 static_cast<unsigned>(status)));
      return {};
    }
    return result;
  } catch (const std::exception& e) {
    directory.log(std::string("ConvertAddressList: ") + e.what());
    return {};
  }
}

}  // namespace tess::notes
