// Getting and putting field values by name.
#include "sdk/fields/field_values.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/conversion.h"
#include "sdk/fields/field_map.h"
#include "sdk/fields/intermediate_file.h"
#include "sdk/fields/subtype_suffix.h"
#include "sdk/support/context_format.h"
#include "sdk/support/memory.h"

namespace {

constexpr std::int32_t kCharMapLimit = 32001;
// Both are character codes: 44 is the comma, which JXFldGetRaw writes out as ", ", and 120 is the
// letter x, written as " x". Every other non-zero delimiter is appended as the character itself.
constexpr int kCommaDelimiter = 44, kExtensionDelimiter = 120;
constexpr int kMaxWarnings = 10;
constexpr std::int32_t kPairedValueSize = 80;
constexpr std::int32_t kSubtypeValueSize = 12;
constexpr char kGetSource[] = "FLDGET";
constexpr char kPutSource[] = "FLDPUT";
constexpr const char* kSpecialNames[] = {"_appData", "_subType", "_repBasic", "_repExcl"};

// Special names are matched without regard to case. Getters and putters test for them first,
// because these values bypass the part chain, the type conversion and the character map.
bool isSpecial(const char* name) {
  for (const char* special : kSpecialNames)
    if (tess::equalsNoCase(name, special)) return true;
  return false;
}

// Every transfer mode but the intermediate one goes through the engine's interface; the
// intermediate mode works on the delimited record held in the context.
bool engineMode(const JXEnvContext& c) { return c.transferMode != kJxTransferIntermediate; }

// The entry of a field on a side: the engine's record when there is one, else the run's map.
const JXFieldMapEntry* findEntry(JXEnvContext* context, const char* name, int side) {
  JXFieldMapEntry* entry = nullptr;
  if (JXFldFindEntry(context, name, side, &entry) == kJxOk) return entry;
  const JXContextMapBlock& map = context->map;
  // fieldListSide swaps the meaning of the side number: side 0 starts with the source array when
  // fieldListSide is non-zero, and side 1 starts with it when fieldListSide is 0. The other array
  // is searched next, so a field known on just one side is still found.
  const bool sourceFirst = side == 0 ? context->fieldListSide != 0 : context->fieldListSide == 0;
  for (const bool source : {sourceFirst, !sourceFirst}) {
    const JXFieldMapEntry* entries = source ? map.source : map.target;
    const std::int16_t count = source ? map.sourceCount : map.targetCount;
    for (std::int16_t i = 0; entries && i < count; ++i)
      if (tess::equalsNoCase(tess::fixedText(entries[i].name), name)) return &entries[i];
  }
  return nullptr;
}

// A field flagged for line breaks gets the context's line-break text between its lines; the others
// get a single space, so a multi-line value becomes one line.
std::string joiningText(const JXEnvContext& c, std::uint32_t flags) {
  return (flags & kJxFieldJoinWithLineBreak) ? std::string(tess::fixedText(c.lineBreak)) : std::string(" ");
}

// Maps a value coming from the engine: the line-break mark becomes the joining text.
JXStatus mapIncoming(JXEnvContext* context, std::string* value, const std::string& joining) {
  JXVarBuf out{};
  JXVarBufInit(&out, 0, 512, kCharMapLimit);
  // The map call takes its search text as a C string, so the one-character mark needs a terminator
  // of its own.
  const char mark[] = {kJxLineBreakMark, 0};
  const JXStatus mapped = JXCharMap(value->data(), static_cast<int>(value->size()), mark, joining.c_str(),
                                    context->incomingMap, kCharMapLimit, &out);
  // A cut result is still used and its status passed on. On other failures the value keeps its
  // unmapped text. The work buffer is freed on every path.
  if (mapped == kJxOk || mapped == kJxValueTruncated) value->assign(static_cast<const char*>(out.data));
  JXVarBufFree(&out);
  return mapped;
}

// Hands a finished value to the caller. On entry *size is the buffer's room, on return the text
// length without the terminator: 12 characters into a room of 10 give *size 9 and 4010. With no
// room at all, buffer and *size stay untouched. An empty value turns a plain success into "no
// data"; other statuses pass through.
JXStatus deliver(const std::string& value, char* buffer, std::int32_t* size, JXStatus status) {
  const auto room = static_cast<std::size_t>(*size > 0 ? *size : 0);
  if (room == 0) return kJxValueTruncated;
  const bool whole = tess::copyText({buffer, room}, value);
  *size = static_cast<std::int32_t>(std::min(value.size(), room - 1));
  if (!whole) return kJxValueTruncated;
  if (status == kJxOk && value.empty()) return kJxNoData;
  return status;
}

// Makes the context's field value buffer hold `size` bytes: 0, or 4003 (its size then 0).
JXStatus holdValueBuffer(JXEnvContext* context, std::int32_t size) {
  if (size > kJxMaxFieldValueBuffer) return kJxNoMemory;
  size = std::max(size, 1);
  // The size field is a signed 16-bit number holding an unsigned size, so it must be read through
  // the unsigned cast: 40000 is stored as -25536 and reads back as 40000. Without the cast, a
  // large buffer would look too small on every call.
  const std::int32_t held = static_cast<std::uint16_t>(context->valueBufferSize);
  if (context->valueBuffer && held >= size) return kJxOk;
  HGLOBAL memory = context->valueBufferMemory;
  // The buffer grows and is not shrunk here. Handle, pointer and size are stored together even
  // when the allocation fails, so that the context then shows a null buffer of size 0 instead of
  // the old pointer.
  void* grown = JXMemReAlloc(static_cast<std::uint32_t>(size), &memory, context->valueBuffer);
  context->valueBufferMemory = memory;
  context->valueBuffer = static_cast<char*>(grown);
  context->valueBufferSize = static_cast<std::int16_t>(grown ? static_cast<std::uint16_t>(size) : 0);
  return grown ? kJxOk : kJxNoMemory;
}

// Reads a field's value by its own name from the engine or the intermediate record, through the
// context's field value buffer, at most `size` bytes of it.
JXStatus readSource(JXEnvContext* context, const char* name, int kind, std::int32_t size,
                    std::string* value) {
  if (holdValueBuffer(context, size) != kJxOk) return kJxNoMemory;
  char* buffer = context->valueBuffer;
  // The read is offered the whole held buffer, which can be larger than the size asked for: after
  // an earlier request for 512 bytes, a request for 80 still reads into all 512.
  const std::int32_t held = static_cast<std::uint16_t>(context->valueBufferSize);
  std::int32_t length = held;
  const JXStatus read = JXFldGetFromSource(context, name, kind, buffer, &length);
  if (read != kJxOk && read != kJxValueTruncated) return read;
  // After a cut read the last byte of the buffer is left out of the value, as the place of the
  // terminator. The length the source reports is capped too, so the copy stays inside the buffer.
  const std::int32_t kept = read == kJxValueTruncated ? std::min(length, held - 1) : std::min(length, held);
  value->assign(buffer, static_cast<std::size_t>(std::max(kept, 0)));
  return read;
}

// Walks back to part 1 of the field that P belongs to. The guard ends the walk after 32767 steps,
// so links that form a loop cannot hang it.
const JXFieldMapEntry* firstPart(const JXFieldMapEntry* entries, const JXFieldMapEntry* p) {
  int guard = 0;
  while (p->part > 1 && p->previous >= 0 && guard++ < 0x7FFF) p = &entries[p->previous];
  return p;
}

// Removes each tagged part's piece (its tag, its value and its delimiter) from a value.
void removeTagged(std::string* value, const JXFieldMapEntry* entries, const JXFieldMapEntry* from) {
  int guard = 0;
  for (const JXFieldMapEntry* e = from; guard++ < 0x7FFF; e = &entries[e->next]) {
    if (e->flags & kJxFieldTagged) {
      const char* start = nullptr;
      int length = 0;
      if (JXFindTaggedValue(value->c_str(), &start, &length, e, false) == 1) {
        const std::size_t at = static_cast<std::size_t>(start - value->c_str());
        // A piece of 3 characters found at position 4 of a 10-character value erases 4 to 7, its
        // delimiter included. A piece that ends the value has no delimiter after it, so just the
        // piece goes.
        std::size_t end = at + static_cast<std::size_t>(length);
        if (end < value->size()) ++end;  // and its delimiter
        value->erase(at, end - at);
      }
    }
    // The run of parts ends where the chain ends or the next entry has another name.
    if (e->next < 0 || std::strcmp(entries[e->next].name, from->name) != 0) break;
  }
}

// The piece of a value that belongs to part P of the other side.
JXStatus pieceOf(JXEnvContext* context, const JXFieldMapEntry* entries, const JXFieldMapEntry* p, int kind,
                 std::int32_t size, std::string* piece) {
  // The other side delivers a field as one text, so the whole value is read by P's name and then
  // cut into parts here.
  std::string value;
  const JXStatus read = readSource(context, p->name, kind, size, &value);
  if (read != kJxOk && read != kJxValueTruncated) return read;
  if (value.empty()) return kJxNoData;
  // A tagged part is found by its tag wherever it stands in the value, so the positional split
  // below is not needed for it.
  if (p->flags & kJxFieldTagged) {
    const char* start = nullptr;
    int length = 0;
    if (!JXFindTaggedValue(value.c_str(), &start, &length, p, p->type != kJxTypeKept)) return kJxNoData;
    piece->assign(start, static_cast<std::size_t>(length));
    return read;
  }
  const JXFieldMapEntry* head = firstPart(entries, p);
  const JXFieldMapEntry* splitFrom = head;
  // Untagged parts are found by position, so tagged pieces must first be taken out or they would
  // shift the count. A composite head takes up no position of its own: the parts after it split
  // the same text from its beginning. When the head itself is wanted, the text stays as read and
  // its first delimited value is taken.
  if (!(head->flags & kJxFieldCompositeHead)) {
    removeTagged(&value, entries, head);
  } else if (p != head) {
    if (head->next < 0) return kJxNoData;
    splitFrom = &entries[head->next];
    removeTagged(&value, entries, splitFrom);
  }
  const char* cursor = value.c_str();
  int guard = 0;
  for (const JXFieldMapEntry* e = splitFrom; guard++ < 0x7FFF;) {
    // Tagged parts use up no text, since their pieces are already gone. With parts A, B and C,
    // where B is tagged, A takes the first delimited value and C the second. Each call moves the
    // cursor on, so earlier parts must be read even though their values are dropped.
    if (!(e->flags & kJxFieldTagged)) {
      const char* start = cursor;
      const int length = JXNextDelimitedValue(&cursor, entries, static_cast<int>(e - entries));
      if (e == p) {
        piece->assign(start, static_cast<std::size_t>(length));
        return piece->empty() ? kJxNoData : read;
      }
    }
    if (e->next < 0 || std::strcmp(entries[e->next].name, p->name) != 0) return kJxNoData;
    e = &entries[e->next];
  }
  return kJxNoData;
}

// The day number or seconds of a date or time field of the other side, read by name.
std::optional<std::int32_t> pairedValue(JXEnvContext* context, const JXFieldMapEntry& field, int kind) {
  std::string value;
  const JXStatus read = readSource(context, field.name, kind, kPairedValueSize, &value);
  if ((read != kJxOk && read != kJxValueTruncated) || value.empty()) return std::nullopt;
  if (field.type == kJxTypeDate && JXIsValidDate(value.c_str())) return JXDateTextToDayNum(value.c_str());
  if (field.type == kJxTypeTime && JXIsValidTime(value.c_str())) return JXTimeTextToSeconds(value.c_str());
  return std::nullopt;
}

// The two map arrays as seen from the field being built: "mine" is the side that holds its parts,
// "other" the side the values come from. The pointers refer to arrays kept in the context; nothing
// here owns them.
struct Sides {
  const JXFieldMapEntry* mine;
  std::int16_t mineCount;
  const JXFieldMapEntry* other;
  std::int16_t otherCount;
};

const JXFieldMapEntry* pairOf(const JXFieldMapEntry* entries, std::int16_t count, std::int16_t pairedPart) {
  // Pair numbers count from 1 and their sign carries the direction, so 3 and -3 both mean entry 2.
  // A pair number of 0 gives index -1 and so no entry.
  const int index = (pairedPart < 0 ? -pairedPart : pairedPart) - 1;
  return index >= 0 && index < count ? &entries[index] : nullptr;
}

// Converts a piece of P into E's type, with E's tag first. A number paired with a date or time
// counts from that date or time; a negative pair index counts the other way.
JXStatus convertPiece(JXEnvContext* context, const Sides& sides, const JXFieldMapEntry& e,
                      const JXFieldMapEntry& p, const std::string& piece, int kind, std::string* out) {
  // At most one of the two offsets is set: the source offset when a number is turned into a date
  // or time, the target offset when a date or time is turned into a number. All other conversions
  // run with both at 0.
  std::int32_t sourceOffset = 0, targetOffset = 0;
  bool sourceSwitch = false, targetSwitch = false;
  const bool eIsDateOrTime = e.type == kJxTypeDate || e.type == kJxTypeTime;
  const bool pIsDateOrTime = p.type == kJxTypeDate || p.type == kJxTypeTime;
  if (p.type == kJxTypeNumber && p.pairedPart != 0 && eIsDateOrTime) {
    const JXFieldMapEntry* paired = pairOf(sides.other, sides.otherCount, p.pairedPart);
    const auto offset = paired ? pairedValue(context, *paired, kind) : std::nullopt;
    if (!offset) return kJxOk;  // nothing to count from: the piece stays empty
    sourceOffset = *offset;
    sourceSwitch = p.pairedPart < 0;
  } else if (pIsDateOrTime && e.type == kJxTypeNumber && e.pairedPart != 0) {
    // The date or time to count from is a part of the side being built, which has no value of its
    // own to read yet. Its mapped partner on the other side is read instead.
    const JXFieldMapEntry* mine = pairOf(sides.mine, sides.mineCount, e.pairedPart);
    const std::int16_t partner = mine ? mine->mapped : -1;
    // Returning success with an empty result makes the caller treat the part as one without a
    // value, and no warning is recorded.
    if (partner < 0 || partner >= sides.otherCount) return kJxOk;  // its partner is unmapped
    const auto offset = pairedValue(context, sides.other[partner], kind);
    if (!offset) return kJxOk;
    targetOffset = *offset;
    targetSwitch = e.pairedPart < 0;
  }
  std::string text(tess::fixedText(e.tag));
  char converted[kJxMaxFieldValueBuffer / 8] = {};
  const JXDateTimeFormat format = tess::sdk::contextFormat(*context);
  const JXStatus status = JXConvertType(
      &format, p.type, p.flags, piece.c_str(), static_cast<int>(piece.size()), sourceOffset, sourceSwitch,
      e.type, e.flags, converted, sizeof converted, targetOffset, targetSwitch, false);
  // Unconvertible data is recorded as a warning under the field being built. The caller drops this
  // piece and goes on with the remaining parts instead of failing the field.
  if (status == kJxTypeNotConvertible || status == kJxValueNotConvertible) {
    JXRecAddWarning(context, e.name, kJxInvalidSourceData);
    return kJxInvalidSourceData;
  }
  *out = text + converted;
  return status;
}

}  // namespace

const JXFieldMapEntry* tess::sdk::fieldEntry(JXEnvContext* context, const char* name, int side) {
  return findEntry(context, name, side);
}

JXStatus JXFldGetFromSource(JXEnvContext* context, const char* name, int kind, char* buffer,
                            std::int32_t* size) {
  // The source-chain kind matters to JXFldGetRaw when it chooses which chain to build from. For
  // the read itself it means the same as the other side, so it is replaced before the engine sees
  // it.
  if (kind == kJxReadSourceChain) kind = kJxReadOtherSide;
  if (engineMode(*context))
    return JXTIFGetAndCopyField(context, reinterpret_cast<JXWord>(name), kind, reinterpret_cast<JXWord>(size),
                                reinterpret_cast<JXWord>(buffer));
  auto* file = static_cast<JXIFHandle*>(context->intermediateFile);
  auto* table = static_cast<JXIFTable*>(context->intermediateTable);
  const char* record = context->recordBuffer;
  const int got = JXGetDelimitedField(file, table, record, context->recordBufferSize, name, buffer, size);
  // The intermediate file has its own error numbers; they are turned into statuses here so that
  // callers handle one set for both routes.
  return got == kJxOk ? kJxOk : JXMapInterfaceError(got);
}

JXStatus JXFldGetValue(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size) {
  return JXFldGetFromSource(context, name, kJxReadNormal, buffer, size);
}

// Reads a field by its own name with no part mapping or type conversion. The character map is
// applied only when an entry is found and it is neither binary nor flagged raw, so a name without
// an entry is delivered as read.
JXStatus JXFldGetDirect(JXEnvContext* context, const char* name, int kind, char* buffer, std::int32_t* size) {
  std::string value;
  const JXStatus read = readSource(context, name, kind, *size, &value);
  if (read != kJxOk && read != kJxValueTruncated) return read;
  const JXFieldMapEntry* entry = findEntry(context, name, 0);
  const std::uint32_t flags = entry ? entry->flags : 0;
  if (entry && entry->type != kJxTypeBinary && !(flags & kJxFieldRaw))
    mapIncoming(context, &value, joiningText(*context, flags));
  return deliver(value, buffer, size, read);
}

// Builds a field's value from its parts: it walks the field's own chain, fetches each mapped
// part's piece from the other side, converts it and joins the pieces with the parts' delimiters.
// The character map comes last and only when `convert` is set. On entry *size is the buffer's
// room, on success the length of the value.
JXStatus JXFldGetRaw(JXEnvContext* context, const char* name, int kind, bool convert, char* buffer,
                     std::int32_t* size) {
  if (*size > kJxMaxFieldValueBuffer) return kJxNoMemory;
  if (context->transferMode == kJxTransferImport30) return JXFldGetDirect(context, name, kind, buffer, size);
  if (holdValueBuffer(context, *size) != kJxOk) return kJxNoMemory;
  if (isSpecial(name)) {
    std::string value;
    const JXStatus read = readSource(context, name, kind, *size, &value);
    if (read != kJxOk && read != kJxValueTruncated) {
      *size = 0;
      return read;
    }
    if (value.empty()) {
      *size = 0;
      return kJxNoData;
    }
    // The subtype is delivered as terminated text. The other special values are copied as plain
    // bytes with no terminator, so they may fill the buffer completely and callers must go by
    // *size.
    if (tess::equalsNoCase(name, "_subType")) return deliver(value, buffer, size, read);
    const auto room = static_cast<std::size_t>(std::max(*size, 0));
    const std::size_t copied = std::min(room, value.size());
    std::memcpy(buffer, value.data(), copied);
    *size = static_cast<std::int32_t>(copied);
    return copied < value.size() ? kJxValueTruncated : read;
  }

  const JXContextMapBlock& map = context->map;
  // The chain walked is the target's unless the option flag or the read kind selects the source's.
  // Both arrays, both counts and the chain head must follow this one choice, because the mapped
  // indexes of one side point into the other.
  const bool sourceChain = ((context->optionFlags & kJxOptionAltSubtypeList) && kind != kJxReadOtherSide) ||
                           kind == kJxReadSourceChain;
  const JXFieldMapEntry* mine = sourceChain ? map.source : map.target;
  const JXFieldMapEntry* other = sourceChain ? map.target : map.source;
  const std::int16_t mineCount = sourceChain ? map.sourceCount : map.targetCount;
  const std::int16_t otherCount = sourceChain ? map.targetCount : map.sourceCount;
  bool found = false, mapped = false, hadValue = false;
  std::string text, joining;
  std::size_t lastValueEnd = 0;
  int guard = 0;
  for (std::int16_t at = sourceChain ? map.sourceHead : map.targetHead;
       mine && at >= 0 && at < mineCount && guard++ <= mineCount; at = mine[at].next) {
    const JXFieldMapEntry& e = mine[at];
    if (!tess::equalsNoCase(tess::fixedText(e.name), name)) {
      if (found) break;
      continue;
    }
    if (!found) joining = joiningText(*context, e.flags);
    found = true;
    const std::int16_t partner = e.mapped;
    // This mark on any part reached ends the whole field as "no data", even when earlier parts
    // have already given text.
    if (partner == kJxNotToBeMapped) {
      *size = 0;
      return kJxNoData;
    }
    bool partHasValue = false;
    if (partner >= 0 && partner < otherCount && other) {
      mapped = true;
      // Before a part that ends in a line break, the delimiters added since the last value are
      // dropped. A line break that followed a value stays, because lastValueEnd was moved past it.
      if (e.delimiter == kJxLineBreakMark) text.resize(lastValueEnd);
      std::string piece, converted;
      JXStatus got = pieceOf(context, other, &other[partner], kind, *size, &piece);
      if (got == kJxOk || got == kJxValueTruncated) {
        const JXStatus conversion = convertPiece(context, {mine, mineCount, other, otherCount}, e,
                                                 other[partner], piece, kind, &converted);
        // Running out of memory ends the build. An unconvertible piece does not: the part merely
        // counts as having no value.
        if (conversion == kJxNoMemory) return conversion;
        if (conversion == kJxValueTruncated) got = kJxValueTruncated;
        if (conversion != kJxInvalidSourceData && !converted.empty()) {
          text += converted;
          partHasValue = true;
        }
      } else if (got == kJxNoMemory) {
        return got;
      }
      if (got == kJxValueTruncated) {
        // A cut piece ends the build at once, since text added after it would hide the gap. What
        // has been gathered so far is still mapped and delivered, with the cut reported.
        if (!convert) return deliver(text, buffer, size, kJxValueTruncated);
        const JXStatus mappedStatus = mapIncoming(context, &text, joining);
        return deliver(text, buffer, size, mappedStatus != kJxOk ? mappedStatus : kJxValueTruncated);
      }
    }
    if (partHasValue) {
      hadValue = true;
      lastValueEnd = text.size();
    }
    // An empty untagged part keeps its delimiter so that later parts hold their positions:
    // "Smith", nothing and "Jr" with comma delimiters give "Smith, , Jr". An empty tagged part
    // adds nothing, as its tag is what identifies it.
    if (!((e.flags & kJxFieldTagged) && !partHasValue)) {
      if (e.delimiter == kCommaDelimiter)
        text += ", ";
      else if (e.delimiter == kExtensionDelimiter)
        text += " x";
      else if (e.delimiter != 0)
        text += static_cast<char>(e.delimiter);
      if (e.delimiter == kJxLineBreakMark && partHasValue) lastValueEnd = text.size();
    }
    // A composite head that has a value stands for the whole field, so its remaining parts are
    // skipped. When it is empty, the walk goes on and builds the value from those parts.
    if (partHasValue && (e.flags & kJxFieldCompositeHead)) break;
  }
  // The two failures differ: the name is not in the chain, or it is there but none of its parts
  // has a partner.
  if (!found) return kJxCannotGetPutField;
  if (!mapped) return kJxFieldNotMapped;
  // Cuts the delimiters left behind by empty parts at the end: "Smith, , " becomes "Smith" again.
  text.resize(lastValueEnd);
  if (!hadValue) {
    *size = 0;
    if (*size >= 0 && buffer) buffer[0] = '\0';
    return kJxNoData;
  }
  JXStatus status = kJxOk;
  if (convert) status = mapIncoming(context, &text, joining);
  return deliver(text, buffer, size, status);
}

namespace {

bool carriesSubtype(const JXEnvContext& c, std::uint32_t flags) {
  return (flags & kJxFieldSubtypeSuffix) && c.version >= kJxContextVersionSubtype;
}

// Appends the record's subtype to a value just read into the caller's buffer, when the run asks
// for it. 0, 4010 (cut), or 4094 when _subType cannot be read.
JXStatus appendSubtype(JXEnvContext* context, std::uint32_t flags, char* buffer, std::int32_t size,
                       std::int32_t* length) {
  if (!carriesSubtype(*context, flags) || context->wantedSubtype != 0 ||
      (context->optionFlags & kJxOptionNoSubtypeField))
    return kJxOk;
  char subtype[kSubtypeValueSize] = {};
  std::int32_t subtypeSize = sizeof subtype;
  const JXStatus read = JXFldGetRaw(context, kJxSubtypeField, kJxReadNormal, false, subtype, &subtypeSize);
  // A record without a subtype, or with subtype "0", leaves the value as it is; both count as
  // success.
  if (read == kJxNoData) return kJxOk;
  if (read != kJxOk) return JXUTErrS(kGetSource, __LINE__, kJxSubtypeField, kJxFieldListInconsistent);
  if (std::string_view(subtype) == "0") return kJxOk;
  char* text = buffer;
  const JXStatus appended = JXSubtypeAppend(context, size, length, &text, subtype);
  if (appended != kJxOk && appended != kJxValueTruncated) return appended;
  // The append gets the text pointer by address, so its result is copied back from wherever the
  // pointer now leads. The extra byte is the terminator.
  std::memcpy(buffer, text, static_cast<std::size_t>(*length) + 1);
  return appended;
}

// Removes a subtype suffix from a value just read into the caller's buffer.
void stripSubtype(JXEnvContext* context, std::uint32_t flags, char* buffer, std::int32_t* length) {
  if (!carriesSubtype(*context, flags) || *length <= 0) return;
  char digits[kJxMaxSubtypeDigits + 1] = {};
  char* text = buffer;
  std::int32_t position = *length;
  JXSubtypeStrip(context, &text, &position, 0, digits);
  if (digits[0] == '\0') return;
  buffer[position] = '\0';
  *length = position;
}

}  // namespace

JXStatus JXFldGet(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size) {
  if (isSpecial(name)) return JXFldGetRaw(context, name, kJxReadNormal, false, buffer, size);
  const JXFieldMapEntry* entry = findEntry(context, name, 0);
  if (!entry) return JXUTErrS(kGetSource, __LINE__, name, kJxFieldNameNotFound);
  const std::uint32_t flags = entry->flags;
  const bool convert = entry->type != kJxTypeBinary && !(flags & kJxFieldRaw);
  // The room must be saved first, because the read replaces *size with the value's length and the
  // suffix step needs both numbers.
  const std::int32_t room = *size;
  const JXStatus got = JXFldGetRaw(context, name, kJxReadNormal, convert, buffer, size);
  if (got != kJxOk && got != kJxNoData && got != kJxValueTruncated) return got;
  // "No data" is not final here: a subtype may still be appended to the empty value. The buffer is
  // therefore made an empty string, and the last line decides by the resulting length.
  if (got == kJxNoData) {
    *size = 0;
    if (room > 0) buffer[0] = '\0';
  }
  const JXStatus suffix = appendSubtype(context, flags, buffer, room, size);
  if (suffix != kJxOk && suffix != kJxValueTruncated) return suffix;
  if (got == kJxValueTruncated || suffix == kJxValueTruncated) return kJxValueTruncated;
  return *size == 0 ? kJxNoData : kJxOk;
}

// Reads a field for a filter. Mode and filterSide together choose the side: the export 10 mode
// with filterSide set and the export 20 mode without it read along the source chain, while the
// opposite pairs and the import 30 mode use a normal read. Other modes are reported as an error.
JXStatus JXFldGetForFilters(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size) {
  const bool sideSwitch = context->filterSide != 0;
  const std::uint8_t mode = context->transferMode;
  char type = 0;
  std::uint32_t flags = 0;
  JXStatus got = kJxOk;
  if ((mode == kJxTransferExport10 && sideSwitch) || (mode == kJxTransferExport20 && !sideSwitch)) {
    const JXStatus attrs = JXFldAttrs(context, name, kJxSourceSide, &type, &flags, nullptr, nullptr);
    if (attrs != kJxOk) return JXUTErrS(kGetSource, __LINE__, name, attrs);
    if (!(flags & kJxFieldFilterReadable))
      return JXUTErrSL(kGetSource, __LINE__, name, static_cast<long>(flags), kJxFieldListInconsistent);
    const bool convert = type != kJxTypeBinary && !(flags & kJxFieldRaw);
    // JXFldGetRaw would answer "not mapped" for a field none of whose parts has a partner, so such
    // a field is read directly by its own name.
    got = JXFindMappedField(context, name, kJxSourceSide) == kJxFieldNotMapped
              ? JXFldGetDirect(context, name, kJxReadSourceChain, buffer, size)
              : JXFldGetRaw(context, name, kJxReadSourceChain, convert, buffer, size);
  } else if ((mode == kJxTransferExport10 && !sideSwitch) || mode == kJxTransferImport30 ||
             (mode == kJxTransferExport20 && sideSwitch)) {
    // The flag changes just the side on which the type and flags are looked up; the read below is
    // the same either way.
    const bool sideZero = mode != kJxTransferExport20 && (context->moreFlags & kJxMoreFilterGetterSide0);
    const JXStatus attrs =
        JXFldAttrs(context, name, sideZero ? kJxSourceSide : kJxTargetSide, &type, &flags, nullptr, nullptr);
    if (attrs != kJxOk) return JXUTErrS(kGetSource, __LINE__, name, attrs);
    const bool convert = type != kJxTypeBinary && !(flags & kJxFieldRaw);
    got = JXFldGetRaw(context, name, kJxReadNormal, convert, buffer, size);
  } else {
    return JXUTErrL(kGetSource, __LINE__, mode, kJxFieldListInconsistent);
  }
  // A filter gets the value without its subtype suffix, also when the value was cut.
  if (got == kJxOk || got == kJxNoData || got == kJxValueTruncated)
    stripSubtype(context, flags, buffer, size);
  return got;
}

JXStatus JXFldPutRaw(JXEnvContext* context, const char* name, const char* value, std::int32_t length,
                     char type, bool convert) {
  if (length > kJxMaxPutValue) {
    JXUTErrSL(kPutSource, __LINE__, name, length, kJxValueTruncated);
    length = kJxMaxPutValue;
  }
  std::string text(value ? value : "", static_cast<std::size_t>(std::max(length, 0)));
  if (convert) {
    JXVarBuf out{};
    JXVarBufInit(&out, 0, 512, kCharMapLimit);
    const char mark[] = {kJxLineBreakMark, 0};
    const std::string lineBreak(tess::fixedText(context->lineBreak));
    // This is the reverse of the incoming map: the line-break text becomes the one-character mark.
    // When the context has no line-break text, carriage return and line feed are taken instead.
    const JXStatus mapped =
        JXCharMap(text.data(), static_cast<int>(text.size()), lineBreak.empty() ? "\r\n" : lineBreak.c_str(),
                  mark, context->outgoingMap, kJxMaxPutValue, &out);
    if (mapped != kJxOk && mapped != kJxValueTruncated) {
      JXVarBufFree(&out);
      return JXUTErrS(kPutSource, __LINE__, name, kJxFieldListInconsistent);
    }
    text.assign(static_cast<const char*>(out.data));
    JXVarBufFree(&out);
  }
  if (engineMode(*context)) {
    const JXStatus put =
        JXTIFPutFieldEx(context, reinterpret_cast<JXWord>(name), reinterpret_cast<JXWord>(text.c_str()),
                        static_cast<JXWord>(text.size()), type, 0);
    return put == kJxOk ? kJxOk : JXUTErrSL(kPutSource, __LINE__, name, put, kJxFieldListInconsistent);
  }
  auto* file = static_cast<JXIFHandle*>(context->intermediateFile);
  auto* table = static_cast<JXIFTable*>(context->intermediateTable);
  // The put is repeated only while the record buffer is too small, each round adding one fixed
  // step. Buffer and size are fetched afresh each time because the previous round replaced them.
  for (;;) {
    char* record = context->recordBuffer;
    const std::int32_t recordSize = static_cast<std::uint16_t>(context->recordBufferSize);
    const int put = JXPutDelimitedField(file, table, record, recordSize, name, text.data(),
                                        static_cast<int>(text.size()));
    if (put != kJxIfBufferTooSmall) return put == kJxOk ? kJxOk : JXMapInterfaceError(put);
    const std::int32_t grown = recordSize + kJxRecordBufferStep;
    // The limit is tested before anything is reallocated, so the context keeps its present buffer
    // and size when a record cannot grow further.
    if (grown > kJxMaxRecordBuffer) return kJxRecordTooLarge;
    HGLOBAL memory = context->recordBufferMemory;
    char* bigger = static_cast<char*>(JXMemReAlloc(static_cast<std::uint32_t>(grown), &memory, record));
    context->recordBufferMemory = memory;
    context->recordBuffer = bigger;
    if (!bigger) {
      context->recordBufferSize = 0;
      return kJxNoMemory;
    }
    // Only the added tail is filled; the bytes up to the old size are left for the record already
    // there. The new size is stored after the fill.
    std::memset(bigger + recordSize, 0xFF, static_cast<std::size_t>(grown - recordSize));
    context->recordBufferSize = static_cast<std::uint16_t>(grown);
  }
}

JXStatus JXFldPut(JXEnvContext* context, const char* name, const char* value, std::int32_t length) {
  if (length > kJxMaxPutValue) {
    JXUTErrSL(kPutSource, __LINE__, name, length, kJxValueTruncated);
    length = kJxMaxPutValue;
  }
  // Special values are stored as text and unmapped, and no map entry is needed for them.
  if (isSpecial(name)) return JXFldPutRaw(context, name, value, length, kJxTypeText, false);
  const JXFieldMapEntry* entry = findEntry(context, name, 0);
  if (!entry) return kJxCannotGetPutField;
  const char type = entry->type;
  const std::uint32_t flags = entry->flags;
  std::string text(value ? value : "", static_cast<std::size_t>(std::max(length, 0)));
  // A suffix in the value is taken off and stored in the subtype field before the field itself is
  // written. If that first put fails, the field is not written. Without a suffix the subtype field
  // is left untouched.
  if (carriesSubtype(*context, flags)) {
    char digits[kJxMaxSubtypeDigits + 1] = {};
    char* cursor = text.data();
    std::int32_t position = static_cast<std::int32_t>(text.size());
    JXSubtypeStrip(context, &cursor, &position, 0, digits);
    if (digits[0] != '\0') {
      text.resize(static_cast<std::size_t>(position));
      const auto digitCount = static_cast<std::int32_t>(std::strlen(digits));
      if (JXFldPutRaw(context, kJxSubtypeField, digits, digitCount, kJxTypeText, false) != kJxOk)
        return JXUTErrS(kPutSource, __LINE__, kJxSubtypeField, kJxFieldListInconsistent);
    }
  }
  const bool convert = type != kJxTypeBinary && !(flags & kJxFieldRaw);
  return JXFldPutRaw(context, name, text.c_str(), static_cast<std::int32_t>(text.size()), type, convert);
}

void JXRecStoreWarning(JXEnvContext* context, const char* name, std::int16_t message) {
  // The two totals are raised before the log is looked at, so a direct call counts a warning even
  // when it is then not listed: with the log off, the list full or the same warning already
  // present.
  switch (message) {
    case kJxValueTruncated:
    case kJxTimeSetTo2359:
    case kJxValueTruncatedToRecord:
    case kJxChangedValueNoText:
      ++context->changedValueWarnings;
      break;
    case kJxInvalidSourceData:
    case kJxNoKeyValue:
    case kJxInvalidValueNoText:
    case kJxNonStandardPhonebook:
    case kJxDefaultValueSupplied:
      ++context->invalidValueWarnings;
      break;
  }
  const std::int16_t count = context->recordWarningCount;
  if (!context->sessionLogOn || count >= kMaxWarnings || count < 0 || message == 0 || !name || !*name) return;
  // A record lists the same message for the same field once, with names compared regardless of
  // case.
  for (std::int16_t i = 0; i < count; ++i)
    if (context->warnings[i].message == message &&
        tess::equalsNoCase(tess::fixedText(context->warnings[i].field), name))
      return;
  context->warnings[count].message = message;
  tess::copyText(context->warnings[count].field, name);
  context->recordWarningCount = static_cast<std::int16_t>(count + 1);
}

void JXRecAddWarning(JXEnvContext* context, const char* name, std::int16_t message) {
  // These tests come before the call, so on this route the totals in JXRecStoreWarning do not move
  // either when the log is off or the list already holds 10. A repeated warning is not listed
  // again but still raises the run's count.
  if (!context->sessionLogOn || context->recordWarningCount >= kMaxWarnings || message == 0 || !name ||
      !*name)
    return;
  JXRecStoreWarning(context, name, message);
  ++context->runWarningCount;
}
