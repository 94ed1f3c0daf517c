// The link object's send and receive queues. Every operation holds the queue lock only while it
// copies, appends, removes or counts; log lines are written after it is left.

#include <algorithm>

#include "base/handles.h"
#include "phone/link/plp/link_log.h"
#include "phone/link/plp/plp_api.h"

namespace {

unsigned long ul(std::uint32_t v) { return static_cast<unsigned long>(v); }

bool isSentData(const CPLPFrame& f) { return f.sent && f.command() == plp::kStxp; }

}  // namespace

std::uint32_t CPLPApi::AddToSendQueue(CPLPFrame frame) {
  std::uint32_t number = 0;
  {
    // Numbered under the lock, so the queue stays in the order of its numbers.
    tess::CriticalSectionLock guard(queueLock_);
    number = ++sentFrames_;
    frame.packetNumber = number;
    frame.retryCount += 1;
    sendQueue_.push_back(frame);
  }
  plp::logLine(plp::kLogTrace, "%s : PLPApi::AddToSendQueue() #%lu SetEvent(m_hEventSendThread)", Side(),
               ul(number));
  plp::logHex(plp::kLogDetail, frame.bytes(), "%s : Packet #%lu sent", Side(), ul(number));
  SetEvent(m_hEventSendThread);
  return number;
}

void CPLPApi::AddToReceiveQueue(const CPLPFrame& frame) {
  int size = 0;
  {
    tess::CriticalSectionLock guard(queueLock_);
    receiveQueue_.push_back(frame);
    size = static_cast<int>(receiveQueue_.size());
  }
  plp::logLine(plp::kLogTrace, "%s : PLPApi AddToReceiveQueue() #%lu added to ReceiveQueue (Q size %d)",
               Side(), ul(frame.packetNumber), size);
}

void CPLPApi::PurgeReceiveAndNotificationQueue() {
  bool dropped = false;
  {
    tess::CriticalSectionLock guard(queueLock_);
    dropped = !receiveQueue_.empty();
    receiveQueue_.clear();
  }
  notifications_.Clear();
  if (dropped)
    plp::logLine(plp::kLogInfo, "%s : PurgeReceiveAndNotificationQueue() All waiting packets purged", Side());
}

void CPLPApi::clearQueues() {
  tess::CriticalSectionLock guard(queueLock_);
  sendQueue_.clear();
  receiveQueue_.clear();
}

int CPLPApi::ReceiveQueueSize() {
  tess::CriticalSectionLock guard(queueLock_);
  return static_cast<int>(receiveQueue_.size());
}

int CPLPApi::SendQueueSize() {
  tess::CriticalSectionLock guard(queueLock_);
  return static_cast<int>(sendQueue_.size());
}

std::vector<CPLPFrame> CPLPApi::ReceiveQueueCopy() {
  tess::CriticalSectionLock guard(queueLock_);
  return {receiveQueue_.begin(), receiveQueue_.end()};
}

void CPLPApi::PurgeIFrame(std::uint8_t ns) {
  std::uint32_t number = 0;
  int size = 0;
  {
    tess::CriticalSectionLock guard(queueLock_);
    const auto it = std::find_if(sendQueue_.begin(), sendQueue_.end(),
                                 [ns](const CPLPFrame& f) { return isSentData(f) && f.byte2() == ns; });
    if (it != sendQueue_.end()) {
      number = it->packetNumber;
      sendQueue_.erase(it);
      size = static_cast<int>(sendQueue_.size());
    }
  }
  if (number)
    plp::logLine(plp::kLogTrace, "%s : PurgeIFrame(Ns = 0x%X) SendQ #%lu purged (Q size %d)", Side(), ns,
                 ul(number), size);
  else
    plp::logLine(plp::kLogError, "%s : PurgeIFrame(Ns = 0x%X). No packet purged", Side(), ns);
}

void CPLPApi::PurgeIFramesOnFlowControl(std::uint8_t ns) {
  std::vector<std::uint32_t> removed;
  {
    tess::CriticalSectionLock guard(queueLock_);
    std::erase_if(sendQueue_, [&](const CPLPFrame& f) {
      const bool drop = isSentData(f) && f.byte2() != ns;
      if (drop) removed.push_back(f.packetNumber);
      return drop;
    });
  }
  for (const auto number : removed)
    plp::logLine(plp::kLogTrace, "%s : PurgeIFramesOnFlowControl(Ns = 0x%X) SendQ #%lu purged", Side(), ns,
                 ul(number));
}

void CPLPApi::PurgeConnectRequestFrame() {
  tess::CriticalSectionLock guard(queueLock_);
  const auto it = std::find_if(sendQueue_.begin(), sendQueue_.end(),
                               [](const CPLPFrame& f) { return f.sent && f.command() == plp::kConnectReq; });
  if (it != sendQueue_.end()) sendQueue_.erase(it);
}

bool CPLPApi::ResetSentFlagOnNack(std::uint8_t nr) {
  CPLPFrame resent;
  bool found = false, dropped = false;
  {
    tess::CriticalSectionLock guard(queueLock_);
    const auto it = std::find_if(sendQueue_.begin(), sendQueue_.end(),
                                 [nr](const CPLPFrame& f) { return isSentData(f) && f.byte2() == nr; });
    if (it != sendQueue_.end()) {
      found = true;
      it->retryCount += 1;
      resent = *it;
      if (it->retryCount > plp::kMaxRetryCount) {
        dropped = true;
        sendQueue_.erase(it);
      } else {
        it->sent = 0;
      }
    }
  }
  if (!found) return false;
  if (dropped) {
    plp::logLine(plp::kLogError,
                 "%s : ResetSentFlagOnNack(Ns = 0x%X) SendQ #%lu, Max retry count reached. Frame purged",
                 Side(), nr, ul(resent.packetNumber));
  } else {
    plp::logLine(plp::kLogTrace, "%s : ResetSentFlagOnNack(Ns = 0x%X) SendQ #%lu SetSentFlag()", Side(), nr,
                 ul(resent.packetNumber));
    plp::logHex(plp::kLogDetail, resent.bytes(), "%s : Packet #%lu resent", Side(), ul(resent.packetNumber));
  }
  return dropped;
}
