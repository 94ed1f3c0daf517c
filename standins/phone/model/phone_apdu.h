// The phone's answers to the client's APDUs: each request is read by hand from its wire bytes,
// carried out on the model, and answered with a reply and, where the protocol has one, event
// reports. Written apart from the client's codec, so that a mistake in one is not cancelled
// out by the same mistake in the other. Portable.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "phone_model.h"

namespace phone {

using ApduBytes = std::vector<std::uint8_t>;

class PhoneApdu {
 public:
  explicit PhoneApdu(PhoneModel& model) : model_(model) {}

  // The APDUs that the phone sends back for one request, in order. Each is the user data of one
  // data frame: header byte 0, operation, class, code or tag, parameters.
  std::vector<ApduBytes> respond(std::span<const std::uint8_t> request);

  // The most IDs and change entries that one event report carries.
  static constexpr int kIdsPerEvent = 50;
  static constexpr int kChangesPerEvent = 28;

 private:
  PhoneModel& model_;
};

}  // namespace phone
