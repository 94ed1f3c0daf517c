// The seam between the phone's link end and its data: one APDU from the client in, the APDUs
// that the phone sends back out (a reply, and for most actions an event report after it). Each
// APDU out becomes the user data of one data frame. Portable.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace phone {

using Apdu = std::vector<std::uint8_t>;

class ApduResponder {
 public:
  virtual ~ApduResponder() = default;
  // Called on the phone's link thread, one request at a time.
  virtual std::vector<Apdu> respond(std::span<const std::uint8_t> request) = 0;
};

}  // namespace phone
