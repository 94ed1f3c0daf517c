// The rotation of the two snapshot files and their dates in the state file.

#include "notes/email/snapshot_files.h"

#include <windows.h>

#include <algorithm>
#include <charconv>

#include "base/bounded_text.h"
#include "base/profile_file.h"

namespace tess::notes {
namespace {

constexpr char kCurrentDate[] = "CURRDATE";
constexpr char kCurrentFile[] = "CURRFILE";
constexpr char kLastDate[] = "LAST1DATE";
constexpr char kLastFile[] = "LAST1FILE";
// The values are read as into a 25-character buffer.
constexpr std::size_t kMaxValueLength = 24;

std::string otherFile(const std::string& file) {
  return file == kSnapshotFileA ? kSnapshotFileB : kSnapshotFileA;
}

}  // namespace

std::string snapshotDateText(const SnapshotTime& t) {
  std::string text =
      formatString("%2ld,%2ld,%4ld,%2ld,%2ld,%2ld,%3ld", static_cast<long>(t.month), static_cast<long>(t.day),
                   static_cast<long>(t.year), static_cast<long>(t.hour), static_cast<long>(t.minute),
                   static_cast<long>(t.second), 0L);
  std::replace(text.begin(), text.end(), ' ', '0');
  return text.substr(0, kMaxValueLength);
}

std::optional<SnapshotTime> parseSnapshotDate(std::string_view text) {
  int fields[6] = {};
  for (int& field : fields) {
    const size_t comma = text.find(',');
    const auto part = text.substr(0, comma);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), field);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    if (comma == std::string_view::npos) {
      if (&field != &fields[5]) return std::nullopt;
      break;
    }
    text.remove_prefix(comma + 1);
  }
  return SnapshotTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

std::string ReadFlagSnapshots::pathOf(const std::string& file) const {
  if (dataDirectory_.empty() || dataDirectory_.back() == '\\' || dataDirectory_.back() == '/')
    return dataDirectory_ + file;
  return dataDirectory_ + "\\" + file;
}

std::optional<std::string> ReadFlagSnapshots::value(const char* key) const {
  auto text = ProfileFile(stateFile_).read(kReadFlagsSection, key);
  if (!text || text->empty()) return std::nullopt;
  text->resize(std::min(text->size(), kMaxValueLength));
  return text;
}

bool ReadFlagSnapshots::dateEquals(const char* key, const SnapshotTime& time) const {
  const auto text = value(key);
  const auto date = text ? parseSnapshotDate(*text) : std::nullopt;
  return date && *date == time;
}

void ReadFlagSnapshots::read(ReadFlagMap& map, const std::vector<std::uint32_t>& unread,
                             const std::optional<SnapshotTime>& engineStamp) const {
  map.clear();
  const ProfileFile state(stateFile_);
  const auto currentFile = value(kCurrentFile);
  if (!engineStamp) {
    if (value(kCurrentDate) && currentFile) map.load(pathOf(*currentFile));
    return;
  }
  if (dateEquals(kLastDate, *engineStamp)) {
    if (const auto lastFile = value(kLastFile)) map.load(pathOf(*lastFile));
    return;
  }
  if (dateEquals(kCurrentDate, *engineStamp) && currentFile) {
    map.load(pathOf(*currentFile));
    state.write(kReadFlagsSection, kLastFile, *currentFile);
    state.write(kReadFlagsSection, kCurrentFile, otherFile(*currentFile));
    state.write(kReadFlagsSection, kLastDate, *value(kCurrentDate));
    return;
  }
  // A stamp that matches neither snapshot: start again from the unread notes, so that every note
  // found is reported.
  state.write(kReadFlagsSection, kLastDate, snapshotDateText(*engineStamp));
  state.write(kReadFlagsSection, kLastFile, kSnapshotFileB);
  state.write(kReadFlagsSection, kCurrentDate, kSeedSnapshotDate);
  state.write(kReadFlagsSection, kCurrentFile, kSnapshotFileB);
  for (const std::uint32_t note : unread) map.insert({0, note, 0, 0});
  // An empty seed writes no file; an older file of that name must not stand in for it later.
  if (!map.save(pathOf(kSnapshotFileB))) DeleteFileA(pathOf(kSnapshotFileB).c_str());
  state.write(kReadFlagsSection, kCurrentFile, kSnapshotFileA);
}

void ReadFlagSnapshots::write(const ReadFlagMap& map, const std::optional<SnapshotTime>& scanTime) const {
  const ProfileFile state(stateFile_);
  auto file = value(kCurrentFile);
  if (scanTime) {
    if (!file) {
      file = kSnapshotFileA;
      state.write(kReadFlagsSection, kCurrentFile, *file);
    }
    state.write(kReadFlagsSection, kCurrentDate, snapshotDateText(*scanTime));
  }
  if (file) map.save(pathOf(*file));
}

void ReadFlagSnapshots::forget() const {
  ProfileFile(stateFile_).removeSection(kReadFlagsSection);
  DeleteFileA(pathOf(kSnapshotFileA).c_str());
  DeleteFileA(pathOf(kSnapshotFileB).c_str());
}

}  // namespace tess::notes
