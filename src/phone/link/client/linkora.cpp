// The session object's common steps, its mappings, the progress notices and the operations of
// the synchronisation session.
#include "phone/link/client/linkora.h"

#include <windows.h>

#include "contracts/kx9utils.h"
#include "phone/fields/field_log.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/phone_types.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/host_image.h"

using phone_fields::logLine;

namespace {

// Actions and events of the synchronisation class.
enum SynchroTag : std::uint8_t {
  kOpenSync = 128,
  kBeginSynchro = 129,
  kEndSynchro = 130,
  kAbortSync = 131,
  kCloseSync = 132,
  kBeginSynchroEvent = 128,
};

struct SectionRow {
  int section;
  std::uint8_t pscSection;
  std::uint8_t listId;
};

constexpr SectionRow kSectionRows[] = {
    {kSectionContacts, 1, 150},
    {kSectionToDos, 2, 155},
    {kSectionAppointments, 0, 0},
};

const SectionRow* sectionRow(int sectType) {
  for (const auto& row : kSectionRows)
    if (row.section == sectType) return &row;
  return nullptr;
}

constexpr const char kProgressWindow[] = "ProgressCallback_hWnd";
constexpr const char kProgressStartId[] = "ProgressCallback_StartID";
constexpr const char kProgressEndId[] = "ProgressCallback_EndID";

}  // namespace

int MapReplyCodeToError(int code) {
  switch (code) {
    case kLinkSuccess:
    case kLinkFailure:
    case kLinkSyncAborted:
      return code;
    case kReplyMemoryFull:
      return kLinkMemoryFull;
    case kReplyRecordLimit:
      return kLinkRecordLimit;
    default:
      return kLinkFailure;
  }
}

std::uint8_t GetPscSectionType_FromKX9SectionType(int sectType) {
  if (const auto* row = sectionRow(sectType)) return row->pscSection;
  logLine(kLogError, "GetPscSectionType_FromKX9SectionType() : Wrong section type %ld passed",
          static_cast<long>(sectType));
  return 0;
}

std::uint8_t GetListID_FromKX9SecctionType(int sectType) {
  const auto* row = sectionRow(sectType);
  if (row && row->listId) return row->listId;
  logLine(kLogError, "GetListID_FromKX9SecctionType() : Unknown Section type %d passed", sectType);
  return 0;
}

std::uint8_t EncodeSyncMode(int mode) { return mode == 1 ? 1 : 0; }
int DecodeSyncMode(std::uint8_t mode) { return mode == 1 ? 1 : 0; }

namespace {

void writeLine(int level, const char* text) { FWNLog_Printf(level, "%s", text); }

void writeHex(int level, std::span<const std::uint8_t> bytes, const char* title) {
  FWNLog_WriteHex(level, const_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size()),
                  const_cast<char*>(title));
}

}  // namespace

CLinkora::CLinkora(SessionTimings timings) : CPLPBase(timings) {
  char name[] = "Linkora";
  FWNLog_Initialize(name, nullptr, nullptr);
  phone_fields::setLogSinks({writeLine, writeHex});
}

CLinkora::~CLinkora() { logLine(kLogInfo, "Clt : CLinkora::~CLinkora()"); }

std::uint8_t CLinkora::ClassOfSession(std::uint8_t sessionID) {
  const auto* row = RowBySession(sessionID);
  return row ? row->objectClass : static_cast<std::uint8_t>(kClassNone);
}

const char* CLinkora::GetFieldLogName(std::uint8_t sessionID, int fieldID) {
  const auto* row =
      GetFieldTableEntryFromFieldID(GetKX9SectionType_FromObjectClassID(ClassOfSession(sessionID)), fieldID);
  return row ? row->name : nullptr;
}

int CLinkora::Action(const char* name, std::uint8_t objectClass, std::uint8_t tag,
                     std::span<const std::uint8_t> host, bool purgeFirst) {
  return MapReplyCodeToError(SendAction(name, objectClass, tag, host, purgeFirst));
}

int CLinkora::SendAction(const char* name, std::uint8_t objectClass, std::uint8_t tag,
                         std::span<const std::uint8_t> host, bool purgeFirst) {
  request_.objectClass = objectClass;
  request_.tag = tag;
  if (!EncodeActionEvent(host)) {
    logLine(kLogError, "Clt : %s() : EncodeActionEvent() error", name);
    return kLinkFailure;
  }
  if (purgeFirst && link_) link_->PurgeReceiveAndNotificationQueue();
  const int sent = Send_MInvoke_MAction();
  if (sent != kLinkSuccess)
    logLine(kLogError, "Clt : %s() : Send_MInvoke_MAction() error = %ld", name, static_cast<long>(sent));
  return sent;
}

int CLinkora::AwaitEvent(const char* name) {
  const int received = Receive_MInvoke_MEvent();
  if (received != kLinkSuccess) {
    logLine(kLogError, "Clt : %s() : Receive_MInvoke_MEvent() error = %ld", name,
            static_cast<long>(received));
    return MapReplyCodeToError(received);
  }
  return kLinkSuccess;
}

void CLinkora::NotifyProgressWindow(bool start) {
  DWORD window = 0, id = 0;
  RegHKCU_GetDwordValue(kConnectionKey, kProgressWindow, &window);
  RegHKCU_GetDwordValue(kConnectionKey, start ? kProgressStartId : kProgressEndId, &id);
  if (window && id) SendMessageA(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(window)), WM_COMMAND, id, 0);
}

// ---- The synchronisation session ---------------------------------------------------------------

int CLinkora::KX9GetIDs(int* pDBID, int* pUserID) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction KX9GetIDs()");
  const int attached = MInvoke_MAttach(kClassSynchro);
  if (attached != kLinkSuccess) return attached;
  std::uint32_t dbId = 0, userId = 0;
  if (Send_MInvoke_MGet(apdu::kAttrDbId, &dbId) != kLinkSuccess ||
      Send_MInvoke_MGet(apdu::kAttrUserId, &userId) != kLinkSuccess) {
    logLine(kLogError, "Clt : KX9GetIDs() : Send_MInvoke_MGet() error");
    return kLinkFailure;
  }
  if (pDBID) *pDBID = static_cast<int>(dbId);
  if (pUserID) *pUserID = static_cast<int>(userId);
  MInvoke_MDetach(kClassSynchro, true);
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction KX9GetIDs() DBID %u UserID %u", dbId, userId);
  return kLinkSuccess;
}

int CLinkora::KX9Shutdown() {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction KX9Shutdown()");
  Detach(true);
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction KX9Shutdown()");
  return kLinkSuccess;
}

int CLinkora::SyncOpenSession(std::int32_t dbId) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction SyncOpenSession(DBID = %ld)", static_cast<long>(dbId));
  const int attached = MInvoke_MAttach(kClassSynchro);
  if (attached != kLinkSuccess) return attached;
  const int result = Action("SyncOpenSession", kClassSynchro, kOpenSync,
                            HostImage().u32(static_cast<std::uint32_t>(dbId)).span());
  if (result != kLinkSuccess) return result;
  syncSessionOpen_ = 1;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction SyncOpenSession()");
  return kLinkSuccess;
}

int CLinkora::SyncBeginSynchro(int sectType, std::uint8_t bImport, int* pSyncMode, std::uint32_t syncStamp) {
  const int mode = pSyncMode ? *pSyncMode : -1;
  if (!syncSessionOpen_) {
    logLine(kLogError, "Clt : **** MInvoke-MAction SyncBeginSynchro. Session not opened");
    return kLinkFailure;
  }
  logLine(kLogInfo,
          "Clt : **** MInvoke-MAction SyncBeginSynchro(Section %d, bImport %d, SyncMode %d, Stamp %lu)",
          sectType, bImport, mode, static_cast<unsigned long>(syncStamp));
  // An import asks for neither mode nor stamp; an export gives the stamp only in fast mode.
  const bool sendMode = bImport == 0 && (mode == 0 || mode == 1);
  const bool sendStamp = bImport == 0 && mode == 1;
  const auto host = HostImage()
                        .u8(GetPscSectionType_FromKX9SectionType(sectType))
                        .u8(bImport)
                        .optionalU8(sendMode, EncodeSyncMode(mode))
                        .optionalU32(sendStamp, syncStamp);
  int result = Action("SyncBeginSynchro", kClassSynchro, kBeginSynchro, host.span());
  if (result == kLinkSuccess) result = AwaitEvent("SyncBeginSynchro");
  if (result != kLinkSuccess) return result;
  EventImage event(reply_.parameters());
  const auto phoneResult = event.u8();
  const bool modeGiven = event.u8() == 1;
  const auto phoneMode = event.u8();
  if (phoneResult != 0) {
    logLine(kLogError, "Clt : SyncBeginSynchro() : result parameter %d", phoneResult);
    return kLinkFailure;
  }
  if (modeGiven && pSyncMode) *pSyncMode = DecodeSyncMode(phoneMode);
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction SyncBeginSynchro() SyncMode %d", pSyncMode ? *pSyncMode : -1);
  return kLinkSuccess;
}

int CLinkora::SyncEndSynchro(int sectType, std::uint32_t syncStamp) {
  if (!syncSessionOpen_) {
    logLine(kLogInfo, "Clt : **** MInvoke-MAction SyncEndSynchro. Session not opened");
    return kLinkSuccess;
  }
  logLine(kLogInfo, "Clt : **** MInvoke-MAction SyncEndSynchro(Section %d, Stamp %lu)", sectType,
          static_cast<unsigned long>(syncStamp));
  const int result =
      Action("SyncEndSynchro", kClassSynchro, kEndSynchro,
             HostImage().u8(GetPscSectionType_FromKX9SectionType(sectType)).u32(syncStamp).span());
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction SyncEndSynchro()");
  return result;
}

int CLinkora::SyncAbortSession() {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction SyncAbortSession()");
  const int result = Action("SyncAbortSession", kClassSynchro, kAbortSync, HostImage().span(), true);
  if (result == kLinkSuccess) logLine(kLogInfo, "Clt : ++++ MInvoke-MAction SyncAbortSession()");
  return result;
}

int CLinkora::SyncCloseSession(std::int32_t userId, std::uint8_t flag) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction SyncCloseSession(UserID = %ld, flag = %d)",
          static_cast<long>(userId), flag);
  userIdFlag_ = flag;
  const bool sendUser = userId != 0 && flag != 0 && !SyncAborted();
  Action("SyncCloseSession", kClassSynchro, kCloseSync,
         HostImage().optionalU32(sendUser, static_cast<std::uint32_t>(userId)).span());

  constexpr struct {
    std::uint8_t objectClass;
    const char* name;
  } kSessions[] = {{kClassAppointment, "Appointment"}, {kClassToDo, "ToDo"}, {kClassContact, "Contact"}};
  for (const auto& [objectClass, name] : kSessions) {
    const auto* row = Row(objectClass);
    if (row && row->sessionId)
      UDSCloseSession(row->sessionId);
    else
      logLine(kLogSummary, "Clt : SyncCloseSession() : %s Session is not open", name);
  }
  for (const auto objectClass : {kClassAppointment, kClassToDo, kClassContact, kClassSynchro})
    MInvoke_MDetach(objectClass, true);
  for (auto& row : attach_) row.sessionId = 0;
  syncSessionOpen_ = 0;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction SyncCloseSession()");
  return kLinkSuccess;
}
