// The session layer's view of the product's link object.
#pragma once

#include <windows.h>

#include "phone/link/apdu/link_port.h"
#include "phone/link/plp/plp_api.h"
#include "phone/link/plp/plp_types.h"

class PlpLinkPort final : public apdu::LinkPort {
 public:
  explicit PlpLinkPort(CPLPApi& api) : api_(api) {}

  int Open() override { return api_.PLP_Open(); }
  int Close() override { return api_.PLP_Close(); }
  int ConnectRequest() override { return api_.PLP_ConnectRequest(); }
  int DisconnectRequest() override { return api_.PLP_DisconnectRequest(); }
  int SendPacket(std::span<const std::uint8_t> data, std::uint32_t* packet) override {
    return api_.PLP_SendPacket(data, packet);
  }
  int ReceivePacket(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packet) override {
    return api_.PLP_ReceivePacket(buffer, length, packet);
  }
  void ResetLinkState() override { api_.SetLinkState(PLPState::None); }
  bool IsConnected() override { return api_.GetLinkState() == PLPState::Connected; }

  std::int32_t TakeNotification() override { return api_.Notifications().GetClear(); }
  int NotificationCount() override { return api_.Notifications().Count(); }
  std::string DescribeNotifications() override { return api_.Notifications().Describe(); }
  const char* NotificationName(std::int32_t value) override { return GetNotifName(value); }

  int ReceiveQueueSize() override { return api_.ReceiveQueueSize(); }
  std::vector<std::vector<std::uint8_t>> ReceiveQueueFrames() override {
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto& frame : api_.ReceiveQueueCopy())
      frames.emplace_back(frame.bytes().begin(), frame.bytes().end());
    return frames;
  }
  void PurgeReceiveAndNotificationQueue() override { api_.PurgeReceiveAndNotificationQueue(); }

  void LockAnalysis() override { EnterCriticalSection(&api_.AnalysisLock()); }
  void UnlockAnalysis() override { LeaveCriticalSection(&api_.AnalysisLock()); }

 private:
  CPLPApi& api_;
};
