/*
 * Answers from the header alone: a success reply, four zero bytes more for a get, an event with
 * the same tag for an action, nothing when under four bytes.
 */
#include "trivial_responder.h"

#include "phone_link.h"

namespace phone {
namespace {
constexpr std::uint8_t kOpAction = 4, kOpGet = 6, kOpEvent = 7;
}

std::vector<Apdu> TrivialResponder::respond(std::span<const std::uint8_t> request) {
  if (request.size() < 4) return {};
  const std::uint8_t operation = request[1] & 0x3F;
  Apdu reply = replyHeader(request, 0);
  if (operation == kOpGet) reply.insert(reply.end(), {0, 0, 0, 0});
  if (operation != kOpAction) return {reply};
  return {reply, Apdu{0x00, kOpEvent, request[2], request[3]}};
}

}  // namespace phone
