// An in-process link for the session layer's tests: it records what is sent and answers as a
// small scripted phone would, listing notifications and signalling the session's event.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "phone/link/apdu/link_port.h"
#include "phone/link/apdu/plp_base.h"

namespace linktest {

using Bytes = std::vector<std::uint8_t>;

// Short waits, so that a time-out costs milliseconds.
inline constexpr SessionTimings kQuick{50, 5, 20, 20, 5, 20};

// APDUs as the phone sends them (the wire form, without the local byte 0).
inline Bytes replyApdu(std::uint8_t operation, std::uint8_t objectClass, std::uint8_t code,
                       Bytes params = {}) {
  Bytes apdu = {0x00, static_cast<std::uint8_t>(0x40 | operation),
                static_cast<std::uint8_t>(objectClass << 2), code};
  apdu.insert(apdu.end(), params.begin(), params.end());
  return apdu;
}
inline Bytes eventApdu(std::uint8_t objectClass, std::uint8_t tag, Bytes params = {}) {
  Bytes apdu = {0x00, 0x07, static_cast<std::uint8_t>(objectClass << 2), tag};
  apdu.insert(apdu.end(), params.begin(), params.end());
  return apdu;
}

class FakeLink final : public apdu::LinkPort {
 public:
  explicit FakeLink(HANDLE sessionEvent) : event_(sessionEvent) { InitializeCriticalSection(&lock_); }
  ~FakeLink() { DeleteCriticalSection(&lock_); }

  // What the phone does with each APDU sent; by default it acknowledges it and replies with
  // success to the same operation and class.
  std::function<void(FakeLink&, const Bytes&)> onSend = [](FakeLink& link, const Bytes& request) {
    link.list(apdu::kNotifAck);
    link.deliver(replyApdu(request[1] & 0x3F, request[2] >> 2, 0));
  };
  bool answerConnect = true;
  bool signal = true;  // false: notifications are listed without waking the session

  // Either may come from another thread, as the link's threads deliver.
  void list(std::int32_t notif) {
    {
      std::lock_guard guard(queues_);
      notifs_.push_back(notif);
    }
    if (signal) SetEvent(event_);
  }
  void deliver(const Bytes& apdu) {
    {
      std::lock_guard guard(queues_);
      packets_.push_back(apdu);
    }
    list(apdu::kNotifPacketAvail);
  }

  std::vector<Bytes> sent;
  int opens = 0, closes = 0, disconnectRequests = 0;
  bool connected = false;

  int Open() override {
    ++opens;
    return 0;
  }
  int Close() override {
    ++closes;
    connected = false;
    return 0;
  }
  int ConnectRequest() override {
    if (answerConnect) {
      connected = true;
      list(apdu::kNotifConnectConf);
    }
    return 0;
  }
  int DisconnectRequest() override {
    if (!connected) return 1;
    ++disconnectRequests;
    connected = false;
    list(apdu::kNotifDisconnect);
    return 0;
  }
  int SendPacket(std::span<const std::uint8_t> data, std::uint32_t* packet) override {
    if (!connected) return 1;
    sent.emplace_back(data.begin(), data.end());
    *packet = static_cast<std::uint32_t>(sent.size());
    onSend(*this, sent.back());
    return 0;
  }
  int ReceivePacket(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packet) override {
    std::lock_guard guard(queues_);
    if (packets_.empty()) return 1;
    const Bytes head = packets_.front();
    packets_.pop_front();
    std::copy(head.begin(), head.end(), buffer.begin());
    *length = static_cast<int>(head.size());
    *packet = 0;
    return 0;
  }
  void ResetLinkState() override { connected = false; }
  bool IsConnected() override { return connected; }
  std::int32_t TakeNotification() override {
    std::lock_guard guard(queues_);
    if (notifs_.empty()) return apdu::kNotifNone;
    const auto head = notifs_.front();
    notifs_.pop_front();
    return head;
  }
  int NotificationCount() override {
    std::lock_guard guard(queues_);
    return static_cast<int>(notifs_.size());
  }
  std::string DescribeNotifications() override { return {}; }
  const char* NotificationName(std::int32_t) override { return "notif"; }
  int ReceiveQueueSize() override {
    std::lock_guard guard(queues_);
    return static_cast<int>(packets_.size());
  }
  std::vector<Bytes> ReceiveQueueFrames() override {
    std::lock_guard guard(queues_);
    return {packets_.begin(), packets_.end()};
  }
  void PurgeReceiveAndNotificationQueue() override {
    std::lock_guard guard(queues_);
    packets_.clear();
    notifs_.clear();
  }
  void LockAnalysis() override { EnterCriticalSection(&lock_); }
  void UnlockAnalysis() override { LeaveCriticalSection(&lock_); }

 private:
  HANDLE event_;
  CRITICAL_SECTION lock_;
  std::mutex queues_;
  std::deque<std::int32_t> notifs_;
  std::deque<Bytes> packets_;
};

}  // namespace linktest
