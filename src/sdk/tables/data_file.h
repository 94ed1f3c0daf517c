// DataFile: a file of length-prefixed blocks addressed through a table of numbered slots.
//
// On disk, little-endian:
//   0  uint16 magic        0x0F0F (4-byte slot entries) or 0x0B0F (8-byte entries: a second
//                          array of slot-count int32 follows the first, kept and written back)
//   2  uint16 version      3 or 4
//   4  int32  slot count
//   8  uint32 longest block ever appended
//  12  int32  block count
//  16  int32  used slots (linked through DfLinkSlot)
//  20  uint32 slot-table offset (after the last block)
//  24  int32  waste (bytes abandoned by rewrites)
//  28  blocks: {uint32 length; uint32 reference count} and the data; a block is addressed by the
//      file offset of its head, 0 meaning none
// The header and slot table are written back only at DfClose, and only when opened read/write.
// Blocks appended meanwhile go after the stored slot table, which stays valid until the close
// has written the new table after the last block and then the header; the old table's bytes are
// counted as waste. A session that ends without its close leaves the file as it was opened.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tess::sdk {

// Results of the data-file and table-file operations.
enum DfStatus : std::int32_t {
  kDfOk = 0,
  kDfSlotLimit = 1,  // the slot table would pass 0x7FFF entries; closing the file failed
  kDfZeroOffset = 2,
  kDfSlotInUse = 3,
  kDfBadHeader = 4,  // wrong size, magic or version; a block head could not be read while updating
  kDfReadWrite = 6,  // a read or write failed, a block is missing, a table is empty
  kDfCannotOpen = 9,
  kDfMapWithoutBlock = 10,
  kDfNoMemory = 12,
  kDfOutOfRange = 13,  // an index out of range, an absent entry, a map slot already in use
  kDfReadOnly = 16,
  kDfBadMode = 17,  // open mode other than 0 or 1; a write to a table file opened read only
  kDfShortTable = 50,
  kDfBadMapSource = 51,
  kDfNoMap = 52,
  kDfNoAttributes = 7000,
};

inline constexpr std::uint16_t kDfMagicNarrow = 0x0F0F;
inline constexpr std::uint16_t kDfMagicWide = 0x0B0F;
inline constexpr std::int32_t kDfMaxSlots = 0x7FFF;
inline constexpr std::uint32_t kDfHeaderSize = 28;
inline constexpr std::uint32_t kDfBlockHeadSize = 8;

enum DfMode : std::int16_t { kDfReadOnlyMode = 0, kDfReadWriteMode = 1 };

struct DfHeader {
  std::uint16_t magic = 0;
  std::uint16_t version = 0;
  std::int32_t slotCount = 0;
  std::uint32_t longestBlock = 0;
  std::int32_t blockCount = 0;
  std::int32_t usedSlots = 0;
  std::uint32_t slotTableOffset = 0;
  std::int32_t waste = 0;
};

// An open data file; empty (no file) before DfOpen and after DfClose.
struct DataFile {
  std::int16_t mode = kDfReadOnlyMode;
  bool dirty = false;
  std::uint32_t appendPosition = 0;
  std::uint32_t storedTableBytes = 0;  // the slot table as it was when the file was opened
  HANDLE file = INVALID_HANDLE_VALUE;
  DfHeader header;
  std::vector<std::uint32_t> slots;
  std::vector<std::uint32_t> secondSlots;  // only with kDfMagicWide
  std::string path;

  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();
};

std::int32_t DfOpen(const char* path, DataFile* df, int mode);
std::int32_t DfClose(DataFile* df);
// The block offset in a slot: 0 when empty, 13 when the slot is out of range.
std::uint32_t DfSlotOffset(const DataFile* df, std::int32_t slot);
std::uint32_t DfGetLength(const DataFile* df, std::uint32_t offset);
// Reads min(size, block length) data bytes; the count read, 0 on any failure or short read.
std::uint32_t DfReadBlock(const DataFile* df, std::uint32_t offset, void* buffer, std::uint32_t size);
// The new block's offset, 0 on any failure (also when read only).
std::uint32_t DfAppendBlock(DataFile* df, const void* data, std::uint32_t size);
// Replaces a block's data, moving it to the end when it grows: its (new) offset, or 0.
std::uint32_t DfRewriteBlock(DataFile* df, std::uint32_t offset, const void* data, std::uint32_t size);
std::int32_t DfLinkSlot(DataFile* df, std::int32_t slot, std::uint32_t offset);
std::int32_t DfSetSlot(DataFile* df, std::int32_t slot, std::uint32_t offset);
// The lowest empty slot, or -1 (none, or none below 0x7FFF).
std::int32_t DfFindFreeSlot(const DataFile* df);
std::int32_t DfGrowSlots(DataFile* df, std::int32_t count);
std::uint16_t DfHash(const void* data, std::size_t size);
std::int32_t DfFileAttributes(const char* path, DWORD* attributes);

}  // namespace tess::sdk
