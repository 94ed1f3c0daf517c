/*
 * Loads either the emulator or the real link library, as the settings say, and fills the table of
 * function pointers the data access object calls through. Binding is all or nothing: one missing
 * export unloads the library, and api() then returns null for the object's whole life.
 */
#include "phone/data/link_binding.h"

#include "contracts/kx9utils.h"

namespace tess::phone_data {
namespace {

template <typename F>
bool bind(HMODULE module, const char* name, F& slot) {
  // The step through void* avoids compiler warnings about casting between unrelated function
  // types.
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (!slot) FWNLog_Printf(kLogError, "FNWApi : GetProcAddress(%s) failed", name);
  return slot != nullptr;
}

bool bindAll(HMODULE m, LinkApi& a) {
  // The && chain stops at the first export that fails, so the log names only that one and the
  // later slots stay null.
  return bind(m, "KX9Shutdown", a.KX9Shutdown) && bind(m, "KX9GetIDs", a.KX9GetIDs) &&
         bind(m, "SyncOpenSession", a.SyncOpenSession) && bind(m, "SyncCloseSession", a.SyncCloseSession) &&
         bind(m, "SyncAbortSession", a.SyncAbortSession) && bind(m, "SyncBeginSynchro", a.SyncBeginSynchro) &&
         bind(m, "SyncEndSynchro", a.SyncEndSynchro) && bind(m, "UDSOpenSession", a.UDSOpenSession) &&
         bind(m, "UDSCloseSession", a.UDSCloseSession) &&
         bind(m, "UDSSyncGetChangeList", a.UDSSyncGetChangeList) &&
         bind(m, "UDSSyncGetAllIDList", a.UDSSyncGetAllIDList) &&
         bind(m, "UDSGetFieldPresent", a.UDSGetFieldPresent) &&
         bind(m, "UDSGetFieldValue", a.UDSGetFieldValue) && bind(m, "UDSCreateRecord", a.UDSCreateRecord) &&
         bind(m, "UDSUpdateRecord", a.UDSUpdateRecord) && bind(m, "UDSDeleteRecord", a.UDSDeleteRecord) &&
         bind(m, "UDSCommitTransactionOperation", a.UDSCommitTransactionOperation) &&
         bind(m, "UDSCancelTransactionOperation", a.UDSCancelTransactionOperation) &&
         bind(m, "UDSSetRecordAsSync", a.UDSSetRecordAsSync) &&
         bind(m, "UDSGetMemoryInfo", a.UDSGetMemoryInfo) && bind(m, "UDSDBCompaction", a.UDSDBCompaction) &&
         bind(m, "OBJListRead", a.OBJListRead) && bind(m, "OBJListReadItem", a.OBJListReadItem) &&
         bind(m, "OBJListModifyItem", a.OBJListModifyItem);
}

}  // namespace

LinkLibrary::LinkLibrary() {
  if (KX9_IsUseEmulatorDirect()) {
    FWNLog_Printf(kLogSummary, "FNWApi : LoadLibrary(KX9DBAccess.dll) : Emulator Used");
    module_ = LoadLibraryA("KX9DBAccess.dll");
  } else {
    FWNLog_Printf(kLogSummary, "FNWApi : LoadLibrary(Linkora.dll) : Going through Linkora");
    module_ = LoadLibraryA("Linkora.dll");
  }
  if (module_ && !bindAll(module_, api_)) {
    FreeLibrary(module_);
    module_ = nullptr;
    // Clears the pointers already bound, which would otherwise lead into the unloaded library.
    api_ = LinkApi{};
  }
}

// Pointers taken from api() must not be called after this, as their code may be unloaded.
LinkLibrary::~LinkLibrary() {
  if (!module_) return;
  FWNLog_Printf(kLogInfo, "FWNApi : Begin FreeLibrary()");
  FreeLibrary(module_);
  FWNLog_Printf(kLogInfo, "FWNApi : End FreeLibrary()");
}

}  // namespace tess::phone_data
