// The session layer: builds and checks APDUs, keeps the table of attached object classes,
// brings the link up at the first attach and down after the last detach, and waits for the
// link's notifications with fixed time-outs. Runs on the thread that calls the link exports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "phone/link/apdu/apdu.h"
#include "phone/link/apdu/link_port.h"

// The session layer's waits. Tests shorten them; the product uses these.
struct SessionTimings {
  DWORD connectMs = 40000;     // for ConnectConf after a connect request
  DWORD ackTurnMs = 2000;      // one turn of waiting for an acknowledgement
  int ackTurns = 20;           //
  DWORD replyTurnMs = 60000;   // one turn of waiting for a reply or event
  int replyTurns = 5;          //
  DWORD disconnectMs = 10000;  // for DisconnectInd after a disconnect request
};

struct AttachRow {
  std::uint8_t objectClass;
  std::uint8_t attached;
  std::uint8_t sessionId;  // the record session the phone gave; class 31 has none
};

class CPLPBase {
 public:
  explicit CPLPBase(SessionTimings timings = {});
  ~CPLPBase();
  CPLPBase(const CPLPBase&) = delete;
  CPLPBase& operator=(const CPLPBase&) = delete;

  void SetLink(apdu::LinkPort* link) { link_ = link; }
  // Signalled by the link whenever it lists a notification (manual reset).
  HANDLE NotificationEvent() const { return m_hEvent; }

  int InitializeConnection();
  int Detach(bool force);
  int MInvoke_MAttach(std::uint8_t objectClass);
  int MInvoke_MDetach(std::uint8_t objectClass, bool force);
  int Send_MInvoke_MGet(std::uint8_t attribute, std::uint32_t* value);
  int Send_MInvoke_MAction();
  int Receive_MReply_MAction();
  int Receive_MInvoke_MEvent();
  int SendReceive();
  int SendPacket();
  int ReceivePacket();
  // Encodes the request as an action of its class and tag; see CApdu::EncodeActionEvent.
  bool EncodeActionEvent(std::span<const std::uint8_t> host);

  bool SyncAborted() const { return syncAborted_; }
  const char* Side() const { return isClient_ ? "Clt" : "Srv"; }

 protected:
  AttachRow* Row(std::uint8_t objectClass);
  AttachRow* RowBySession(std::uint8_t sessionId);
  bool AnyAttached() const;
  // Every class detached and every record session forgotten, as after a link that is gone.
  void ForgetAttachments();

  apdu::LinkPort* link_ = nullptr;
  apdu::CApdu request_;
  apdu::CApdu reply_;
  AttachRow attach_[4] = {{31, 0, 0}, {25, 0, 0}, {26, 0, 0}, {27, 0, 0}};

 private:
  int WaitForNotification(DWORD ms);
  std::int32_t TakeNotification();
  bool TakePacket();
  bool IsValidReply(std::uint8_t operation, std::uint8_t objectClass) const;
  void LogReceiveQueue();

  bool isClient_ = true;
  HANDLE m_hEvent = nullptr;
  bool syncAborted_ = false;
  bool linkLost_ = false;  // a wait ended in DisconnectInd since the link came up
  SessionTimings timings_;
  std::uint32_t lastPacket_ = 0;
};
