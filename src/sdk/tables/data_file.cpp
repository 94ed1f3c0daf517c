// The block data file: header, slot table and blocks, read and written through positioned I/O.
#include "sdk/tables/data_file.h"

#include <algorithm>
#include <array>
#include <new>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "contracts/jx_status.h"

namespace tess::sdk {
namespace {

constexpr char kSource[] = "jxdf";
constexpr std::uint32_t kPieceSize = 0x7FFF;  // the slot table moves in pieces of this size

bool isOpen(const DataFile* df) { return df && df->file != INVALID_HANDLE_VALUE; }
bool isWritable(const DataFile* df) { return isOpen(df) && df->mode == kDfReadWriteMode; }

bool seekTo(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
}

bool readAt(HANDLE file, std::uint64_t offset, void* buffer, std::uint32_t size) {
  if (!seekTo(file, offset)) return false;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
    const std::uint32_t piece = std::min(size, kPieceSize);
    DWORD got = 0;
    if (!::ReadFile(file, bytes, piece, &got, nullptr) || got != piece) return false;
    bytes += piece;
    size -= piece;
  }
  return true;
}

bool writeAt(HANDLE file, std::uint64_t offset, const void* data, std::uint32_t size) {
  if (!seekTo(file, offset)) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const std::uint32_t piece = std::min(size, kPieceSize);
    DWORD put = 0;
    if (!::WriteFile(file, bytes, piece, &put, nullptr) || put != piece) return false;
    bytes += piece;
    size -= piece;
  }
  return true;
}

std::uint64_t sizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(file, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

struct BlockHead {
  std::uint32_t length = 0;
  std::uint32_t references = 0;
};

bool readHead(const DataFile* df, std::uint32_t offset, BlockHead* head) {
  std::array<std::uint8_t, kDfBlockHeadSize> raw;
  if (offset < kDfHeaderSize || !readAt(df->file, offset, raw.data(), kDfBlockHeadSize)) return false;
  ByteReader in(raw);
  head->length = *in.u32le();
  head->references = *in.u32le();
  return true;
}

bool writeHead(DataFile* df, std::uint32_t offset, const BlockHead& head) {
  ByteWriter out;
  out.u32le(head.length);
  out.u32le(head.references);
  return writeAt(df->file, offset, out.bytes().data(), kDfBlockHeadSize);
}

std::vector<std::uint8_t> encodeHeader(const DfHeader& h) {
  ByteWriter out;
  out.u16le(h.magic);
  out.u16le(h.version);
  out.u32le(static_cast<std::uint32_t>(h.slotCount));
  out.u32le(h.longestBlock);
  out.u32le(static_cast<std::uint32_t>(h.blockCount));
  out.u32le(static_cast<std::uint32_t>(h.usedSlots));
  out.u32le(h.slotTableOffset);
  out.u32le(static_cast<std::uint32_t>(h.waste));
  return out.take();
}

std::optional<DfHeader> decodeHeader(std::span<const std::uint8_t> raw) {
  ByteReader in(raw);
  DfHeader h;
  h.magic = in.u16le().value_or(0);
  h.version = in.u16le().value_or(0);
  h.slotCount = in.i32le().value_or(0);
  h.longestBlock = in.u32le().value_or(0);
  h.blockCount = in.i32le().value_or(0);
  h.usedSlots = in.i32le().value_or(0);
  h.slotTableOffset = in.u32le().value_or(0);
  h.waste = in.i32le().value_or(0);
  if (in.failed()) return std::nullopt;
  return h;
}

std::vector<std::uint8_t> encodeSlots(const DataFile& df) {
  ByteWriter out;
  for (const auto offset : df.slots) out.u32le(offset);
  for (const auto value : df.secondSlots) out.u32le(value);
  return out.take();
}

std::int32_t failOpen(DataFile* df, const char* path, int line, std::int32_t code) {
  if (df->file != INVALID_HANDLE_VALUE) ::CloseHandle(df->file);
  df->file = INVALID_HANDLE_VALUE;
  df->slots.clear();
  df->secondSlots.clear();
  JXUTErrS(kSource, line, path, code);
  return code;
}

bool slotInRange(const DataFile* df, std::int32_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < df->slots.size();
}

}  // namespace

DataFile::~DataFile() {
  if (file != INVALID_HANDLE_VALUE) DfClose(this);
}

std::int32_t DfOpen(const char* path, DataFile* df, int mode) {
  if (!df) return kDfBadMode;
  if (isOpen(df)) DfClose(df);
  if (mode != kDfReadOnlyMode && mode != kDfReadWriteMode)
    return JXUTErrS(kSource, __LINE__, path, kDfBadMode);
  const DWORD access = mode == kDfReadWriteMode ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  df->file =
      ::CreateFileA(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (df->file == INVALID_HANDLE_VALUE) return JXUTErrS(kSource, __LINE__, path, kDfCannotOpen);

  std::array<std::uint8_t, kDfHeaderSize> raw;
  if (!readAt(df->file, 0, raw.data(), kDfHeaderSize)) return failOpen(df, path, __LINE__, kDfReadWrite);
  const auto header = decodeHeader(raw);
  if (!header || (header->magic != kDfMagicNarrow && header->magic != kDfMagicWide) ||
      (header->version != 3 && header->version != 4) || header->slotTableOffset < kDfHeaderSize)
    return failOpen(df, path, __LINE__, kDfBadHeader);

  // A count that the file cannot hold is a damaged file, not a reason to allocate gigabytes.
  const std::uint64_t entryBytes = header->magic == kDfMagicWide ? 8 : 4;
  const std::uint64_t tableBytes = header->slotCount < 0 ? ~0ull : entryBytes * header->slotCount;
  if (header->slotCount < 0 || header->slotTableOffset + tableBytes > sizeOf(df->file))
    return failOpen(df, path, __LINE__, kDfReadWrite);

  std::vector<std::uint8_t> table;
  try {
    table.resize(static_cast<std::size_t>(tableBytes));
    df->slots.assign(static_cast<std::size_t>(header->slotCount), 0);
    if (header->magic == kDfMagicWide) df->secondSlots.assign(df->slots.size(), 0);
  } catch (const std::bad_alloc&) {
    return failOpen(df, path, __LINE__, kDfNoMemory);
  }
  if (!table.empty() &&
      !readAt(df->file, header->slotTableOffset, table.data(), static_cast<std::uint32_t>(tableBytes)))
    return failOpen(df, path, __LINE__, kDfReadWrite);
  ByteReader in(table);
  for (auto& offset : df->slots) offset = *in.u32le();
  for (auto& value : df->secondSlots) value = *in.u32le();

  df->mode = static_cast<std::int16_t>(mode);
  df->header = *header;
  // New blocks go after the stored slot table, not over it: until the close has written the new
  // table and then the header that names it, the file on disk stays the one that was opened.
  df->appendPosition = header->slotTableOffset + static_cast<std::uint32_t>(tableBytes);
  df->storedTableBytes = static_cast<std::uint32_t>(tableBytes);
  df->dirty = false;
  df->path = path;
  return kDfOk;
}

std::int32_t DfClose(DataFile* df) {
  if (!isOpen(df)) return kDfOk;
  std::int32_t result = kDfOk;
  if (df->dirty && df->mode == kDfReadWriteMode) {
    // The new slot table first, on disk before the header names it; the old one becomes waste.
    df->header.slotTableOffset = df->appendPosition;
    df->header.waste += static_cast<std::int32_t>(df->storedTableBytes);
    const auto header = encodeHeader(df->header);
    const auto table = encodeSlots(*df);
    if (!writeAt(df->file, df->header.slotTableOffset, table.data(),
                 static_cast<std::uint32_t>(table.size())) ||
        !::FlushFileBuffers(df->file) || !writeAt(df->file, 0, header.data(), kDfHeaderSize))
      result = JXUTErrS(kSource, __LINE__, df->path.c_str(), kDfReadWrite);
  }
  df->slots.clear();
  df->secondSlots.clear();
  if (!::CloseHandle(df->file) && result == kDfOk)
    result = JXUTErrS(kSource, __LINE__, df->path.c_str(), kDfSlotLimit);
  df->file = INVALID_HANDLE_VALUE;
  df->dirty = false;
  return result;
}

std::uint32_t DfSlotOffset(const DataFile* df, std::int32_t slot) {
  if (!isOpen(df) || !slotInRange(df, slot)) return kDfOutOfRange;
  return df->slots[static_cast<std::size_t>(slot)];
}

std::uint32_t DfGetLength(const DataFile* df, std::uint32_t offset) {
  BlockHead head;
  if (!isOpen(df) || !readHead(df, offset, &head)) return 0;
  return head.length;
}

std::uint32_t DfReadBlock(const DataFile* df, std::uint32_t offset, void* buffer, std::uint32_t size) {
  BlockHead head;
  if (!isOpen(df) || !buffer || !readHead(df, offset, &head)) return 0;
  const std::uint32_t wanted = std::min(size, head.length);
  if (!readAt(df->file, static_cast<std::uint64_t>(offset) + kDfBlockHeadSize, buffer, wanted)) return 0;
  return wanted;
}

std::uint32_t DfAppendBlock(DataFile* df, const void* data, std::uint32_t size) {
  if (!isWritable(df) || (!data && size > 0)) return 0;
  const std::uint32_t offset = df->appendPosition;
  if (static_cast<std::uint64_t>(offset) + kDfBlockHeadSize + size > 0xFFFFFFFFull) return 0;
  if (!writeHead(df, offset, {size, 0}) || !writeAt(df->file, offset + kDfBlockHeadSize, data, size)) {
    JXUTErrS(kSource, __LINE__, df->path.c_str(), kDfReadWrite);
    return 0;
  }
  df->appendPosition = offset + kDfBlockHeadSize + size;
  df->header.longestBlock = std::max(df->header.longestBlock, size);
  ++df->header.blockCount;
  df->dirty = true;
  return offset;
}

std::uint32_t DfRewriteBlock(DataFile* df, std::uint32_t offset, const void* data, std::uint32_t size) {
  BlockHead head;
  if (!isWritable(df) || (!data && size > 0)) return 0;
  if (!readHead(df, offset, &head)) {
    JXUTErr(kSource, __LINE__, kDfBadHeader, kDfBadHeader);
    return 0;
  }
  if (head.length < size) {
    const std::uint32_t moved = DfAppendBlock(df, data, size);
    if (moved == 0) return 0;
    --df->header.blockCount;  // the old block is abandoned, not counted twice
    df->header.waste += static_cast<std::int32_t>(head.length);
    if (!writeHead(df, moved, {size, head.references})) return 0;
    return moved;
  }
  if (!writeAt(df->file, static_cast<std::uint64_t>(offset) + kDfBlockHeadSize, data, size) ||
      (size != head.length && !writeHead(df, offset, {size, head.references}))) {
    JXUTErrS(kSource, __LINE__, df->path.c_str(), kDfReadWrite);
    return 0;
  }
  df->header.waste += static_cast<std::int32_t>(head.length - size);
  df->dirty = true;
  return offset;
}

std::int32_t DfLinkSlot(DataFile* df, std::int32_t slot, std::uint32_t offset) {
  if (!isWritable(df)) return kDfReadOnly;
  if (offset == 0) return kDfZeroOffset;
  if (!slotInRange(df, slot)) return kDfOutOfRange;
  auto& entry = df->slots[static_cast<std::size_t>(slot)];
  if (entry != 0) return kDfSlotInUse;
  BlockHead head;
  if (!readHead(df, offset, &head)) return JXUTErr(kSource, __LINE__, kDfBadHeader, kDfBadHeader);
  ++head.references;
  if (!writeHead(df, offset, head)) return JXUTErr(kSource, __LINE__, kDfReadWrite, kDfReadWrite);
  entry = offset;
  ++df->header.usedSlots;
  df->dirty = true;
  return kDfOk;
}

std::int32_t DfSetSlot(DataFile* df, std::int32_t slot, std::uint32_t offset) {
  if (!isWritable(df)) return kDfReadOnly;
  if (offset == 0) return kDfZeroOffset;
  if (!slotInRange(df, slot)) return kDfOutOfRange;
  df->slots[static_cast<std::size_t>(slot)] = offset;
  df->dirty = true;
  return kDfOk;
}

std::int32_t DfFindFreeSlot(const DataFile* df) {
  if (!isOpen(df)) return -1;
  const auto found = std::find(df->slots.begin(), df->slots.end(), 0u);
  if (found == df->slots.end()) return -1;
  const auto slot = found - df->slots.begin();
  return slot < kDfMaxSlots ? static_cast<std::int32_t>(slot) : -1;
}

std::int32_t DfGrowSlots(DataFile* df, std::int32_t count) {
  if (!isWritable(df)) return kDfReadOnly;
  if (count < 0) return kDfOutOfRange;
  const std::int64_t grown = static_cast<std::int64_t>(df->slots.size()) + count;
  if (grown > kDfMaxSlots) return kDfSlotLimit;
  try {
    df->slots.resize(static_cast<std::size_t>(grown), 0);
    if (df->header.magic == kDfMagicWide) df->secondSlots.resize(static_cast<std::size_t>(grown), 0);
  } catch (const std::bad_alloc&) {
    return kDfNoMemory;
  }
  df->header.slotCount = static_cast<std::int32_t>(grown);
  df->dirty = true;
  return kDfOk;
}

std::uint16_t DfHash(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::int8_t*>(data);
  std::uint32_t h = 0;
  for (std::size_t i = 0; i < size; ++i) h = (h * 31 + static_cast<std::uint32_t>(bytes[i])) & 0xFFFF;
  return static_cast<std::uint16_t>(h);
}

std::int32_t DfFileAttributes(const char* path, DWORD* attributes) {
  const DWORD found = ::GetFileAttributesA(path);
  if (found == INVALID_FILE_ATTRIBUTES) return kDfNoAttributes;
  *attributes = found;
  return kDfOk;
}

}  // namespace tess::sdk
