// Building the field array from the session's field map: one field per field of the map, with
// its kind from the map flags and type letter, and the internal fields by name.

#include "sdk/transfer/cjx_fa.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sdk/fields/field_map.h"
#include "sdk/support/memory.h"
#include "sdk/support/option_file.h"
#include "sdk/transfer/transfer_status.h"

namespace {

// Turns one side of the context's field map into an owned array of CJXField objects. Build chooses
// the source or target entries, sizes the array, then walks the map and gives each new field its
// kind, flags and engine letter. The kind decides later which conversion or data source operation
// CJXField uses. Build also leaves facts in the JXTransState for the record code, such as the
// positions of the date fields and whether id fields exist.
constexpr char kSource[] = "CJXFA";
constexpr char kAutoCleanseKey[] = "AutoCleanse";
constexpr std::int16_t kFirstPart = 1;

// Kinds by map flag and letter; the first row that matches holds.
struct KindRule {
  std::uint32_t flag;  // 0: any flags
  char letter;         // 0: any letter
  JXFieldKind kind;
};

// Row order decides overlaps: a date entry with both kJxFieldDateRange and kJxFieldEnd becomes a
// start date, because the first row already matches.
constexpr KindRule kKindRules[] = {
    {kJxFieldDateRange, kJxTypeDate, kJxKindStartDate},
    {kJxFieldStart, kJxTypeDate, kJxKindStartDate},
    {kJxFieldStart, kJxTypeTime, kJxKindStartTime},
    {kJxFieldEnd, kJxTypeDate, kJxKindEndDate},
    {kJxFieldEnd, kJxTypeTime, kJxKindEndTime},
    {kJxFieldAlarmPart, kJxTypeBoolean, kJxKindAlarmFlag},
    {kJxFieldAlarmPart, kJxTypeDate, kJxKindAlarmDate},
    {kJxFieldAlarmPart, kJxTypeTime, kJxKindAlarmTime},
    {0, kJxTypeKept, kJxKindTypeP},
    {kJxFieldDateRange, kJxTypeBoolean, kJxKindFlag},
    {kJxFieldInverted, 0, kJxKindCoded},
};

JXFieldKind kindOf(std::uint32_t flags, char letter) {
  for (const auto& rule : kKindRules)
    if ((!rule.flag || (flags & rule.flag)) && (!rule.letter || letter == rule.letter)) return rule.kind;
  // A date, time or boolean that no row claims ends here too, and CJXField still converts it by
  // its letter.
  return kJxKindPlain;
}

// Internal fields by exact name, with the engine letter they get.
struct InternalField {
  const char* name;
  JXFieldKind kind;
  // Replaces the letter that engineLetterOf found in the context's list.
  char engineLetter;
};

constexpr InternalField kInternalFields[] = {
    {kJxAppDataField, kJxKindAppData, 1},
    {kJxRepeatBasicField, kJxKindRepeatBasic, 1},
    {kJxRepeatExclField, kJxKindRepeatExclusions, 1},
    {kJxRecordIdField, kJxKindRecordId, 0},
    {kJxUniqueIdField, kJxKindUniqueId, 0},
    {kJxSubtypeField, kJxKindSubType, 0},
    {kJxDeltaField, kJxKindDelta, 0},
};

const InternalField* internalField(const char* name) {
  for (const auto& field : kInternalFields)
    if (std::strcmp(field.name, name) == 0) return &field;
  return nullptr;
}

// The mapped flag of the context field list's entry for map entry `index`.
char engineLetterOf(const JXEnvContext* ctx, std::int32_t index) {
  const JXContextField* list = ctx->fieldList;
  if (!list) return 0;
  for (std::int16_t i = 0; i < ctx->fieldListCount; ++i) {
    const JXContextField entry = list[i];
    if (entry.firstEntry == index) return static_cast<char>(entry.mapped);
  }
  return 0;
}

}  // namespace

CJXFA::~CJXFA() {
  if (fields) {
    // Slots that Build never reached are null, so a partly filled array can be deleted the same
    // way.
    for (std::int32_t i = 0; i < count; ++i) delete fields[i];
    JXMemFree(memory, fields);
  }
}

JXStatus CJXFA::SetAt(std::int32_t index, CJXField* field) {
  if (!fields || index < 0 || index >= count)
    return JXUTErr(kSource, __LINE__, index, kJxFieldPositionOutOfRange);
  // The slot takes ownership, since the destructor deletes whatever is stored here.
  fields[index] = field;
  return kJxOk;
}

CJXField* CJXFA::GetAt(std::int32_t index) const {
  if (!fields || index < 0 || index >= count) return nullptr;
  return fields[index];
}

JXStatus CJXFA::Build(JXEnvContext* ctx, JXTransState* st) {
  // The count is set as soon as the array is allocated, so from then on a repeated call returns
  // here and keeps the existing fields.
  if (count != 0) return kJxOk;
  const bool sourceSide = ctx->fieldListSide != 0;
  entries = sourceSide ? ctx->map.source : ctx->map.target;
  const std::int32_t entryCount = sourceSide ? ctx->map.sourceCount : ctx->map.targetCount;
  const auto* engineMap = static_cast<const JXEngineFieldMap*>(ctx->engineFieldMap);
  const std::int32_t extra = engineMap ? engineMap->extraCount : 0;

  // The size comes from the context's field list plus the engine map's extra entries, not from the
  // number of map entries.
  std::int32_t wanted = ctx->fieldListCount;
  cleanser.SetContext(ctx);
  if (tess::sdk::readSwitch(kAutoCleanseKey, 1) != 0 && ctx->category == 0)
    cleanserOn = cleanser.Init(entries, entryCount) ? 1 : 0;

  st->nExtraEntries = extra;
  wanted += extra;
  // With nothing to build, count stays 0 and GetAt returns null for every index.
  if (wanted <= 0 || !entries) return kJxOk;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): the array holds pointers, so a pointer is its element
  fields = static_cast<CJXField**>(JXMemAlloc(static_cast<std::uint32_t>(wanted) * sizeof *fields, &memory));
  if (!fields) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  // The slots are cleared before count is set, because the destructor deletes up to count even if
  // the loop below stops early.
  std::fill_n(fields, wanted, nullptr);
  count = wanted;

  std::int32_t made = 0;
  // `index` walks map entries while `made` counts fields. Entries with parts 1, 2, 1 give
  // positions 0 and 1 for entries 0 and 2. Running out of entries before `wanted` fields exist is
  // an error.
  for (std::int32_t index = 0; made < wanted; ++index) {
    if (index >= entryCount + extra) return JXUTErr(kSource, __LINE__, made, kJxFieldListInconsistent);
    const JXFieldMapEntry& entry = entries[index];
    if (entry.part != kFirstPart) continue;
    auto* field = new (std::nothrow) CJXField;
    if (!field) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
    const std::int32_t position = made++;
    SetAt(position, field);
    field->fieldIndex = index;
    field->entryIndex = index;
    field->entry = &entry;
    field->name = entry.name;
    field->externalName = entry.label;
    field->type[0] = entry.type ? entry.type : kJxTypeText;
    field->secondText = entry.secondText;
    field->maxLength = entry.maxLength;
    field->code = entry.code;
    field->flags = entry.flags;
    field->engineLetter = engineLetterOf(ctx, index);

    if (field->IsInternal()) {
      field->flags |= kJxFieldInternalMark;
      // An internal field whose name is not in the table keeps the defaults, ordinary source and
      // plain kind.
      if (const InternalField* internal = internalField(entry.name)) {
        field->source = kJxSourceInternal;
        field->kind = internal->kind;
        field->engineLetter = internal->engineLetter;
        if (internal->kind == kJxKindRepeatBasic) repeatField = field;
        if (internal->kind == kJxKindRepeatExclusions) exclusionField = field;
        if (internal->kind == kJxKindSubType) subtypeField = field;
        if (internal->kind == kJxKindRecordId) st->bHasRecordId = 1;
        if (internal->kind == kJxKindUniqueId) st->bHasUniqueId = 1;
      }
    } else {
      field->kind = kindOf(field->flags, field->type[0]);
      // Only a date-range start sets the state's position; a date that is a start through
      // kJxFieldStart does not. The stored number is a position for GetAt, not a map index.
      if (field->kind == kJxKindStartDate && (field->flags & kJxFieldDateRange))
        st->nStartDateField = position;
      if (field->kind == kJxKindEndDate) st->nEndDateField = position;
    }
    // WriteRecord and the preload pass leave such fields out when the data source takes listed
    // fields only.
    field->unlisted =
        field->engineLetter == 0 && !field->IsInternal() && !(field->flags & kJxFieldListedAnyway);
    field->cleansed = cleanserOn && cleanser.Handles(&entry) ? 1 : 0;
  }
  return kJxOk;
}
