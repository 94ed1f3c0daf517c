// A user's short name in the "$Users" view of a Notes server. The directory calls themselves
// belong to the Notes C API, which the plug-in binds by ordinal; this side takes their answer
// item by item and turns it into text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tess::notes {

// Ordinals of the directory calls in the Notes C API library.
inline constexpr int kNameLookupOrdinal = 2815;
inline constexpr int kLockObjectOrdinal = 182;
inline constexpr int kUnlockObjectOrdinal = 183;
inline constexpr int kFreeMemoryOrdinal = 143;
inline constexpr int kLocateNameOrdinal = 2839;
inline constexpr int kLocateMatchOrdinal = 2840;
inline constexpr int kLocateItemOrdinal = 2841;
inline constexpr int kTimeToTextOrdinal = 224;
inline constexpr int kTextListEntryOrdinal = 2842;

// Item type words.
inline constexpr std::uint16_t kItemNumber = 0x0300;
inline constexpr std::uint16_t kItemNumberList = 0x0301;
inline constexpr std::uint16_t kItemTime = 0x0400;
inline constexpr std::uint16_t kItemTimeList = 0x0401;  // times and ranges
inline constexpr std::uint16_t kItemText = 0x0500;
inline constexpr std::uint16_t kItemTextList = 0x0501;

inline constexpr std::size_t kItemTextSize = 512;  // the output buffer, terminator included
inline constexpr std::uint16_t kNotesStatusMask = 0x3FFF;

// One match's first item, as the binding read it: times already turned into text by the
// time-to-text call, list entries fetched one by one. `status` is that of a call that failed
// while the item was read.
struct DirectoryItem {
  std::uint16_t type = 0;
  std::vector<double> numbers;
  std::vector<std::string> times;
  std::vector<std::pair<std::string, std::string>> ranges;
  std::vector<std::string> texts;
  std::uint16_t status = 0;
};

class NameDirectoryApi {
 public:
  virtual ~NameDirectoryApi() = default;
  // Looks `name` up in `nameSpace` of `server` for `item`. Each match gives its item, or an
  // item of type 0 when the match lacks it. A nonzero status means nothing was found.
  virtual std::uint16_t lookup(std::string_view server, std::string_view nameSpace, std::string_view name,
                               std::string_view item, std::vector<DirectoryItem>& matches) = 0;
};

// Writes the item's text into `out` (at most kItemTextSize bytes with the terminator): numbers
// with "%g", list entries joined by "; ", ranges as start " - " end, texts as they are; any
// other type gives the empty text. Returns 0 or the item's status (its low 14 bits).
std::uint16_t LookupItemText(const DirectoryItem& item, std::span<char> out);

// The "ShortName" of `userName` on `server` into `out` (empty when none is found); the last
// match with the item wins. The organisation is not needed for the look-up.
std::uint16_t LookupShortName(NameDirectoryApi& api, std::string_view userName, std::string_view server,
                              std::string_view organisation, std::span<char> out);

}  // namespace tess::notes
