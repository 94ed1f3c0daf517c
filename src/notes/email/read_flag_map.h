// The read-flag snapshot: one row per mail note seen by a folder scan, saying which folder it was
// found in and whether it was read. A fast synchronisation compares the notes it finds with the
// snapshot of the previous scan to report only what moved, changed its read state or vanished.
//
// Snapshot file, little-endian:
//   offset 0   int32  version, written as 1 and not checked on load
//   offset 4   int32  record count n
//   offset 8   13 x n records in increasing note id order:
//              int32 folder id, uint32 note id, uint8 read (1 read, 0 unread), int32 modified time
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess::notes {

#pragma pack(push, 1)
struct ReadFlagRecord {
  std::int32_t folderId;    // note id of the folder the note was found in; 0 when unknown
  std::uint32_t noteId;     // the map key
  std::uint8_t read;        // 1 read, 0 unread
  std::int32_t modifiedAt;  // seconds since 1970 UTC of a note an import committed; else 0
};
#pragma pack(pop)
static_assert(sizeof(ReadFlagRecord) == 13);

inline constexpr std::int32_t kSnapshotVersion = 1;
inline constexpr std::size_t kSnapshotHeaderSize = 8;

class ReadFlagMap {
 public:
  using Records = std::map<std::uint32_t, ReadFlagRecord>;

  // Keeps a record that is already there.
  void insert(const ReadFlagRecord& record) {
    const std::uint32_t key = record.noteId;  // by value: the record's members are not aligned
    records_.try_emplace(key, record);
  }
  const ReadFlagRecord* find(std::uint32_t noteId) const;
  // 1 when the note was not there, else 0.
  int erase(std::uint32_t noteId) { return records_.erase(noteId) ? 0 : 1; }
  void clear() { records_.clear(); }
  bool empty() const { return records_.empty(); }
  std::size_t size() const { return records_.size(); }
  const Records& records() const { return records_; }

  // The snapshot file's bytes.
  std::vector<std::uint8_t> encode() const;
  // Replaces the contents with a snapshot's records; a damaged snapshot (short, or with a count
  // that does not match its length) leaves the map empty and answers false.
  bool decode(std::span<const std::uint8_t> bytes);

  // The file forms: Save writes nothing (and leaves an existing file alone) for an empty map or a
  // file that cannot be written; Load clears the map first, and a missing or damaged file leaves
  // it empty.
  bool save(const std::string& path) const;
  bool load(const std::string& path);

 private:
  Records records_;
};

}  // namespace tess::notes
