// The table database: open and close, the four tables, field lists, maps, character maps and
// the name chains of map entries.
#include "sdk/tables/table_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "contracts/jx_status.h"

namespace tess::sdk {
namespace {

// Holds a table database in memory between TblOpen and TblClose. TblOpen checks the header block
// and decodes the four tables; the read calls find a row there and fetch its block from the data
// file. The write calls append their block at once, but change rows and header in memory and set
// dirty. TblClose then writes the tables, the header and slot 0, in that order. The latest status
// stays in lastError, for calls whose own return value has no room for it.
constexpr char kSource[] = "jxdf";

// Header offsets.
constexpr std::size_t kHdrHighestDefault = 4, kHdrAppCount = 8, kHdrListsUsed = 10, kHdrListRows = 12,
                      kHdrMapsUsed = 14, kHdrMapRows = 16, kHdrAppOffset = 20, kHdrListOffset = 24,
                      kHdrMapOffset = 28, kHdrCharOffset = 32, kHdrCharCount = 38;

// Tables grow by many rows at a time, so that adding single entries does not resize them each
// time.
constexpr std::int16_t kFieldListGrowth = 64;
constexpr std::int16_t kMapGrowth = 512;
// These two limits are tested when a write names an index beyond the present table and would make
// it grow; an index inside the table is not held against them.
constexpr std::int32_t kMaxFieldListIndex = 1000;
constexpr std::int32_t kMaxMapIndex = 10000;
constexpr std::uint8_t kCopyFlag = '1';

// Header values are stored low byte first. The cast gives back the sign, so the bytes FF FF read
// as -1. There is no range check: at + 1 must lie inside the header.
std::int16_t readI16(const std::vector<std::uint8_t>& h, std::size_t at) {
  return static_cast<std::int16_t>(h[at] | (h[at + 1] << 8));
}
// The top byte is widened to unsigned before the shift, because a value of 0x80 or more shifted by
// 24 does not fit a signed int.
std::uint32_t readU32(const std::vector<std::uint8_t>& h, std::size_t at) {
  return h[at] | (h[at + 1] << 8) | (h[at + 2] << 16) | (static_cast<std::uint32_t>(h[at + 3]) << 24);
}
// Keeps the low 16 bits of the value, so callers must stay within the 16-bit range.
void writeI16(std::vector<std::uint8_t>& h, std::size_t at, std::int32_t v) {
  h[at] = static_cast<std::uint8_t>(v);
  h[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void writeU32(std::vector<std::uint8_t>& h, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Returns the code it stores, so a caller can record and return it in one statement. Functions
// that return a size or an index use the comma form, as in fail(t, code), 0. A null table is
// accepted and nothing is stored.
std::int32_t fail(TableFile* t, std::int32_t code) {
  if (t) t->lastError = static_cast<std::int16_t>(code);
  return code;
}
// Success is recorded as well, which clears the error of an earlier call.
std::int32_t ok(TableFile* t) { return fail(t, kDfOk); }

bool isWritable(const TableFile* t) { return t->mode == kTblReadWrite; }

// Loads one table of `count` entries of `width` bytes from the block at `offset`.
std::int32_t loadTable(const DataFile& df, std::uint32_t offset, std::int32_t count, std::uint32_t width,
                       std::vector<std::uint8_t>* bytes) {
  if (count <= 0 || offset == 0) return kDfReadWrite;
  const std::uint32_t length = DfGetLength(&df, offset);
  if (length == 0) return kDfReadWrite;
  // The block may be longer than the table, but not shorter: 100 entries of 4 bytes need at least
  // 400. Exactly that many bytes are read, so the decoders get a whole number of rows.
  if (length < static_cast<std::uint32_t>(count) * width) return kDfShortTable;
  try {
    bytes->assign(static_cast<std::size_t>(count) * width, 0);
  } catch (const std::bad_alloc&) {
    return kDfNoMemory;
  }
  return DfReadBlock(&df, offset, bytes->data(), static_cast<std::uint32_t>(bytes->size())) == bytes->size()
             ? kDfOk
             : kDfReadWrite;
}

// The number of entries follows from the byte count, so each read finds its four bytes.
std::vector<std::uint32_t> decodeOffsets(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> out(bytes.size() / 4);
  ByteReader in(bytes);
  for (auto& v : out) v = *in.u32le();
  return out;
}

// The order of the reads is the layout of a row in the file; encodeFieldLists must write the same
// order and widths.
std::vector<FieldListRow> decodeFieldLists(const std::vector<std::uint8_t>& bytes) {
  std::vector<FieldListRow> rows(bytes.size() / kTblRowSize);
  ByteReader in(bytes);
  for (auto& r : rows) {
    r.application = *in.i16le();
    r.sectionType = *in.i16le();
    r.count = *in.i16le();
    r.hash = *in.u16le();
    r.offset = *in.u32le();
    r.flag = *in.u8();
    for (auto& b : r.reserved) b = *in.u8();
  }
  return rows;
}

// A row is seven 16-bit values and two single bytes, 16 bytes in all. encodeMaps has to match it.
std::vector<MapRow> decodeMaps(const std::vector<std::uint8_t>& bytes) {
  std::vector<MapRow> rows(bytes.size() / kTblRowSize);
  ByteReader in(bytes);
  for (auto& r : rows) {
    r.dataMap = *in.i16le();
    r.reserved = *in.i16le();
    r.sourceApplication = *in.i16le();
    r.targetApplication = *in.i16le();
    r.sourceSection = *in.i16le();
    r.targetSection = *in.i16le();
    r.flags = *in.u16le();
    r.sectionType = *in.u8();
    r.reserved2 = *in.u8();
  }
  return rows;
}

std::vector<std::uint8_t> encodeOffsets(const std::vector<std::uint32_t>& values) {
  ByteWriter out;
  for (auto v : values) out.u32le(v);
  return out.take();
}

// Reserved bytes are written back as they were read, so a row that nobody changed keeps its
// content.
std::vector<std::uint8_t> encodeFieldLists(const std::vector<FieldListRow>& rows) {
  ByteWriter out;
  for (const auto& r : rows) {
    out.u16le(static_cast<std::uint16_t>(r.application));
    out.u16le(static_cast<std::uint16_t>(r.sectionType));
    out.u16le(static_cast<std::uint16_t>(r.count));
    out.u16le(r.hash);
    out.u32le(r.offset);
    out.u8(r.flag);
    for (auto b : r.reserved) out.u8(b);
  }
  return out.take();
}

// Counterpart of decodeMaps. The second reserved value follows the section type, not the first
// reserved one.
std::vector<std::uint8_t> encodeMaps(const std::vector<MapRow>& rows) {
  ByteWriter out;
  for (const auto& r : rows) {
    out.u16le(static_cast<std::uint16_t>(r.dataMap));
    out.u16le(static_cast<std::uint16_t>(r.reserved));
    out.u16le(static_cast<std::uint16_t>(r.sourceApplication));
    out.u16le(static_cast<std::uint16_t>(r.targetApplication));
    out.u16le(static_cast<std::uint16_t>(r.sourceSection));
    out.u16le(static_cast<std::uint16_t>(r.targetSection));
    out.u16le(r.flags);
    out.u8(r.sectionType);
    out.u8(r.reserved2);
  }
  return out.take();
}

// Drops the tables in memory without saving them and leaves the data file open. Closing the file
// is a separate step for the caller.
void release(TableFile* t) {
  t->applications.clear();
  t->fieldLists.clear();
  t->maps.clear();
  t->charMaps.clear();
  t->header.clear();
  t->dirty = false;
}

// Ends a failed open: after it the table holds no rows, the data file has been closed and the code
// is in lastError. The line passed in is the one that gets logged.
std::int32_t failOpen(TableFile* t, const char* path, int line, std::int32_t code) {
  release(t);
  DfClose(&t->data);
  JXUTErrS(kSource, line, path, code);
  return fail(t, code);
}

// Field lists count from 0, unlike maps, applications and character maps, which count from 1. An
// offset of 0 marks a free row.
bool fieldListPresent(const TableFile* t, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < t->fieldLists.size() &&
         t->fieldLists[index].offset != 0;
}

// Stores a block that replaces the one at `offset` (0: none yet); the new offset, or 0. The new
// block is always appended, never written over the old one: the stored slot table reaches only
// the old blocks, so until the data file's close names the new ones the file stays whole.
std::uint32_t storeBlock(TableFile* t, std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
  const std::uint32_t stored =
      DfAppendBlock(&t->data, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // The old block is counted as waste once its replacement is stored. If the append failed, the
  // old one is still in use and the count stays as it is.
  if (stored != 0 && offset != 0)
    t->data.header.waste += static_cast<std::int32_t>(DfGetLength(&t->data, offset));
  return stored;
}

// Reads up to `size` bytes of the block at `offset` into the caller's buffer.
std::int32_t readInto(TableFile* t, std::uint32_t offset, void* buffer, std::uint32_t size) {
  if (offset == 0) return fail(t, kDfOutOfRange);
  const std::uint32_t length = DfGetLength(&t->data, offset);
  // A buffer smaller than the block gets the start of it, and the call still succeeds: 240 bytes
  // of a 500-byte block, for example. Callers that need the whole block ask for its size first.
  const std::uint32_t wanted = std::min(length, size);
  if (length == 0 || DfReadBlock(&t->data, offset, buffer, wanted) != wanted) return fail(t, kDfReadWrite);
  return ok(t);
}

}  // namespace

// The header is empty while no table is open, and the counts then read as 0.
std::int16_t TableFile::highestDefaultMap() const {
  return header.empty() ? 0 : readI16(header, kHdrHighestDefault);
}
std::int16_t TableFile::fieldListsUsed() const { return header.empty() ? 0 : readI16(header, kHdrListsUsed); }
std::int16_t TableFile::mapsUsed() const { return header.empty() ? 0 : readI16(header, kHdrMapsUsed); }

// Values missing from a short block come out as 0 instead of failing, so callers have to check the
// block's length themselves. The last name byte is forced to zero because the stored name may fill
// the whole field.
FieldListHead readFieldListHead(std::span<const std::uint8_t> block) {
  FieldListHead head;
  ByteReader in(block);
  head.count = in.i16le().value_or(0);
  head.application = in.i16le().value_or(0);
  head.section = in.i16le().value_or(0);
  head.sectionType = in.i16le().value_or(0);
  if (const auto name = in.bytes(sizeof head.name)) std::memcpy(head.name, name->data(), sizeof head.name);
  head.name[sizeof head.name - 1] = '\0';
  return head;
}

// Copies the bytes out because a description inside the block need not be aligned for its type.
// The index must lie within the block, as subspan does not check it; entry 2 starts two
// descriptions after the head.
JXFieldDesc readFieldDesc(std::span<const std::uint8_t> block, std::size_t index) {
  JXFieldDesc desc;
  std::memcpy(&desc, block.subspan(kFieldListHeadSize + index * sizeof desc, sizeof desc).data(),
              sizeof desc);
  return desc;
}

// Changes the bytes in the caller's block; nothing reaches the file until the block is stored with
// TblWriteFieldList.
void writeFieldDesc(std::span<std::uint8_t> block, std::size_t index, const JXFieldDesc& desc) {
  std::memcpy(block.subspan(kFieldListHeadSize + index * sizeof desc, sizeof desc).data(), &desc,
              sizeof desc);
}

std::int32_t TblOpen(const char* path, TableFile* t, int mode) {
  if (!t) return kDfBadMode;
  // A table that is still open is closed first, which also saves its pending changes. The handle
  // therefore has to be valid or INVALID_HANDLE_VALUE on entry, even for a structure used for the
  // first time.
  if (t->data.file != INVALID_HANDLE_VALUE) TblClose(t);
  release(t);
  t->lastError = 0;
  // Lets the file's read-only attribute choose the mode, so a write-protected file opens for
  // reading instead of failing later on a write.
  if (mode == kTblByAttributes) {
    DWORD attributes = 0;
    if (DfFileAttributes(path, &attributes) != kDfOk)
      return fail(t, JXUTErrS(kSource, __LINE__, path, kDfCannotOpen));
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? kTblReadOnly : kTblReadWrite;
  }
  const std::int32_t opened = DfOpen(path, &t->data, mode);
  if (opened != kDfOk) return fail(t, opened);
  t->mode = static_cast<std::int16_t>(mode);

  // Slot 0 leads to the header block, whose length must match exactly, since the fixed header
  // offsets are read without further checks.
  const std::uint32_t headerOffset = DfSlotOffset(&t->data, 0);
  if (t->data.slots.empty() || headerOffset == 0 || DfGetLength(&t->data, headerOffset) != kTblHeaderSize)
    return failOpen(t, path, __LINE__, kDfBadHeader);
  t->header.assign(kTblHeaderSize, 0);
  if (DfReadBlock(&t->data, headerOffset, t->header.data(), kTblHeaderSize) != kTblHeaderSize)
    return failOpen(t, path, __LINE__, kDfReadWrite);
  // readI16 returns a signed value, so the magic is cast back to unsigned before the comparison.
  if (static_cast<std::uint16_t>(readI16(t->header, 0)) != kTblMagic || readI16(t->header, 2) != kTblVersion)
    return failOpen(t, path, __LINE__, kDfBadHeader);

  std::vector<std::uint8_t> bytes;
  // The four tables share one byte buffer, which loadTable refills each time; every table is
  // decoded before the next one is loaded. None may be missing, as a count of 0 or an offset of 0
  // fails the open.
  std::int32_t loaded =
      loadTable(t->data, readU32(t->header, kHdrAppOffset), readI16(t->header, kHdrAppCount), 4, &bytes);
  if (loaded != kDfOk) return failOpen(t, path, __LINE__, loaded);
  t->applications = decodeOffsets(bytes);
  loaded = loadTable(t->data, readU32(t->header, kHdrListOffset), readI16(t->header, kHdrListRows),
                     kTblRowSize, &bytes);
  if (loaded != kDfOk) return failOpen(t, path, __LINE__, loaded);
  t->fieldLists = decodeFieldLists(bytes);
  loaded = loadTable(t->data, readU32(t->header, kHdrMapOffset), readI16(t->header, kHdrMapRows), kTblRowSize,
                     &bytes);
  if (loaded != kDfOk) return failOpen(t, path, __LINE__, loaded);
  t->maps = decodeMaps(bytes);
  loaded =
      loadTable(t->data, readU32(t->header, kHdrCharOffset), readI16(t->header, kHdrCharCount), 4, &bytes);
  if (loaded != kDfOk) return failOpen(t, path, __LINE__, loaded);
  t->charMaps = decodeOffsets(bytes);

  // Application 1 decides how maps are derived: with a record for it, mode 0 works from the
  // default maps; without one, mode 1 works from the application records. loadTable refuses an
  // empty table, so element 0 exists.
  t->derivationMode = static_cast<std::int16_t>(t->applications[0] != 0 ? 0 : 1);
  t->dirty = false;
  return ok(t);
}

std::int32_t TblClose(TableFile* t) {
  // Closing a table that is not open counts as success, so it may be closed twice.
  if (!t || t->data.file == INVALID_HANDLE_VALUE) return kDfOk;
  if (t->dirty && isWritable(t)) {
    bool written = true;
    // Stores one table and puts its new offset in the header. After a first failure the later
    // calls do nothing, so one test at the end covers them all.
    const auto store = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) {
      if (!written) return;
      const std::uint32_t offset = storeBlock(t, readU32(t->header, at), bytes);
      if (offset == 0)
        written = false;
      else
        writeU32(t->header, at, offset);
    };
    // The tables go out before the header because the header has to carry their new offsets.
    store(kHdrAppOffset, encodeOffsets(t->applications));
    store(kHdrListOffset, encodeFieldLists(t->fieldLists));
    store(kHdrMapOffset, encodeMaps(t->maps));
    if (!t->charMaps.empty()) store(kHdrCharOffset, encodeOffsets(t->charMaps));
    // The row counts for field lists and maps are renewed because these tables can have grown. The
    // application and character map tables are not resized after opening, so their counts still
    // hold.
    writeI16(t->header, kHdrListRows, static_cast<std::int32_t>(t->fieldLists.size()));
    writeI16(t->header, kHdrMapRows, static_cast<std::int32_t>(t->maps.size()));
    std::uint32_t headerOffset = 0;
    // The header is appended like the tables, and slot 0 is pointed at it last. A failure before
    // that leaves slot 0 naming the old header with the old offsets.
    if (written) written = (headerOffset = storeBlock(t, DfSlotOffset(&t->data, 0), t->header)) != 0;
    if (written) written = DfSetSlot(&t->data, 0, headerOffset) == kDfOk;
    if (!written) {
      JXUTErrS(kSource, __LINE__, t->data.path.c_str(), kDfReadWrite);
      release(t);
      DfClose(&t->data);
      return fail(t, kDfReadWrite);
    }
  }
  release(t);
  // The result of closing the data file becomes the last error, which can still be read from the
  // closed table.
  return fail(t, DfClose(&t->data));
}

// A null table has nowhere to keep an error, so it reports kDfOutOfRange.
std::int32_t TblGetLastError(const TableFile* t) {
  return t ? t->lastError : static_cast<std::int32_t>(kDfOutOfRange);
}

// --- Table A: application records ---

// The block of a 1-based entry of table A or D, or 0.
static std::uint32_t entryOffset(const std::vector<std::uint32_t>& table, std::int32_t index) {
  // Index 1 is the first element. Index 0, a negative one or one past the end gives 0, the same as
  // an entry without a record.
  return index >= 1 && static_cast<std::size_t>(index) <= table.size() ? table[index - 1] : 0;
}

// A size of 0 means failure. For a missing entry the reason is in lastError; on success lastError
// is not touched, so test the size and not the error.
static std::uint32_t sizeAt(TableFile* t, std::uint32_t offset) {
  if (offset == 0) return fail(t, kDfOutOfRange), 0;
  return DfGetLength(&t->data, offset);
}

static std::uint32_t appOffset(const TableFile* t, std::int16_t application) {
  return entryOffset(t->applications, application);
}

bool TblAppExists(TableFile* t, std::int16_t application) { return appOffset(t, application) != 0; }

std::uint32_t TblAppRecordSize(TableFile* t, std::int16_t application) {
  return sizeAt(t, appOffset(t, application));
}

std::int32_t TblReadAppRecord(TableFile* t, std::int16_t application, void* buffer, std::uint32_t size) {
  return readInto(t, appOffset(t, application), buffer, size);
}

// --- Table B: field lists ---

std::int16_t TblFieldListsUsed(const TableFile* t) { return t->fieldListsUsed(); }
bool TblFieldListExists(TableFile* t, std::int32_t index) { return fieldListPresent(t, index); }

// Gives 0 and sets lastError when the row is free or out of range.
std::uint32_t TblFieldListSize(TableFile* t, std::int32_t index) {
  if (!fieldListPresent(t, index)) return fail(t, kDfOutOfRange), 0;
  return DfGetLength(&t->data, t->fieldLists[index].offset);
}

std::int32_t TblReadFieldList(TableFile* t, std::int32_t index, void* buffer, std::uint32_t size) {
  if (!fieldListPresent(t, index)) return fail(t, kDfOutOfRange);
  return readInto(t, t->fieldLists[index].offset, buffer, size);
}

// This query and the two after it answer -1 for a missing list and leave lastError alone.
std::int32_t TblFieldListApp(TableFile* t, std::int32_t index) {
  return fieldListPresent(t, index) ? t->fieldLists[index].application : -1;
}
std::int32_t TblFieldListType(TableFile* t, std::int32_t index) {
  return fieldListPresent(t, index) ? t->fieldLists[index].sectionType : -1;
}
std::int32_t TblFieldListCount(TableFile* t, std::int32_t index) {
  return fieldListPresent(t, index) ? t->fieldLists[index].count : -1;
}

// Finds a row but does not reserve it: until TblWriteFieldList fills the row, another call returns
// the same index. Free rows are reused before the table grows.
std::int32_t TblNewFieldListIndex(TableFile* t) {
  if (!isWritable(t)) return fail(t, kDfBadMode), -1;
  for (std::size_t i = 0; i < t->fieldLists.size(); ++i)
    if (t->fieldLists[i].offset == 0) return static_cast<std::int32_t>(i);
  const std::size_t index = t->fieldLists.size();
  // Field list indexes are stored in 16 signed bits elsewhere, so the table may not grow past
  // 0x7FFF rows. A full table of 128 rows becomes 192, and the new list gets index 128.
  if (index + kFieldListGrowth > 0x7FFF) return fail(t, kDfSlotLimit), -1;
  t->fieldLists.resize(index + kFieldListGrowth);
  t->dirty = true;
  return static_cast<std::int32_t>(index);
}

std::int32_t TblWriteFieldList(TableFile* t, std::int32_t index, std::span<const std::uint8_t> block) {
  if (!isWritable(t)) return fail(t, kDfBadMode);
  const FieldListHead head = readFieldListHead(block);
  // The length comes from the field count in the head, so bytes beyond the last description are
  // not stored. A negative count is treated as 0 here and refused on the next line.
  const std::size_t length =
      kFieldListHeadSize +
      static_cast<std::size_t>(std::max<std::int16_t>(head.count, 0)) * sizeof(JXFieldDesc);
  if (index < 0 || head.count < 0 || block.size() < length) return fail(t, kDfOutOfRange);
  if (static_cast<std::size_t>(index) >= t->fieldLists.size()) {
    if (index >= kMaxFieldListIndex) return fail(t, kDfOutOfRange);
    t->fieldLists.resize(static_cast<std::size_t>(index) + kFieldListGrowth);
  }
  auto& row = t->fieldLists[index];
  // An occupied row is refused; a list cannot be replaced through this call.
  if (row.offset != 0) return fail(t, kDfOutOfRange);
  // The block is stored before the row is filled, so a failed append leaves the row free.
  const std::uint32_t offset = DfAppendBlock(&t->data, block.data(), static_cast<std::uint32_t>(length));
  if (offset == 0) return fail(t, kDfReadWrite);
  // The row repeats values from the head so that lookups need not read the block. The hash covers
  // just the bytes that were stored.
  row = FieldListRow{
      head.application, head.sectionType, head.count, DfHash(block.data(), length), offset, 0, {}};
  writeI16(t->header, kHdrListsUsed, t->fieldListsUsed() + 1);
  t->dirty = true;
  return ok(t);
}

std::int32_t TblMarkFieldList(TableFile* t, std::int32_t index) {
  if (!fieldListPresent(t, index)) return fail(t, kDfOutOfRange);
  t->fieldLists[index].flag = kCopyFlag;
  t->dirty = true;
  return ok(t);
}

// --- Table C: maps ---

static bool mapPresent(const TableFile* t, std::int32_t index) {
  // A map needs a row and a used slot of the same number. Slot 0 belongs to the header, so maps
  // start at 1. A slot lookup that gives kDfOutOfRange counts as no map.
  return index >= 1 && static_cast<std::size_t>(index) <= t->maps.size() &&
         DfSlotOffset(&t->data, index) != 0 &&
         DfSlotOffset(&t->data, index) != static_cast<std::uint32_t>(kDfOutOfRange);
}

std::uint32_t TblMapSize(TableFile* t, std::int32_t index) {
  if (!mapPresent(t, index)) return fail(t, kDfOutOfRange), 0;
  // A map can use the block of another map, so the size is that of the block dataMap names. The
  // two errors tell a missing map from a map whose block is missing.
  const std::int16_t dataMap = t->maps[index - 1].dataMap;
  if (!mapPresent(t, dataMap)) return fail(t, kDfMapWithoutBlock), 0;
  return DfGetLength(&t->data, DfSlotOffset(&t->data, dataMap));
}

std::int32_t TblReadMap(TableFile* t, std::int32_t index, MapInfo* info, void* buffer, std::uint32_t size) {
  if (!mapPresent(t, index)) return fail(t, kDfOutOfRange);
  const MapRow& row = t->maps[index - 1];
  // The row's data is delivered before the block is looked at, so info is filled even if the block
  // then turns out to be missing. With a null buffer the call stops after it.
  if (info)
    *info = MapInfo{static_cast<std::int16_t>(index),
                    row.sectionType,
                    mapSide(row.sourceApplication, row.sourceSection),
                    mapSide(row.targetApplication, row.targetSection),
                    row.dataMap,
                    row.reserved,
                    row.flags};
  if (!buffer) return ok(t);
  if (!mapPresent(t, row.dataMap)) return fail(t, kDfMapWithoutBlock);
  return readInto(t, DfSlotOffset(&t->data, row.dataMap), buffer, size);
}

std::int32_t TblNewMapIndex(TableFile* t) {
  if (!isWritable(t)) return fail(t, kDfBadMode), -1;
  // When the rows are used up, the slot table grows first and the map table by the same amount,
  // since both are addressed by the map index. If the slots cannot grow, the rows stay unchanged.
  if (t->mapsUsed() >= static_cast<std::int16_t>(t->maps.size())) {
    if (t->maps.size() + kMapGrowth > static_cast<std::size_t>(kDfMaxSlots) - 1 ||
        DfGrowSlots(&t->data, kMapGrowth) != kDfOk)
      return fail(t, kDfSlotLimit), -1;
    t->maps.resize(t->maps.size() + kMapGrowth);
    t->dirty = true;
  }
  const std::int32_t slot = DfFindFreeSlot(&t->data);
  // Slot 0 is the header's, and a slot beyond the map table has no row to go with it, so both are
  // refused. The returned slot stays free until TblWriteMap links it.
  if (slot <= 0 || static_cast<std::size_t>(slot) > t->maps.size()) return fail(t, kDfOutOfRange), -1;
  return slot;
}

std::int32_t TblWriteMap(TableFile* t, std::int32_t index, const MapInfo* info,
                         std::span<const std::uint8_t> block) {
  if (!isWritable(t)) return fail(t, kDfBadMode);
  // Without a block of its own, the row points at the block of the map that `info` names.
  const bool sharesBlock = block.empty();
  if (sharesBlock && !info) return fail(t, kDfBadMapSource);
  if (index < 1) return fail(t, kDfOutOfRange);
  if (static_cast<std::size_t>(index) > t->maps.size()) {
    if (index >= kMaxMapIndex) return fail(t, kDfOutOfRange);
    const std::size_t rows = static_cast<std::size_t>(index) + kMapGrowth;
    if (rows >= static_cast<std::size_t>(kDfMaxSlots)) return fail(t, kDfSlotLimit);
    // One slot more than there are rows is needed, because slot 0 holds the header. With index 600
    // the table gets 600 + 512 = 1112 rows and needs 1113 slots; if 513 exist, 600 are added.
    const std::int32_t grow =
        static_cast<std::int32_t>(rows + 1) - static_cast<std::int32_t>(t->data.slots.size());
    if (grow > 0 && DfGrowSlots(&t->data, grow) != kDfOk) return fail(t, kDfSlotLimit);
    t->maps.resize(rows);
  }
  // A used slot means the map exists already, and it is not overwritten.
  if (DfSlotOffset(&t->data, index) != 0) return fail(t, kDfOutOfRange);

  MapRow row{};
  // A map with a block of its own names itself as data map; one without takes over the data map
  // from info.
  if (info)
    row = MapRow{sharesBlock ? info->dataMap : static_cast<std::int16_t>(index),
                 info->reserved,
                 sideApplication(info->source),
                 sideApplication(info->target),
                 sideSection(info->source),
                 sideSection(info->target),
                 static_cast<std::uint16_t>(info->flags),
                 static_cast<std::uint8_t>(info->sectionType),
                 0};
  std::uint32_t offset = 0;
  if (!sharesBlock) {
    ByteReader in(block);
    const auto sourceList = in.i16le();
    // The source list has to be stored before the map, because its field count sets the length of
    // the block. A list of 20 fields means 40 bytes of pairs after the head; anything beyond that
    // is not stored.
    if (!sourceList || !fieldListPresent(t, *sourceList)) return fail(t, kDfBadMapSource);
    const std::size_t length = static_cast<std::size_t>(t->fieldLists[*sourceList].count) * 2 + kMapHeadSize;
    if (block.size() < length) return fail(t, kDfBadMapSource);
    offset = DfAppendBlock(&t->data, block.data(), static_cast<std::uint32_t>(length));
    if (offset == 0) return fail(t, kDfReadWrite);
    // The last four bytes of the head are the block's flags. It is this mark, not the flags in
    // info, that raises the highest default map and so widens the range searched for default maps.
    in.seek(kMapHeadSize - 4);
    const std::uint32_t blockFlags = in.u32le().value_or(0);
    if ((blockFlags & kMapBlockDefault) && index > t->highestDefaultMap())
      writeI16(t->header, kHdrHighestDefault, index);
  } else {
    if (!mapPresent(t, info->dataMap)) return fail(t, kDfOutOfRange);
    // The map's own slot must not stay empty, or mapPresent would treat the map as missing. Reads
    // follow dataMap to the shared block, so this filler serves to occupy the slot.
    ByteWriter placeholder;
    placeholder.u16le(0xFFFF);
    placeholder.u16le(0xFFFF);
    char name[64] = "Dummy map record";
    placeholder.bytes({reinterpret_cast<const std::uint8_t*>(name), sizeof name});
    placeholder.fill(0, 8);
    offset =
        DfAppendBlock(&t->data, placeholder.bytes().data(), static_cast<std::uint32_t>(placeholder.size()));
    if (offset == 0) return fail(t, kDfReadWrite);
  }
  // The slot is linked before the row is filled and counted, so a failed link does not leave a row
  // that describes a map without a slot.
  const std::int32_t linked = DfLinkSlot(&t->data, index, offset);
  if (linked != kDfOk) return fail(t, linked);
  t->maps[index - 1] = row;
  writeI16(t->header, kHdrMapsUsed, t->mapsUsed() + 1);
  t->dirty = true;
  return ok(t);
}

std::int32_t TblFindMapDirection(TableFile* t, std::int16_t a, std::int16_t sa, std::int16_t c,
                                 std::int16_t sc, std::int16_t* direction) {
  if (!TblAppExists(t, a) || !TblAppExists(t, c)) return fail(t, kDfNoMap), 0;
  // Collects the non-default maps between the two applications in either orientation. It runs
  // again after a derivation, because that adds maps to the table.
  const auto usable = [&] {
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < t->maps.size(); ++i) {
      const MapRow& r = t->maps[i];
      if (!mapPresent(t, static_cast<std::int32_t>(i + 1)) || (r.flags & kMapDefault)) continue;
      if ((r.sourceApplication == a && r.targetApplication == c) ||
          (r.sourceApplication == c && r.targetApplication == a))
        found.push_back(static_cast<std::int32_t>(i + 1));
    }
    return found;
  };
  auto found = usable();
  // Derivation starts when the two applications have no such map at all. If there are some, but
  // none for these sections, the call ends with kDfNoMap and derives nothing.
  if (found.empty()) {
    if (TblDeriveMaps(t, a, c) != kDfOk) return fail(t, kDfNoMap), 0;
    found = usable();
  }
  for (const std::int32_t index : found) {
    // The sections decide now, and the lowest matching index wins. Direction 0 means the map is
    // stored from (a, sa) to (c, sc), 1 means it is stored the other way round. Without a match
    // the result is 0 and direction is not written.
    const MapRow& r = t->maps[index - 1];
    if (r.sourceApplication == a && r.sourceSection == sa && r.targetApplication == c &&
        r.targetSection == sc) {
      *direction = 0;
      return ok(t), index;
    }
    if (r.sourceApplication == c && r.sourceSection == sc && r.targetApplication == a &&
        r.targetSection == sa) {
      *direction = 1;
      return ok(t), index;
    }
  }
  return fail(t, kDfNoMap), 0;
}

// --- Table D: character maps ---

static std::uint32_t recordOffset(const TableFile* t, std::int32_t index) {
  // Character map records count from 1 and share the lookup, size and read helpers with the
  // application records.
  return entryOffset(t->charMaps, index);
}

bool TblRecordExists(TableFile* t, std::int32_t index) { return recordOffset(t, index) != 0; }

std::uint32_t TblRecordSize(TableFile* t, std::int32_t index) { return sizeAt(t, recordOffset(t, index)); }

std::int32_t TblReadRecord(TableFile* t, std::int32_t index, void* buffer, std::uint32_t size) {
  return readInto(t, recordOffset(t, index), buffer, size);
}

// --- Name chains ---

void TblLinkFieldByName(std::int16_t* head, std::int16_t newEntry, JXFieldMapEntry* entries) {
  // Inserts an entry into a doubly linked chain sorted by name and then by part. The links are
  // indexes into entries, and a negative index ends the chain, so an empty chain has a negative
  // head.
  JXFieldMapEntry& entry = entries[newEntry];
  const auto before = [&](const JXFieldMapEntry& other) {  // whether `other` sorts before or with the new one
    // The comparison is bounded by the array size, so a name that fills the array without a final
    // zero is compared correctly. An entry with equal name and part counts as before, so the new
    // one goes after it.
    const int order = std::strncmp(other.name, entry.name, sizeof entry.name);
    return order < 0 || (order == 0 && other.part <= entry.part);
  };
  std::int16_t predecessor = -1;
  std::int16_t successor = *head;
  // Each step moves forward along the chain; the bound keeps a damaged chain from looping.
  for (int steps = 0; successor >= 0 && before(entries[successor]) && steps <= 0x7FFF; ++steps) {
    predecessor = successor;
    successor = entries[successor].next;
  }
  // Joins the new entry to both neighbours. Putting B between A and C sets B.next to C, B.previous
  // to A, C.previous to B and A.next to B. Without a predecessor the entry becomes the head, and
  // its own previous keeps the value it came with.
  entry.next = successor;
  if (predecessor >= 0) entry.previous = predecessor;
  if (successor >= 0) entries[successor].previous = newEntry;
  if (predecessor >= 0)
    entries[predecessor].next = newEntry;
  else
    *head = newEntry;
}

}  // namespace tess::sdk
