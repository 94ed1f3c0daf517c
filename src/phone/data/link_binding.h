// The link client's 24 exports, bound by name from Linkora.dll or, in emulator mode, from
// KX9DBAccess.dll. Every export must resolve, or none is used.
#pragma once

#include <windows.h>

#include "contracts/link_api.h"

namespace tess::phone_data {

struct LinkApi {
  KX9ShutdownFn KX9Shutdown = nullptr;
  KX9GetIDsFn KX9GetIDs = nullptr;
  SyncOpenSessionFn SyncOpenSession = nullptr;
  SyncCloseSessionFn SyncCloseSession = nullptr;
  SyncAbortSessionFn SyncAbortSession = nullptr;
  SyncBeginSynchroFn SyncBeginSynchro = nullptr;
  SyncEndSynchroFn SyncEndSynchro = nullptr;
  UDSOpenSessionFn UDSOpenSession = nullptr;
  UDSCloseSessionFn UDSCloseSession = nullptr;
  UDSSyncGetChangeListFn UDSSyncGetChangeList = nullptr;
  UDSSyncGetAllIDListFn UDSSyncGetAllIDList = nullptr;
  UDSGetFieldPresentFn UDSGetFieldPresent = nullptr;
  UDSGetFieldValueFn UDSGetFieldValue = nullptr;
  UDSCreateRecordFn UDSCreateRecord = nullptr;
  UDSUpdateRecordFn UDSUpdateRecord = nullptr;
  UDSDeleteRecordFn UDSDeleteRecord = nullptr;
  UDSCommitTransactionOperationFn UDSCommitTransactionOperation = nullptr;
  UDSCancelTransactionOperationFn UDSCancelTransactionOperation = nullptr;
  UDSSetRecordAsSyncFn UDSSetRecordAsSync = nullptr;
  UDSGetMemoryInfoFn UDSGetMemoryInfo = nullptr;
  UDSDBCompactionFn UDSDBCompaction = nullptr;
  OBJListReadFn OBJListRead = nullptr;
  OBJListReadItemFn OBJListReadItem = nullptr;
  OBJListModifyItemFn OBJListModifyItem = nullptr;
};

// Loads the link library (the emulator when the settings ask for it) and binds its exports.
// Null when the library or any export is missing.
class LinkLibrary {
 public:
  LinkLibrary();
  ~LinkLibrary();
  LinkLibrary(const LinkLibrary&) = delete;
  LinkLibrary& operator=(const LinkLibrary&) = delete;

  const LinkApi* api() const { return module_ ? &api_ : nullptr; }

 private:
  HMODULE module_ = nullptr;
  LinkApi api_;
};

}  // namespace tess::phone_data
