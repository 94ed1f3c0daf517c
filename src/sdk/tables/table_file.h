// TableFile: the table database tables.vrb, a DataFile whose slot 0 names a 128-byte header:
//
//   0 uint16 magic 0xB0BD        20 uint32 offset of table A (application records, int32 each)
//   2 int16  version 4           24 uint32 offset of table B (field lists, 16-byte rows)
//   4 int16  highest default map 28 uint32 offset of table C (maps, 16-byte rows)
//   8 int16  table A entries     32 uint32 offset of table D (character maps, int32 each)
//  10 int16  table B rows in use 38 int16  table D entries
//  12 int16  table B rows        the rest is reserved and written back unchanged
//  14 int16  table C rows in use
//  16 int16  table C rows
//
// Each table is one block, found through the header. Map index i (1-based) is table C row i-1
// and data-file slot i. Field-list blocks are a 76-byte head and JXFieldDesc records; map blocks
// a 72-byte head and one int16 partner index per source field.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "contracts/jx_fields.h"
#include "sdk/tables/data_file.h"

namespace tess::sdk {

inline constexpr std::uint16_t kTblMagic = 0xB0BD;
inline constexpr std::int16_t kTblVersion = 4;
inline constexpr std::uint32_t kTblHeaderSize = 128;
inline constexpr std::uint32_t kTblRowSize = 16;
inline constexpr std::uint32_t kFieldListHeadSize = 76;
inline constexpr std::uint32_t kMapHeadSize = 72;
inline constexpr std::uint32_t kCharMapOffset = 68;  // in a character-map record
inline constexpr std::uint32_t kCharMapSize = 256;
inline constexpr std::int16_t kHubApplication = 1;

// Map flags (table C) and map block flags.
inline constexpr std::uint16_t kMapDefault = 0x80;  // raw material for derivation only
inline constexpr std::uint16_t kMapMadeDefault = 0x82;
inline constexpr std::uint16_t kMapTemplate = 0x10 | 0x100;
inline constexpr std::uint32_t kMapBlockDefault = 0x10;
inline constexpr std::uint32_t kMapBlockTemplate = 0x20;

enum TblMode : int { kTblReadOnly = 0, kTblReadWrite = 1, kTblByAttributes = 2 };

struct FieldListRow {
  std::int16_t application = 0;
  std::int16_t sectionType = 0;
  std::int16_t count = 0;
  std::uint16_t hash = 0;
  std::uint32_t offset = 0;  // 0: free row
  std::uint8_t flag = 0;     // '1' on a copy made by derivation
  std::uint8_t reserved[3] = {};
};

struct MapRow {
  std::int16_t dataMap = 0;  // the map whose block holds the pairs
  std::int16_t reserved = 0;
  std::int16_t sourceApplication = 0;
  std::int16_t targetApplication = 0;
  std::int16_t sourceSection = 0;
  std::int16_t targetSection = 0;
  std::uint16_t flags = 0;
  std::uint8_t sectionType = 0;
  std::uint8_t reserved2 = 0;
};

// What the map operations pass; application ids sit in the high half of source and target.
struct MapInfo {
  std::int16_t mapIndex = 0;
  std::int16_t sectionType = 0;
  std::int32_t source = 0;
  std::int32_t target = 0;
  std::int16_t dataMap = 0;
  std::int16_t reserved = 0;
  std::uint32_t flags = 0;
};

inline constexpr std::int32_t mapSide(std::int16_t application, std::int16_t section) {
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(application)) << 16) |
      static_cast<std::uint16_t>(section));
}
inline constexpr std::int16_t sideApplication(std::int32_t side) {
  return static_cast<std::int16_t>(side >> 16);
}
inline constexpr std::int16_t sideSection(std::int32_t side) {
  return static_cast<std::int16_t>(side & 0xFFFF);
}

// The head of a field-list block.
struct FieldListHead {
  std::int16_t count = 0;
  std::int16_t application = 0;
  std::int16_t section = 0;
  std::int16_t sectionType = 0;
  char name[64] = {};
};

struct TableFile {
  std::int16_t lastError = 0;
  bool dirty = false;
  std::int16_t derivationMode = 0;  // 0 from default maps, 1 from application records
  std::int16_t mode = kTblReadOnly;
  std::vector<std::uint8_t> header;         // the 128 bytes as read, reserved parts kept
  std::vector<std::uint32_t> applications;  // table A
  std::vector<FieldListRow> fieldLists;     // table B
  std::vector<MapRow> maps;                 // table C
  std::vector<std::uint32_t> charMaps;      // table D
  DataFile data;

  std::int16_t highestDefaultMap() const;
  std::int16_t fieldListsUsed() const;
  std::int16_t mapsUsed() const;
};

std::int32_t TblOpen(const char* path, TableFile* table, int mode);
std::int32_t TblClose(TableFile* table);
std::int32_t TblGetLastError(const TableFile* table);

bool TblAppExists(TableFile* table, std::int16_t application);
std::uint32_t TblAppRecordSize(TableFile* table, std::int16_t application);
std::int32_t TblReadAppRecord(TableFile* table, std::int16_t application, void* buffer, std::uint32_t size);

std::int16_t TblFieldListsUsed(const TableFile* table);
bool TblFieldListExists(TableFile* table, std::int32_t index);
std::uint32_t TblFieldListSize(TableFile* table, std::int32_t index);
std::int32_t TblReadFieldList(TableFile* table, std::int32_t index, void* buffer, std::uint32_t size);
std::int32_t TblFieldListApp(TableFile* table, std::int32_t index);
std::int32_t TblFieldListType(TableFile* table, std::int32_t index);
std::int32_t TblFieldListCount(TableFile* table, std::int32_t index);
std::int32_t TblNewFieldListIndex(TableFile* table);
// `block` is a whole field-list block: its head's count gives its length.
std::int32_t TblWriteFieldList(TableFile* table, std::int32_t index, std::span<const std::uint8_t> block);
std::int32_t TblMarkFieldList(TableFile* table, std::int32_t index);

std::uint32_t TblMapSize(TableFile* table, std::int32_t index);
std::int32_t TblReadMap(TableFile* table, std::int32_t index, MapInfo* info, void* buffer,
                        std::uint32_t size);
std::int32_t TblNewMapIndex(TableFile* table);
// Stores a map row and, with a block, its pairs; without one a placeholder that shares the
// pairs of info->dataMap.
std::int32_t TblWriteMap(TableFile* table, std::int32_t index, const MapInfo* info,
                         std::span<const std::uint8_t> block);
// The usable map between two (application, section) pairs, deriving maps when there is none;
// 0 with last error 52 when there is still none.
std::int32_t TblFindMapDirection(TableFile* table, std::int16_t sourceApp, std::int16_t sourceSection,
                                 std::int16_t targetApp, std::int16_t targetSection, std::int16_t* direction);

bool TblRecordExists(TableFile* table, std::int32_t index);
std::uint32_t TblRecordSize(TableFile* table, std::int32_t index);
std::int32_t TblReadRecord(TableFile* table, std::int32_t index, void* buffer, std::uint32_t size);

// Inserts entries[newEntry] into the name chain that starts at *head: by name (byte order), then
// by part number, after every entry with an equal key.
void TblLinkFieldByName(std::int16_t* head, std::int16_t newEntry, JXFieldMapEntry* entries);

// Derives template maps between two applications (from default maps or from application records).
std::int32_t TblDeriveMaps(TableFile* table, std::int16_t first, std::int16_t second);

// The field list of (type, application, section), made as a copy of a sibling section's list
// when it has none; -1 with the last error 50 when the application has no list of that type.
std::int32_t findSectionFieldList(TableFile* table, std::int16_t type, std::int16_t application,
                                  std::int16_t section);
// Finds or makes the default map between two sections by automatic mapping; -1 on failure.
std::int32_t makeDefaultMap(TableFile* table, std::int16_t type, std::int16_t a, std::int16_t sa,
                            std::int16_t c, std::int16_t sc);

// Field-list and map blocks to and from bytes.
FieldListHead readFieldListHead(std::span<const std::uint8_t> block);
JXFieldDesc readFieldDesc(std::span<const std::uint8_t> block, std::size_t index);
void writeFieldDesc(std::span<std::uint8_t> block, std::size_t index, const JXFieldDesc& desc);

}  // namespace tess::sdk
