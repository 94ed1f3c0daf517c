// Writing and reading the intermediate file. A file being read is held in memory whole, and
// every count, offset and length in it is checked against what is there.
#include "sdk/fields/intermediate_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "base/bounded_text.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "sdk/fields/field_map.h"
#include "sdk/support/files.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 43;
constexpr std::size_t kFieldSize = 41;
constexpr std::size_t kNameSize = 33;
constexpr std::int16_t kMaxRecords = 0x7FFF;
constexpr std::uint8_t kUnusedByte = 0xFF;

bool usable(const JXIFHandle* h) { return h && h->version != 0; }
bool belongs(const JXIFTable* t) { return t && t->check == kJxIfCheck; }

std::string nameOf(std::span<const std::uint8_t> bytes) {
  return std::string(tess::fixedText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
}

void putName(tess::ByteWriter& out, const std::string& name) {
  char field[kNameSize] = {};
  tess::copyText(field, name);
  out.bytes({reinterpret_cast<const std::uint8_t*>(field), kNameSize});
}

std::vector<std::uint8_t> entryBytes(const JXIFTable& t) {
  tess::ByteWriter out;
  putName(out, t.name);
  out.u32le(static_cast<std::uint32_t>(t.offset));
  out.u16le(static_cast<std::uint16_t>(t.fieldCount));
  out.u16le(static_cast<std::uint16_t>(t.records));
  out.u8(static_cast<std::uint8_t>(t.separator));
  out.u8(static_cast<std::uint8_t>(t.terminator));
  return out.take();
}

std::vector<std::uint8_t> fieldBytes(const JXIFTable& t) {
  tess::ByteWriter out;
  for (const auto& f : t.fields) {
    out.u16le(static_cast<std::uint16_t>(f.number));
    out.u32le(static_cast<std::uint32_t>(f.length));
    out.u16le(static_cast<std::uint16_t>(f.type));
    putName(out, f.name);
  }
  return out.take();
}

bool writeAt(HANDLE file, std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  LARGE_INTEGER at;
  at.QuadPart = offset;
  DWORD written = 0;
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
         ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::int64_t endOf(HANDLE file) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

// Where each field's value lies in a record: its start and length (a counted field of length 0
// without its count), and where the record ends after its terminator.
struct Layout {
  struct Span {
    std::size_t start, length, end;  // end: just after the value and its count, before the separator
  };
  std::vector<Span> fields;
  std::size_t size = 0;
};

enum class Cut { kNone, kShort, kBadSeparator, kNoSeparator };

// Walks a record of `bytes`; Cut::kShort when the bytes end inside it.
Cut layoutOf(const JXIFTable& t, std::span<const std::uint8_t> bytes, Layout* layout) {
  std::size_t at = 0;
  layout->fields.clear();
  for (const auto& f : t.fields) {
    Layout::Span span{at, 0, at};
    if (f.type == kJxIfCounted) {
      std::size_t length = static_cast<std::size_t>(std::max(f.length, 0));
      if (f.length == 0) {
        tess::ByteReader in(bytes.subspan(std::min(at, bytes.size())));
        const auto count = in.i32le();
        if (!count) return Cut::kShort;
        if (*count < 0) return Cut::kBadSeparator;
        at += 4;
        length = static_cast<std::size_t>(*count);
      }
      span.start = at;
      if (length > bytes.size() - std::min(at, bytes.size())) return Cut::kShort;
      at += length;
      span.length = length;
      if (at >= bytes.size()) return Cut::kShort;
      if (bytes[at] != static_cast<std::uint8_t>(t.separator)) return Cut::kBadSeparator;
    } else {
      const auto found = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())),
                                   bytes.end(), static_cast<std::uint8_t>(t.separator));
      if (found == bytes.end()) return Cut::kNoSeparator;
      const auto sep = static_cast<std::size_t>(found - bytes.begin());
      span.length = sep - at;
      at = sep;
    }
    span.end = at;
    layout->fields.push_back(span);
    ++at;  // the separator
  }
  if (at >= bytes.size()) return Cut::kShort;
  if (bytes[at] != static_cast<std::uint8_t>(t.terminator)) return Cut::kBadSeparator;
  layout->size = at + 1;
  return Cut::kNone;
}

int fieldIndex(const JXIFTable& t, const char* name) {
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (tess::equalsNoCase(t.fields[i].name, name ? name : "")) return static_cast<int>(i);
  return -1;
}

std::span<const std::uint8_t> asBytes(const char* p, int size) {
  return {reinterpret_cast<const std::uint8_t*>(p), static_cast<std::size_t>(std::max(size, 0))};
}

// Reads the directory and the descriptors of a file held in memory; 0 or 3104/3118.
JXStatus parseFile(JXIFHandle* h, std::int16_t* tableCount) {
  tess::ByteReader in(h->bytes);
  const auto magic = in.text(8);
  if (!magic || *magic != std::string_view(kJxIfMagic, 8)) return kJxIfBadSignature;
  const auto version = in.i32le();
  const auto count = in.i32le();
  if (!version || !count || *count < 0 || *count > kMaxRecords ||
      static_cast<std::size_t>(*count) * kEntrySize > in.remaining())
    return kJxIfBadSignature;
  h->version = *version ? *version : 1;
  try {
    h->tables.resize(static_cast<std::size_t>(*count));
  } catch (const std::bad_alloc&) {
    return kJxIfNoMemory;
  }
  for (auto& t : h->tables) {
    t.name = nameOf(*in.bytes(kNameSize));
    t.offset = *in.i32le();
    t.fieldCount = *in.i16le();
    t.records = *in.i16le();
    t.separator = static_cast<char>(*in.u8());
    t.terminator = static_cast<char>(*in.u8());
    if (t.name.empty()) continue;
    if (t.offset < 0 || t.fieldCount < 0 || t.records < 0) return kJxIfBadSignature;
    tess::ByteReader fields(h->bytes);
    if (!fields.seek(static_cast<std::size_t>(t.offset))) return kJxIfBadSignature;
    for (std::int16_t k = 0; k < t.fieldCount; ++k) {
      JXIFField f;
      f.number = fields.i16le().value_or(0);
      f.length = fields.i32le().value_or(0);
      f.type = fields.i16le().value_or(0);
      const auto name = fields.bytes(kNameSize);
      if (!name || f.length < 0) return kJxIfBadSignature;
      f.name = nameOf(*name);
      t.fields.push_back(f);
    }
  }
  if (tableCount) *tableCount = static_cast<std::int16_t>(*count);
  h->entries = h->tablesInUse = static_cast<std::int16_t>(*count);
  return kJxOk;
}

void resetHandle(JXIFHandle* h) {
  if (h->file != INVALID_HANDLE_VALUE) ::CloseHandle(h->file);
  *h = JXIFHandle{};
}

}  // namespace

JXStatus JXIFOpen(JXIFHandle* h, int option, const char* path, int mode, int, std::int16_t* tableCount) {
  if (option != 0) return kJxIfBadOption;
  if (mode != kJxIfRead && mode != kJxIfCreate) return kJxIfBadMode;
  resetHandle(h);
  JXFileStatus status{};
  if (JXFileOpen(path, mode == kJxIfRead ? kJxFileRead : kJxFileCreate, &status, &h->file, "JXIFINIT",
                 __LINE__) != 0)
    return mode == kJxIfRead ? kJxIfCannotOpen : kJxIfCannotCreate;

  if (mode == kJxIfRead) {
    const std::int64_t size = endOf(h->file);
    DWORD got = 0;
    try {
      h->bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    } catch (const std::bad_alloc&) {
      resetHandle(h);
      return kJxIfNoMemory;
    }
    if (size < 0 ||
        !::ReadFile(h->file, h->bytes.data(), static_cast<DWORD>(h->bytes.size()), &got, nullptr) ||
        got != h->bytes.size()) {
      resetHandle(h);
      return kJxIfCannotOpen;
    }
    const JXStatus parsed = parseFile(h, tableCount);
    if (parsed != kJxOk) {
      resetHandle(h);
      return parsed;
    }
    h->reading = true;
    return kJxOk;
  }

  const std::int16_t count = tableCount ? *tableCount : 1;
  if (count < 0) {
    resetHandle(h);
    return kJxIfNoMemory;
  }
  tess::ByteWriter out;
  out.text(std::string_view(kJxIfMagic, 8));
  out.u32le(1);
  out.u32le(static_cast<std::uint32_t>(count));
  for (std::int16_t k = 0; k < count; ++k) out.fill(0, kEntrySize);
  if (!writeAt(h->file, 0, out.bytes())) {
    resetHandle(h);
    return kJxIfWriteFailed;
  }
  h->version = 1;
  h->entries = count;
  h->tables.resize(static_cast<std::size_t>(count));
  return kJxOk;
}

JXStatus JXIFClose(JXIFHandle* h) {
  if (!usable(h)) return kJxIfNotOpen;
  JXStatus result = kJxOk;
  for (auto& t : h->tables) {
    const JXStatus closed = JXIFCloseTable(h, &t);
    if (result == kJxOk) result = closed;
  }
  resetHandle(h);
  return result;
}

JXIFTable* JXIFAddTable(JXIFHandle* h, const char* name, int fields, char separator, char terminator) {
  if (!usable(h) || h->reading || h->tablesInUse >= h->entries || !name ||
      std::strlen(name) > kNameSize - 1 || fields < 0 || fields > kMaxRecords)
    return nullptr;
  JXIFTable& t = h->tables[static_cast<std::size_t>(h->tablesInUse)];
  t = JXIFTable{};
  t.name = name;
  t.separator = separator;
  t.terminator = terminator;
  t.fieldCount = static_cast<std::int16_t>(fields);
  for (int k = 0; k < fields; ++k) t.fields.push_back({static_cast<std::int16_t>(k + 1), 0, 0, ""});
  if (!writeAt(h->file, static_cast<std::int64_t>(kHeaderSize + h->tablesInUse * kEntrySize), entryBytes(t)))
    return nullptr;
  t.inUse = true;
  ++h->tablesInUse;
  return &t;
}

JXStatus JXIFUpdateTable(JXIFHandle* h, JXIFTable* t, const char* fieldName, std::int32_t length,
                         std::int16_t type) {
  if (!usable(h)) return kJxIfNotOpen;
  if (h->reading) return kJxIfReadOnly;
  if (!belongs(t)) return kJxIfForeignTable;
  for (auto& f : t->fields)
    if (f.name.empty()) {
      f.name = std::string(fieldName ? fieldName : "").substr(0, kNameSize - 1);
      f.length = length;
      f.type = type;
      return kJxOk;
    }
  return kJxIfNoFreeDescriptor;
}

JXStatus JXIFDeclareFields(JXEnvContext* context) {
  auto* h = static_cast<JXIFHandle*>(context->intermediateFile);
  const JXContextMapBlock& map = context->map;
  struct Declared {
    std::string name;
    std::int32_t length;
    std::int16_t type;
  };
  std::vector<Declared> fields;
  bool mapped = false;
  std::int32_t length = 0;
  std::string name;
  const auto flush = [&] {
    if (!name.empty() && mapped) fields.push_back({name, length, kJxIfText});
  };
  int steps = 0;
  for (std::int16_t at = map.sourceHead;
       map.source && at >= 0 && at < map.sourceCount && steps++ <= map.sourceCount;
       at = map.source[at].next) {
    const JXFieldMapEntry& e = map.source[at];
    const std::string entryName(tess::fixedText(e.name));
    if (entryName != name) {
      flush();
      name = entryName;
      mapped = false;
      length = 0;
    }
    length += e.maxLength;
    mapped = mapped || tess::sdk::isMappedIndex(e.mapped);
  }
  flush();
  fields.push_back({"_appData", 0, kJxIfCounted});
  fields.push_back({"_subType", 0, kJxIfText});
  if (context->category == 0 || context->category == 4) {
    fields.push_back({"_repBasic", 0, kJxIfCounted});
    fields.push_back({"_repExcl", 0, kJxIfCounted});
  }
  auto* table = static_cast<JXIFTable*>(context->intermediateTable);
  if (!table && h)
    table = JXIFAddTable(h, std::to_string(context->category).c_str(), static_cast<int>(fields.size()),
                         kJxIfSeparator, kJxIfTerminator);
  context->intermediateTable = table;
  if (!table) return JXUTErr("FLDDESC", __LINE__, kJxIfNoFreeDescriptor, kJxCannotOpenIntermediate);
  for (const auto& f : fields)
    if (const JXStatus updated = JXIFUpdateTable(h, table, f.name.c_str(), f.length, f.type);
        updated != kJxOk)
      return JXUTErrSL("FLDDESC", __LINE__, f.name.c_str(), updated, kJxCannotOpenIntermediate);
  return kJxOk;
}

JXStatus JXIFCloseTable(JXIFHandle* h, JXIFTable* t) {
  if (!usable(h)) return kJxIfNotOpen;
  if (!belongs(t)) return kJxIfForeignTable;
  if (!t->inUse) return kJxOk;
  t->inUse = false;
  if (h->reading) return kJxOk;
  // A table without records still gets its field descriptors, or a reader takes it as damaged.
  if (t->offset == 0 && h->current != t) {
    if (h->current) h->current->finished = true;
    h->current = t;
    const std::int64_t end = endOf(h->file);
    if (end < 0 || end > 0x7FFFFFFF) return kJxIfWriteFailed;
    t->offset = static_cast<std::int32_t>(end);
    if (!writeAt(h->file, end, fieldBytes(*t))) return kJxIfWriteFailed;
    t->finished = true;
  }
  const auto index = static_cast<std::size_t>(t - h->tables.data());
  if (index >= h->tables.size() ||
      !writeAt(h->file, static_cast<std::int64_t>(kHeaderSize + index * kEntrySize), entryBytes(*t)))
    return kJxIfWriteFailed;
  return kJxOk;
}

JXIFTable* JXIFFindTable(JXIFHandle* h, const char* name) {
  if (!usable(h) || !h->reading || !name || std::strlen(name) > kNameSize - 1) return nullptr;
  for (auto& t : h->tables) {
    if (t.name.empty()) break;
    if (tess::equalsNoCase(t.name, name)) {
      t.inUse = true;
      return &t;
    }
  }
  return nullptr;
}

int JXIFTableCount(JXIFHandle* h, JXIFTable* t) { return usable(h) && belongs(t) ? t->records : -1; }

JXStatus JXIFResetRecord(JXIFHandle* h, JXIFTable* t, char* buffer, int size) {
  if (!usable(h)) return kJxIfNotOpen;
  if (!belongs(t)) return kJxIfForeignTable;
  std::size_t at = 0;
  const auto room = static_cast<std::size_t>(std::max(size, 0));
  for (const auto& f : t->fields) {
    const std::size_t zeros =
        f.type == kJxIfCounted ? (f.length > 0 ? static_cast<std::size_t>(f.length) : 4) : 0;
    if (zeros + 1 >= room - std::min(at, room)) return kJxIfValueCut;
    std::memset(buffer + at, 0, zeros);
    at += zeros;
    buffer[at++] = t->separator;
  }
  if (at >= room) return kJxIfValueCut;
  buffer[at++] = t->terminator;
  std::memset(buffer + at, kUnusedByte, room - at);
  return kJxOk;
}

JXStatus JXIFWriteRecord(JXIFHandle* h, JXIFTable* t, const char* buffer, int size) {
  if (!usable(h)) return kJxIfNotOpen;
  if (h->reading) return kJxIfReadOnly;
  if (!belongs(t)) return kJxIfForeignTable;
  if (t->finished) return kJxIfTableClosed;
  Layout layout;
  if (layoutOf(*t, asBytes(buffer, size), &layout) != Cut::kNone) return kJxIfNoTerminator;
  // The stored count is 16 bits: a record past 32767 would make the table unreadable.
  if (t->records >= kMaxRecords) return JXUTErrS("JXIFWRITE", __LINE__, t->name.c_str(), kJxIfWriteFailed);
  if (h->current != t) {
    if (h->current) h->current->finished = true;
    h->current = t;
    const std::int64_t end = endOf(h->file);
    if (end < 0 || end > 0x7FFFFFFF) return kJxIfWriteFailed;
    t->offset = static_cast<std::int32_t>(end);
    if (!writeAt(h->file, end, fieldBytes(*t))) return kJxIfWriteFailed;
  }
  const auto bytes = asBytes(buffer, static_cast<int>(layout.size));
  if (!writeAt(h->file, endOf(h->file), std::vector<std::uint8_t>(bytes.begin(), bytes.end())))
    return kJxIfWriteFailed;
  ++t->records;
  return kJxOk;
}

JXStatus JXIFReadRecord(JXIFHandle* h, JXIFTable* t, char* buffer, int size) {
  if (!usable(h)) return kJxIfNotOpen;
  if (!h->reading) return kJxIfNotOpenForReading;
  if (!belongs(t)) return kJxIfForeignTable;
  if (h->current != t) {
    h->current = t;
    h->recordsRead = 0;
    h->position = static_cast<std::size_t>(t->offset) + t->fields.size() * kFieldSize;
  }
  if (t->records == 0 || h->recordsRead >= t->records) return kJxIfEndOfTable;
  if (h->position >= h->bytes.size()) return kJxIfEndOfTable;
  Layout layout;
  switch (layoutOf(*t, std::span<const std::uint8_t>(h->bytes).subspan(h->position), &layout)) {
    case Cut::kNone:
      break;
    case Cut::kShort:
    case Cut::kNoSeparator:
      return kJxIfEndsInRecord;
    case Cut::kBadSeparator:
      return kJxIfMisplacedSeparator;
  }
  if (layout.size > static_cast<std::size_t>(std::max(size, 0))) return kJxIfBufferTooSmall;
  std::memcpy(buffer, h->bytes.data() + h->position, layout.size);
  h->position += layout.size;
  ++h->recordsRead;
  return kJxOk;
}

JXStatus JXGetDelimitedField(JXIFHandle* h, JXIFTable* t, const char* record, int recordSize,
                             const char* fieldName, char* buffer, int* size) {
  if (!usable(h)) return kJxIfNotOpen;
  if (!belongs(t)) return kJxIfForeignTable;
  const int index = fieldIndex(*t, fieldName);
  if (index < 0) return kJxIfFieldNotInTable;
  Layout layout;
  if (layoutOf(*t, asBytes(record, recordSize), &layout) != Cut::kNone) return kJxIfMisplacedSeparator;
  const Layout::Span& span = layout.fields[static_cast<std::size_t>(index)];
  const auto room = static_cast<std::size_t>(std::max(*size, 0));
  JXStatus result = kJxOk;
  std::size_t copied = span.length;
  if (t->fields[static_cast<std::size_t>(index)].type == kJxIfCounted) {
    if (copied > room) copied = room, result = kJxIfValueCut;
  } else {
    if (room == 0) return kJxIfValueCut;
    if (copied + 1 > room) copied = room - 1, result = kJxIfValueCut;
    buffer[copied] = '\0';
  }
  std::memcpy(buffer, record + span.start, copied);
  *size = static_cast<int>(copied);
  return result;
}

JXStatus JXPutDelimitedField(JXIFHandle* h, JXIFTable* t, char* record, int recordSize, const char* fieldName,
                             const char* value, int valueLength) {
  if (!usable(h)) return kJxIfNotOpen;
  if (!belongs(t)) return kJxIfForeignTable;
  const int index = fieldIndex(*t, fieldName);
  if (index < 0) return kJxIfFieldNotInTable;
  Layout layout;
  switch (layoutOf(*t, asBytes(record, recordSize), &layout)) {
    case Cut::kNone:
      break;
    case Cut::kNoSeparator:
      return kJxIfMisplacedSeparator;
    case Cut::kShort:
      return kJxIfNoTerminator;
    case Cut::kBadSeparator:
      return kJxIfMisplacedSeparator;
  }
  const JXIFField& field = t->fields[static_cast<std::size_t>(index)];
  const Layout::Span& span = layout.fields[static_cast<std::size_t>(index)];
  std::string encoded(value ? value : "", static_cast<std::size_t>(std::max(valueLength, 0)));
  JXStatus result = kJxOk;
  std::size_t oldStart = span.start;
  if (field.type == kJxIfCounted) {
    if (field.length > 0) {
      const auto fixed = static_cast<std::size_t>(field.length);
      if (encoded.size() > fixed)
        encoded.resize(fixed), result = kJxIfValueCut;
      else if (encoded.size() < fixed)
        encoded.resize(fixed, '\0'), result = kJxIfValuePadded;
    } else {
      oldStart -= 4;
      tess::ByteWriter count;
      count.u32le(static_cast<std::uint32_t>(encoded.size()));
      encoded.insert(0, reinterpret_cast<const char*>(count.bytes().data()), 4);
    }
  } else {
    for (auto& c : encoded)
      if (c == t->separator || c == t->terminator) c = ' ';
  }
  const std::size_t newSize = layout.size - (span.end - oldStart) + encoded.size();
  if (newSize > static_cast<std::size_t>(recordSize)) return kJxIfBufferTooSmall;
  std::string rebuilt(record, oldStart);
  rebuilt += encoded;
  rebuilt.append(record + span.end, layout.size - span.end);
  std::memcpy(record, rebuilt.data(), rebuilt.size());
  std::memset(record + rebuilt.size(), kUnusedByte, static_cast<std::size_t>(recordSize) - rebuilt.size());
  return result;
}
