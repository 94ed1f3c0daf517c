// The protocol's tables, given whole. The record classes 25, 26 and 27 share one dictionary;
// the synchronisation class 31 has its own.
#include "phone/link/apdu/codec_tables.h"

#include <array>

namespace apdu {
namespace {

// Holds the protocol's grammar as constant tables, with codecClass() as the way in. A class row
// leads to its action and event tags, a tag to an ordered list of items, and an item by index to a
// dictionary row; that row gives the wire tag and size, or points on to a structure or to the
// element of a repeated item. These links are plain positions, so each enum must keep the order of
// the table it indexes. The record classes share their tables and differ only in the rows cut off
// at either end.
constexpr std::uint8_t value(int size) { return static_cast<std::uint8_t>(kKindValue | size); }
// The size is that of one element, so counted(1) is 0x41; how many elements fit stands in the
// row's `maximum`.
constexpr std::uint8_t counted(int size) { return static_cast<std::uint8_t>(kKindCounted | size); }
constexpr CodecItem must(std::uint8_t descriptor) { return {descriptor, 0}; }
constexpr CodecItem opt(std::uint8_t descriptor) { return {descriptor, kItemOptional}; }

// ---- Record classes ----------------------------------------------------------------------------

enum RecordDescriptor : std::uint8_t {
  // Positions in kRecordDictionary, not wire tags: dListItemId is 2, while its wire tag is 13. A
  // new descriptor goes into the enum and the table at the same place.
  dListItemIds,
  dListItemName,
  dListItemId,
  dListId,
  dListResult,
  dParam50,
  dParam51,
  dRecordId,
  dFieldId,
  dParam54,
  dDataType,
  dByte,
  dNumber16,
  dNumber32,
  dBoolean,
  dText,
  dBytes,
  dYear,
  dDateSecond,
  dDateFirst,
  dTimeFirst,
  dTimeSecond,
  dTimeThird,
  dParam68,
  dUsed,
  dWasted,
  dAvail,
  dSynchro,
  dChangeStatus,
  dParam74,
  dActCrit,
  dMore,
  dCompactReq,
  dSession,
  dResetUds,
  dField,
  dRecordIds,
  dDate,
  dTime,
  dChangeEntry,
  dChangeEntries,
  dFieldIds,
  dListNameText,
  // Sizes the dictionary. One row too many does not compile, but a forgotten row is silently
  // filled with zeroes at the end.
  kRecordDescriptorCount
};

// Positions in kRecordStructures, used as the `sub` of a structure row: sDate is 2 and leads to
// kDateItems.
enum RecordStructure : std::uint8_t {
  sListItemName,
  sField,
  sDate,
  sTime,
  sChangeEntry,
  kRecordStructureCount
};

// The kind decides how `sub` is read. Row 102 is repeated, so dRecordId names its element: up to
// 50 IDs of 4 bytes, 200 bytes of values. Row 103 is a structure, so sDate is an index into
// kRecordStructures. The limits 180 and 2 of rows 60 and 61 equal the array sizes in
// CTS_PUDS_FIELD and have to change together with them.
constexpr std::array<CodecDescriptor, kRecordDescriptorCount> kRecordDictionary = {{
    {10, kKindRepeated, dListItemId, 15},    // list item IDs
    {11, kKindStructure, sListItemName, 1},  // list item name
    {13, value(1), 0, 1},                    // list item ID
    {16, value(1), 0, 1},                    // list ID
    {17, value(1), 0, 1},                    // result of a list operation
    {50, value(1), 0, 1},                    //
    {51, value(4), 0, 1},                    //
    {52, value(4), 0, 1},                    // record ID
    {53, value(1), 0, 1},                    // field ID
    {54, value(1), 0, 1},                    //
    {55, value(1), 0, 1},                    // field data type
    {56, value(1), 0, 1},                    // 8-bit field value
    {57, value(2), 0, 1},                    // 16-bit field value
    {58, value(4), 0, 1},                    // 32-bit field value
    {59, value(1), 0, 1},                    // boolean field value
    {60, counted(1), 0, 180},                // text field value
    {61, counted(1), 0, 2},                  // byte-string field value
    {62, value(2), 0, 1},                    // date: year
    {63, value(1), 0, 1},                    // date: second byte
    {64, value(1), 0, 1},                    // date: first byte
    {65, value(1), 0, 1},                    // time: first byte
    {66, value(1), 0, 1},                    // time: second byte
    {67, value(1), 0, 1},                    // time: third byte
    {68, value(1), 0, 1},                    //
    {69, value(4), 0, 1},                    // memory used
    {70, value(4), 0, 1},                    // memory wasted
    {71, value(4), 0, 1},                    // memory available
    {72, value(1), 0, 1},                    // bSynchro
    {73, value(1), 0, 1},                    // change status of a record
    {74, value(2), 0, 1},                    //
    {75, value(1), 0, 1},                    // ActCrit
    {76, value(1), 0, 1},                    // more to come
    {77, value(1), 0, 1},                    // compaction required
    {78, value(1), 0, 1},                    // record session ID
    {79, value(1), 0, 1},                    // bResetUDS
    {101, kKindStructure, sField, 1},        // one field with its value
    {102, kKindRepeated, dRecordId, 50},     // record IDs
    {103, kKindStructure, sDate, 1},         // date
    {104, kKindStructure, sTime, 1},         // time
    {105, kKindStructure, sChangeEntry, 1},  // change-list entry
    {106, kKindRepeated, dChangeEntry, 28},  // change-list entries
    {107, kKindRepeated, dFieldId, 220},     // field IDs
    {128, counted(1), 0, 60},                // list item name text
}};

constexpr CodecItem kListItemNameItems[] = {must(dListNameText)};
// Only the field ID is required, so a field without a value is well formed. The items stand in the
// order of the members of CTS_PUDS_FIELD, where each optional one has its `has` byte.
constexpr CodecItem kFieldItems[] = {must(dFieldId), opt(dDataType), opt(dByte), opt(dNumber16),
                                     opt(dNumber32), opt(dBoolean),  opt(dDate), opt(dTime),
                                     opt(dText),     opt(dBytes)};
// Follows the member order of PhoneDateParts, although the wire tags then run downwards: 64, 63,
// 62.
constexpr CodecItem kDateItems[] = {must(dDateFirst), must(dDateSecond), must(dYear)};
constexpr CodecItem kTimeItems[] = {must(dTimeFirst), must(dTimeSecond), must(dTimeThird)};
constexpr CodecItem kChangeEntryItems[] = {must(dRecordId), must(dChangeStatus)};

// Must stay in the order of RecordStructure, whose values index it.
constexpr std::array<CodecStructEntry, kRecordStructureCount> kRecordStructures = {{
    {kListItemNameItems},
    {kFieldItems},
    {kDateItems},
    {kTimeItems},
    {kChangeEntryItems},
}};

// Actions of the record classes. Class 25 has no lists, so its actions start after the first four.
constexpr CodecItem kA11[] = {must(dListId)};
constexpr CodecItem kA12[] = {must(dListId), must(dListItemIds)};
constexpr CodecItem kA13[] = {must(dListId), must(dListItemName), opt(dListItemId)};
constexpr CodecItem kA14[] = {must(dListId), opt(dListItemId)};
// The items are not sorted by wire tag, here 78, 54, 50, 68, 51; their place in the list is the
// order of the parameters, so do not rearrange them.
constexpr CodecItem kA30[] = {must(dSession), must(dParam54), must(dParam50), must(dParam68), opt(dParam51)};
constexpr CodecItem kA31[] = {must(dSession), must(dRecordId), must(dFieldId)};
// Shared by actions 32, 35, 36, 43, 46 and 47, so a change here reaches all six.
constexpr CodecItem kSessionOnly[] = {must(dSession)};
constexpr CodecItem kA33[] = {must(dSession), must(dParam54), must(dParam50)};
// Apart from 44, which has no parameters, this is the only action from 30 on without a session ID.
constexpr CodecItem kA34[] = {must(dSynchro), must(dResetUds)};
constexpr CodecItem kA37[] = {must(dSession), must(dField), must(dActCrit)};
// The items of action 37 with a record ID put in after the session.
constexpr CodecItem kA38[] = {must(dSession), must(dRecordId), must(dField), must(dActCrit)};
constexpr CodecItem kSessionRecord[] = {must(dSession), must(dRecordId)};
constexpr CodecItem kSessionField[] = {must(dSession), must(dField)};

// The list actions 11 to 14 must stay the first four rows, because kAppointmentClass drops them by
// count. A row with an empty list, such as 44, still names a tag of the protocol, just one without
// parameters.
constexpr CodecTagEntry kRecordActions[] = {
    {11, kA11},
    {12, kA12},
    {13, kA13},
    {14, kA14},
    {30, kA30},
    {31, kA31},
    {32, kSessionOnly},
    {33, kA33},
    {34, kA34},
    {35, kSessionOnly},
    {36, kSessionOnly},
    {37, kA37},
    {38, kA38},
    {39, kSessionRecord},
    {40, kSessionField},
    {41, kSessionField},
    {42, kSessionField},
    {43, kSessionOnly},
    {44, {}},
    {45, kSessionRecord},
    {46, kSessionOnly},
    {47, kSessionOnly},
    {48, kSessionRecord},
};
// Serves both tables: actions and events each open with tags 11 to 14, so class 25 starts at tag
// 30 in either. A list row added to one table alone would break the shared count.
constexpr std::size_t kListTagCount = 4;

// Events: the four list events first, the alarm signal (classes 25 and 26 only) last.
constexpr CodecItem kE11[] = {must(dListResult), must(dListId), opt(dListItemIds)};
constexpr CodecItem kE12[] = {must(dListResult), must(dListId), must(dListItemId), opt(dListItemName)};
constexpr CodecItem kE13[] = {must(dListResult), must(dListId), opt(dListItemId)};
// Used by events 30 and 33 alike.
constexpr CodecItem kCountedRecordIds[] = {must(dParam74), must(dRecordIds)};
constexpr CodecItem kE31[] = {must(dRecordId), must(dField), must(dMore)};
constexpr CodecItem kE32[] = {must(dRecordId), must(dCompactReq)};
constexpr CodecItem kE35[] = {must(dSession)};
constexpr CodecItem kE37[] = {must(dCompactReq)};
constexpr CodecItem kE38[] = {must(dUsed), must(dWasted), must(dAvail)};
// One event holds at most 28 entries, the maximum of row 106.
constexpr CodecItem kE39[] = {must(dChangeEntries), must(dMore)};
constexpr CodecItem kE40[] = {must(dRecordIds), must(dMore)};
constexpr CodecItem kE41[] = {must(dRecordId), must(dFieldIds)};
constexpr CodecItem kRecordIdOnly[] = {must(dRecordId)};

// Tag 128 is kAlarmSignalTag and must stay the last row, because kContactClass leaves out exactly
// one row at the end.
constexpr CodecTagEntry kRecordEvents[] = {
    {11, kE11},
    {12, kE12},
    {13, kE13},
    {14, kE13},
    {30, kCountedRecordIds},
    {31, kE31},
    {32, kE32},
    {33, kCountedRecordIds},
    {34, {}},
    {35, kE35},
    {36, {}},
    {37, kE37},
    {38, kE38},
    {39, kE39},
    {40, kE40},
    {41, kE41},
    {128, kRecordIdOnly},
};

// Spans over the whole tables, from which the class rows cut their ranges without copying; the
// arrays have static storage, so the spans stay valid.
constexpr std::span<const CodecTagEntry> kAllRecordActions(kRecordActions);
constexpr std::span<const CodecTagEntry> kAllRecordEvents(kRecordEvents);

// ---- Synchronisation class ---------------------------------------------------------------------

enum SynchroDescriptor : std::uint8_t {
  // A numbering of its own, valid only for kSynchroDictionary. must() and opt() take a plain byte,
  // so the compiler does not notice an enumerator of the record enum used here.
  dSyncResult,
  dImport,
  dDbId,
  dUserId,
  dSection,
  dSyncMode,
  dBeginStamp,
  dEndStamp,
  kSynchroDescriptorCount
};

// Wire tags have meaning only within a class: 128 is a one-byte value here but a counted text in
// the record dictionary.
constexpr std::array<CodecDescriptor, kSynchroDescriptorCount> kSynchroDictionary = {{
    {17, value(1), 0, 1},   // result of SyncBeginSynchro
    {128, value(1), 0, 1},  // bImport
    {130, value(4), 0, 1},  // DBID
    {131, value(4), 0, 1},  // UserID
    {132, value(1), 0, 1},  // section code
    {133, value(1), 0, 1},  // SyncMode
    {134, value(4), 0, 1},  // SyncStamp of SyncBeginSynchro
    {135, value(4), 0, 1},  // SyncStamp of SyncEndSynchro
}};

// Also the item list of events 129, 130 and 131.
constexpr CodecItem kS128[] = {must(dDbId)};
constexpr CodecItem kS129[] = {must(dSection), must(dImport), opt(dSyncMode), opt(dBeginStamp)};
constexpr CodecItem kS130[] = {must(dSection), must(dEndStamp)};
// The only item is optional, so action 132 may go out with no parameters.
constexpr CodecItem kS132[] = {opt(dUserId)};
constexpr CodecItem kSE128[] = {must(dSyncResult), opt(dSyncMode)};

constexpr CodecTagEntry kSynchroActions[] = {
    {128, kS128}, {129, kS129}, {130, kS130}, {131, {}}, {132, kS132}};
// Event 130 is kSyncAbortedTag (0x82), which isSyncAborted() recognises from the header, before
// any parameters are decoded.
constexpr CodecTagEntry kSynchroEvents[] = {{128, kSE128}, {129, kS128}, {130, kS128}, {131, kS128}};

constexpr CodecClassEntry kEmptyClass{};

constexpr CodecClassEntry kAppointmentClass{kAllRecordActions.subspan(kListTagCount),
                                            kAllRecordEvents.subspan(kListTagCount), kRecordDictionary,
                                            kRecordStructures};
constexpr CodecClassEntry kToDoClass{kAllRecordActions, kAllRecordEvents, kRecordDictionary,
                                     kRecordStructures};
constexpr CodecClassEntry kContactClass{kAllRecordActions,
                                        kAllRecordEvents.first(kAllRecordEvents.size() - 1),
                                        kRecordDictionary, kRecordStructures};
// No structure table is needed, as every row of this dictionary is a plain value.
constexpr CodecClassEntry kSynchroClass{kSynchroActions, kSynchroEvents, kSynchroDictionary, {}};

}  // namespace

const CodecClassEntry& codecClass(std::uint8_t objectClass) {
  switch (objectClass) {
    case 25:
      return kAppointmentClass;
    case 26:
      return kToDoClass;
    case 27:
      return kContactClass;
    case 31:
      return kSynchroClass;
    default:
      // An empty row instead of a null, so callers always get a reference and simply find no tags
      // in it.
      return kEmptyClass;
  }
}

}  // namespace apdu
