// Records out of the application towards the engine, one per call, with their repeat rules and
// cleansed values; and the sanitising pass that sends the engine's records through the
// application's field map before an export of a synchronisation.

#include <cstring>

#include "base/bounded_text.h"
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

// Delivers one application record per ExportRecord call. A call begins a record group if one is
// due, reads the next record, lets pRec read its fields, adds the repeat rule and the cleansed
// values, and then ends the read. The driver's groupFlag remembers between calls that a new group
// is due, and bHasRepeat tells PutRepeatFields that there is a rule to send. SanitizeRecords works
// in the other direction: it takes records from the engine and passes each through PutRecord.
constexpr int kMsgInvalidRecord = 4564;

// The name of the field at `position`, or empty.
void fieldName(const CJXFA* array, std::int32_t position, char (&out)[31]) {
  const CJXField* field = array->GetAt(position);
  tess::copyText(out, field ? field->name : "");
}

}  // namespace

// Runs only after ReadRecord has succeeded for the whole record. It puts the cleanser's value for
// each field marked as cleansed; a value the cleanser cannot deliver ends the record with
// kJxCannotComplete.
JXStatus CJXTrans::PutCleansedFields(JXEnvContext* ctx, JXTransState* st) {
  CJXFA* array = st->pFields;
  TraceLine(ctx, "AutoCleansed field values");
  for (std::int32_t i = 0; i < array->GetCount(); ++i) {
    CJXField* field = array->GetAt(i);
    if (!field || !field->cleansed) continue;
    const JXFieldMapEntry* delivered = nullptr;
    const char* text = nullptr;
    if (array->cleanser.GetValue(field->entry, &delivered, &text) != kJxOk)
      return JXUTErrS(kSource, __LINE__, field->name, kJxCannotComplete);
    // The length leaves out the terminating zero: "Anna" is put with length 4.
    const JXStatus status = field->PutToTif(ctx, st, text, static_cast<std::int32_t>(std::strlen(text)));
    if (status != kJxOk) return status;
    TraceField(ctx, field, text);
  }
  return kJxOk;
}

JXStatus CJXTrans::ExportRecord(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  CJXData* data = st->pData;
  LocalRule local;
  st->pRule = &local.rule;
  st->bHasRepeat = 0;
  // Several returns follow, and each must take the pointer to the local rule out of the state.
  struct ClearRule {
    JXTransState* st;
    ~ClearRule() { st->pRule = nullptr; }
  } clearRule{st};

  // The flag starts at 1 and is raised again at end of file, so the first call of each pass over
  // the source begins a group.
  if (groupFlag) {
    groupFlag = 0;
    if (const JXStatus status = data->BeginRecordGroup(ctx, st); status != kJxOk) return status;
  }
  JXStatus status = data->ReadNextRecord(ctx, st);
  // The end of a folder is bridged within one call: the group is closed, the next one begun and
  // the read repeated, so the caller gets that read's result and not the folder end.
  if (status == kJxEndOfFolder) {
    if (data->GetGroupCount() > 1) data->EndRead(ctx, st);
    data->EndRecordGroup(ctx, st);
    if (const JXStatus begun = data->BeginRecordGroup(ctx, st); begun != kJxOk) return begun;
    status = data->ReadNextRecord(ctx, st);
  }

  JXStatus result = status;
  if (status == kJxInvalidRecordFound) {
    // The rejected record is logged by its key and reported as kJxLastSoftFlag in place of the
    // reader's own status.
    JXLogWriteMsg(ctx->sessionLogFile, ctx->messageModule, kMsgInvalidRecord, ctx->recordKey, nullptr);
    result = kJxLastSoftFlag;
  } else if (status == kJxEndOfFile) {
    data->EndRecordGroup(ctx, st);
    groupFlag = 1;
    return kJxEndOfFile;
  } else if (status == kJxOk && ctx->skipRecordChecks) {
    // An unchanged record of a delta export goes to the engine by its unique id alone.
    const JXStatus put = JXTIFPutField(ctx, reinterpret_cast<JXWord>(kJxUniqueIdField),
                                       reinterpret_cast<JXWord>(st->szUniqueId), st->cbUniqueId);
    if (put != kJxOk) return engineFailure(__LINE__, put);
    if (data->GetGroupCount() < 2) return kJxOk;
    result = data->EndRead(ctx, st);
  } else if (status == kJxOk) {
    result = st->pRec->ReadRecord(ctx, st);
    if (result == kJxOk) {
      result = PutRepeatFields(ctx, st, &local.rule);
      if (result == kJxOk && st->pFields->cleanserOn) result = PutCleansedFields(ctx, st);
    }
    if (result == kJxOk || isSoft(result)) {
      const JXStatus ended = data->EndRead(ctx, st);
      // Joins two statuses. After a good read, whatever EndRead reports counts. After a soft
      // result only a hard EndRead error replaces it; kJxOk or another soft status leaves the
      // first soft result standing.
      if (result == kJxOk || !isSoft(ended)) result = ended == kJxOk ? result : ended;
    }
  }
  // A record given up softly must not stay marked as read. An action other than kJxActionRead is
  // left alone.
  if (isSoft(result) && ctx->recordAction == kJxActionRead) ctx->recordAction = kJxActionSkip;
  return result;
}

// The repeat rule of the record just read: through the field library on an export, straight
// into the engine's record on a preload.
JXStatus CJXTrans::PutRepeatFields(JXEnvContext* ctx, JXTransState* st, JXRepeatRule* rule) {
  if (!st->bHasRepeat) return kJxOk;
  // The flag is used up here, so the same rule is not put a second time.
  st->bHasRepeat = 0;
  // The rule refers to its date fields by name, so the positions in the state are translated
  // first. A position without a field gives an empty name.
  fieldName(st->pFields, st->nStartDateField, rule->basic.startField);
  fieldName(st->pFields, st->nEndDateField, rule->basic.endField);
  JXStatus status = kJxOk;
  if (st->nPass == kJxPassExport) {
    // A failure is reported but `status` stays kJxOk, so the record itself still goes out. On a
    // preload, a failed put does fail the record.
    if (JXPutRepeat(ctx, rule, rule->basic.startField, rule->basic.endField) != kJxOk)
      JXUTErrS(kSource, __LINE__, "JXPutRepeat failed", 0);
  } else if (ctx->transferMode == kJxTransferIntermediate) {
    status = JXTIFPutField(ctx, reinterpret_cast<JXWord>(kJxRepeatBasicField),
                           reinterpret_cast<JXWord>(&rule->basic), sizeof rule->basic);
    // The list length is given in bytes: three exclusions of four bytes each are put with length
    // 12.
    if (status == kJxOk && rule->basic.exclusionCount > 0 && rule->exclusions)
      status = JXTIFPutField(ctx, reinterpret_cast<JXWord>(kJxRepeatExclField),
                             reinterpret_cast<JXWord>(rule->exclusions),
                             JXWord{rule->basic.exclusionCount} * static_cast<JXWord>(sizeof(std::int32_t)));
    if (status != kJxOk) status = engineFailure(__LINE__, status);
  }
  JXFreeRepeat(rule);
  return status;
}

JXStatus CJXTrans::SanitizeRecords(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  ctx->optionFlags |= kJxOptionAltSubtypeList;
  // The option is meant for this pass alone; the destructor takes it back on each return,
  // including those on engine errors.
  struct ClearFlag {
    JXEnvContext* ctx;
    ~ClearFlag() { ctx->optionFlags &= ~kJxOptionAltSubtypeList; }
  } clearFlag{ctx};

  if (const JXStatus status = JXTIFStartNextPhase(ctx, kJxEnginePhaseSanitise); status != kJxOk)
    return engineFailure(__LINE__, status);
  std::int32_t count = 0;
  if (const JXStatus status = JXTIFHowManyRecords(ctx, reinterpret_cast<JXWord>(&count)); status != kJxOk)
    return engineFailure(__LINE__, status);
  st->nRecords = count;
  JXNotifyText(ctx, sdkText(kJxMsgSanitizing, "Sanitizing Application Records").c_str(), count);
  JXStatus status = kJxOk;
  for (;;) {
    status = SanitizeRecord(ctx);
    // There is no leniency for soft statuses here: the pass ends on the first status other than
    // kJxOk.
    if (status != kJxOk) break;
    JXNotifyStep(ctx);
    status = JXYield(ctx);
    if (status != kJxOk) break;
  }
  if (status == kJxEngineNoMoreRecords) status = kJxOk;
  if (status == kJxCancelled) st->bCancelled = 1;
  JXNotifyDone(ctx);
  return status;
}

JXStatus CJXTrans::SanitizeRecord(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  // Returned without an error report, because kJxEngineNoMoreRecords is how SanitizeRecords learns
  // that the pass is complete.
  if (const JXStatus status = JXTIFReadNextRecord(ctx); status != kJxOk) return status;
  LocalRule holder;
  const JXStatus got = JXGetRepeat(ctx, &holder.rule);
  if (got != kJxOk && got != kJxCannotGetPutField) return JXUTErr(kSource, __LINE__, got, got);
  // A rule of type 0 counts as a repeat only from duration 2 on: type 0 with duration 1 is put as
  // a plain record, with duration 3 as a repeat.
  st->bHasRepeat = got == kJxOk && !(holder.rule.basic.type == 0 && holder.rule.basic.duration < 2);
  return PutRecord(ctx, &holder.rule);
}
