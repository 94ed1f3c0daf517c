// Which read-flag snapshot a scan compares with, and where the next one goes. Two files take
// turns in the data directory; the state file's [READFLAGS] section names them with the date of
// the scan that wrote each:
//   CURRDATE   date of the snapshot the last scan wrote
//   CURRFILE   the file the next scan writes (it holds the current snapshot until a rotation)
//   LAST1DATE  date of the previous snapshot
//   LAST1FILE  file of the previous snapshot
// The engine hands back the stamp of the last synchronisation it took over; a stamp equal to
// CURRDATE rotates the files, one equal to LAST1DATE reuses the older snapshot, and any other
// starts afresh from the unread list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/email/read_flag_map.h"

namespace tess::notes {

struct SnapshotTime {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const SnapshotTime&, const SnapshotTime&) = default;
};

inline constexpr char kSnapshotFileA[] = "ABC.JX";
inline constexpr char kSnapshotFileB[] = "XYZ.JX";
inline constexpr char kReadFlagsSection[] = "READFLAGS";
// The date a fresh snapshot is seeded with: it matches no engine stamp.
inline constexpr char kSeedSnapshotDate[] = "01,28,1996,15,45,53,000";

// "MM,DD,YYYY,HH,MM,SS,000", 23 characters.
std::string snapshotDateText(const SnapshotTime& time);
// Month, day, year, hour, minute and second from a date text; nothing for a text without them.
std::optional<SnapshotTime> parseSnapshotDate(std::string_view text);

class ReadFlagSnapshots {
 public:
  ReadFlagSnapshots(std::string stateFile, std::string dataDirectory)
      : stateFile_(std::move(stateFile)), dataDirectory_(std::move(dataDirectory)) {}

  // Loads into `map` the snapshot that belongs to `engineStamp` (none: the current one), seeding
  // and rotating the files as the section above describes. `unread` seeds a fresh snapshot.
  void read(ReadFlagMap& map, const std::vector<std::uint32_t>& unread,
            const std::optional<SnapshotTime>& engineStamp) const;
  // Saves `map` as the current snapshot; with `scanTime`, dated by it.
  void write(const ReadFlagMap& map, const std::optional<SnapshotTime>& scanTime) const;
  // Drops the bookkeeping and both files (another mail database).
  void forget() const;

  std::string pathOf(const std::string& file) const;

 private:
  std::optional<std::string> value(const char* key) const;
  bool dateEquals(const char* key, const SnapshotTime& time) const;

  std::string stateFile_;
  std::string dataDirectory_;
};

}  // namespace tess::notes
