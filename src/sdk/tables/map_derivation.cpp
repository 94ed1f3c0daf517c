// Deriving template maps between two applications when the table database has none: from the
// default maps that pair sections with the hub application (mode 0), or from the application
// records, pairing sections and letting the automatic mapping pair their fields (mode 1).
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "base/bounded_text.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "contracts/jx_status.h"
#include "sdk/tables/auto_mapper.h"
#include "sdk/tables/table_file.h"

namespace tess::sdk {
namespace {

// Builds maps between two applications and stores them as templates in an open table file.
// TblDeriveMaps at the end checks the request and picks one of two routes by the table's
// derivation mode. One route copies default maps or joins two of them through their common hub
// section; the other pairs sections from the application records and has makeDefaultMap find or
// build a default map for a pair. Both read a map into a MapBlock with readMap and hand it to
// storeTemplate. Results travel as status codes, and the last one also stays in the table's
// lastError.
constexpr char kSource[] = "jxdf";
// Byte positions in an application record: the section count at 428, then the section entries from
// 1260 on, 276 bytes apart. Entry 2 starts at 1260 + 2 * 276 = 1812, and its flag byte is at 1812
// + 236 = 2048.
constexpr std::size_t kAppSectionCount = 428;
constexpr std::size_t kAppSections = 1260;
constexpr std::size_t kAppSectionSize = 276;
constexpr std::size_t kSectionFlags = 236;
constexpr std::uint8_t kSectionMapped = 0x02;
constexpr std::size_t kFieldListPeek = 240;
constexpr std::size_t kMaxListName = 63;

// A map block in memory. pairs has one element per field of the source list, holding the index of
// the partner field in the target list, or -1 for a field without a partner. The part before the
// pairs takes 2 + 2 + 64 + 4 = 72 bytes.
struct MapBlock {
  std::int16_t sourceList = -1;
  std::int16_t targetList = -1;
  char name[64] = {};
  std::uint32_t flags = 0;
  std::vector<std::int16_t> pairs;

  // The order and widths here must stay the same as in readMap. An unpaired field goes out as
  // 0xFFFF and reads back as -1.
  std::vector<std::uint8_t> bytes() const {
    ByteWriter out;
    out.u16le(static_cast<std::uint16_t>(sourceList));
    out.u16le(static_cast<std::uint16_t>(targetList));
    out.bytes({reinterpret_cast<const std::uint8_t*>(name), sizeof name});
    out.u32le(flags);
    for (const auto p : pairs) out.u16le(static_cast<std::uint16_t>(p));
    return out.take();
  }
  // The whole array is cleared first because bytes() writes all 64 bytes; otherwise the tail of a
  // longer old name would reach the file.
  void rename(const char* text) {
    std::memset(name, 0, sizeof name);
    copyText(name, text);
  }
};

struct Section {
  std::int16_t id, type, subtype;
  std::uint8_t flags;
};

// Reads map `index` and its pairs; 0 or the code.
std::int32_t readMap(TableFile* t, std::int32_t index, MapInfo* info, MapBlock* block) {
  const std::uint32_t length = TblMapSize(t, index);
  if (length == 0) return kDfReadWrite;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    return kDfNoMemory;
  }
  // This call also fills info from the map's row, so the caller gets both sides and the flags
  // along with the pairs.
  if (TblReadMap(t, index, info, bytes.data(), length) != kDfOk) return TblGetLastError(t);
  ByteReader in(bytes);
  block->sourceList = in.i16le().value_or(-1);
  block->targetList = in.i16le().value_or(-1);
  if (const auto name = in.bytes(sizeof block->name))
    std::memcpy(block->name, name->data(), sizeof block->name);
  block->name[sizeof block->name - 1] = '\0';
  block->flags = in.u32le().value_or(0);
  // The block does not hold its own pair count; that comes from the row of the source list. A
  // missing list gives -1 and ends as kDfReadWrite, as does a block that is too short: a count of
  // 10 needs 20 bytes after the head.
  const std::int32_t count = TblFieldListCount(t, block->sourceList);
  if (in.failed() || count < 0 || in.remaining() < static_cast<std::size_t>(count) * 2) return kDfReadWrite;
  block->pairs.resize(static_cast<std::size_t>(count));
  // The length check above ensures that a value is there for every pair, so the optional is read
  // without a test.
  for (auto& p : block->pairs) p = *in.i16le();
  return kDfOk;
}

std::int32_t readList(TableFile* t, std::int32_t index, std::vector<std::uint8_t>* bytes) {
  const std::uint32_t length = TblFieldListSize(t, index);
  if (length == 0) return kDfShortTable;
  try {
    bytes->assign(length, 0);
  } catch (const std::bad_alloc&) {
    return kDfNoMemory;
  }
  return TblReadFieldList(t, index, bytes->data(), length) == kDfOk ? kDfOk : kDfReadWrite;
}

// Stores `block` as a template copy of a map with `info` under a new index.
std::int32_t storeTemplate(TableFile* t, MapInfo info, MapBlock block) {
  // The default and template marks exist twice, in the block and in the row, and both are changed.
  // Clearing the one in the block also keeps TblWriteMap from raising the highest default map.
  // Both arguments are copies, so the caller's map stays as it was.
  block.flags = (block.flags & ~kMapBlockDefault) | kMapBlockTemplate;
  block.rename("Template");
  info.flags = (info.flags & ~static_cast<std::uint32_t>(kMapDefault)) | kMapTemplate;
  const std::int32_t index = TblNewMapIndex(t);
  if (index < 0) return TblGetLastError(t);
  info.mapIndex = static_cast<std::int16_t>(index);
  return TblWriteMap(t, index, &info, block.bytes());
}

// Rows count from 0 and map indexes from 1. With a highest default map of 5, rows 0 to 4 qualify,
// which are the maps 1 to 5.
bool isDefaultRow(const TableFile* t, std::size_t row) {
  return static_cast<std::int32_t>(row) < t->highestDefaultMap() && row < t->maps.size() &&
         (t->maps[row].flags & kMapDefault);
}

// The default map joining (a, sa) and (c, sc) in either orientation, or 0.
std::int32_t defaultMapJoining(const TableFile* t, std::int16_t a, std::int16_t sa, std::int16_t c,
                               std::int16_t sc) {
  for (std::size_t row = 0; row < t->maps.size(); ++row) {
    // The slot of a map has the number of the map, so row + 1 is looked up. A row whose slot is
    // empty has no map to offer.
    if (!isDefaultRow(t, row) || DfSlotOffset(&t->data, static_cast<std::int32_t>(row + 1)) == 0) continue;
    const MapRow& r = t->maps[row];
    if ((r.sourceApplication == a && r.sourceSection == sa && r.targetApplication == c &&
         r.targetSection == sc) ||
        (r.sourceApplication == c && r.sourceSection == sc && r.targetApplication == a &&
         r.targetSection == sa))
      return static_cast<std::int32_t>(row + 1);
  }
  return 0;
}

// Composes X (a to the hub) with Y (c to the hub) into pairs from X's source list to Y's.
std::int32_t compose(TableFile* t, const MapBlock& x, const MapBlock& y, std::vector<std::int16_t>* pairs) {
  // Two fields meet when both name the same hub field. With x.pairs {2, -1, 0} and y.pairs {0, 2,
  // 5} the result is {1, -1, 0}. If several fields of Y name one hub field, the first of them is
  // taken.
  pairs->assign(x.pairs.size(), -1);
  for (std::size_t e = 0; e < x.pairs.size(); ++e) {
    if (x.pairs[e] == -1) continue;
    const auto found = std::find(y.pairs.begin(), y.pairs.end(), x.pairs[e]);
    if (found != y.pairs.end()) (*pairs)[e] = static_cast<std::int16_t>(found - y.pairs.begin());
  }
  std::vector<std::uint8_t> bytes;
  if (const std::int32_t read = readList(t, x.sourceList, &bytes); read != kDfOk) return read;
  const FieldList list = FieldList::fromBlock(bytes);
  // The loop below indexes pairs by field position, so the list's head, its row and the decoded
  // fields must agree on the count first.
  if (list.head.count != TblFieldListCount(t, x.sourceList) || list.fields.size() != pairs->size())
    return kDfBadHeader;
  // Walks the list in groups: a field with part 1 opens a group, which runs up to the next field
  // with part 1.
  for (std::size_t head = 0; head < list.fields.size();) {
    std::size_t end = head + 1;
    while (end < list.fields.size() && list.fields[end].part != 1) ++end;
    // For a flagged group head, either the head or its members keep their pairs, not both. Take a
    // head with three members: with all three paired, their pairs are cleared and the head stands
    // for the group; with one or two paired, the head loses its pair; with none paired, nothing
    // changes.
    if (list.fields[head].part == 1 && (*pairs)[head] != -1 && (list.fields[head].flags & 0x80)) {
      const auto members = static_cast<std::size_t>(std::count_if(
          pairs->begin() + head + 1, pairs->begin() + end, [](std::int16_t p) { return p != -1; }));
      if (members > 0 && members < end - head - 1) (*pairs)[head] = -1;
      if (members > 0 && members == end - head - 1)
        std::fill(pairs->begin() + head + 1, pairs->begin() + end, -1);
    }
    head = end;
  }
  return kDfOk;
}

std::int32_t deriveFromDefaults(TableFile* t, std::int16_t a, std::int16_t c) {
  bool stored = false;
  // The bound is fixed before templates are added, and templates carry no default flag, so neither
  // loop picks up what this function stores. Raising a negative value to 0 keeps it from turning
  // into a huge unsigned count.
  const std::size_t rows = std::min<std::size_t>(
      t->maps.size(), static_cast<std::size_t>(std::max<std::int16_t>(t->highestDefaultMap(), 0)));
  for (std::size_t row = 0; row < rows; ++row) {
    // A copy, not a reference: storeTemplate can make the map table grow, which would move the
    // rows while r is still in use.
    const MapRow r = t->maps[row];
    if (!(r.flags & kMapDefault)) continue;
    // Accepts default maps that join a with c, or a with the hub, in either orientation.
    const bool taken =
        (r.sourceApplication == a && (r.targetApplication == c || r.targetApplication == kHubApplication)) ||
        (r.targetApplication == a && (r.sourceApplication == c || r.sourceApplication == kHubApplication));
    if (!taken) continue;
    MapInfo xInfo;
    MapBlock x;
    if (const std::int32_t read = readMap(t, static_cast<std::int32_t>(row + 1), &xInfo, &x); read != kDfOk)
      return read;

    // A map that does not end at the hub needs no second half and is stored with its pairs
    // unchanged.
    if (r.targetApplication != kHubApplication) {
      if (const std::int32_t written = storeTemplate(t, xInfo, x); written != kDfOk) return written;
      stored = true;
      continue;
    }
    // Looks for the second half: a default map from c to the same hub section. When both
    // applications are the same, a section is joined just with itself.
    for (std::size_t other = 0; other < rows; ++other) {
      const MapRow o = t->maps[other];
      if (!(o.flags & kMapDefault) || o.sourceApplication != c || o.targetApplication != kHubApplication ||
          o.targetSection != r.targetSection || (a == c && o.sourceSection != r.sourceSection))
        continue;
      // Sections that a default map already joins directly need no path through the hub.
      if (defaultMapJoining(t, a, r.sourceSection, c, o.sourceSection) != 0) continue;
      MapInfo yInfo;
      MapBlock y;
      if (const std::int32_t read = readMap(t, static_cast<std::int32_t>(other + 1), &yInfo, &y);
          read != kDfOk)
        return read;
      // Starts from X to keep its source list and source side. Both halves point at the hub, so
      // the far end of the new map is the source of Y: X from a to the hub and Y from c to the hub
      // give a map from a to c.
      MapBlock composed = x;
      if (const std::int32_t made = compose(t, x, y, &composed.pairs); made != kDfOk) return made;
      composed.targetList = y.sourceList;
      MapInfo info = xInfo;
      info.target = yInfo.source;
      if (const std::int32_t written = storeTemplate(t, info, composed); written != kDfOk) return written;
      stored = true;
    }
  }
  return stored ? kDfOk : kDfNoMap;
}

std::int32_t readSections(TableFile* t, std::int16_t application, std::vector<Section>* sections) {
  const std::uint32_t length = TblAppRecordSize(t, application);
  if (length == 0) return kDfReadWrite;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return kDfNoMemory;
  }
  if (TblReadAppRecord(t, application, bytes.data(), length) != kDfOk) return kDfReadWrite;
  ByteReader in(bytes);
  in.seek(kAppSectionCount);
  const std::int16_t count = in.i16le().value_or(-1);
  // Checks the full length before any entry is cut out of the buffer. Three sections need 1260 + 3
  // * 276 = 2088 bytes. A record too short to hold the count gives -1 and fails here too.
  if (count < 0 || bytes.size() < kAppSections + static_cast<std::size_t>(count) * kAppSectionSize)
    return kDfReadWrite;
  for (std::int16_t k = 0; k < count; ++k) {
    ByteReader s(
        std::span<const std::uint8_t>(bytes).subspan(kAppSections + k * kAppSectionSize, kAppSectionSize));
    // Values in a braced list are evaluated from left to right, so the three reads take id, type
    // and subtype in the order they are stored.
    Section section{*s.i16le(), *s.i16le(), *s.i16le(), 0};
    s.seek(kSectionFlags);
    section.flags = *s.u8();
    sections->push_back(section);
  }
  return kDfOk;
}

}  // namespace

// The field list of (type, application, section), copying another section's list of the same
// application and type when the section has none; -1 with the error 50 when there is none.
std::int32_t findSectionFieldList(TableFile* t, std::int16_t type, std::int16_t application,
                                  std::int16_t section) {
  // Remembers the last list with the right application and type, to be copied if the section has
  // no list of its own.
  std::int32_t pattern = -1;
  // Counts occupied rows, so the scan can stop once it has met as many as the header reports in
  // use.
  std::int32_t seen = 0;
  for (std::size_t i = 0; i < t->fieldLists.size() && seen < t->fieldListsUsed(); ++i) {
    const auto& row = t->fieldLists[i];
    if (row.offset == 0) continue;
    ++seen;
    if (row.application != application || row.sectionType != type) continue;
    std::uint8_t peek[kFieldListPeek] = {};
    // The head alone tells which section a list belongs to, so the rest of the block is not read
    // here. A row that yields less than a head is passed over.
    if (DfReadBlock(&t->data, row.offset, peek, sizeof peek) < kFieldListHeadSize) continue;
    if (readFieldListHead(peek).section == section) return static_cast<std::int32_t>(i);
    pattern = static_cast<std::int32_t>(i);
  }
  if (pattern < 0) {
    t->lastError = kDfShortTable;
    return -1;
  }
  std::vector<std::uint8_t> bytes;
  if (const std::int32_t read = readList(t, pattern, &bytes);
      read != kDfOk || bytes.size() < kFieldListHeadSize) {
    t->lastError = static_cast<std::int16_t>(read != kDfOk ? read : kDfReadWrite);
    return -1;
  }
  const FieldListHead head = readFieldListHead(bytes);
  char name[64] = {};
  formatText({name, kMaxListName + 1}, "%s <Copy>", head.name);
  // The head starts with four 16-bit values, with the section at bytes 4 and 5, followed by the
  // 64-byte name at byte 8. These two are replaced; the field descriptions stay those of the
  // pattern list.
  std::memset(bytes.data() + 8, 0, sizeof name);
  std::memcpy(bytes.data() + 8, name, sizeof name);
  bytes[4] = static_cast<std::uint8_t>(section);
  bytes[5] = static_cast<std::uint8_t>(section >> 8);
  const std::int32_t index = TblNewFieldListIndex(t);
  // The list must be written before it is marked, because marking fails for a row that has no
  // block yet. The failing call has already set lastError.
  if (index < 0 || TblWriteFieldList(t, index, bytes) != kDfOk || TblMarkFieldList(t, index) != kDfOk)
    return -1;
  return index;
}

// Makes (or finds) the default map of (type, a, sa) and (c, sc): its index, or -1 with the error set.
std::int32_t makeDefaultMap(TableFile* t, std::int16_t type, std::int16_t a, std::int16_t sa, std::int16_t c,
                            std::int16_t sc) {
  if (const std::int32_t existing = defaultMapJoining(t, a, sa, c, sc); existing != 0) return existing;
  const auto failWith = [&](std::int32_t code) {
    t->lastError = static_cast<std::int16_t>(code);
    return -1;
  };
  // Either lookup may add a copied list to the table, so this function can change the field lists
  // as well as the maps.
  const std::int32_t firstIndex = findSectionFieldList(t, type, a, sa);
  if (firstIndex < 0) return failWith(kDfShortTable);
  const std::int32_t secondIndex = findSectionFieldList(t, type, c, sc);
  if (secondIndex < 0) return failWith(kDfShortTable);
  std::vector<std::uint8_t> firstBytes, secondBytes;
  if (const std::int32_t read = readList(t, firstIndex, &firstBytes); read != kDfOk) return failWith(read);
  if (const std::int32_t read = readList(t, secondIndex, &secondBytes); read != kDfOk) return failWith(read);
  FieldList first = FieldList::fromBlock(firstBytes), second = FieldList::fromBlock(secondBytes);

  FieldAutoMapper mapper;
  // Init selects the section type and has to come before AutoMap, which leaves the partner of a
  // field in the mapped member of the first list.
  if (mapper.Init(type) != 0) return failWith(kDfShortTable);
  if (mapper.AutoMap(first, second) != 0) return failWith(kDfNoMap);

  MapBlock block;
  block.sourceList = static_cast<std::int16_t>(firstIndex);
  block.targetList = static_cast<std::int16_t>(secondIndex);
  block.rename("Default");
  block.flags = kMapBlockDefault;
  for (const auto& f : first.fields) block.pairs.push_back(f.mapped);
  // TblWriteMap measures the block by the count in the list's row, so pairs is brought to that
  // length; added elements mean no partner.
  block.pairs.resize(static_cast<std::size_t>(std::max<std::int32_t>(TblFieldListCount(t, firstIndex), 0)),
                     -1);
  const std::int32_t index = TblNewMapIndex(t);
  if (index < 0) return failWith(kDfReadWrite);
  const MapInfo info{static_cast<std::int16_t>(index), type, mapSide(a, sa), mapSide(c, sc),
                     static_cast<std::int16_t>(index), -1,   kMapMadeDefault};
  if (TblWriteMap(t, index, &info, block.bytes()) != kDfOk) return failWith(kDfReadWrite);
  return index;
}

namespace {

std::int32_t deriveFromRecords(TableFile* t, std::int16_t a, std::int16_t c) {
  std::vector<Section> first, second;
  if (const std::int32_t read = readSections(t, a, &first); read != kDfOk) return read;
  if (const std::int32_t read = readSections(t, c, &second); read != kDfOk) return read;
  struct Pairing {
    std::int16_t type, sa, sc;
  };
  std::vector<Pairing> pairings;
  const auto mapped = [](const Section& s) { return (s.flags & kSectionMapped) != 0; };
  for (const Section& k : first) {
    if (!mapped(k)) continue;
    // First choice is the first section with the same type and subtype. Failing that, the last one
    // of the same type with subtype 0 is taken, as that loop runs on to the end.
    const Section* partner = nullptr;
    for (const Section& s : second)
      if (mapped(s) && s.type == k.type && s.subtype == k.subtype) {
        partner = &s;
        break;
      }
    if (!partner)
      for (const Section& s : second)
        if (mapped(s) && s.type == k.type && s.subtype == 0) partner = &s;
    if (partner) pairings.push_back({k.type, k.id, partner->id});
    // A section with subtype 0 also serves subtypes that the first application lacks. If the first
    // has type 3 with subtype 0, and the second has type 3 with subtypes 0 and 5, the pairs are 0
    // with 0 and 0 with 5. Had the first its own subtype 5, that section would take the partner.
    if (k.subtype != 0) continue;
    for (const Section& s : second) {
      if (!mapped(s) || s.type != k.type || s.subtype == 0) continue;
      const bool firstHasIt = std::any_of(first.begin(), first.end(), [&](const Section& f) {
        return mapped(f) && f.type == s.type && f.subtype == s.subtype;
      });
      if (!firstHasIt) pairings.push_back({k.type, k.id, s.id});
    }
  }
  if (pairings.empty()) return kDfNoMap;

  bool stored = false;
  for (const auto& p : pairings) {
    const std::int32_t index = makeDefaultMap(t, p.type, a, p.sa, c, p.sc);
    // A pair without a usable map is logged and skipped, so the remaining pairs still get theirs.
    if (index < 0) {
      JXUTErrSL(kSource, __LINE__, "Default map not made", p.sa, TblGetLastError(t));
      continue;
    }
    MapInfo info;
    MapBlock block;
    // Reads the default map back from the table, since it may be an older one and not just made.
    // The default stays in place; a template copy is stored beside it.
    const std::int32_t read = readMap(t, index, &info, &block);
    if (read == kDfMapWithoutBlock || read == kDfOutOfRange) return kDfShortTable;
    if (read != kDfOk) return read;
    if (const std::int32_t written = storeTemplate(t, info, block); written != kDfOk) return kDfReadWrite;
    stored = true;
  }
  return stored ? kDfOk : kDfNoMap;
}

}  // namespace

// Needs a table opened for reading and writing, because the derived maps are stored in it. Both
// applications must have a record. The result is returned and also left in lastError, so an
// earlier error is overwritten.
std::int32_t TblDeriveMaps(TableFile* t, std::int16_t first, std::int16_t second) {
  if (t->mode != kTblReadWrite) return t->lastError = kDfBadMode;
  if (!TblAppExists(t, first) || !TblAppExists(t, second)) return t->lastError = kDfOutOfRange;
  const std::int32_t result =
      t->derivationMode == 0 ? deriveFromDefaults(t, first, second) : deriveFromRecords(t, first, second);
  t->lastError = static_cast<std::int16_t>(result);
  return result;
}

}  // namespace tess::sdk
