// What the session layer needs of the link below it. The product's link object serves it; the
// session layer's tests use a small in-process fake.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace apdu {

// The link's notification values (bit values, as the link lists them).
enum LinkNotif : std::int32_t {
  kNotifNone = 0,
  kNotifConnectConf = 2,
  kNotifPacketAvail = 4,
  kNotifDisconnect = 16,
  kNotifAck = 32,
};

class LinkPort {
 public:
  // Opens from a closed transport and empty queues: 0, or the transport's error (1, 3, 5, 7).
  virtual int Open() = 0;
  virtual int Close() = 0;
  // Requests of the link; 0 done, 1 refused.
  virtual int ConnectRequest() = 0;
  virtual int DisconnectRequest() = 0;
  virtual int SendPacket(std::span<const std::uint8_t> userData, std::uint32_t* packetNumber) = 0;
  // The user data of the oldest received data frame; 1 when none is queued.
  virtual int ReceivePacket(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packetNumber) = 0;
  // A connect given up sets the link back to no link.
  virtual void ResetLinkState() = 0;
  // The link is connected: false once the phone has hung up, the cable broke or it was closed.
  virtual bool IsConnected() = 0;

  // The notification list: its head (kNotifNone when empty), its length, and a log description.
  virtual std::int32_t TakeNotification() = 0;
  virtual int NotificationCount() = 0;
  virtual std::string DescribeNotifications() = 0;
  virtual const char* NotificationName(std::int32_t value) = 0;

  virtual int ReceiveQueueSize() = 0;
  // The received frames still queued, for log lines.
  virtual std::vector<std::vector<std::uint8_t>> ReceiveQueueFrames() = 0;
  virtual void PurgeReceiveAndNotificationQueue() = 0;

  // The lock under which the link judges a received frame; held while a packet is taken.
  virtual void LockAnalysis() = 0;
  virtual void UnlockAnalysis() = 0;

 protected:
  ~LinkPort() = default;
};

}  // namespace apdu
