// The link's two threads: the send thread hands queued frames to the transport and sends
// unacknowledged ones again; the receive thread reads frames, has them judged and answers them.
//
// Each thread holds a reference to the module that contains it and ends with
// FreeLibraryAndExitThread, so no code of a library that is being unloaded runs after the
// thread has said it is done.

#include <vector>

#include "base/handles.h"
#include "base/module_of.h"
#include "phone/link/plp/link_log.h"
#include "phone/link/plp/plp_api.h"
#include "phone/link/serial/comm_api.h"

namespace {

constexpr int kSignalAttempts = 5;
constexpr std::size_t kReceiveBufferSize = 2050;
// Failed reads in a row after which the receive thread pauses, so that a dead port cannot make
// it spin.
constexpr int kFailuresBeforePause = 3;
constexpr int kCableDisconnected = 3;

unsigned long ul(std::uint32_t v) { return static_cast<unsigned long>(v); }
bool needsAck(const CPLPFrame& f) { return f.command() == plp::kStxp || f.command() == plp::kConnectReq; }

// A counted reference to the module that holds this code; the thread that is given it releases
// it as its very last act.
HMODULE referenceOwnModule() {
  return tess::referenceModuleContaining(reinterpret_cast<const void*>(&referenceOwnModule));
}

}  // namespace

// The queue operations that the judgement of a frame performs.
class CPLPApi::Actions final : public plp::LinkActions {
 public:
  explicit Actions(CPLPApi& api) : api_(api) {}
  void queueFrame(const CPLPFrame& frame) override { api_.AddToSendQueue(frame); }
  void purgeIFrame(std::uint8_t ns) override { api_.PurgeIFrame(ns); }
  void purgeIFramesOnFlowControl(std::uint8_t ns) override { api_.PurgeIFramesOnFlowControl(ns); }
  bool resetSentFlagOnNack(std::uint8_t nr) override { return api_.ResetSentFlagOnNack(nr); }

 private:
  CPLPApi& api_;
};

// ---- Starting and stopping ------------------------------------------------------------------

void CPLPApi::StartThreads() {
  const auto start = [this](HANDLE& handle, HMODULE& module, volatile std::uint8_t& stop,
                            LPTHREAD_START_ROUTINE proc, const char* name, int line) {
    if (handle) return;
    stop = 0;
    const std::string text = std::string("Clt : Starting ") + name;
    plp::logSourceLine(plp::kLogDetail, text.c_str(), "Linkora\\Linkora", line);
    module = referenceOwnModule();
    handle = CreateThread(nullptr, 0, proc, this, CREATE_SUSPENDED, nullptr);
    if (!handle) {
      if (module) FreeLibrary(module);
      plp::logLine(plp::kLogError, "%s : CreateThread(%s) failed, error %lu", Side(), name, GetLastError());
      return;
    }
    plp::logLine(plp::kLogTrace, "%s : %s priority %d", Side(), name, GetThreadPriority(handle));
    ResumeThread(handle);
  };
  start(sendThread_, sendModule_, sendStop_, SendThreadProc, "PLPApi_SendThread", 295);
  start(receiveThread_, receiveModule_, receiveStop_, ReceiveThreadProc, "PLPApi_ReceiveThread", 301);
}

bool CPLPApi::StopThreads() {
  bool clean = true;
  const auto stop = [&](HANDLE& handle, volatile std::uint8_t& stopFlag, volatile std::uint8_t& running) {
    if (!handle) return;
    stopFlag = 1;
    SetEvent(m_hEventSendThread);
    // A read may have begun after the transport was interrupted: interrupt it again.
    while (WaitForSingleObject(handle, timings_.stopPollMs) == WAIT_TIMEOUT) transport_->Interrupt();
    // A thread that never cleared its flag was ended from outside, with the process.
    if (running) clean = false;
    CloseHandle(handle);
    handle = nullptr;
  };
  if (sendThread_)
    plp::logLine(plp::kLogTrace, "%s : CPLPApi::~CPLPApi() SetEvent(m_hEventSendThread)", Side());
  stop(sendThread_, sendStop_, sendRunning_);
  stop(receiveThread_, receiveStop_, receiveRunning_);
  return clean;
}

// The module handle is read before the loop: once the loop has ended the object may be gone.
DWORD WINAPI CPLPApi::SendThreadProc(void* self) {
  auto* api = static_cast<CPLPApi*>(self);
  const HMODULE module = api->sendModule_;
  api->PLPApi_SendThread();
  FreeLibraryAndExitThread(module, 0);
}

DWORD WINAPI CPLPApi::ReceiveThreadProc(void* self) {
  auto* api = static_cast<CPLPApi*>(self);
  const HMODULE module = api->receiveModule_;
  api->PLPApi_ReceiveThread();
  FreeLibraryAndExitThread(module, 0);
}

// ---- Send thread ----------------------------------------------------------------------------

void CPLPApi::PLPApi_SendThread() {
  sendRunning_ = 1;
  plp::logLine(plp::kLogDetail, "%s : PLPApi_SendThread Started", Side());
  while (!sendStop_ && !closing_) {
    // Reset before the pass, not before the wait: a frame queued during the pass sets the event
    // again and is sent at once.
    ResetEvent(m_hEventSendThread);
    PLPApi_SendEvents();
    WaitForSingleObject(m_hEventSendThread, timings_.sendThreadWakeMs);
  }
  plp::logLine(plp::kLogDetail, "%s : PLPApi_SendThread() exited", Side());
  sendRunning_ = 0;
}

void CPLPApi::PLPApi_SendEvents() {
  bool dropped = false;
  std::uint32_t after = 0;  // the queue is in the order of its numbers
  for (;;) {
    CPLPFrame toSend;
    bool send = false, removed = false;
    DWORD elapsed = 0;
    int size = 0;
    {
      tess::CriticalSectionLock guard(queueLock_);
      auto it = sendQueue_.begin();
      while (it != sendQueue_.end() && it->packetNumber <= after) ++it;
      if (it == sendQueue_.end()) break;
      after = it->packetNumber;
      CPLPFrame& f = *it;
      const bool sentBefore = f.sent != 0;
      f.sent = 1;
      const std::uint32_t now = plp::tickNow();
      elapsed = now - f.lastSendTick;
      send = !sentBefore;
      if (!needsAck(f)) {
        removed = true;
      } else if (elapsed > timings_.resendAfterMs) {
        send = true;
        f.retryCount += 1;
        f.lastSendTick = now;
      } else if (f.retryCount > plp::kMaxRetryCount) {
        removed = true;
        send = false;
        dropped = true;
      } else if (!sentBefore) {
        f.lastSendTick = now;
      }
      if (send) toSend = f;
      const std::uint32_t number = f.packetNumber;
      if (removed) sendQueue_.erase(it);
      size = static_cast<int>(sendQueue_.size());
      toSend.packetNumber = number;
    }
    if (send) {
      plp::logLine(plp::kLogTrace, "%s : PLPApi_SendEvents() #%lu picked up, length %d, time elapsed %ld",
                   Side(), ul(toSend.packetNumber), toSend.length, static_cast<long>(elapsed));
      transport_->Send(toSend.bytes(), toSend.packetNumber);
    }
    if (removed)
      plp::logLine(plp::kLogTrace, "%s : PLPApi_SendEvents() SendQ #%lu purged (Q size %d)", Side(),
                   ul(after), size);
  }
  if (dropped) raise(PLPNotif::DisconnectInd);
}

// ---- Receive thread -------------------------------------------------------------------------

void CPLPApi::PLPApi_ReceiveThread() {
  std::vector<std::uint8_t> buffer(kReceiveBufferSize);
  receiveRunning_ = 1;
  cableBreakListed_ = false;
  plp::logLine(plp::kLogDetail, "%s : PLPApi_ReceiveThread Started", Side());
  int failures = 0;
  while (!receiveStop_ && !closing_) {
    if (!transport_->IsPortOpen()) {
      Sleep(timings_.closedPortPollMs);
      continue;
    }
    int length = 0;
    std::uint32_t number = 0;
    const int result = transport_->Receive(buffer, &length, &number);
    if (result == 0) {
      failures = 0;
      plp::logLine(plp::kLogTrace, "%s : PLPApi_ReceiveThread(), #%lu length %lu received", Side(),
                   ul(number), static_cast<unsigned long>(length));
      handleReceived(std::span(buffer).first(static_cast<std::size_t>(length)), number);
      continue;
    }
    if (result == kCableDisconnected && !cableBreakListed_) {
      // Signalled, so that a waiter learns of the break at once.
      cableBreakListed_ = true;
      raise(PLPNotif::DisconnectInd);
    }
    if (!transport_->IsEmulator() && ++failures >= kFailuresBeforePause) Sleep(timings_.stopPollMs);
  }
  plp::logLine(plp::kLogDetail, "%s : PLPApi_ReceiveThread() exited", Side());
  receiveRunning_ = 0;
}

void CPLPApi::handleReceived(std::span<const std::uint8_t> bytes, std::uint32_t number) {
  tess::CriticalSectionLock analysis(analysisLock_);
  CPLPFrame frame;
  if (!frame.Assign(bytes, number)) {
    plp::logLine(plp::kLogError, "%s : PLPApi_ReceiveThread() #%lu length %lu dropped", Side(), ul(number),
                 static_cast<unsigned long>(bytes.size()));
    return;
  }
  plp::Analysis out;
  {
    tess::CriticalSectionLock guard(linkLock_);
    Actions actions(*this);
    out = plp::AnalyzeReceivedPacket(link_, frame, actions, Side());
  }
  if (!out.accepted) return;
  if (out.notif == PLPNotif::ConnectConf) PurgeConnectRequestFrame();
  if (out.sendAck) SendAck(frame);
  if (out.addToReceiveQueue)
    AddToReceiveQueue(frame);
  else
    plp::logLine(plp::kLogTrace, "%s : PLPApi_ReceiveThread() Analysed packet #%lu not added to RecQ", Side(),
                 ul(number));
  if (out.raise) {
    plp::logLine(plp::kLogTrace,
                 "%s : PLPApi_ReceiveThread() #%lu. Notif \"%s\" added to Q. SetEvent(CPLPBase::m_hEvent)",
                 Side(), ul(number), GetNotifName(static_cast<std::int32_t>(out.notif)));
    raise(out.notif);
  } else {
    plp::logLine(
        plp::kLogTrace,
        "%s : PLPApi_ReceiveThread() We are not client or we are not interested in notification. Not setting "
        "event CPLPBase::m_hEvent",
        Side());
  }
  if (out.wakeSendThread) SetEvent(m_hEventSendThread);
}

void CPLPApi::raise(PLPNotif value) {
  notifications_.Add(value);
  signalSession();
}

void CPLPApi::signalSession() {
  for (int attempt = 1; attempt <= kSignalAttempts; ++attempt) {
    if (SetEvent(sessionEvent_)) return;
    plp::logLine(plp::kLogError, "%s : CPLPBase::SetEvent() failure number %d, Error 0x%lX", Side(), attempt,
                 GetLastError());
  }
  if (!PulseEvent(sessionEvent_))
    plp::logLine(plp::kLogError, "%s : CPLPBase::PulseEvent() failure, Error 0x%lX", Side(), GetLastError());
}
