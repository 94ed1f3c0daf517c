// The link client's session object: the 24 operations behind the library's exports, each one
// or more APDU exchanges through the session layer, with the bookkeeping of the
// synchronisation session, the record sessions and the commits.
#pragma once

#include <cstdint>

#include "phone/link/apdu/plp_base.h"

class CLinkora : public CPLPBase {
 public:
  explicit CLinkora(SessionTimings timings = {});
  ~CLinkora();

  int KX9GetIDs(int* pDBID, int* pUserID);
  int KX9Shutdown();
  int OBJListModifyItem(int sectType, std::uint8_t bCreate, std::uint8_t* pItemID, const void* name);
  int OBJListRead(int sectType, void* list);
  int OBJListReadItem(int sectType, std::uint8_t itemID, void* name);
  int SyncAbortSession();
  int SyncBeginSynchro(int sectType, std::uint8_t bImport, int* pSyncMode, std::uint32_t syncStamp);
  int SyncCloseSession(std::int32_t userId, std::uint8_t flag);
  int SyncEndSynchro(int sectType, std::uint32_t syncStamp);
  int SyncOpenSession(std::int32_t dbId);
  int UDSCancelTransactionOperation(std::uint8_t sessionID);
  int UDSCloseSession(std::uint8_t sessionID);
  int UDSCommitTransactionOperation(std::uint8_t sessionID, std::int32_t* pRecordID,
                                    std::uint8_t* pCompactReq);
  int UDSCreateRecord(std::uint8_t sessionID, int fieldID, const void* value, std::uint8_t actCrit);
  int UDSDBCompaction(std::uint8_t sessionID);
  int UDSDeleteRecord(std::uint8_t sessionID, std::int32_t recordID, std::uint8_t* pCompactReq);
  int UDSGetFieldPresent(std::uint8_t sessionID, std::int32_t recordID, int* pList);
  int UDSGetFieldValue(std::uint8_t sessionID, std::int32_t recordID, int fieldID, void* value,
                       std::uint8_t* pMore);
  int UDSGetMemoryInfo(int sectType, std::uint32_t* used, std::uint32_t* wasted, std::uint32_t* avail);
  int UDSOpenSession(int sectType, std::uint8_t bSynchro, std::uint8_t bResetUDS, std::uint8_t* pSessionID);
  int UDSSetRecordAsSync(std::uint8_t sessionID, std::int32_t recordID);
  int UDSSyncGetAllIDList(std::uint8_t sessionID, void* list);
  int UDSSyncGetChangeList(std::uint8_t sessionID, void* list);
  int UDSUpdateRecord(std::uint8_t sessionID, std::int32_t recordID, int fieldID, const void* value,
                      std::uint8_t actCrit);

  // The field's name from its section's table, for log lines; null when unknown.
  const char* GetFieldLogName(std::uint8_t sessionID, int fieldID);
  std::int32_t CommitCounter() const { return commitCounter_; }

 private:
  // The object class of a record session; 0 when the session is not in the attach table.
  std::uint8_t ClassOfSession(std::uint8_t sessionID);
  // Encodes and sends an action and waits for its reply; the mapped result. `purgeFirst`
  // empties the receive queue and the notification list before sending.
  int Action(const char* name, std::uint8_t objectClass, std::uint8_t tag, std::span<const std::uint8_t> host,
             bool purgeFirst = false);
  // The same, with the result unmapped.
  int SendAction(const char* name, std::uint8_t objectClass, std::uint8_t tag,
                 std::span<const std::uint8_t> host, bool purgeFirst = false);
  int AwaitEvent(const char* name);
  // Reads the identifier-list events into the caller's buffer.
  int ReadIdList(const char* name, std::uint8_t sessionID, std::uint8_t tag, void* list, bool changes);
  void NotifyProgressWindow(bool start);

  std::uint8_t userIdFlag_ = 0;
  std::uint8_t syncSessionOpen_ = 0;
  std::int32_t commitCounter_ = 0;
};

// Action results as the exports give them: 0, 1 and 2 stay, 44 is memory full (4), 52 the record
// limit (8), anything else a failure.
int MapReplyCodeToError(int code);

// Section mappings of the exports.
std::uint8_t GetPscSectionType_FromKX9SectionType(int sectType);
std::uint8_t GetListID_FromKX9SecctionType(int sectType);
std::uint8_t EncodeSyncMode(int mode);
int DecodeSyncMode(std::uint8_t mode);
