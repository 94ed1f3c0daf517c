// Loading and freeing the run's field map, the context field list and the look-ups by name.
#include "sdk/fields/field_map.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/support/memory.h"

namespace tess::sdk {
namespace {

// Brings a field map into the context, by taking over the engine's record or by reading the tables
// file, and then derives the field list from the map's name chain. Both ways end in
// JXFieldListBuild, which needs entries, counts and chain heads in place. JXFreeFieldMap asks
// engineMap again to learn who owns the memory, so the context's version and engineFieldMap must
// not change between loading and freeing. Of the look-ups, JXFldFindEntry searches the engine's
// record, while JXFindMappedField walks the context's own map.
constexpr char kSource[] = "FLDMAP";
// From these context versions on the engine hands its own field-map record over, and the
// character maps of an import or a session export come from the record's second pair.
constexpr std::int16_t kContextVersionEngineMap = 14;
constexpr std::int16_t kContextVersionMapLoad = 30;

// Index 0 is a valid field, so "none" has to be -1, and a head of -1 makes an empty chain. Nothing
// is freed here; pointers still in the block are simply dropped.
void clearMap(JXContextMapBlock* map) {
  std::memset(map, 0, sizeof *map);
  map->dateRangeField = map->sourceKeyField = map->targetKeyField = -1;
  map->sourceHead = map->targetHead = -1;
}

// Allocates global memory for a member of the packed context. The context's members are not
// aligned, so the handle comes back through a local and is stored by value.
template <typename T>
T* allocate(std::size_t bytes, HGLOBAL* memory) {
  return static_cast<T*>(JXMemAlloc(static_cast<std::uint32_t>(bytes), memory));
}

// One side of the map block, gathered in locals and stored member by member.
struct Side {
  std::int16_t count = 0;
  std::int16_t head = -1;
  HGLOBAL memory = nullptr;
  JXFieldMapEntry* entries = nullptr;
};

std::string tablesPath(const JXEnvContext& context) {
  std::string path(fixedText(context.optionDir));
  if (!path.empty() && path.back() != '\\') path += '\\';
  if (context.tablesInConfigDir) path += std::string(fixedText(context.translatorName)) + ".CFG\\";
  return path + kJxTablesFile;
}

struct LoadedList {
  std::vector<JXFieldDesc> fields;
};

JXStatus readList(TableFile* tables, std::int32_t index, LoadedList* list) {
  const std::uint32_t size = TblFieldListSize(tables, index);
  const std::int32_t count = TblFieldListCount(tables, index);
  // The list must be large enough for its head and the stated number of descriptions, because the
  // loop below reads that many from the block.
  if (size == 0 || count < 0 ||
      size < kFieldListHeadSize + static_cast<std::uint32_t>(count) * sizeof(JXFieldDesc))
    return kJxInvalidFieldMap;
  std::vector<std::uint8_t> bytes(size);
  if (TblReadFieldList(tables, index, bytes.data(), size) != kDfOk) return kJxInvalidFieldMap;
  // The count inside the list has to agree with the one the size check was based on.
  if (readFieldListHead(bytes).count != count) return kJxInvalidFieldMap;
  for (std::int32_t i = 0; i < count; ++i)
    list->fields.push_back(readFieldDesc(bytes, static_cast<std::size_t>(i)));
  return kJxOk;
}

// Fills one side's entry array and name chain from a list whose mapped indexes are set.
JXStatus buildSide(const LoadedList& list, Side* side) {
  const std::size_t count = list.fields.size();
  side->entries = allocate<JXFieldMapEntry>(count * sizeof(JXFieldMapEntry), &side->memory);
  // An empty list may come back without memory; that is no failure, and the side then has count 0
  // and no chain.
  if (!side->entries && count != 0) return kJxNoMemory;
  side->count = static_cast<std::int16_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    side->entries[i] = entryFromDesc(list.fields[i]);
    // Linking updates the head and the chain members of the entries. JXFieldListBuild later walks
    // this chain and needs the parts of one name next to each other, numbered 1, 2, 3.
    TblLinkFieldByName(&side->head, static_cast<std::int16_t>(i), side->entries);
  }
  return kJxOk;
}

// Below that version the member is not looked at, and the map counts as the context's own. A null
// result therefore means both "load from the tables file" and "free the memory here".
const JXEngineFieldMap* engineMap(const JXEnvContext& context) {
  return context.version >= kContextVersionEngineMap
             ? static_cast<const JXEngineFieldMap*>(context.engineFieldMap)
             : nullptr;
}

bool isSessionExportMode(const JXEnvContext& context) {
  return context.transferMode == kJxTransferExport10 || context.transferMode == kJxTransferImport30;
}

}  // namespace

// Two values mean "not mapped". The range is not checked, so a caller that follows the index must
// do that itself.
bool isMappedIndex(std::int16_t mapped) { return mapped != -1 && mapped != kJxNotToBeMapped; }

JXFieldMapEntry entryFromDesc(const JXFieldDesc& desc) {
  JXFieldMapEntry e;
  // Clears padding and unset members too, so entries hold no stray bytes. The chain members are
  // then set to -1, the end mark, as 0 would point at the first entry.
  std::memset(&e, 0, sizeof e);
  copyText(e.name, fixedText(desc.name));
  copyText(e.label, fixedText(desc.label));
  e.part = desc.part;
  e.type = desc.type;
  e.maxLength = desc.maxLength;
  e.delimiter = desc.delimiter;
  copyText(e.tag, fixedText(desc.tag));
  copyText(e.secondText, fixedText(desc.secondText));
  e.code = desc.code;
  e.pairedPart = desc.pairedPart;
  e.flags = desc.flags;
  e.unused = -1;
  e.next = -1;
  e.previous = -1;
  e.mapped = desc.mapped;
  return e;
}

}  // namespace tess::sdk

using namespace tess::sdk;
using tess::copyText;
using tess::equalsNoCase;
using tess::fixedText;

JXStatus JXLoadFieldMap(JXEnvContext* context) {
  const JXEngineFieldMap* record = engineMap(*context);
  if (!record) {
    // An export takes exportCharMapRecord; other calls take charMapRecordV30 from context version
    // 30 on and this record before that.
    std::int16_t charMap = context->charMapRecord;
    if (context->callKind == 1)
      charMap = context->exportCharMapRecord;
    else if (context->version >= kContextVersionMapLoad)
      charMap = context->charMapRecordV30;
    return JXLoadTablesMap(context, &context->map, charMap);
  }
  JXContextMapBlock& map = context->map;
  // Copies pointers and not the entries behind them, so the context shares the engine's memory,
  // which is why JXFreeFieldMap leaves it alone.
  std::memcpy(&map, &record->block, sizeof map);
  // In these two modes the record's target is the context's source. The values are read from the
  // record and not from the copy, so no member is overwritten before its partner has been read.
  if (context->transferMode == kJxTransferExport10 || context->transferMode == kJxTransferImport40) {
    const JXContextMapBlock& b = record->block;  // seen from the other side
    map.sourceCount = b.targetCount;
    map.targetCount = b.sourceCount;
    map.sourceKeyField = b.targetKeyField;
    map.targetKeyField = b.sourceKeyField;
    map.sourceHead = b.targetHead;
    map.targetHead = b.sourceHead;
    map.sourceMemory = b.targetMemory;
    map.targetMemory = b.sourceMemory;
    map.source = b.target;
    map.target = b.source;
  }
  // In session mode the transfer mode decides between the two pairs, otherwise the call kind does;
  // before version 30 the first pair is used in both cases.
  const bool otherMaps = context->version >= kContextVersionMapLoad &&
                         (context->sessionMode ? isSessionExportMode(*context) : context->callKind != 1);
  const JXCharMapBlock outgoing = otherMaps ? record->otherOutgoing : record->outgoing;
  const JXCharMapBlock incoming = otherMaps ? record->otherIncoming : record->incoming;
  context->outgoingMapOn = outgoing.on;
  context->outgoingMapMemory = outgoing.memory;
  context->outgoingMap = outgoing.table;
  context->incomingMapOn = incoming.on;
  context->incomingMapMemory = incoming.memory;
  context->incomingMap = incoming.table;
  return JXFieldListBuild(context);
}

void JXFreeFieldMap(JXEnvContext* context) {
  JXContextMapBlock& map = context->map;
  if (!engineMap(*context)) {
    JXMemFree(context->outgoingMapMemory, context->outgoingMap);
    JXMemFree(context->incomingMapMemory, context->incomingMap);
    JXMemFree(map.sourceMemory, map.source);
    JXMemFree(map.targetMemory, map.target);
  }
  context->outgoingMapMemory = context->incomingMapMemory = nullptr;
  context->outgoingMap = context->incomingMap = nullptr;
  // Must come after the releases above, as it wipes the pointers and handles they need.
  clearMap(&map);
  // The field list is freed in both cases, because JXFieldListBuild allocates it even when the map
  // belongs to the engine.
  JXMemFree(context->fieldListMemory, context->fieldList);
  context->fieldListMemory = nullptr;
  context->fieldList = nullptr;
  context->fieldListCount = 0;
}

JXStatus JXLoadCharMap(JXEnvContext* context, TableFile* tables, std::int16_t record) {
  HGLOBAL outgoingMemory = nullptr, incomingMemory = nullptr;
  std::uint8_t* outgoing = allocate<std::uint8_t>(kCharMapSize, &outgoingMemory);
  std::uint8_t* incoming = allocate<std::uint8_t>(kCharMapSize, &incomingMemory);
  // Stored before the null test, so that when one of the two allocations fails, the caller can
  // release the other through JXFreeFieldMap.
  context->outgoingMapMemory = outgoingMemory;
  context->incomingMapMemory = incomingMemory;
  context->outgoingMap = outgoing;
  context->incomingMap = incoming;
  if (!outgoing || !incoming) return kJxNoMemory;
  // Starts with each byte mapped to itself; record 0 means that this is all that is wanted.
  for (std::uint32_t i = 0; i < kCharMapSize; ++i) outgoing[i] = incoming[i] = static_cast<std::uint8_t>(i);
  if (record == 0) return kJxOk;
  if (!TblRecordExists(tables, record)) return kJxCannotAccessFieldMapFile;
  std::uint8_t bytes[kCharMapOffset + kCharMapSize];
  // A longer record is accepted, but one that ends before the table does is refused. The same
  // table then serves both directions.
  if (TblRecordSize(tables, record) < sizeof bytes ||
      TblReadRecord(tables, record, bytes, sizeof bytes) != kDfOk)
    return kJxCannotAccessFieldMapFile;
  std::memcpy(outgoing, bytes + kCharMapOffset, kCharMapSize);
  std::memcpy(incoming, bytes + kCharMapOffset, kCharMapSize);
  return kJxOk;
}

// `map` has to be the context's own block: the failure path and JXFieldListBuild both work on
// context->map, whatever is passed here. A map that is still loaded must be freed first, since
// clearing the block drops its pointers.
JXStatus JXLoadTablesMap(JXEnvContext* context, JXContextMapBlock* map, std::int16_t charMapRecord) {
  clearMap(map);
  const std::string path = tablesPath(*context);
  TableFile tables;
  if (TblOpen(path.c_str(), &tables, kTblByAttributes) != kDfOk)
    return JXUTErrS(kSource, __LINE__, path.c_str(), kJxCannotAccessFieldMapFile);
  // Every failure after the file is open leaves through here, which closes it and frees what was
  // loaded so far. The line is passed in because __LINE__ inside the lambda would name the
  // lambda's own line.
  const auto fail = [&](int line, JXStatus code) {
    TblClose(&tables);
    JXFreeFieldMap(context);
    return JXUTErr(kSource, line, code, code);
  };
  if (JXLoadCharMap(context, &tables, charMapRecord) != kJxOk) return fail(__LINE__, kJxCannotLoadCharMap);
  // Index 0 means that the map has not been looked up yet. The index found is kept in the context,
  // so a later load skips the search.
  if (context->mapIndex == 0) {
    std::int16_t direction = 0;
    const std::int32_t index =
        TblFindMapDirection(&tables, context->firstAppId, context->firstSectionId, context->secondAppId,
                            context->secondSectionId, &direction);
    if (index <= 0) return fail(__LINE__, kJxCannotLoadFieldMap);
    context->mapIndex = static_cast<std::int16_t>(index);
  }

  const std::uint32_t size = TblMapSize(&tables, context->mapIndex);
  if (size < kMapHeadSize) return fail(__LINE__, kJxInvalidFieldMap);
  std::vector<std::uint8_t> block(size);
  MapInfo info;
  if (TblReadMap(&tables, context->mapIndex, &info, block.data(), size) != kDfOk)
    return fail(__LINE__, kJxInvalidFieldMap);
  // Numbers in the block are 16 bits wide with the low byte first: the bytes 44 and 1 give 44 +
  // 256 = 300.
  const std::int16_t firstList = static_cast<std::int16_t>(block[0] | (block[1] << 8));
  const std::int16_t secondList = static_cast<std::int16_t>(block[2] | (block[3] << 8));
  copyText(map->name, fixedText({reinterpret_cast<const char*>(block.data() + 4), 64}));

  LoadedList first, second;
  if (readList(&tables, firstList, &first) != kJxOk || readList(&tables, secondList, &second) != kJxOk)
    return fail(__LINE__, kJxInvalidFieldMap);
  // Behind the head stands one two-byte partner for each field of the first list, so 10 fields
  // need 20 more bytes. The loop below relies on this.
  if (size < kMapHeadSize + first.fields.size() * 2) return fail(__LINE__, kJxInvalidFieldMap);
  // The block stores partners in one direction, from the first list to the second; the other
  // direction is worked out from it below.
  for (auto& f : second.fields) f.mapped = -1;
  for (std::size_t i = 0; i < first.fields.size(); ++i) {
    const auto partner =
        static_cast<std::int16_t>(block[kMapHeadSize + 2 * i] | (block[kMapHeadSize + 2 * i + 1] << 8));
    // A partner outside the other list is a damaged map, not an index to follow.
    if (partner != -1 && (partner < 0 || static_cast<std::size_t>(partner) >= second.fields.size()))
      return fail(__LINE__, kJxInvalidFieldMap);
    first.fields[i].mapped = partner;
    // The first field to name a partner wins: if fields 2 and 5 both point to 7, both keep that
    // partner, but 7 points back to 2.
    if (partner >= 0 && second.fields[partner].mapped == -1)
      second.fields[partner].mapped = static_cast<std::int16_t>(i);
  }
  // One stored map serves both directions. When its first list belongs to another application than
  // firstAppId, the lists change places as a whole; the partner indexes stay right, because each
  // points into the opposite list.
  context->mapReversed = TblFieldListApp(&tables, firstList) != context->firstAppId ? 1 : 0;
  const LoadedList& sourceList = context->mapReversed ? second : first;
  const LoadedList& targetList = context->mapReversed ? first : second;
  Side source, target;
  const bool built = buildSide(sourceList, &source) == kJxOk && buildSide(targetList, &target) == kJxOk;
  // Both sides are stored before the result is tested, so that `fail` can release a side that was
  // built when the other one was not.
  map->sourceCount = source.count;
  map->sourceHead = source.head;
  map->sourceMemory = source.memory;
  map->source = source.entries;
  map->targetCount = target.count;
  map->targetHead = target.head;
  map->targetMemory = target.memory;
  map->target = target.entries;
  if (!built) return fail(__LINE__, kJxNoMemory);
  const JXStatus listed = JXFieldListBuild(context);
  TblClose(&tables);
  if (listed != kJxOk) JXFreeFieldMap(context);
  return listed;
}

// Walks one side's name chain and makes one list item of each run of entries with the same name,
// checking the part numbers on the way. It also sets the key and date-range fields in the map, so
// it has to run again when fieldListSide changes.
JXStatus JXFieldListBuild(JXEnvContext* context) {
  JXContextMapBlock& map = context->map;
  const bool sourceSide = context->fieldListSide != 0;
  JXFieldMapEntry* entries = sourceSide ? map.source : map.target;
  const std::int16_t count = sourceSide ? map.sourceCount : map.targetCount;
  std::vector<JXContextField> list;
  char name[31] = {};
  std::int16_t expectedPart = 0;
  bool fieldMapped = false;
  int steps = 0;
  for (std::int16_t at = sourceSide ? map.sourceHead : map.targetHead; at >= 0; at = entries[at].next) {
    // The step count catches a chain that runs in a circle: with 3 entries a fourth step can only
    // be a repeat. The index check comes first, before the entry is read.
    if (at >= count || ++steps > count) return JXUTErr("FLDLIST", __LINE__, at, kJxFieldListInconsistent);
    const JXFieldMapEntry& e = entries[at];
    if (list.empty() || std::strncmp(name, e.name, sizeof name) != 0) {
      if (e.part != 1) return JXUTErrS("FLDLIST", __LINE__, e.name, kJxFieldListInconsistent);
      std::memcpy(name, e.name, sizeof name);
      JXContextField field{};
      copyText(field.name, fixedText(e.name));
      field.firstEntry = at;
      list.push_back(field);
      // Counting goes on from here: the next entry with this name has to be part 2, then 3. Parts
      // 1, 2, 4 fail at the 4, where 3 is expected.
      expectedPart = 1;
      fieldMapped = false;
    } else if (e.part != ++expectedPart) {
      return JXUTErrS("FLDLIST", __LINE__, e.name, kJxFieldListInconsistent);
    }
    const std::int16_t mapped = e.mapped;
    if (isMappedIndex(mapped)) list.back().mapped = 1;
    fieldMapped = fieldMapped || isMappedIndex(mapped);
    // A flag counts when its own part or an earlier part of the same field is mapped, so wholly
    // unmapped fields never become key or date-range field.
    if (!fieldMapped) continue;
    const auto index = static_cast<std::int16_t>(list.size() - 1);
    // This is a position in the field list and not in the entries, the kind of index that
    // fieldListName takes.
    if ((e.flags & kJxFieldKey) && sourceSide) map.sourceKeyField = index;
    if ((e.flags & kJxFieldKey) && !sourceSide) map.targetKeyField = index;
    if (e.flags & kJxFieldDateRange) map.dateRangeField = sourceSide ? index : mapped;
  }
  // The old list is freed after the walk has succeeded; an inconsistent chain returns earlier and
  // leaves it in place.
  JXMemFree(context->fieldListMemory, context->fieldList);
  HGLOBAL memory = nullptr;
  const std::size_t listed = list.size();
  JXContextField* fields = allocate<JXContextField>(listed * sizeof(JXContextField), &memory);
  context->fieldListMemory = memory;
  context->fieldList = fields;
  if (!fields && listed != 0) return kJxNoMemory;
  if (listed != 0) std::memcpy(fields, list.data(), listed * sizeof(JXContextField));
  context->fieldListCount = static_cast<std::int16_t>(listed);
  return kJxOk;
}

// Returns 1 when some part of the field is mapped. The 0 for an index outside the list looks the
// same as that for an unmapped field, so the caller should keep to fieldListCount. The buffer may
// be null when just the answer is wanted.
int JXFieldListEntry(JXEnvContext* context, int index, char* buffer, int size) {
  // The pointer is tested besides the count, because a failed allocation in JXFieldListBuild
  // leaves a null list with the former count.
  if (index < 0 || index >= context->fieldListCount || !context->fieldList) return 0;
  const JXContextField& field = context->fieldList[index];
  if (buffer && size > 0) copyText({buffer, static_cast<std::size_t>(size)}, fixedText(field.name));
  return field.mapped;
}

// The entry returned lies in the engine's record and is not a copy, so it must not be used after
// that record is gone. Without a record no name is found, even if a map was loaded from the tables
// file.
JXStatus JXFldFindEntry(JXEnvContext* context, const char* name, int side, JXFieldMapEntry** entry) {
  const JXEngineFieldMap* record = static_cast<const JXEngineFieldMap*>(context->engineFieldMap);
  if (!record) return kJxFieldNameNotFound;
  bool first = true;
  // An intermediate transfer has one side, given by fieldListSide, so `side` must be 0. In the two
  // session modes a nonzero `side` means the source; in the remaining modes `side` is ignored and
  // the source is searched.
  if (context->transferMode == kJxTransferIntermediate) {
    if (side != 0) return kJxFieldListInconsistent;
    first = context->fieldListSide != 0;
  } else if (isSessionExportMode(*context)) {
    first = side != 0;
  }
  JXFieldMapEntry* entries = first ? record->block.source : record->block.target;
  // The extra entries stand behind the counted ones in the array and are searched too. The sum is
  // held in 32 bits, as both counts together may exceed a 16-bit range.
  const std::int32_t count =
      (first ? record->block.sourceCount : record->block.targetCount) + record->extraCount;
  for (std::int32_t i = 0; entries && i < count; ++i)
    if (equalsNoCase(fixedText(entries[i].name), name)) {
      *entry = &entries[i];
      return kJxOk;
    }
  return kJxFieldNameNotFound;
}

// Each output may be null when it is not wanted, and a failed look-up leaves them all untouched.
// secondText needs room for 17 bytes.
JXStatus JXFldAttrs(JXEnvContext* context, const char* name, int side, char* type, std::uint32_t* flags,
                    std::int32_t* maxLength, char* secondText) {
  JXFieldMapEntry* entry = nullptr;
  const JXStatus found = JXFldFindEntry(context, name, side, &entry);
  if (found != kJxOk) return found;
  if (type) *type = entry->type;
  if (flags) *flags = entry->flags;
  if (maxLength) *maxLength = entry->maxLength;
  if (secondText) copyText({secondText, 17}, fixedText(entry->secondText));
  return kJxOk;
}

JXStatus JXFldGetAttrs(JXEnvContext* context, const char* name, char* type, std::uint32_t* flags) {
  return JXFldAttrs(context, name, 0, type, flags, nullptr, nullptr);
}

JXStatus JXFindMappedField(JXEnvContext* context, const char* name, int side) {
  const JXContextMapBlock& map = context->map;
  const JXFieldMapEntry* entries = side == kJxSourceSide ? map.source : map.target;
  const std::int16_t count = side == kJxSourceSide ? map.sourceCount : map.targetCount;
  bool present = false;
  int steps = 0;
  // Goes on past an unmapped entry, since a field can have several parts: with part 1 unmapped and
  // part 2 mapped the field counts as mapped. The step count ends the walk if the chain runs in a
  // circle.
  for (std::int16_t at = side == kJxSourceSide ? map.sourceHead : map.targetHead;
       entries && at >= 0 && at < count && steps++ <= count; at = entries[at].next) {
    if (!equalsNoCase(fixedText(entries[at].name), name)) continue;
    present = true;
    if (isMappedIndex(entries[at].mapped)) return kJxOk;
  }
  // Tells a field that exists without a mapped part from a name that is not on this side.
  return present ? kJxFieldNotMapped : kJxCannotGetPutField;
}
