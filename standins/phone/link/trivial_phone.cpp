// The served phone's responder while no data model is linked.

#include "trivial_responder.h"

namespace phone {
std::unique_ptr<ApduResponder> makePhoneResponder(std::string_view) {
  return std::make_unique<TrivialResponder>();
}
}  // namespace phone
