#include "phone/link/serial/at_reply.h"

namespace serial {
namespace {
constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kNoCarrier = 5;
}  // namespace

std::size_t findSubString(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return std::string_view::npos;
  const std::size_t at = text.size() - pattern.size();
  return text.substr(at) == pattern ? at : std::string_view::npos;
}

int judgeAtReply(std::string_view reply, std::string_view expected) {
  if (reply.find(expected) != std::string_view::npos) return kPassed;
  if (findSubString(reply, "NO CARRIER") != std::string_view::npos) return kNoCarrier;
  return kFailed;
}

}  // namespace serial
