// The record sessions, record writes and reads, and the phone's memory.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "contracts/linkora.h"
#include "phone/fields/field_log.h"
#include "phone/fields/field_value.h"
#include "phone/fields/phone_types.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/host_image.h"
#include "phone/link/client/linkora.h"

using phone_fields::kLogError;
using phone_fields::kLogInfo;
using phone_fields::kLogSummary;
using phone_fields::logLine;

namespace {

// Actions and events of the record classes.
enum RecordTag : std::uint8_t {
  kGetFieldValue = 31,
  kCommit = 32,
  kOpenSession = 34,
  kCloseSession = 35,
  kCancel = 36,
  kCreateRecord = 37,
  kUpdateRecord = 38,
  kDeleteRecord = 39,
  kCompaction = 43,
  kMemoryInfo = 44,
  kSetRecordAsSync = 45,
  kGetFieldPresent = 48,
};

// Commits after which closing a record session is announced to the progress window.
constexpr std::int32_t kCommitsWorthANotice = 10;

std::span<const std::uint8_t> fieldBytes(const CTS_PUDS_FIELD& field) {
  return {reinterpret_cast<const std::uint8_t*>(&field), sizeof field};
}

const char* orNone(const char* name) { return name ? name : "?"; }

}  // namespace

int CLinkora::UDSOpenSession(int sectType, std::uint8_t bSynchro, std::uint8_t bResetUDS,
                             std::uint8_t* pSessionID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSOpenSession(Section %d, bSynchro %d, bResetUDS %d)",
          sectType, bSynchro, bResetUDS);
  const auto objectClass = GetObjectClassID(sectType);
  if (objectClass == kClassNone) return kLinkFailure;
  const int attached = MInvoke_MAttach(objectClass);
  if (attached != kLinkSuccess) return attached;
  if (pSessionID) *pSessionID = 0;
  auto* row = Row(objectClass);
  if (row->sessionId) {
    logLine(kLogSummary, "Clt : UDSOpenSession() : Session already open. SessionID %d", row->sessionId);
    if (pSessionID) *pSessionID = row->sessionId;
    return kLinkSuccess;
  }
  const int sent =
      SendAction("UDSOpenSession", objectClass, kOpenSession, HostImage().u8(bSynchro).u8(bResetUDS).span());
  if (sent == kReplyBusy) {
    logLine(kLogError, "Clt : UDSOpenSession() : Send_MInvoke_MAction() returned Busy resource");
    return kLinkBusy;
  }
  if (sent != kLinkSuccess) return MapReplyCodeToError(sent);
  const int received = AwaitEvent("UDSOpenSession");
  if (received != kLinkSuccess) return received;
  row->sessionId = EventImage(reply_.parameters()).u8();
  if (pSessionID) *pSessionID = row->sessionId;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSOpenSession() SessionID %d", row->sessionId);
  return kLinkSuccess;
}

int CLinkora::UDSCloseSession(std::uint8_t sessionID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSCloseSession(SessionID %d)", sessionID);
  auto* row = RowBySession(sessionID);
  if (!row) {
    logLine(kLogInfo, "%s : UDSCloseSession(), Invalid SessionID, needless call", Side());
    return kLinkSuccess;
  }
  const bool notice = commitCounter_ >= kCommitsWorthANotice;
  if (notice) NotifyProgressWindow(true);
  const int result =
      Action("UDSCloseSession", row->objectClass, kCloseSession, HostImage().u8(sessionID).span());
  if (notice) NotifyProgressWindow(false);
  if (result != kLinkSuccess) return result;
  const int detached = MInvoke_MDetach(row->objectClass, false);
  row->sessionId = 0;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSCloseSession()");
  return detached;
}

int CLinkora::UDSCancelTransactionOperation(std::uint8_t sessionID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSCancelTransactionOperation(SessionID %d)", sessionID);
  const int result = Action("UDSCancelTransactionOperation", ClassOfSession(sessionID), kCancel,
                            HostImage().u8(sessionID).span());
  if (result != kLinkSuccess) return result;
  --commitCounter_;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSCancelTransactionOperation()");
  return kLinkSuccess;
}

int CLinkora::UDSCommitTransactionOperation(std::uint8_t sessionID, std::int32_t* pRecordID,
                                            std::uint8_t* pCompactReq) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSCommitTransactionOperation(SessionID %d)", sessionID);
  int result = Action("UDSCommitTransactionOperation", ClassOfSession(sessionID), kCommit,
                      HostImage().u8(sessionID).span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSCommitTransactionOperation");
  if (result != kLinkSuccess) return result;
  // Without a record ID the commit cannot be told apart from a lost one.
  if (!reply_.eventDecoded) {
    logLine(kLogError, "Clt : UDSCommitTransactionOperation() : event carries no record ID");
    return kLinkFailure;
  }
  EventImage event(reply_.parameters());
  const auto recordId = event.u32();
  const auto compact = event.u8();
  if (pRecordID) *pRecordID = static_cast<std::int32_t>(recordId);
  if (pCompactReq) *pCompactReq = compact ? 1 : 0;
  ++commitCounter_;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSCommitTransactionOperation() RecordID %lu, CompactReq %d",
          static_cast<unsigned long>(recordId), compact ? 1 : 0);
  return kLinkSuccess;
}

int CLinkora::UDSCreateRecord(std::uint8_t sessionID, int fieldID, const void* value, std::uint8_t actCrit) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSCreateRecord(SessionID %d, Field %s (%d), ActCrit %d)",
          sessionID, orNone(GetFieldLogName(sessionID, fieldID)), fieldID, actCrit);
  const auto objectClass = ClassOfSession(sessionID);
  CTS_PUDS_FIELD field;
  // A value that cannot be carried is not sent as an empty field, which would clear it.
  if (!CopyFieldValue(objectClass, fieldID, value, &field, actCrit)) {
    logLine(kLogError, "Clt : UDSCreateRecord(FieldID = %d) : CopyFieldValue() failed", fieldID);
    return kLinkFailure;
  }
  const int result = Action("UDSCreateRecord", objectClass, kCreateRecord,
                            HostImage().u8(sessionID).bytes(fieldBytes(field)).u8(actCrit).span());
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSCreateRecord()");
  return result;
}

int CLinkora::UDSUpdateRecord(std::uint8_t sessionID, std::int32_t recordID, int fieldID, const void* value,
                              std::uint8_t actCrit) {
  logLine(kLogInfo,
          "Clt : **** MInvoke-MAction UDSUpdateRecord(SessionID %d, RecordID %ld, Field %s (%d), ActCrit %d)",
          sessionID, static_cast<long>(recordID), orNone(GetFieldLogName(sessionID, fieldID)), fieldID,
          actCrit);
  const auto objectClass = ClassOfSession(sessionID);
  CTS_PUDS_FIELD field;
  if (!CopyFieldValue(objectClass, fieldID, value, &field, actCrit)) {
    logLine(kLogError, "Clt : UDSUpdateRecord(FieldID = %d) : CopyFieldValue() failed", fieldID);
    return kLinkFailure;
  }
  const auto host = HostImage()
                        .u8(sessionID)
                        .u32(static_cast<std::uint32_t>(recordID))
                        .bytes(fieldBytes(field))
                        .u8(actCrit);
  const int result = Action("UDSUpdateRecord", objectClass, kUpdateRecord, host.span());
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSUpdateRecord()");
  return result;
}

int CLinkora::UDSDeleteRecord(std::uint8_t sessionID, std::int32_t recordID, std::uint8_t* pCompactReq) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSDeleteRecord(SessionID %d, RecordID %ld)", sessionID,
          static_cast<long>(recordID));
  int result = Action("UDSDeleteRecord", ClassOfSession(sessionID), kDeleteRecord,
                      HostImage().u8(sessionID).u32(static_cast<std::uint32_t>(recordID)).span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSDeleteRecord");
  if (result != kLinkSuccess) return result;
  const auto compact = EventImage(reply_.parameters()).u8();
  if (pCompactReq) *pCompactReq = compact ? 1 : 0;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSDeleteRecord() CompactReq %d", compact ? 1 : 0);
  return kLinkSuccess;
}

int CLinkora::UDSSetRecordAsSync(std::uint8_t sessionID, std::int32_t recordID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSSetRecordAsSync(SessionID %d, RecordID %ld)", sessionID,
          static_cast<long>(recordID));
  const int result = Action("UDSSetRecordAsSync", ClassOfSession(sessionID), kSetRecordAsSync,
                            HostImage().u8(sessionID).u32(static_cast<std::uint32_t>(recordID)).span());
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSSetRecordAsSync()");
  return result;
}

int CLinkora::UDSDBCompaction(std::uint8_t sessionID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSDBCompaction(SessionID %d)", sessionID);
  NotifyProgressWindow(true);
  int result =
      Action("UDSDBCompaction", ClassOfSession(sessionID), kCompaction, HostImage().u8(sessionID).span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSDBCompaction");
  NotifyProgressWindow(false);
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSDBCompaction()");
  return result;
}

int CLinkora::UDSGetMemoryInfo(int sectType, std::uint32_t* used, std::uint32_t* wasted,
                               std::uint32_t* avail) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSGetMemoryInfo(Section %d)", sectType);
  int result = Action("UDSGetMemoryInfo", GetObjectClassID(sectType), kMemoryInfo, HostImage().span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSGetMemoryInfo");
  if (result != kLinkSuccess) return result;
  EventImage event(reply_.parameters());
  const auto u = event.u32(), w = event.u32(), a = event.u32();
  if (used) *used = u;
  if (wasted) *wasted = w;
  if (avail) *avail = a;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSGetMemoryInfo() Used %lu Wasted %lu Avail %lu",
          static_cast<unsigned long>(u), static_cast<unsigned long>(w), static_cast<unsigned long>(a));
  return kLinkSuccess;
}

int CLinkora::UDSGetFieldPresent(std::uint8_t sessionID, std::int32_t recordID, int* pList) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSGetFieldPresent(SessionID %d, RecordID %ld)", sessionID,
          static_cast<long>(recordID));
  int result = Action("UDSGetFieldPresent", ClassOfSession(sessionID), kGetFieldPresent,
                      HostImage().u8(sessionID).u32(static_cast<std::uint32_t>(recordID)).span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSGetFieldPresent");
  if (result != kLinkSuccess) return result;
  // A list that did not decode is not an empty list.
  if (!reply_.eventDecoded) {
    logLine(kLogError, "Clt : UDSGetFieldPresent() : field list of the event does not decode");
    return kLinkFailure;
  }
  EventImage event(reply_.parameters());
  event.u32();  // the record ID, not compared
  const int count = std::min<int>(event.u8(), kLinkMaxFieldsPresent);
  if (pList) {
    pList[0] = count;
    for (int i = 0; i < count; ++i) pList[1 + i] = event.u8();
  }
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSGetFieldPresent() %d fields", count);
  return kLinkSuccess;
}

int CLinkora::UDSGetFieldValue(std::uint8_t sessionID, std::int32_t recordID, int fieldID, void* value,
                               std::uint8_t* pMore) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction UDSGetFieldValue(SessionID %d, RecordID %ld, Field %s (%d))",
          sessionID, static_cast<long>(recordID), orNone(GetFieldLogName(sessionID, fieldID)), fieldID);
  const auto objectClass = ClassOfSession(sessionID);
  const auto host = HostImage()
                        .u8(sessionID)
                        .u32(static_cast<std::uint32_t>(recordID))
                        .u8(static_cast<std::uint8_t>(fieldID));
  int result = Action("UDSGetFieldValue", objectClass, kGetFieldValue, host.span());
  if (result == kLinkSuccess) result = AwaitEvent("UDSGetFieldValue");
  if (result != kLinkSuccess) return result;
  EventImage event(reply_.parameters());
  const auto receivedId = static_cast<std::int32_t>(event.u32());
  CTS_PUDS_FIELD field{};
  const auto record = event.bytes(sizeof field);
  std::memcpy(&field, record.data(), record.size());
  const auto more = event.u8();
  if (receivedId != recordID) {
    logLine(kLogError, "Clt : UDSGetFieldValue(RecordID = %ld) : Received RecordID %ld",
            static_cast<long>(recordID), static_cast<long>(receivedId));
    return kLinkFailure;
  }
  if (field.fieldId != fieldID) {
    logLine(kLogError, "Clt : UDSGetFieldValue(FieldID = %ld) : Received FieldID %ld",
            static_cast<long>(fieldID), static_cast<long>(field.fieldId));
    return kLinkFailure;
  }
  if (!CopyFieldValue(objectClass, field, value)) {
    logLine(kLogError, "Clt : UDSGetFieldValue(FieldID = %ld) : CopyFieldValue() failed",
            static_cast<long>(fieldID));
    return kLinkFailure;
  }
  if (pMore) *pMore = more ? 1 : 0;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction UDSGetFieldValue() More %d", more ? 1 : 0);
  return kLinkSuccess;
}
