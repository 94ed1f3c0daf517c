// Linkora.dll: the library's objects, built at load in this order and destroyed at unload in the
// reverse one (transport, session object, link object), and its 24 exports. Each export turns
// any exception into a failure: nothing is thrown across the boundary.
#include <windows.h>

#include <new>

#include "contracts/linkora.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/linkora.h"
#include "phone/link/client/plp_link_port.h"
#include "phone/link/serial/comm_api.h"

namespace {

struct LinkLibrary {
  CCommApi transport{true};
  CLinkora client;
  CPLPApi link{true, client.NotificationEvent(), &transport};
  PlpLinkPort port{link};

  LinkLibrary() { client.SetLink(&port); }
  ~LinkLibrary() { client.SetLink(nullptr); }
};

LinkLibrary g_library;

template <typename Call>
int guarded(Call call) {
  try {
    return call(g_library.client);
  } catch (...) {
    return kLinkFailure;
  }
}

}  // namespace

LINKORA_API int KX9GetIDs(int* pDBID, int* pUserID) {
  return guarded([&](CLinkora& c) { return c.KX9GetIDs(pDBID, pUserID); });
}
LINKORA_API int KX9Shutdown() {
  return guarded([&](CLinkora& c) { return c.KX9Shutdown(); });
}
LINKORA_API int OBJListModifyItem(int sectType, unsigned char bCreate, unsigned char* pItemID,
                                  const void* name) {
  return guarded([&](CLinkora& c) { return c.OBJListModifyItem(sectType, bCreate, pItemID, name); });
}
LINKORA_API int OBJListRead(int sectType, void* list) {
  return guarded([&](CLinkora& c) { return c.OBJListRead(sectType, list); });
}
LINKORA_API int OBJListReadItem(int sectType, unsigned char itemID, void* name) {
  return guarded([&](CLinkora& c) { return c.OBJListReadItem(sectType, itemID, name); });
}
LINKORA_API int SyncAbortSession() {
  return guarded([&](CLinkora& c) { return c.SyncAbortSession(); });
}
LINKORA_API int SyncBeginSynchro(int sectType, unsigned char bImport, int* pSyncMode,
                                 unsigned long syncStamp) {
  return guarded([&](CLinkora& c) { return c.SyncBeginSynchro(sectType, bImport, pSyncMode, syncStamp); });
}
LINKORA_API int SyncCloseSession(long userId, unsigned char flag) {
  return guarded([&](CLinkora& c) { return c.SyncCloseSession(userId, flag); });
}
LINKORA_API int SyncEndSynchro(int sectType, unsigned long syncStamp) {
  return guarded([&](CLinkora& c) { return c.SyncEndSynchro(sectType, syncStamp); });
}
LINKORA_API int SyncOpenSession(long dbId) {
  return guarded([&](CLinkora& c) { return c.SyncOpenSession(dbId); });
}
LINKORA_API int UDSCancelTransactionOperation(unsigned char sessionID) {
  return guarded([&](CLinkora& c) { return c.UDSCancelTransactionOperation(sessionID); });
}
LINKORA_API int UDSCloseSession(unsigned char sessionID) {
  return guarded([&](CLinkora& c) { return c.UDSCloseSession(sessionID); });
}
LINKORA_API int UDSCommitTransactionOperation(unsigned char sessionID, long* pRecordID,
                                              unsigned char* pCompactReq) {
  return guarded([&](CLinkora& c) {
    std::int32_t id = 0;
    const int result = c.UDSCommitTransactionOperation(sessionID, &id, pCompactReq);
    if (result == kLinkSuccess && pRecordID) *pRecordID = id;
    return result;
  });
}
LINKORA_API int UDSCreateRecord(unsigned char sessionID, int fieldID, const void* value,
                                unsigned char actCrit) {
  return guarded([&](CLinkora& c) { return c.UDSCreateRecord(sessionID, fieldID, value, actCrit); });
}
LINKORA_API int UDSDBCompaction(unsigned char sessionID) {
  return guarded([&](CLinkora& c) { return c.UDSDBCompaction(sessionID); });
}
LINKORA_API int UDSDeleteRecord(unsigned char sessionID, long recordID, unsigned char* pCompactReq) {
  return guarded([&](CLinkora& c) { return c.UDSDeleteRecord(sessionID, recordID, pCompactReq); });
}
LINKORA_API int UDSGetFieldPresent(unsigned char sessionID, long recordID, int* pList) {
  return guarded([&](CLinkora& c) { return c.UDSGetFieldPresent(sessionID, recordID, pList); });
}
LINKORA_API int UDSGetFieldValue(unsigned char sessionID, long recordID, int fieldID, void* value,
                                 unsigned char* pMore) {
  return guarded([&](CLinkora& c) { return c.UDSGetFieldValue(sessionID, recordID, fieldID, value, pMore); });
}
LINKORA_API int UDSGetMemoryInfo(int sectType, unsigned long* used, unsigned long* wasted,
                                 unsigned long* avail) {
  return guarded([&](CLinkora& c) {
    std::uint32_t u = 0, w = 0, a = 0;
    const int result = c.UDSGetMemoryInfo(sectType, &u, &w, &a);
    if (result == kLinkSuccess) {
      if (used) *used = u;
      if (wasted) *wasted = w;
      if (avail) *avail = a;
    }
    return result;
  });
}
LINKORA_API int UDSOpenSession(int sectType, unsigned char bSynchro, unsigned char bResetUDS,
                               unsigned char* pSessionID) {
  return guarded([&](CLinkora& c) { return c.UDSOpenSession(sectType, bSynchro, bResetUDS, pSessionID); });
}
LINKORA_API int UDSSetRecordAsSync(unsigned char sessionID, long recordID) {
  return guarded([&](CLinkora& c) { return c.UDSSetRecordAsSync(sessionID, recordID); });
}
LINKORA_API int UDSSyncGetAllIDList(unsigned char sessionID, void* list) {
  return guarded([&](CLinkora& c) { return c.UDSSyncGetAllIDList(sessionID, list); });
}
LINKORA_API int UDSSyncGetChangeList(unsigned char sessionID, void* list) {
  return guarded([&](CLinkora& c) { return c.UDSSyncGetChangeList(sessionID, list); });
}
LINKORA_API int UDSUpdateRecord(unsigned char sessionID, long recordID, int fieldID, const void* value,
                                unsigned char actCrit) {
  return guarded(
      [&](CLinkora& c) { return c.UDSUpdateRecord(sessionID, recordID, fieldID, value, actCrit); });
}
