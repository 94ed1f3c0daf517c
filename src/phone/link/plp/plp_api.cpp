// The link object: requests of the API thread, the send and receive queues and the two threads.

#include "phone/link/plp/plp_api.h"

#include <algorithm>
#include <vector>

#include "base/handles.h"
#include "phone/link/plp/link_log.h"
#include "phone/link/serial/comm_api.h"

namespace {
unsigned long ul(std::uint32_t v) { return static_cast<unsigned long>(v); }
}  // namespace

CPLPApi::CPLPApi(bool isClient, HANDLE sessionEvent, CCommApi* transport, PlpTimings timings)
    : isClient_(isClient ? 1 : 0), sessionEvent_(sessionEvent), transport_(transport), timings_(timings) {
  InitializeCriticalSection(&linkLock_);
  InitializeCriticalSection(&queueLock_);
  InitializeCriticalSection(&analysisLock_);
  m_hEventSendThread = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  plp::logLine(plp::kLogDetail, "%s : CPLPApi construct", Side());
}

CPLPApi::~CPLPApi() {
  plp::logLine(plp::kLogDetail, "%s : Begin CPLPApi::~CPLPApi()", Side());
  closing_ = 1;
  if (transport_) transport_->Interrupt();
  // Threads that ended without leaving their loop were ended with the process and may have
  // held a lock: then no lock is taken again.
  if (StopThreads()) {
    clearQueues();
    notifications_.Clear();
  }
  if (m_hEventSendThread) CloseHandle(m_hEventSendThread);
  DeleteCriticalSection(&analysisLock_);
  DeleteCriticalSection(&queueLock_);
  DeleteCriticalSection(&linkLock_);
  plp::logLine(plp::kLogDetail, "%s : End CPLPApi::~CPLPApi()", Side());
}

// ---- Opening and closing --------------------------------------------------------------------

int CPLPApi::PLP_Open() {
  plp::logLine(plp::kLogInfo, "%s : **** PLP_Open()", Side());
  // Whatever an earlier connection left behind (a port, threads, frames) goes first.
  if (sendThread_ || receiveThread_ || transport_->IsPortOpen()) {
    closing_ = 1;
    transport_->Interrupt();
    StopThreads();
    transport_->Shutdown();
  }
  clearQueues();
  notifications_.Clear();
  {
    tess::CriticalSectionLock guard(linkLock_);
    link_.state = PLPState::None;
    link_.flowOn = true;
    link_.forgetLastAccepted();
  }
  closing_ = 0;
  const int result = transport_->InitializeConnection();
  if (result != 0) {
    plp::logLine(plp::kLogError, "%s : PLP_Open() : COMM InitializeConnection failed", Side());
    return result;
  }
  StartThreads();
  return 0;
}

int CPLPApi::PLP_Close() {
  plp::logLine(plp::kLogInfo, "%s : **** PLP_Close()", Side());
  SetLinkState(PLPState::None);
  closing_ = 1;
  transport_->Interrupt();
  StopThreads();
  if (transport_->Shutdown() != 0)
    plp::logLine(plp::kLogError, "%s : PLP_Closen() : COMM Shutdown failed", Side());
  notifications_.Clear();
  plp::logLine(plp::kLogInfo, "%s : ++++ PLP_Close() returned 0", Side());
  return 0;
}

// ---- Requests of the link -------------------------------------------------------------------

bool CPLPApi::queueComposed(const std::optional<CPLPFrame>& frame) {
  if (!frame) return false;
  AddToSendQueue(*frame);
  return true;
}

int CPLPApi::PLP_ConnectRequest() {
  tess::CriticalSectionLock guard(linkLock_);
  if (link_.state != PLPState::None) {
    plp::logLine(plp::kLogError, "Clt : PLPConnectRequest() : Wrong state. Exp Idle current %s\n",
                 GetStateName(static_cast<std::int32_t>(link_.state)));
    return 1;
  }
  link_.ns = 0;
  link_.expNr = 1;
  link_.forgetLastAccepted();
  link_.state = PLPState::WaitCR;
  return queueComposed(plp::composeConnect(plp::kConnectReq, link_.window, link_.maxFrameSize)) ? 0 : 1;
}

int CPLPApi::PLP_ConnectResponse() {
  tess::CriticalSectionLock guard(linkLock_);
  if (link_.state != PLPState::Connected) {
    plp::logLine(plp::kLogError, "%s : PLP_ConnectResponse() : Wrong state. Exp Connected actual %s\n",
                 Side(), GetStateName(static_cast<std::int32_t>(link_.state)));
    return 1;
  }
  return queueComposed(plp::composeConnect(plp::kConnectInd, link_.window, link_.maxFrameSize)) ? 0 : 1;
}

int CPLPApi::PLP_SendPacket(std::span<const std::uint8_t> userData, std::uint32_t* packetNumber) {
  tess::CriticalSectionLock guard(linkLock_);
  if (link_.state != PLPState::Connected) {
    plp::logLine(plp::kLogError, "%s : PLP_SendPacket() : Wrong state Expected Connected. Current %s", Side(),
                 GetStateName(static_cast<std::int32_t>(link_.state)));
    return 1;
  }
  if (!link_.flowOn) {
    plp::logLine(plp::kLogError, "%s : PLP_SendPacket() : Flow off", Side());
    return 1;
  }
  const std::uint8_t ns = link_.ns;
  link_.ns = plp::nextSequence(ns);
  const auto frame = plp::composeData(ns, userData);
  if (!frame) {
    plp::logLine(plp::kLogError, "%s : PLP_SendPacket() : Error in adding user data", Side());
    return 1;
  }
  const std::uint32_t number = AddToSendQueue(*frame);
  if (packetNumber) *packetNumber = number;
  return 0;
}

int CPLPApi::PLP_ReceivePacket(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packetNumber) {
  if (GetLinkState() != PLPState::Connected) return 1;
  CPLPFrame frame;
  int left = 0;
  {
    tess::CriticalSectionLock guard(queueLock_);
    if (receiveQueue_.empty()) return 1;
    frame = receiveQueue_.front();
    receiveQueue_.pop_front();
    left = static_cast<int>(receiveQueue_.size());
  }
  plp::logLine(plp::kLogDetail, "%s : PLPApi RecvQueue #%lu purged (Q size %d)", Side(),
               ul(frame.packetNumber), left);
  plp::logHex(plp::kLogDetail, frame.bytes(), "%s : PLP_ReceivePacket() #%lu (Q size after read %d)", Side(),
              ul(frame.packetNumber), left);
  const unsigned long userLength =
      frame.length >= plp::kDataHeaderSize ? (frame.frame[3] << 8) | frame.frame[4] : 0;
  // The user data and the checksum after it must lie inside the frame.
  if (frame.length < plp::kDataHeaderSize + 1 ||
      userLength + plp::kDataHeaderSize + 1 > static_cast<unsigned long>(frame.length)) {
    plp::logLine(plp::kLogError, "%s : PLP_ReceivePacket() #%lu User data length %lu >= length %lu", Side(),
                 ul(frame.packetNumber), userLength, static_cast<unsigned long>(frame.length));
    return 1;
  }
  if (userLength > buffer.size()) {
    plp::logLine(plp::kLogError, "%s : PLP_ReceivePacket() #%lu User data length %lu > buffer %lu", Side(),
                 ul(frame.packetNumber), userLength, static_cast<unsigned long>(buffer.size()));
    return 1;
  }
  std::copy_n(frame.frame + plp::kDataHeaderSize, userLength, buffer.begin());
  if (length) *length = static_cast<int>(userLength);
  if (packetNumber) *packetNumber = frame.packetNumber;
  return 0;
}

int CPLPApi::PLP_DisconnectRequest() {
  tess::CriticalSectionLock guard(linkLock_);
  if (link_.state != PLPState::Connected) {
    plp::logLine(plp::kLogError, "Clt : PLP_DisconnectRequest() : Bad state %ld\n",
                 static_cast<long>(link_.state));
    return 1;
  }
  link_.state = PLPState::WaitDR;
  return queueComposed(plp::composeBare(plp::kDisconnectReq)) ? 0 : 1;
}

int CPLPApi::PLP_DisconnectInd() {
  tess::CriticalSectionLock guard(linkLock_);
  link_.state = PLPState::None;
  return queueComposed(plp::composeBare(plp::kDisconnectInd)) ? 0 : 1;
}

PLPState CPLPApi::GetLinkState() {
  tess::CriticalSectionLock guard(linkLock_);
  return link_.state;
}

void CPLPApi::SetLinkState(PLPState state) {
  tess::CriticalSectionLock guard(linkLock_);
  link_.state = state;
}

std::uint8_t CPLPApi::Window() {
  tess::CriticalSectionLock guard(linkLock_);
  return link_.window;
}

std::uint16_t CPLPApi::MaxFrameSize() {
  tess::CriticalSectionLock guard(linkLock_);
  return link_.maxFrameSize;
}

void CPLPApi::SendAck(const CPLPFrame& received) {
  tess::CriticalSectionLock guard(linkLock_);
  const std::uint8_t nr = plp::ackNumberFor(received.byte2());
  plp::logLine(plp::kLogDetail, "%s : **** Sending Ack to #%lu, Ns 0x%X, Nr 0x%X", Side(),
               ul(received.packetNumber), received.byte2(), nr);
  queueComposed(plp::composeAck(nr));
}
