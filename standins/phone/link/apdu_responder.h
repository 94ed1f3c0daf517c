// The seam between the phone's link end and its data: one APDU from the client in, the APDUs
// that the phone sends back out (a reply, and for most actions an event report after it). Each
// APDU out becomes the user data of one data frame. Portable.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace phone {

using Apdu = std::vector<std::uint8_t>;

class ApduResponder {
 public:
  virtual ~ApduResponder() = default;
  // Called on the phone's link thread, one request at a time.
  virtual std::vector<Apdu> respond(std::span<const std::uint8_t> request) = 0;
};

// The responder of the served phone (Tarnwick.dll and the pseudo-terminal), made from the
// phone's JSON settings. The data model defines it; without the model, the trivial responder
// does.
std::unique_ptr<ApduResponder> makePhoneResponder(std::string_view settingsJson);

}  // namespace phone
