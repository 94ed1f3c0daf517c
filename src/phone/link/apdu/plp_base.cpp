// The session layer's waits, attaches, detaches and request/reply exchanges.
#include "phone/link/apdu/plp_base.h"

#include <algorithm>
#include <array>

#include "base/bounded_text.h"
#include "phone/fields/field_log.h"
#include "phone/fields/phone_types.h"
#include "phone/link/apdu/link_result.h"

using namespace apdu;
using phone_fields::kLogError;
using phone_fields::kLogSummary;
using phone_fields::kLogTrace;
using phone_fields::logHex;
using phone_fields::logLine;

namespace {
// A flood of alarm signals may restart the wait for an acknowledgement only this often.
constexpr int kMaxAlarmRestarts = 20;
// The log text in Receive_MInvoke_MEvent() names this figure too, so change both together.
constexpr std::size_t kLoggedPacketBytes = 32;
}  // namespace

// The event is manual-reset and starts unsignalled. It stays set until WaitForNotification()
// resets it, so a signal given while nobody waits is kept.
CPLPBase::CPLPBase(SessionTimings timings)
    : m_hEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), timings_(timings) {}

CPLPBase::~CPLPBase() {
  if (m_hEvent) CloseHandle(m_hEvent);
}

// Null for a class without a row; MInvoke_MAttach() makes that a failure, MInvoke_MDetach() takes
// it as nothing to do.
AttachRow* CPLPBase::Row(std::uint8_t objectClass) {
  for (auto& row : attach_)
    if (row.objectClass == objectClass) return &row;
  return nullptr;
}

AttachRow* CPLPBase::RowBySession(std::uint8_t sessionId) {
  // 0 means no session, as ForgetAttachments() writes it, so it must not match the rows that have
  // none.
  if (sessionId == 0) return nullptr;
  for (auto& row : attach_)
    if (row.objectClass != kClassSynchro && row.sessionId == sessionId) return &row;
  return nullptr;
}

// Changes local state only and sends nothing. The object classes stay in the rows, because Row()
// finds them by class.
void CPLPBase::ForgetAttachments() {
  for (auto& row : attach_) {
    row.attached = 0;
    row.sessionId = 0;
  }
}

bool CPLPBase::AnyAttached() const {
  return std::any_of(std::begin(attach_), std::end(attach_),
                     [](const AttachRow& r) { return r.attached != 0; });
}

// Looks at the list before waiting, and again after resetting the event, so that a notification
// listed just before the reset is never slept through. The list decides, not the event: the link
// lists a notification before it signals it, so a waiter may take one whose signal comes late and
// then wakes the next wait with nothing listed; that wait goes on for the rest of its time.
// 0 something listed, 255 time-out, 1 failure.
int CPLPBase::WaitForNotification(DWORD ms) {
  if (!link_) return kLinkFailure;
  const DWORD started = GetTickCount();
  for (;;) {
    if (link_->NotificationCount() > 0) return kLinkSuccess;
    ResetEvent(m_hEvent);
    if (link_->NotificationCount() > 0) return kLinkSuccess;
    // Unsigned subtraction stays right when the tick count wraps: started at 0xFFFFFFF0 and now
    // 0x10 gives 32 ms.
    const DWORD spent = GetTickCount() - started;
    // Also keeps `ms - spent` below from wrapping round to a huge wait.
    if (spent >= ms) return kLinkTimeout;
    switch (WaitForSingleObject(m_hEvent, ms - spent)) {
      case WAIT_OBJECT_0:
        continue;
      case WAIT_TIMEOUT:
        return kLinkTimeout;
      default:
        return kLinkFailure;
    }
  }
}

// Needs `link_` to be set, which the callers here check first. An empty list gives kNotifNone and
// no log line.
std::int32_t CPLPBase::TakeNotification() {
  const auto value = link_->TakeNotification();
  if (value != kNotifNone)
    logLine(kLogTrace, "%s : NotifList after taking %s: %s", Side(), link_->NotificationName(value),
            link_->DescribeNotifications().c_str());
  return value;
}

// The oldest received packet into the reply APDU, its header decoded.
bool CPLPBase::TakePacket() {
  std::array<std::uint8_t, kApduBufferSize> data{};
  int length = 0;
  if (link_->ReceivePacket(data, &length, &lastPacket_) != kLinkSuccess) return false;
  // The cap is the most that assignWire() accepts, one less than the array. An empty packet passes
  // and decodes to an all-zero header, which IsValidReply() turns down because its APDU ID is not
  // 1.
  if (length < 0 || !reply_.assignWire(std::span(data).first(
                        static_cast<std::size_t>(std::min(length, kApduBufferSize - 1)))))
    return false;
  reply_.DecodeReplyHeader();
  return true;
}

void CPLPBase::LogReceiveQueue() {
  for (const auto& frame : link_->ReceiveQueueFrames())
    logHex(kLogError, std::span(frame).first(std::min(frame.size(), kLoggedPacketBytes)),
           "Receive queue packet");
}

// Judges the header fields last decoded into `reply_`. The reply code is left to the caller.
bool CPLPBase::IsValidReply(std::uint8_t operation, std::uint8_t objectClass) const {
  return reply_.apduId == kMReply && reply_.objectClass == objectClass && reply_.operation == operation &&
         reply_.header0Low == 0 && reply_.header0High == 0;
}

// Sends `request_` as it stands and waits for the link's acknowledgement; the phone's answer is
// left to ReceivePacket(). A packet that arrives during the wait overwrites `reply_`.
int CPLPBase::SendPacket() {
  if (!link_) return kLinkFailure;
  std::uint32_t packet = 0;
  const int sent = link_->SendPacket(request_.wire(), &packet);
  if (sent != kLinkSuccess) {
    logLine(kLogError, "%s : SendPacket(#%lu) : PLP_SendPacket() error = %ld", Side(),
            static_cast<unsigned long>(packet), static_cast<long>(sent));
    return kLinkFailure;
  }
  const DWORD started = GetTickCount();
  int result = kLinkSuccess;
  int restarts = 0;
  for (int turn = 0; turn < timings_.ackTurns; ++turn) {
    WaitForNotification(timings_.ackTurnMs);
    if (link_->NotificationCount() == 0) continue;
    const auto notif = TakeNotification();
    if (notif == kNotifAck) {
      result = kLinkSuccess;
      break;
    }
    if (notif == kNotifDisconnect) {
      // A disconnect does not end the wait: the remaining turns go on, and an acknowledgement
      // listed after it still makes the send a success.
      result = kLinkDisconnected;
      continue;
    }
    if (notif == kNotifPacketAvail) {
      if (!TakePacket()) {
        result = kLinkFailure;
        break;
      }
      if (reply_.isSyncAborted()) {
        logLine(kLogSummary, "%s : SendPacket() : Sync Aborted frame received", Side());
        // Stays set after the return, until InitializeConnection() brings the link up again.
        syncAborted_ = true;
        return kLinkSyncAborted;
      }
      if (reply_.isAlarmSignal() && restarts < kMaxAlarmRestarts) {
        logLine(kLogSummary, "%s : SendPacket() : APAlarmSignal or TDAlarmSignal received", Side());
        result = kLinkSuccess;
        ++restarts;
        // The loop's increment makes this 0, so the wait starts over with all its turns. With 20
        // restarts it still ends after at most 21 times `ackTurns` turns.
        turn = -1;
        continue;
      }
    }
    // Reached by any other notification, and by a packet that came before the acknowledgement and
    // is neither an abort nor an alarm signal still within the restart limit.
    logLine(kLogError, "%s : SendPacket(#%lu) : Ack expected. Recd Notif \"%s\"", Side(),
            static_cast<unsigned long>(packet), link_->NotificationName(notif));
    LogReceiveQueue();
    result = kLinkFailure;
    break;
  }
  // Makes the next InitializeConnection() connect again even though rows are still marked as
  // attached.
  if (result == kLinkDisconnected) linkLost_ = true;
  if (result != kLinkSuccess)
    logLine(kLogError, "%s : SendPacket(#%lu) : wait for Ack failed with %ld after %lu secs", Side(),
            static_cast<unsigned long>(packet), static_cast<long>(result),
            static_cast<unsigned long>((GetTickCount() - started) / 1000));
  return result;
}

// Leaves the next packet that is not an alarm signal in `reply_` with its header decoded. Alarm
// signals are dropped here, and each uses up a turn, whereas in SendPacket() they restart the
// count.
int CPLPBase::ReceivePacket() {
  if (!link_) return kLinkFailure;
  int result = kLinkSuccess;
  for (int turn = 0; turn < timings_.replyTurns; ++turn) {
    // A packet may already be queued, for example one that came in while the caller was busy; then
    // there is nothing to wait for.
    if (link_->ReceiveQueueSize() == 0) {
      const int waited = WaitForNotification(timings_.replyTurnMs);
      if (waited != kLinkSuccess) {
        // Kept only in case this is the last turn; a packet in a later turn still gives success.
        result = waited;
        continue;
      }
    }
    // Held over both the notification and its packet, so that the link cannot judge a new frame
    // between the two steps. Each way out below has to release it.
    link_->LockAnalysis();
    const auto notif = TakeNotification();
    if (notif != kNotifPacketAvail) {
      if (notif != kNotifDisconnect)
        logLine(kLogError, "ReceivePacket() : Expected notif PacketAvailInd. Recd notif %s. NotifList %s",
                link_->NotificationName(notif), link_->DescribeNotifications().c_str());
      link_->UnlockAnalysis();
      if (notif != kNotifDisconnect) return kLinkFailure;
      linkLost_ = true;
      return kLinkDisconnected;
    }
    const bool taken = TakePacket();
    link_->UnlockAnalysis();
    if (!taken) return kLinkFailure;
    if (reply_.isSyncAborted()) {
      logLine(kLogSummary, "%s : ReceivePacket() : Sync Aborted frame received", Side());
      syncAborted_ = true;
      return kLinkSyncAborted;
    }
    if (!reply_.isAlarmSignal()) return kLinkSuccess;
    logLine(kLogSummary, "%s : ReceivePacket() : APAlarmSignal or TDAlarmSignal received", Side());
    // Turns spent on alarms are time without an answer.
    result = kLinkTimeout;
  }
  return result;
}

// While a class is attached and the link holds, this returns at once. With no class attached, each
// call opens and connects afresh.
int CPLPBase::InitializeConnection() {
  if (!link_) return kLinkFailure;
  if (AnyAttached()) {
    if (!linkLost_ && link_->IsConnected()) return kLinkSuccess;
    // The link went down under the attached classes (the phone hung up, the cable was pulled,
    // or it was closed at once) and took them with it: it comes up afresh, or no later session
    // of this process could ever reach the phone.
    logLine(kLogSummary, "%s : InitializeConnection() : the link was lost, connecting again", Side());
    // Otherwise the old rows would still read as attached, and MInvoke_MAttach() would report
    // success without sending anything over the new link.
    ForgetAttachments();
  }
  syncAborted_ = false;
  // Cleared only now, because the test above still needs the old value.
  linkLost_ = false;
  const int opened = link_->Open();
  if (opened != kLinkSuccess) {
    link_->Close();
    logLine(kLogError, "%s : InitializeConnection() : PLP_Open() failed with %ld", Side(),
            static_cast<long>(opened));
    // The transport's errors 1, 3, 5 and 7 are LinkResultCode values as well, so they pass on
    // unchanged: 7 is kLinkPortInUse.
    return opened;
  }
  const int requested = link_->ConnectRequest();
  if (requested != kLinkSuccess) {
    logLine(kLogError, "%s : InitializeConnection() : error in PLP_ConnectRequest() %ld", Side(),
            static_cast<long>(requested));
    return requested;
  }
  const int waited = WaitForNotification(timings_.connectMs);
  // Taken whatever the wait returned, so a confirmation listed just as the time ran out still
  // counts.
  const auto notif = TakeNotification();
  if (notif == kNotifConnectConf) return kLinkSuccess;
  link_->ResetLinkState();
  if (waited != kLinkSuccess) {
    logLine(kLogError,
            "%s : InitializeConnection() : error in wait for Connect request %ld, wrong notification", Side(),
            static_cast<long>(waited));
    return waited;
  }
  logLine(kLogError, "InitializeConnection() : Expected notif ConnectRequest recd notif = %s. NotifList %s",
          link_->NotificationName(notif), link_->DescribeNotifications().c_str());
  return kLinkFailure;
}

// Problems are only logged, and every path returns success. A forced detach closes at once without
// a disconnect request and leaves the rows as they are; InitializeConnection() later finds the
// link down and clears them.
int CPLPBase::Detach(bool force) {
  if (!link_) return kLinkSuccess;
  if (force) {
    link_->Close();
    return kLinkSuccess;
  }
  // The classes share one link, so it stays up until the last has gone: with 25 and 31 attached,
  // detaching 25 keeps it open.
  if (AnyAttached()) return kLinkSuccess;
  if (link_->DisconnectRequest() != kLinkSuccess) {
    // Nothing will answer a request that was not sent.
    logLine(kLogError, "%s : Detach() : PLP_DisconnectRequest() refused", Side());
  } else {
    const int waited = WaitForNotification(timings_.disconnectMs);
    if (waited != kLinkSuccess)
      logLine(kLogError, "Detach() : error in wait for PLP_DisconnectRequest %ld", static_cast<long>(waited));
    const auto notif = TakeNotification();
    if (notif != kNotifDisconnect)
      logLine(kLogError, "Detach() : Expected notif PLP_DisconnectRequest received notif = %s",
              link_->NotificationName(notif));
  }
  // Closes in any case, whether the phone confirmed, stayed silent or the request was refused.
  link_->Close();
  return kLinkSuccess;
}

int CPLPBase::MInvoke_MAttach(std::uint8_t objectClass) {
  logLine(phone_fields::kLogInfo, "%s : **** MInvoke MAttach()", Side());
  const int up = InitializeConnection();
  if (up != kLinkSuccess) return up;
  // Looked up after the connection is made, since InitializeConnection() may have cleared the
  // rows.
  AttachRow* row = Row(objectClass);
  if (!row) return kLinkFailure;
  if (row->attached) {
    logLine(phone_fields::kLogInfo, "%s : MInvoke MAttach(), we are already attached", Side());
    return kLinkSuccess;
  }
  request_.objectClass = objectClass;
  request_.EncodeMAttach();
  const int exchanged = SendReceive();
  if (exchanged != kLinkSuccess) return exchanged;
  // The reply code of an attach is not examined.
  if (!IsValidReply(kMAttach, objectClass)) {
    logLine(kLogError, "MInvoke MAttach() : Invalid APDU received as reply");
    return kLinkFailure;
  }
  // Set only after a valid reply, so a failed attach is sent again on the next call.
  row->attached = 1;
  return kLinkSuccess;
}

// Without `force` a failed exchange leaves the row attached, and the detach can be tried again.
// With it the row is cleared whatever the phone answered.
int CPLPBase::MInvoke_MDetach(std::uint8_t objectClass, bool force) {
  AttachRow* row = Row(objectClass);
  if (!row || !row->attached) return kLinkSuccess;
  request_.objectClass = objectClass;
  request_.EncodeMDetach();
  const int exchanged = SendReceive();
  if (!force) {
    if (exchanged != kLinkSuccess) return exchanged;
    if (!IsValidReply(kMDetach, objectClass)) {
      logLine(kLogError, "MInvoke Detach() : Invalid APDU received as reply");
      return kLinkFailure;
    }
  }
  // Must come before Detach(), which leaves the link open as long as any row is attached.
  row->attached = 0;
  Detach(false);
  return kLinkSuccess;
}

int CPLPBase::Send_MInvoke_MGet(std::uint8_t attribute, std::uint32_t* value) {
  // Leaves `request_` on class 31, so a record class has to be set again before its next request.
  request_.EncodeMGet(attribute);
  const int exchanged = SendReceive();
  if (exchanged != kLinkSuccess) return exchanged;
  reply_.DecodeMGetReply();
  // A reply too short to hold its value is as wrong as one of another kind.
  if (!IsValidReply(kMGet, kClassSynchro) || reply_.parameters().size() < 4) return kLinkFailure;
  // Written on success alone; a null pointer is allowed when only the outcome matters.
  if (value) *value = reply_.value;
  return kLinkSuccess;
}

// `request_` must already be encoded, as EncodeActionEvent() does.
int CPLPBase::Send_MInvoke_MAction() {
  const int sent = SendPacket();
  if (sent != kLinkSuccess) return sent;
  return Receive_MReply_MAction();
}

int CPLPBase::Receive_MReply_MAction() {
  const int received = ReceivePacket();
  if (received != kLinkSuccess) return received;
  reply_.DecodeActionReply();
  // Compares with the class still in `request_`, so that must not change between sending and
  // receiving.
  if (!IsValidReply(kMAction, request_.objectClass)) {
    logLine(kLogError, "Clt : Receive_MReply_MAction() : Invalid APDU received. Loop.");
    return kLinkFailure;
  }
  if (reply_.replyCode != 0) {
    logLine(kLogError, "Clt : Receive_MReply_MAction() : Error reply code %d received", reply_.replyCode);
    // The phone's code goes up untranslated in the same int as the link results: 2 equals
    // kLinkSyncAborted, but 44 is kReplyMemoryFull, not yet kLinkMemoryFull (4).
    return reply_.replyCode;
  }
  return kLinkSuccess;
}

int CPLPBase::Receive_MInvoke_MEvent() {
  const int received = ReceivePacket();
  if (received != kLinkSuccess) return received;
  // Kept for the log, because decoding replaces `length` with that of the host image. It counts
  // byte 0, so a packet of 20 bytes shows as 21.
  const auto receivedLength = reply_.length;
  reply_.DecodeEventReport();
  // An event is an invoke from the phone, so IsValidReply(), which asks for a reply, cannot serve
  // here. Parameters that did not decode whole are no failure either; callers find that in
  // `eventDecoded`.
  if (reply_.apduId != kMInvoke || reply_.objectClass != request_.objectClass ||
      reply_.operation != kMEvent || reply_.header0Low != 0 || reply_.header0High != 0) {
    const auto shown =
        std::min<std::size_t>(kLoggedPacketBytes, static_cast<std::size_t>(std::max(receivedLength, 0)));
    // From byte 5 on this shows the decoded image, not the bytes as they were received.
    logHex(kLogError, std::span(reply_.buffer).first(shown),
           tess::formatString(
               "Clt : Receive_MInvoke_MEvent() : Invalid APDU received. Total length %d, First 32 bytes",
               static_cast<int>(receivedLength))
               .c_str());
    return kLinkFailure;
  }
  return kLinkSuccess;
}

// Gives back the reply with only its header decoded; whether it answers this request is for the
// caller to check.
int CPLPBase::SendReceive() {
  const int sent = SendPacket();
  if (sent != kLinkSuccess) {
    logLine(kLogError, "%s : SendReceive() : SendPacket() error %ld", Side(), static_cast<long>(sent));
    return sent;
  }
  const int received = ReceivePacket();
  if (received != kLinkSuccess)
    logLine(kLogError, "%s : SendReceive() : ReceivePacket() error %ld", Side(), static_cast<long>(received));
  return received;
}

// The object class and tag of `request_` must be set first. Only tag 40 is traced; if the codec
// refuses it, the parameters logged are empty and the wire bytes are just the four of the header.
bool CPLPBase::EncodeActionEvent(std::span<const std::uint8_t> host) {
  if (request_.tag == 40)
    logHex(kLogTrace, host.size() > kHeaderSize ? host.subspan(kHeaderSize) : host,
           "Before call : input_data buffer passed to FEXCR1_apdu_tlv_codec()");
  const bool encoded = request_.EncodeActionEvent(host);
  if (request_.tag == 40) {
    logHex(kLogTrace, request_.parameters(), "Output buffer after call to FEXCR1_apdu_tlv_codec()");
    logHex(kLogTrace, request_.wire(), "Complete Output buffer that is going to be sent with APDU bytes");
  }
  return encoded;
}
