// One record at a time: read out of the data source field by field, written into it from the
// engine's record, deleted or acknowledged, located by its record id and unique id.

#include "sdk/transfer/cjx_rec.h"

#include <cstring>

#include "base/bounded_text.h"
#include "contracts/jx_record_action.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_values.h"
#include "sdk/support/dates.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/transfer_status.h"

namespace {

// Carries one whole record through the field array, with JXTransState holding the ids, the value
// buffer and the flags. ReadRecord exports the fields in array order. WriteRecord locates the
// record if the action needs it, then brackets the field imports between the data source's
// BeginWrite and EndWrite. DeleteRecord and AcceptRecord only locate the record and pass it on.
// Soft statuses travel up without an error report, while hard ones are reported on the way.
constexpr char kSource[] = "CJXREC";

// Soft statuses are the positive ones up to kJxLastSoftFlag; they end the record early without
// being errors.
bool isSoft(JXStatus status) { return status > kJxOk && status <= kJxLastSoftFlag; }

// An id text of the engine's record into `out` (kJxIdTextSize bytes): 0, 4088 or 4090.
JXStatus readIdText(JXEnvContext* ctx, const char* name, char* out, std::int32_t* length) {
  std::int32_t size = 0;
  const char* text = nullptr;
  const JXStatus status = JXTIFGetField(ctx, reinterpret_cast<JXWord>(name), kJxValueText,
                                        reinterpret_cast<JXWord>(&size), reinterpret_cast<JXWord>(&text));
  if (status != kJxOk) return JXUTErrS(kSource, __LINE__, name, kJxEngineCallFailed);
  if (size < 0) size = 0;
  if (!text) size = 0;
  // The engine may count a terminating zero; the text ends at the first one.
  if (text) size = static_cast<std::int32_t>(strnlen(text, static_cast<std::size_t>(size)));
  // An id must leave room for its terminating zero, so the longest one accepted is kJxIdTextSize -
  // 1 characters.
  if (size >= static_cast<std::int32_t>(kJxIdTextSize))
    return JXUTErrS(kSource, __LINE__, name, kJxIdTooLong);
  std::memcpy(out, text ? text : "", static_cast<std::size_t>(size));
  out[size] = '\0';
  if (length) *length = size;
  return kJxOk;
}

bool skipped(const CJXData* data, const CJXField* field) {
  return !field || (field->unlisted && !field->IsInternal() && data->listedFieldsOnly);
}

}  // namespace

JXStatus CJXRec::LocateRecord(JXEnvContext* ctx, JXTransState* st) {
  // Everything is cleared first, so a failed read or a map without id fields cannot leave the
  // previous record's ids behind.
  st->nRecordIndex = -1;
  st->szRecordId[0] = '\0';
  st->szUniqueId[0] = '\0';
  st->cbUniqueId = 0;
  // This flag and bHasUniqueId are set by CJXFA::Build when the map contains the field.
  if (st->bHasRecordId) {
    const JXStatus status = readIdText(ctx, kJxRecordIdField, st->szRecordId, nullptr);
    if (status != kJxOk) return status;
    st->nRecordIndex = JXAtoiRaw(st->szRecordId);
  }
  if (st->bHasUniqueId) {
    const JXStatus status = readIdText(ctx, kJxUniqueIdField, st->szUniqueId, &st->cbUniqueId);
    if (status != kJxOk) return status;
  }
  return kJxOk;
}

JXStatus CJXRec::WriteRecord(JXEnvContext* ctx, JXTransState* st) {
  CJXData* data = st->pData;
  const std::int16_t action = st->sAction;
  const bool locate = action == kJxWriteReplace || action == kJxWriteChange || action == kJxWriteLocated ||
                      action == kJxWriteDelete;
  if (locate) {
    if (LocateRecord(ctx, st) != kJxOk) return JXUTErr(kSource, __LINE__, action, kJxCannotLocateRecord);
  } else {
    // Other actions have no existing record to find, so the ids are cleared just as LocateRecord
    // would clear them.
    st->nRecordIndex = -1;
    st->szRecordId[0] = '\0';
    st->szUniqueId[0] = '\0';
    st->cbUniqueId = 0;
  }

  JXStatus status = data->BeginWrite(ctx, st, action, st->nRecordIndex);
  // Stops before any field is imported, and EndWrite is not called.
  if (isSoft(status)) return status;
  if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);
  CJXTrans::TraceLines(ctx, "", "Writing Record");

  for (std::int32_t i = 0; fields && i < fields->GetCount(); ++i) {
    CJXField* field = fields->GetAt(i);
    if (skipped(data, field)) continue;
    // The most bytes to ask the engine for. The field's own limit can only lower it: maxLength 40
    // gives 41 for text, with its zero, and 40 for binary.
    std::int32_t budget = data->valueLimit > 0 ? data->valueLimit : st->cbValue;
    if (field->maxLength != 0) {
      const std::int32_t most = field->maxLength + (field->type[0] == kJxTypeBinary ? 0 : 1);
      if (most < budget) budget = most;
    }
    // Goes in as the budget and comes back as the actual length.
    std::int32_t length = budget;
    const char* engineValue = nullptr;
    status = JXTIFGetField2(ctx, reinterpret_cast<JXWord>(field->name), kJxValueBinary, field->flags,
                            field->type[0], reinterpret_cast<JXWord>(&length),
                            reinterpret_cast<JXWord>(&engineValue));
    // The part that did arrive is still written.
    if (status == kJxValueTruncated) {
      JXRecAddWarning(ctx, field->name, static_cast<std::int16_t>(kJxValueTruncated));
    } else if (status != kJxOk) {
      return JXUTErrSL(kSource, __LINE__, field->name, status, kJxEngineCallFailed);
    }
    if (!engineValue || length < 0) length = 0;
    // One byte more than the value, for the zero added below.
    if (JXTransGrowValue(st, length + 1, 0) == kJxNoMemory || !st->pValue)
      return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
    if (length > 0) std::memcpy(st->pValue, engineValue, static_cast<std::size_t>(length));
    // Binary values get a zero too, so text functions can read the buffer; cbValueLen does not
    // count it.
    st->pValue[length] = '\0';
    st->cbValueLen = length;
    // Must be set for each record: ConvertIn uses st->pValue only when `value` is null, so a
    // pointer from an earlier record would otherwise be used again.
    field->value = st->pValue;
    field->valueState = kJxValueRaw;
    // Traced before ImportField, so the trace shows the engine's form.
    CJXTrans::TraceField(ctx, field, st->pValue);
    status = field->ImportField(ctx, st);
    if (isSoft(status)) return status;
    if (status != kJxOk) return JXUTErrSL(kSource, __LINE__, field->externalName, status, status);
  }

  status = data->EndWrite(ctx, st, action, st->nRecordIndex);
  if (status != kJxOk && !isSoft(status)) return JXUTErr(kSource, __LINE__, status, status);
  return status;
}

JXStatus CJXRec::ReadRecord(JXEnvContext* ctx, JXTransState* st) {
  // Reset here because the fields set these only in some cases; a left-over bFiltered would drop
  // the next record as well.
  st->nStartDay = 0;
  st->bFiltered = 0;
  CJXTrans::TraceLines(ctx, "", "Reading Record");
  for (std::int32_t i = 0; fields && i < fields->GetCount(); ++i) {
    CJXField* field = fields->GetAt(i);
    if (!field) continue;
    // Each field starts with an empty buffer, so it cannot pick up the previous field's text.
    if (st->pValue) st->pValue[0] = '\0';
    st->cbValueLen = 0;
    const JXStatus status = field->ExportField(ctx, st);
    if (isSoft(status)) return status;
    if (status != kJxOk) {
      CJXTrans::TraceLine(
          ctx, "Encountered an error while reading the record.  This record is likely to be skipped.");
      return JXUTErrSL(kSource, __LINE__, field->externalName, status, status);
    }
    CJXTrans::TraceField(ctx, field, field->value);
  }
  // Checked after the loop, so a filtered record has still had all its fields exported. The soft
  // status tells the caller not to write it.
  if (st->bFiltered) {
    ctx->recordAction = kJxActionRange;
    return kJxFlagNoWrite;
  }
  return kJxOk;
}

JXStatus CJXRec::DeleteRecord(JXEnvContext* ctx, JXTransState* st) {
  // Whichever id could not be read, the caller sees the single status kJxCannotLocateRecord.
  if (LocateRecord(ctx, st) != kJxOk)
    return JXUTErr(kSource, __LINE__, kJxCannotLocateRecord, kJxCannotLocateRecord);
  return st->pData->DeleteRecord(ctx, st);
}

JXStatus CJXRec::AcceptRecord(JXEnvContext* ctx, JXTransState* st) {
  if (LocateRecord(ctx, st) != kJxOk)
    return JXUTErr(kSource, __LINE__, kJxCannotLocateRecord, kJxCannotLocateRecord);
  // The data source finds the accepted record through the ids that LocateRecord has just put into
  // the state.
  return st->pData->RecordAccepted(ctx, st);
}
