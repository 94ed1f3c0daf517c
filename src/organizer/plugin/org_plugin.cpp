// The Organizer plug-in's own entry points: the session exports, the create function that the
// export and import drivers call at their set-up, and the callbacks through which the engine's
// calls reach the translation driver.

#include <cstring>
#include <new>

#include "organizer/file/engine_calls.h"
#include "organizer/file/org_session.h"
#include "organizer/plugin/org_data.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/session_exports.h"

namespace tess::organizer {
namespace {

// Builds a translator for the engine, installs the callbacks that drive it and tears it down
// again. OrgCreateTranslator makes the driver, its state and the data source and stores the driver
// in the engine's handle; openCallback adds the field and record objects and begins the transfer;
// closeCallback destroys everything and empties the handle. Each callback finds the driver through
// that handle and answers noState when there is none. The session is shared through ctx->session
// and ended at close only if the create function began it.
constexpr char kSource[] = "ORGTRANS";

// The translator handle lies unaligned in the context: it is read and written by copy.
CJXTrans* driverOf(void** handle) {
  void* value = nullptr;
  if (handle) std::memcpy(&value, handle, sizeof value);
  return static_cast<CJXTrans*>(value);
}

JXTransState* stateOf(void** handle) {
  CJXTrans* driver = driverOf(handle);
  return driver ? driver->state : nullptr;
}

OrgSession* sessionOf(const JXEnvContext* ctx) { return static_cast<OrgSession*>(ctx->session); }

// __LINE__ expands here, so the report carries the same line whichever callback found no state.
JXStatus noState() { return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch); }

JXStatus destroyTranslator(JXEnvContext* ctx, CJXTrans* driver) {
  JXTransState* st = driver->state;
  // End must run first, while the state and its objects still exist. Its result is only kept for
  // the caller: the teardown goes on even if it failed.
  const JXStatus result = driver->End(ctx);
  delete st->pRec;
  delete st->pData;
  delete st->pFields;
  st->pRec = nullptr;
  st->pData = nullptr;
  st->pFields = nullptr;
  delete st;
  driver->state = nullptr;
  delete driver;
  return result;
}

JXStatus __stdcall openCallback(JXEnvContext* ctx, void** handle) {
  CJXTrans* driver = driverOf(handle);
  JXTransState* st = stateOf(handle);
  if (!st) return noState();
  // Objects already present are kept, so a second open after a failure does not allocate them
  // twice. Nothing is freed on the failing paths here; what was made stays in the state until
  // destroyTranslator deletes it.
  if (!st->pFields) st->pFields = new (std::nothrow) CJXFA;
  if (st->pFields && !st->pRec) st->pRec = new (std::nothrow) CJXRec(st);
  if (!st->pFields || !st->pRec || !st->pData) return kJxNoMemory;
  if (const JXStatus init = st->pData->Init(ctx, st); init != kJxOk) return init;
  const JXStatus begun = driver->Begin(ctx);
  yieldToEngine(ctx);
  return begun;
}

JXStatus __stdcall closeCallback(JXEnvContext* ctx, void** handle) {
  CJXTrans* driver = driverOf(handle);
  if (!driver || !driver->state) return noState();
  const JXStatus result = destroyTranslator(ctx, driver);
  void* none = nullptr;
  // With the handle emptied, a later callback gets a null driver and returns noState instead of
  // using freed memory.
  std::memcpy(handle, &none, sizeof none);
  OrgSession* session = sessionOf(ctx);
  if (session && session->madeByCreate == 1) {
    // The session this translation began ends with it; the context must not name it again.
    void* value = session;
    JXEndSession(&value);
    ctx->session = nullptr;
  }
  return result;
}

JXStatus __stdcall exportRecordCallback(JXEnvContext* ctx, void** handle) {
  CJXTrans* driver = driverOf(handle);
  return driver && driver->state ? driver->ExportRecord(ctx) : noState();
}

JXStatus __stdcall prepareFileCallback(JXEnvContext* ctx, void** handle) {
  CJXTrans* driver = driverOf(handle);
  return driver && driver->state ? driver->PrepareFile(ctx) : noState();
}

JXStatus __stdcall importRecordCallback(JXEnvContext* ctx, void** handle) {
  CJXTrans* driver = driverOf(handle);
  return driver && driver->state ? driver->ImportRecord(ctx) : noState();
}

// The repeat fan-out calls this entry with the holder of the instance's rule as a third argument.
JXStatus __stdcall putRecordCallback(JXEnvContext* ctx, void** handle, JXRepeatRule* holder) {
  CJXTrans* driver = driverOf(handle);
  if (!driver || !driver->state) return noState();
  const JXStatus result = driver->PutRecord(ctx, holder);
  yieldToEngine(ctx);
  return result;
}

}  // namespace

extern "C" JXStatus __stdcall OrgCreateTranslator(JXEnvContext* ctx, void** instance) {
  if (!ctx->session) {
    JXBeginSessionRequest request{};
    request.firstAppId = ctx->fieldListSide == 1 ? ctx->firstAppId : ctx->secondAppId;
    void* session = nullptr;
    if (const JXStatus status = JXBeginSession(&request, &session); status != kJxOk)
      return JXUTErr(kSource, __LINE__, status, status);
    ctx->session = session;
    // This mark makes closeCallback end the session; one that was already in the context is left
    // running.
    static_cast<OrgSession*>(session)->madeByCreate = 1;
  }

  auto* driver = new (std::nothrow) CJXTrans;
  auto* st = driver ? new (std::nothrow) JXTransState : nullptr;
  // A null st covers both failed allocations, and deleting a null driver does nothing.
  if (!st) {
    delete driver;
    return kJxNoMemory;
  }
  JXTransStateInit(st);
  driver->state = st;
  if (const JXStatus status = driver->Init(ctx); status != kJxOk) {
    delete st;
    delete driver;
    return status;
  }

  ctx->callbacks.open = openCallback;
  ctx->callbacks.close = closeCallback;
  // The slots are named from the engine's side: its getRecord runs the export and its putRecord
  // the import, while putRecordCallback serves writeFanned.
  ctx->callbacks.getRecord = exportRecordCallback;
  if (sessionOf(ctx)->appCode != kNotesBasedAppCode) ctx->callbacks.prepareFile = prepareFileCallback;
  ctx->callbacks.putRecord = importRecordCallback;
  // The function takes three arguments, so the slot's type does not describe it. The caller must
  // convert the pointer back to the three-argument __stdcall form before calling, because on
  // 32-bit x86 the callee removes its own arguments from the stack.
  ctx->callbacks.writeFanned = reinterpret_cast<JXCallback>(reinterpret_cast<void (*)()>(putRecordCallback));
  void* made = driver;
  // The handle is filled before the data source is allocated. If that allocation fails, the handle
  // already names a driver whose pData is null, which openCallback answers with kJxNoMemory.
  std::memcpy(instance, &made, sizeof made);

  st->pData = new (std::nothrow) COrgFile(ctx);
  return st->pData ? kJxOk : kJxNoMemory;
}

}  // namespace tess::organizer

const JXCreateFunction JXTranslatorCreate = tess::organizer::OrgCreateTranslator;

extern "C" JXStatus __stdcall JXBeginSession(JXBeginSessionRequest* request, void** session) {
  tess::organizer::OrgSession* made = nullptr;
  // A null request begins a session for application id 0. The caller's pointer is written only on
  // success.
  const JXStatus status = tess::organizer::beginOrgSession(request ? request->firstAppId : 0, &made);
  if (status == kJxOk) *session = made;
  return status;
}

extern "C" JXStatus __stdcall JXEndSession(void** session) {
  if (!session) return kJxOk;
  tess::organizer::endOrgSession(static_cast<tess::organizer::OrgSession*>(*session));
  *session = nullptr;
  return kJxOk;
}
