// A phone that knows APDU headers and nothing else: every attach, detach and get succeeds (a
// get reads 0), and every action is answered by a success reply and an event report of the same
// tag without parameters. Enough to carry the link's traffic where the data does not matter.
#pragma once

#include "apdu_responder.h"

namespace phone {

class TrivialResponder : public ApduResponder {
 public:
  std::vector<Apdu> respond(std::span<const std::uint8_t> request) override;
};

}  // namespace phone
