// The create function and the callbacks through which the export and import drivers reach a
// translator built on the glue: each forwards to one operation of the transfer driver.

#include "sdk/translator/sdk_glue.h"

#include <new>

#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/transfer_status.h"

namespace {

constexpr char kSource[] = "Jxx_sdk";
constexpr char kTransSource[] = "sdktrans";

HMODULE& keptInstance() {
  static HMODULE module = nullptr;
  return module;
}

CJXXSdkTrans* driverOf(void** handle) {
  return handle && *handle ? static_cast<CJXXSdkTrans*>(*handle) : nullptr;
}

// The driver and its state, or null (the callback then answers 4009).
JXTransState* stateOf(void** handle) {
  CJXXSdkTrans* trans = driverOf(handle);
  return trans ? trans->state : nullptr;
}

JXStatus reportUnless(int line, JXStatus status, std::initializer_list<JXStatus> quiet) {
  for (const JXStatus q : quiet)
    if (status == q) return status;
  return JXUTErr(kSource, line, status, status);
}

JXStatus __stdcall prepareNothing(JXEnvContext*, void**) { return kJxOk; }

JXStatus noHandle(int line) { return JXUTErr(kSource, line, kJxVTableProblem, kJxVTableProblem); }

}  // namespace

HMODULE JXXModuleInstance() {
  HMODULE& module = keptInstance();
  if (!module)
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&JXXModuleInstance), &module);
  return module;
}

void JXXSetModuleInstance(HMODULE module) { keptInstance() = module; }

JXStatus CJXXSdkTrans::WriteApplicationRecords(JXEnvContext* ctx) {
  if (!state) return JXUTErr(kTransSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  state->nWritePass = 1;
  return CJXTrans::WriteApplicationRecords(ctx);
}

JXStatus __stdcall JXXCreateSdkTranslator(JXEnvContext* ctx, void** handle) {
  if (!ctx || !handle) return noHandle(__LINE__);
  auto* trans = new (std::nothrow) CJXXSdkTrans;
  auto* st = new (std::nothrow) JXTransState;
  if (!trans || !st) {
    delete trans;
    delete st;
    return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  JXTransStateInit(st);
  trans->state = st;
  if (const JXStatus status = trans->Init(ctx); status != kJxOk) {
    delete trans;
    delete st;
    return status;
  }
  auto* data = new (std::nothrow) CJXXSdkData(ctx, st);
  if (!data) {
    delete trans;
    delete st;
    return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  st->pData = data;
  JXCallbackTable& table = ctx->callbacks;
  table.open = JXXSdkOpen;
  table.close = JXXSdkClose;
  table.getRecord = JXXSdkReadRecord;
  table.prepareFile = prepareNothing;
  table.putRecord = JXXSdkWriteRecord;
  table.writeFanned = JXXSdkPutRecord;
  *handle = trans;
  return kJxOk;
}

JXStatus __stdcall JXXSdkOpen(JXEnvContext* ctx, void** handle) {
  JXTransState* st = stateOf(handle);
  if (!st || !st->pData) return noHandle(__LINE__);
  if (!st->pFields) {
    st->pFields = new (std::nothrow) CJXFA;
    if (!st->pFields) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  if (const JXStatus status = st->pFields->Build(ctx, st); status != kJxOk)
    return JXUTErr(kSource, __LINE__, status, status);
  if (!st->pRec) {
    st->pRec = new (std::nothrow) CJXRec(st);
    if (!st->pRec) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  if (const JXStatus status = st->pData->Init(ctx, st); status != kJxOk)
    return JXUTErr(kSource, __LINE__, status, status);
  return reportUnless(__LINE__, driverOf(handle)->Begin(ctx),
                      {kJxOk, kJxNoSourceRecords, kJxResyncRequested});
}

JXStatus __stdcall JXXSdkReadRecord(JXEnvContext* ctx, void** handle) {
  if (!stateOf(handle)) return noHandle(__LINE__);
  const JXStatus status = driverOf(handle)->ExportRecord(ctx);
  if (status >= kJxOk && status <= kJxLastSoftFlag) return status;
  return reportUnless(__LINE__, status, {kJxEndOfFile, kJxNoSourceRecords});
}

JXStatus __stdcall JXXSdkWriteRecord(JXEnvContext* ctx, void** handle) {
  if (!stateOf(handle)) return noHandle(__LINE__);
  return reportUnless(__LINE__, driverOf(handle)->ImportRecord(ctx), {kJxOk, kJxEndOfFile});
}

// The extra callbacks get a single plain occurrence: the fan-out has moved its dates already.
JXStatus __stdcall JXXSdkPutRecord(JXEnvContext* ctx, void** handle) {
  if (!stateOf(handle)) return noHandle(__LINE__);
  JXRepeatRule holder{};
  holder.basic.duration = 1;
  return reportUnless(__LINE__, driverOf(handle)->PutRecord(ctx, &holder), {kJxOk});
}

JXStatus __stdcall JXXSdkWriteFannedRecord(JXEnvContext* ctx, void** handle) {
  if (!stateOf(handle)) return noHandle(__LINE__);
  JXRepeatRule holder{};
  holder.basic.duration = 1;
  return reportUnless(__LINE__, driverOf(handle)->WriteFannedRecord(ctx, &holder), {kJxOk});
}

JXStatus __stdcall JXXSdkClose(JXEnvContext* ctx, void** handle) {
  CJXXSdkTrans* trans = driverOf(handle);
  if (!trans || !trans->state) return noHandle(__LINE__);
  JXTransState* st = trans->state;
  ctx->callbacks.writeFanned = JXXSdkWriteFannedRecord;
  JXStatus result = trans->End(ctx);
  delete st->pRec;
  st->pRec = nullptr;
  auto* data = static_cast<CJXXSdkData*>(st->pData);
  const JXStatus closed = data ? data->CloseTranslator(ctx, st) : kJxOk;
  if (result == kJxOk) result = closed;
  delete data;
  delete st->pFields;
  delete st;
  delete trans;
  *handle = nullptr;
  return reportUnless(__LINE__, result, {kJxOk});
}
