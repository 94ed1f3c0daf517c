// The driver's set-up: the buffers, opening the data source (with the password prompt), the
// engine's record layout and the preload of the application's records into the engine.

#include "sdk/transfer/cjx_trans.h"

#include <cstring>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/support/dialogs.h"
#include "sdk/support/files.h"
#include "sdk/support/memory.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/trans_support.h"
#include "sdk/transfer/transfer_status.h"

using namespace tess::sdk::transfer;

namespace {

// Sets a transfer up and drives it as far as its first record. Begin builds the field array,
// allocates the work buffers and branches on the call kind. An export opens the source for reading
// and counts its records. An import may first create the engine's record layout and preload the
// application's records, and then opens the source for writing. The shared JXTransState carries
// the buffers, the record count and the current pass from step to step, so Begin has to run before
// records are moved.
constexpr std::int16_t kReconcileReadAll = 8;
constexpr std::uint32_t kJxOptionDataFileMustExist = 0x20000;
constexpr int kMostPasswordPrompts = 5;
constexpr std::int32_t kSmallestValueBuffer = 256;

// Gives zero-filled memory, or null when the allocation fails. The handle stored through `memory`
// must be kept, since End needs it to free the block.
void* allocate(std::int32_t size, HGLOBAL* memory) {
  void* block = JXMemAlloc(static_cast<std::uint32_t>(size), memory);
  if (block) std::memset(block, 0, static_cast<std::size_t>(size));
  return block;
}

// A null slot does not count, and an unlisted field counts only while the data class is not
// limited to listed fields. CreateTif applies this test in both of its walks, so the number it
// announces matches the fields it defines.
bool defined(const CJXData* data, const CJXField* field) {
  return field && !(field->unlisted && data->listedFieldsOnly);
}

}  // namespace

CJXTrans::~CJXTrans() = default;

JXStatus CJXTrans::Init(JXEnvContext*) { return kJxOk; }

// Allocates only what the state does not hold yet, so a repeated call keeps the buffers it finds.
// The scratch and conversion buffers are optional; the value buffer is not. After a failure the
// earlier buffers stay in the state, where End frees them.
JXStatus CJXTrans::AllocateBuffers(JXTransState* st) {
  const CJXData* data = st->pData;
  if (data->scratchSize > 0 && !st->pAux) {
    st->pAux = allocate(data->scratchSize, &st->hAux);
    if (!st->pAux) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
    st->cbAux = data->scratchSize;
  }
  if (!st->pValue) {
    // The requested size has a floor: a data class asking for 100 bytes gets 256, one asking for
    // 1000 gets 1000.
    const std::int32_t size = data->valueSize > kSmallestValueBuffer ? data->valueSize : kSmallestValueBuffer;
    st->pValue = static_cast<char*>(allocate(size, &st->hValue));
    if (!st->pValue) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
    st->cbValue = size;
  }
  if (data->convSize > 0 && !st->pConv) {
    st->pConv = static_cast<char*>(allocate(data->convSize, &st->hConv));
    if (!st->pConv) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
    st->cbConv = data->convSize;
  }
  return kJxOk;
}

JXStatus CJXTrans::Begin(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st || !st->pData || !st->pFields)
    return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  JXStatus status = st->pFields->Build(ctx, st);
  if (status != kJxOk) return status;
  st->bFlagFilter = ctx->category == 4 && ctx->fieldListSide == 1 && ctx->sessionMode == 0 &&
                    ctx->transferMode != kJxTransferExport10;
  status = AllocateBuffers(st);
  if (status != kJxOk) return status;
  // Call kinds other than kJxCallExport are handled as imports.
  return ctx->callKind == kJxCallExport ? BeginExport(ctx, st) : BeginImport(ctx, st);
}

JXStatus CJXTrans::BeginExport(JXEnvContext* ctx, JXTransState* st) {
  CJXData* data = st->pData;
  if (ctx->transferMode == kJxTransferExport10 && ctx->reconcile == kReconcileReadAll &&
      !data->readInReconcile8)
    return kJxNoSourceRecords;
  if (ctx->transferMode == kJxTransferExport20) {
    // Sanitising must come before the export phase is started, because SanitizeRecords switches
    // the engine to a phase of its own.
    if (ctx->sessionMode != 0 && !(ctx->optionFlags & kJxOptionNoSanitising) &&
        !(ctx->moreFlags & kJxMoreNoSanitising)) {
      const JXStatus status = SanitizeRecords(ctx);
      if (status != kJxOk) return status;
    }
    if (const JXStatus status = JXTIFStartNextPhase(ctx, kJxEnginePhaseExport); status != kJxOk)
      return engineFailure(__LINE__, status);
  }
  if ((ctx->optionFlags & kJxOptionDataFileMustExist) && !JXFileExists(ctx->dataFile))
    return kJxNoSourceRecords;
  JXStatus status = OpenData(ctx, st, kJxOpenForReading);
  // These three are ordinary endings that the caller tells apart by status, so they are returned
  // without an error report.
  if (status == kJxCancelled || status == kJxResyncRequested || status == kJxNoSourceRecords) return status;
  if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);
  status = data->CountRecords(ctx, st);
  if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);
  if (st->nRecords < 1) return kJxNoSourceRecords;
  JXNotifyCount(ctx, static_cast<std::uint32_t>(st->nRecords));
  st->nPass = kJxPassExport;
  return kJxOk;
}

JXStatus CJXTrans::BeginImport(JXEnvContext* ctx, JXTransState* st) {
  CJXData* data = st->pData;
  if (ctx->transferMode == kJxTransferIntermediate) {
    JXStatus status = CreateTif(ctx);
    if (status != kJxOk) return status;
    // Reconcile mode 8 leaves out the preload unless the data class asks to be read in that mode.
    // An earlier PrepareFile has the same effect through `prepared`; the rest of the set-up still
    // runs.
    const bool skipRead = ctx->reconcile == kReconcileReadAll && !data->readInReconcile8;
    if (!prepared && !skipRead) {
      status = OpenData(ctx, st, kJxOpenForReading);
      if (status == kJxCancelled) return status;
      if (status == kJxOk) {  // a source that cannot be read has no records to preload
        status = data->CountRecords(ctx, st);
        if (status == kJxOk && st->nRecords > 0) {
          // Must be set before Preload: PutRepeatFields looks at the pass to choose between the
          // field library and the engine's own fields.
          st->nPass = kJxPassPreload;
          status = Preload(ctx);
          if (status == kJxCancelled) return status;
          if (status != kJxOk) {
            // The engine would take the records it was not given for missing ones and add them
            // to the application again: the translation ends here.
            JXUTErr(kSource, __LINE__, status, status);
            data->Close(ctx, st);
            return status;
          }
        }
        // The reading pass is over, and the source has to be closed before it is opened again for
        // writing below.
        data->Close(ctx, st);
      }
    }
    if (const JXStatus set = JXTIFSetReconcile(ctx, ctx->reconcile); set != kJxOk)
      return engineFailure(__LINE__, set);
  }
  const JXStatus status = OpenData(ctx, st, kJxOpenForWriting);
  if (status == kJxCancelled) return status;
  if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);
  st->nPass = kJxPassWrite;
  return kJxOk;
}

// Opens the source and, as long as it answers with a bad password, prompts and tries again. Five
// prompts allow at most six Open calls, one before the first prompt and one after each. If the
// fifth answer is wrong too, kJxBadFilePassword is returned.
JXStatus CJXTrans::OpenData(JXEnvContext* ctx, JXTransState* st, int mode) {
  JXPasswordPrompt prompt{};
  prompt.module = ownModule();
  prompt.owner = ctx->progressDialog;
  tess::copyText(prompt.optionDir, tess::fixedText(ctx->optionDir));
  tess::copyText(prompt.helpFile, tess::fixedText(ctx->helpFile));
  tess::copyText(prompt.dataFile, tess::fixedText(ctx->dataFile));
  JXStatus status = st->pData->Open(ctx, st, mode);
  for (int prompts = 0; status == kJxBadFilePassword && prompts < kMostPasswordPrompts; ++prompts) {
    // The prompt structure is reused, so the rejected answer is wiped before it is shown again.
    prompt.answer[0] = '\0';
    const JXStatus answer = JXPromptPassword(ctx, &prompt);
    if (answer != kJxOk) return answer;
    // Open takes no password argument; the answer has to be in the context before the retry.
    tess::copyText(ctx->filePassword, tess::fixedText(prompt.answer));
    status = st->pData->Open(ctx, st, mode);
  }
  return status;
}

JXStatus CJXTrans::CreateTif(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st || !st->pFields) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  const CJXFA* array = st->pFields;
  // JXTIFCreate wants the number of fields before the first one is defined, hence two walks. With
  // 12 slots, one of them null and two excluded as unlisted, `count` is 9 and nine definitions
  // follow.
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < array->GetCount(); ++i)
    if (defined(st->pData, array->GetAt(i))) ++count;
  if (const JXStatus status = JXTIFCreate(ctx, reinterpret_cast<JXWord>(ownModule()), count); status != kJxOk)
    return engineFailure(__LINE__, status);
  for (std::int32_t i = 0; i < array->GetCount(); ++i) {
    const CJXField* field = array->GetAt(i);
    if (!defined(st->pData, field)) continue;
    // Only the low 16 bits of the index are passed on: 0x10005 is defined as field 5.
    if (const JXStatus status = JXTIFDefFieldN(ctx, field->fieldIndex & 0xFFFF, 0); status != kJxOk)
      return engineFailure(__LINE__, status);
  }
  return kJxOk;
}

JXStatus CJXTrans::Preload(JXEnvContext* ctx) {
  JXTransState* st = state;
  if (!st) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  JXNotifyText(ctx, sdkText(kJxMsgReadingRecords, "Reading application records...").c_str(), st->nRecords);
  TraceLines(ctx, "", "Preloading TIF database");
  JXStatus status = kJxOk;
  for (;;) {
    status = ExportRecord(ctx);
    if (status == kJxEndOfFile) {
      status = kJxOk;
      break;
    }
    // A soft status with the no-write flag leaves nothing to store. Other soft statuses fall
    // through, and their record is still put.
    if (isSoft(status) && (status & kJxFlagNoWrite)) continue;
    if (status != kJxOk && !isSoft(status)) break;
    const JXStatus put = JXTIFPutRecord(ctx);
    if (put == kJxCancelled) {
      // End checks this flag and then skips the write-back, so a half-loaded engine does not
      // change the application.
      st->bCancelled = 1;
      return put;
    }
    if (!isRecordStored(put)) return engineFailure(__LINE__, put);
    JXNotifyStep(ctx);
    if (JXYield(ctx) == kJxCancelled) {
      st->bCancelled = 1;
      return kJxCancelled;
    }
  }
  JXNotifyDone(ctx);
  if (status == kJxOk) TraceLines(ctx, "", "TIF database loaded. Translation begins.");
  return status;
}

JXStatus CJXTrans::PrepareFile(JXEnvContext* ctx) {
  if (!state || !state->pData)
    return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  // Tells a later BeginImport to leave out its preload.
  prepared = 1;
  return state->pData->PrepareFile(ctx, state);
}
