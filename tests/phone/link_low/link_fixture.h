// A link object over the emulator transport, with the session layer's event, for tests that
// drive the link directly. Frames are built here by hand, apart from the product's code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "phone/link/plp/plp_api.h"
#include "phone/link/serial/comm_api.h"

namespace linktest {

using Bytes = std::vector<std::uint8_t>;

Bytes withChecksum(Bytes frame);
Bytes dataFrame(std::uint8_t ns, const Bytes& user);
Bytes numbered(std::uint8_t command, std::uint8_t number);  // Ack, Nack, FLC
Bytes connectInd(std::uint8_t window, std::uint16_t size);
Bytes userDataOf(const Bytes& frame);

inline constexpr PlpTimings kFastLink{200, 20, 20, 5};
inline constexpr CommTimings kFastComm{0, 0, 200, 20, 0};

class Link {
 public:
  // `library`: the emulator library that plays the phone.
  explicit Link(const char* library, PlpTimings timings = kFastLink);
  ~Link();

  HANDLE event() const { return event_; }
  CPLPApi& api() { return *api_; }
  CCommApi& comm() { return *comm_; }

  // The next notification, looking at the list before every wait; nothing within `ms`.
  std::optional<PLPNotif> nextNotif(DWORD ms = 2000);
  // Skips notifications until `wanted`; false when it does not come within `ms`.
  bool waitFor(PLPNotif wanted, DWORD ms = 2000);
  bool waitForPacket(DWORD ms = 2000);
  std::optional<Bytes> receive();

 private:
  HANDLE event_;
  std::unique_ptr<CCommApi> comm_;
  std::unique_ptr<CPLPApi> api_;
};

// The test as the phone, through LinkProbe.dll.
class Probe {
 public:
  Probe();
  // The next frame the link sent, within `ms`.
  std::optional<Bytes> sent(DWORD ms = 2000);
  // The next frame the link sent that is not an Ack.
  std::optional<Bytes> sentOtherThanAck(DWORD ms = 2000);
  void deliver(const Bytes& frame);

 private:
  HMODULE library_;
  int (*take_)(unsigned char*, int) = nullptr;
  int (*deliver_)(unsigned char*, int, unsigned long) = nullptr;
  HANDLE sentEvent_ = nullptr;
  unsigned long number_ = 0;
};

}  // namespace linktest
