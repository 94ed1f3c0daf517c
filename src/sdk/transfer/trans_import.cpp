// Records from the engine into the engine's record of the application side: the cleanser's
// corrections, each field's value, the repeat rule, or one record per occurrence when the
// application cannot store the repeat.

#include <cstring>
#include <string>

#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/trans_support.h"
#include "sdk/transfer/transfer_status.h"

using namespace tess::sdk::transfer;

namespace {

// Takes the record the engine holds, fits its fields to the application and puts it back into the
// engine. ImportRecord decides how a repeat travels: not at all, as a rule, or as single
// occurrences through JXFanOutRepeat. PutRecord first runs the cleanser over the collected values,
// then puts the fields, then the repeat rule, and finally stores the record. In the finish phase
// it hands over to WriteFannedRecord, which writes to the application through pRec and settles the
// outcome.
constexpr char kUncleansedMark[] = "-uncleansed";

// Kinds that the field loop of PutRecord must not send as ordinary values. The two repeat kinds
// follow after the loop, once their exclusion count is settled; the ids and the delta are not put
// there at all.
bool heldBack(std::int32_t kind) {
  return kind == kJxKindRepeatBasic || kind == kJxKindRepeatExclusions || kind == kJxKindRecordId ||
         kind == kJxKindUniqueId || kind == kJxKindDelta;
}

JXStatus putField(JXEnvContext* ctx, const char* name, const void* value, std::int32_t length) {
  const JXStatus status =
      JXTIFPutField(ctx, reinterpret_cast<JXWord>(name), reinterpret_cast<JXWord>(value), length);
  return status == kJxOk ? kJxOk : JXUTErrSL(kSource, __LINE__, name, status, kJxEngineCallFailed);
}

}  // namespace

JXStatus CJXTrans::ImportRecord(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  st->bHasRepeat = 0;
  LocalRule holder;
  const JXStatus got = JXGetRepeat(ctx, &holder.rule);
  if (got != kJxOk && got != kJxCannotGetPutField) return JXUTErr(kSource, __LINE__, got, got);
  st->pRule = &holder.rule;
  JXStatus status;
  // A rule that cannot be read and one that does not repeat are treated alike: the record goes out
  // once, with bHasRepeat still 0.
  if (got == kJxCannotGetPutField || !repeats(holder.rule.basic)) {
    status = PutRecord(ctx, &holder.rule);
  } else if (ctx->sessionMode != 0 || st->pData->CanStoreRepeat(ctx, st) != kJxRepeatsFannedOut) {
    // With a session mode other than 0 the rule stays whole without asking the data class, and End
    // can fan it out later through FanOutRecurring.
    st->bHasRepeat = 1;
    status = PutRecord(ctx, &holder.rule);
  } else {
    status = JXFanOutRepeat(ctx, &holder.rule, st->pData->instanceCap);
  }
  // `holder` ends with this function, so the state must not keep its address.
  st->pRule = nullptr;
  return status;
}

JXStatus CJXTrans::PutRecord(JXEnvContext* ctx, JXRepeatRule* holder) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  if (ctx->phase == kJxPhaseFinish) return WriteFannedRecord(ctx, holder);
  CJXData* data = st->pData;
  CJXFA* array = st->pFields;
  st->pRule = holder;
  TraceLines(ctx, "", "Cleansing Record");

  if (array->cleanserOn) {
    TraceLine(ctx, "Uncleansed field values");
    // The values are collected in full before Cleanse runs once over the set. The field loop
    // further down then fetches the results by the same entries.
    for (std::int32_t i = 0; i < array->GetCount(); ++i) {
      CJXField* field = array->GetAt(i);
      if (!field || !field->cleansed) continue;
      if (const JXStatus status = field->ReadFromTif(ctx, st); status != kJxOk) return status;
      if (array->cleanser.SetValue(field->entry, st->pValue) != kJxOk)
        return JXUTErrS(kSource, __LINE__, field->name, kJxCannotComplete);
      // The mark tells this line from the final one: a field holding "anna" is traced as
      // "anna-uncleansed".
      TraceField(ctx, field, (std::string(st->pValue) + kUncleansedMark).c_str());
    }
    array->cleanser.Cleanse();
    TraceLine(ctx, "End of uncleansed field values");
  }

  if (const JXStatus status = data->BeforePutRecord(ctx, st); status != kJxOk) return status;
  CJXField* repeatField = nullptr;
  CJXField* exclusionField = nullptr;
  for (std::int32_t i = 0; i < array->GetCount(); ++i) {
    CJXField* field = array->GetAt(i);
    if (!field) continue;
    // Both repeat fields are noted before the checks below skip them, because the data class needs
    // them for the adjustments after the loop.
    if (field->kind == kJxKindRepeatBasic) repeatField = field;
    if (field->kind == kJxKindRepeatExclusions) exclusionField = field;
    if (heldBack(field->kind)) continue;
    // An internal field passes even when it is unlisted.
    if (field->unlisted && !field->IsInternal() && data->listedFieldsOnly) continue;

    char* value = nullptr;
    std::int32_t length = 0;
    if (field->cleansed) {
      const JXFieldMapEntry* delivered = nullptr;
      const char* text = nullptr;
      array->cleanser.GetValue(field->entry, &delivered, &text);
      value = const_cast<char*>(text);
      length = static_cast<std::int32_t>(std::strlen(text));
    } else {
      if (const JXStatus status = field->ReadFromTif(ctx, st); status != kJxOk) return status;
      value = st->pValue;
      length = st->cbValueLen;
    }
    const std::int32_t before = length;
    char* const unadjusted = value;
    // Value and length are handed over by address, so the data class may point to other text. The
    // two copies above make it possible to undo a failed adjustment.
    if (data->AdjustOutgoingField(ctx, st, field, &value, &length, st->cbValue) != kJxOk) {
      JXUTErrS(kSource, __LINE__, field->name, kJxNoCustomOperation);
      value = unadjusted;  // a failed adjustment leaves the value as it was
      length = before;
    }
    // A field is left out only if it was empty both before and after the adjustment. A value cut
    // from 5 bytes to 0 is still put, with length 0, so that the emptied field reaches the engine.
    if (before != 0 || length != 0) {
      if (const JXStatus status = putField(ctx, field->name, value, length); status != kJxOk) return status;
      TraceField(ctx, field, value);
    }
  }

  if (st->bHasRepeat && repeatField && holder) {
    st->bHasRepeat = 0;
    // The list goes out as a field of its own; the rule that goes with it counts the days that
    // are put, so that the record reads back with its exclusions.
    JXRepeatRule list = *holder;
    // `list` takes over the exclusion memory. With the holder's pointers cleared the block has one
    // owner, and FreeList releases it on each way out, failed puts included.
    holder->exclusionMemory = nullptr;
    holder->exclusions = nullptr;
    struct FreeList {
      JXRepeatRule* rule;
      ~FreeList() { JXFreeRepeat(rule); }
    } freeList{&list};
    // If the field array has no exclusion field, the count is 0 and the rule goes out without
    // exclusions.
    std::int32_t count = list.exclusions && exclusionField ? list.basic.exclusionCount : 0;
    std::int32_t listLength = count * static_cast<std::int32_t>(sizeof(std::int32_t));
    char* days = reinterpret_cast<char*>(list.exclusions);
    if (count > 0 &&
        data->AdjustOutgoingField(ctx, st, exclusionField, &days, &listLength, listLength) != kJxOk)
      JXUTErrS(kSource, __LINE__, kJxRepeatExclField, kJxNoCustomOperation);
    // The adjustment may change the list length, so the count is worked out again from the bytes:
    // five days are 20 bytes, and if 12 come back the count is 3. It must be in the rule before
    // the rule is put.
    count = listLength / static_cast<std::int32_t>(sizeof(std::int32_t));
    holder->basic.exclusionCount = static_cast<std::int16_t>(count);
    char* rule = reinterpret_cast<char*>(&holder->basic);
    std::int32_t ruleLength = sizeof holder->basic;
    if (data->AdjustOutgoingField(ctx, st, repeatField, &rule, &ruleLength, ruleLength) != kJxOk)
      JXUTErrS(kSource, __LINE__, kJxRepeatBasicField, kJxNoCustomOperation);
    if (const JXStatus status = putField(ctx, kJxRepeatBasicField, rule, ruleLength); status != kJxOk)
      return status;
    // An empty list is not put at all; the rule already says 0.
    if (count >= 1) {
      if (const JXStatus status = putField(ctx, kJxRepeatExclField, days, listLength); status != kJxOk)
        return status;
    }
  }

  if (const JXStatus status = data->AfterPutRecord(ctx, st); status != kJxOk) return status;
  const JXStatus put = JXTIFPutRecord(ctx);
  if (put == kJxCancelled) {
    // Makes End skip the write-back.
    st->bCancelled = 1;
    return put;
  }
  return isRecordStored(put) ? kJxOk : engineFailure(__LINE__, put);
}

// Writes one record straight to the application and settles it as ProcessOutcome does: accepted
// with its unique id if there is one, otherwise rejected with the status of the write.
JXStatus CJXTrans::WriteFannedRecord(JXEnvContext* ctx, JXRepeatRule* holder) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  // Cleared so that an id from the previous occurrence is not reported for this one.
  st->nRecordIndex = -1;
  st->szRecordId[0] = '\0';
  st->szUniqueId[0] = '\0';
  st->cbUniqueId = 0;
  // Without a holder the rule already set in the state stays in force.
  if (holder) st->pRule = holder;
  JXStatus status = st->pRec->WriteRecord(ctx, st);
  if (status == kJxOk) {
    const bool withId = st->bHasUniqueId && st->szUniqueId[0] != '\0';
    status = JXTIFAcceptOutcome(ctx, withId ? reinterpret_cast<JXWord>(st->szUniqueId) : 0);
  } else {
    JXTIFRejectOutcome(ctx, status);
  }
  // The engine has been told of the rejection, so a soft failure counts as done and the caller can
  // go on.
  if (isSoft(status)) status = kJxOk;
  if (status != kJxOk && status != kJxCancelled) JXUTErr(kSource, __LINE__, status, status);
  return status;
}
