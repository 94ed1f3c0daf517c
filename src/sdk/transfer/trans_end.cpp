// The end of a translation: the record chooser, the engine's end of load, the fan-out of
// recurring items, the write-back of the engine's records into the application with their
// outcomes, and the release of the buffers.

#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/memory.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/trans_support.h"
#include "sdk/transfer/transfer_status.h"

using namespace tess::sdk::transfer;

namespace {

// Finishes a translation and carries the engine's results into the application. End decides
// whether a write-back is due, runs the chooser, the end of load, the fan-out and the write-back
// in that order, and then closes the source and frees the buffers even if one of them failed. The
// write-back takes one engine record at a time: ProcessOutcome turns its outcome bits into an
// action, lets pRec carry it out and reports back to the engine. The rule pointer, the repeat flag
// and the id texts in the shared state belong to the current record and are reset around it.
constexpr std::int32_t kMostFanOutRecords = 1000000;

// Pairs one outcome bit of the engine with the action that the record class finds in sAction.
struct OutcomeAction {
  std::uint32_t bit;
  std::int16_t action;
};

// The first bit that is set chooses the action.
constexpr OutcomeAction kOutcomeActions[] = {
    {kJxOutcomeAdd, kJxWriteAdd},
    {kJxOutcomeChange, kJxWriteChange},
    {kJxOutcomeReplace, kJxWriteReplace},
    {kJxOutcomeDelete, kJxWriteDelete},
    {kJxOutcomeAcknowledge, kJxWriteAcknowledge},
    {kJxOutcomeLocate, kJxWriteLocated},
};

// Table order is the priority when several bits are set. 0x6 holds add (0x2) and delete (0x4) and
// gives kJxWriteAdd; 0x18 holds change and replace and gives kJxWriteChange. Without a known bit
// the answer is -1, which ProcessOutcome reports as an invalid kind.
std::int16_t actionOf(std::uint32_t outcome) {
  for (const auto& [bit, action] : kOutcomeActions)
    if (outcome & bit) return action;
  return -1;
}

// Clears the handle through the reference but receives the pointer by value. End must null the
// pointers itself, or AllocateBuffers would take them for live buffers.
void freeBuffer(HGLOBAL& memory, void* pointer) {
  if (pointer) JXMemFree(memory, pointer);
  memory = nullptr;
}

}  // namespace

JXStatus CJXTrans::End(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  JXStatus result = kJxOk;
  // Nothing is written back after a cancel or an earlier error: the application keeps its records
  // as they were when the load did not complete.
  const bool writeBack =
      st->pData && st->pFields && ctx->fieldListSide == 0 && !st->bCancelled && ctx->translatorResult == 0;
  // Each step runs only while the ones before it succeeded.
  if (writeBack) {
    const bool choose = (ctx->optionFlags & kJxOptionRecordChooser) &&
                        (ctx->transferMode == kJxTransferIntermediate ||
                         (ctx->transferMode == kJxTransferImport30 && ctx->sessionMode == 0));
    if (choose) {
      // Answers 0 and 1 go on, 2 becomes kJxCancelled, and other values are kept as error codes.
      const JXStatus chosen = RunRecordChooser(ctx);
      if (chosen == kJxChooserCancel)
        result = kJxCancelled;
      else if (chosen != 0 && chosen != 1)
        result = chosen;
    }
    if (result == kJxOk && ctx->transferMode != kJxTransferImport40) {
      const JXStatus ended = JXTIFEndLoad(ctx);
      if (ended == kJxCancelled)
        result = ended;
      else if (ended != kJxOk)
        result = engineFailure(__LINE__, ended);
    }
    // The fan-out runs before the write-back, so that WriteApplicationRecords walks the records
    // after their series have been dealt with.
    if (result == kJxOk && ctx->sessionMode != 0 && !(ctx->optionFlags & kJxOptionNoSanitising) &&
        (ctx->category == 0 || ctx->category == 4))
      result = FanOutRecurring(ctx);
    if (result == kJxOk) {
      result = WriteApplicationRecords(ctx);
      if (result != kJxOk && result != kJxCancelled) JXUTErr(kSource, __LINE__, result, result);
    }
  }
  // Stands outside the write-back block so that a cancelled or failed translation closes the
  // engine's file as well. An earlier error takes precedence over one from closing.
  if (ctx->fieldListSide == 0 && st->pFields && ctx->transferMode == kJxTransferIntermediate) {
    const JXStatus closed = JXTIFClose(ctx);
    if (closed != kJxOk && result == kJxOk) result = engineFailure(__LINE__, closed);
  }
  // The first error is kept: a value that is already set is not overwritten by the result of this
  // call.
  if (ctx->translatorResult == 0) ctx->translatorResult = static_cast<std::int16_t>(result);
  if (st->pData) {
    const JXStatus closed = st->pData->Close(ctx, st);
    if (closed != kJxOk) result = closed;
  }
  freeBuffer(st->hAux, st->pAux);
  freeBuffer(st->hValue, st->pValue);
  freeBuffer(st->hConv, st->pConv);
  st->pAux = nullptr;
  st->pValue = nullptr;
  st->pConv = nullptr;
  st->cbAux = st->cbValue = st->cbConv = 0;
  return result;
}

JXStatus CJXTrans::WriteApplicationRecords(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  std::int32_t count = 0;
  if (const JXStatus status = JXTIFHowManyRecords(ctx, reinterpret_cast<JXWord>(&count)); status != kJxOk)
    return engineFailure(__LINE__, status);
  st->nRecords = count;
  JXNotifyText(ctx, sdkText(kJxMsgWritingRecords, "Writing application records...").c_str(), count);
  JXStatus status = kJxOk;
  // ProcessOutcome handles the current record and JXTIFNextRecord moves on afterwards, so the
  // first record is processed before the position changes. A soft status does not end the loop.
  for (;;) {
    status = ProcessOutcome(ctx);
    if (status != kJxOk && !isSoft(status)) break;
    JXNotifyStep(ctx);
    if (JXYield(ctx) == kJxCancelled) {
      st->bCancelled = 1;
      status = kJxCancelled;
      break;
    }
    status = JXTIFNextRecord(ctx);
    if (status != kJxOk) break;
  }
  // Running out of records is the normal end, whether the read or the move reports it.
  if (status == kJxEngineNoMoreRecords) status = kJxOk;
  JXNotifyDone(ctx);
  return status;
}

JXStatus CJXTrans::ProcessOutcome(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  LocalRule local;
  st->pRule = &local.rule;
  // The rule lives in this stack frame. The destructor clears the state's pointer on each return
  // path, so that it does not outlive the rule.
  struct ClearRule {
    JXTransState* st;
    ~ClearRule() { st->pRule = nullptr; }
  } clearRule{st};

  JXStatus status = JXTIFReadRecord(ctx);
  if (status == kJxEngineNoMoreRecords) return status;
  if (status != kJxOk) return engineFailure(__LINE__, status);
  std::uint32_t outcome = 0;
  if (status = JXTIFGetOutcome(ctx, reinterpret_cast<JXWord>(&outcome)); status != kJxOk)
    return engineFailure(__LINE__, status);

  const std::int16_t action = actionOf(outcome);
  st->sAction = action;
  // The ids of the previous record must go. If WriteRecord filled in none, a leftover unique id
  // would be reported to the engine for the wrong record.
  st->nRecordIndex = -1;
  st->szRecordId[0] = '\0';
  st->szUniqueId[0] = '\0';
  st->cbUniqueId = 0;

  bool settle = true;  // the outcome is accepted or rejected
  switch (action) {
    case kJxWriteReplace:
    case kJxWriteAdd:
    case kJxWriteChange: {
      if (ctx->category == 0 || ctx->category == 4) {
        const JXStatus got = JXGetRepeat(ctx, &local.rule);
        // kJxCannotGetPutField is tolerated here: the record is then written without a repeat.
        if (got != kJxOk && got != kJxCannotGetPutField) return JXUTErr(kSource, __LINE__, got, got);
        // The flag is raised only for a rule that really repeats and that the data class agrees to
        // store.
        if (got == kJxOk && repeats(local.rule.basic) && st->pData->CanStoreRepeat(ctx, st) == kJxOk)
          st->bHasRepeat = 1;
      }
      status = st->pRec->WriteRecord(ctx, st);
      break;
    }
    case kJxWriteLocated:
      status = st->pRec->WriteRecord(ctx, st);
      break;
    case kJxWriteDelete:
      status = st->pRec->DeleteRecord(ctx, st);
      break;
    case kJxWriteAcknowledge:
      status = st->pRec->AcceptRecord(ctx, st);
      // An acknowledged record has no outcome left to settle, so neither an accept nor a reject
      // follows.
      settle = false;
      break;
    default:
      status = JXUTErr(kSource, __LINE__, static_cast<JXStatus>(outcome), kJxInvalidKind);
  }
  st->bHasRepeat = 0;

  if (settle && status == kJxOk) {
    // The id is passed only if the application keeps unique ids and the write supplied one;
    // otherwise 0 takes its place.
    const bool withId = st->bHasUniqueId && st->szUniqueId[0] != '\0';
    status = JXTIFAcceptOutcome(ctx, withId ? reinterpret_cast<JXWord>(st->szUniqueId) : 0);
  } else if (settle && status != kJxEngineNoMoreRecords) {
    JXTIFRejectOutcome(ctx, status);
  }
  // A soft failure has been rejected above and now counts as done, so one record does not stop the
  // write-back. A hard failure is returned and ends it.
  if (isSoft(status)) status = kJxOk;
  if (status != kJxOk && status != kJxEngineNoMoreRecords && status != kJxCancelled)
    JXUTErr(kSource, __LINE__, status, status);
  return status;
}

JXStatus CJXTrans::FanOutRecurring(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  if (const JXStatus status = JXTIFStartNextPhase(ctx, kJxEnginePhaseFanOut); status != kJxOk)
    return engineFailure(__LINE__, status);
  LocalRule local;
  st->pRule = &local.rule;
  JXStatus result = kJxOk;
  // The step limit keeps the walk finite even if the engine does not report its last record.
  for (std::int32_t step = 0; step < kMostFanOutRecords && result == kJxOk; ++step) {
    if (JXYield(ctx) == kJxCancelled) {
      st->bCancelled = 1;
      result = kJxCancelled;
      break;
    }
    const JXStatus next = JXTIFNextRecord(ctx);
    if (next == kJxEngineNoMoreRecords) break;
    if (next != kJxOk) {
      result = engineFailure(__LINE__, next);
      break;
    }
    std::uint32_t outcome = 0;
    if (const JXStatus got = JXTIFGetOutcome(ctx, reinterpret_cast<JXWord>(&outcome)); got != kJxOk) {
      result = engineFailure(__LINE__, got);
      break;
    }
    // Only items to be added or changed are fanned out. An outcome of 0x4, a plain delete, is
    // passed over.
    if (!(outcome & (kJxOutcomeAdd | kJxOutcomeChange))) continue;
    // The answer doubles as a status: 0 is no, 1 is yes, and anything else is treated as an engine
    // error.
    const JXStatus recurring = JXTIFItemIsRecurring(ctx);
    if (recurring == 0) continue;
    if (recurring != 1) {
      result = engineFailure(__LINE__, recurring);
      break;
    }
    if (const JXStatus read = JXTIFReadRecord(ctx); read != kJxOk) {
      result = engineFailure(__LINE__, read);
      break;
    }
    const JXStatus got = JXGetRepeat(ctx, &local.rule);
    if (got == kJxCannotGetPutField) continue;
    if (got != kJxOk) {
      result = JXUTErr(kSource, __LINE__, got, got);
      break;
    }
    const JXStatus stores = st->pData->CanStoreRepeat(ctx, st);
    // Freed before `stores` is examined, so that no path below leaves the rule's memory behind
    // when the next record fills it again.
    JXFreeRepeat(&local.rule);
    if (stores != kJxOk && stores != kJxRepeatsFannedOut) {
      result = stores;
      break;
    }
    // The flag is 1 when the data class wants single occurrences and 0 when it can store the rule
    // itself.
    if (const JXStatus fanned = JXTIFFanItem(ctx, stores == kJxRepeatsFannedOut ? 1 : 0); fanned != kJxOk)
      result = engineFailure(__LINE__, fanned);
  }
  // After an error the engine is still moved to its next phase and set back above the top record,
  // while the first error stays the result. A cancel skips both.
  if (result != kJxCancelled) {
    if (const JXStatus status = JXTIFStartNextPhase(ctx, kJxEnginePhaseAfterFanOut);
        status != kJxOk && result == kJxOk)
      result = engineFailure(__LINE__, status);
    if (const JXStatus status = JXTIFSetPositionAboveTopRecord(ctx); status != kJxOk && result == kJxOk)
      result = engineFailure(__LINE__, status);
  }
  st->pRule = nullptr;
  return result;
}
