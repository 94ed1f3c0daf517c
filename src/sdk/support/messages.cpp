// JXLoadMsg: string-table messages with their argument markers filled in.
#include "sdk/support/messages.h"

#include "base/bounded_text.h"

namespace {
constexpr int kLoadBufferSize = 512;
constexpr char kArgumentMarker = '\001';
}  // namespace

JXStatus JXLoadMsg(HMODULE* module, int number, char* buffer, int size,
                   std::initializer_list<const char*> arguments) {
  if (!buffer || size <= 0) return kJxMsgTruncated;
  const std::span<char> out(buffer, static_cast<std::size_t>(size));
  char text[kLoadBufferSize] = {};
  const int length =
      ::LoadStringA(module ? *module : nullptr, static_cast<UINT>(number), text, kLoadBufferSize);
  if (length <= 0) {
    tess::formatText(out, "Msg #%d not found. ", number);
    return kJxMsgNotFound;
  }
  const std::size_t room = out.size() - 1;
  std::size_t used = 0;
  auto next = arguments.begin();
  const auto put = [&](char c) {
    if (used == room) return false;
    out[used++] = c;
    return true;
  };
  JXStatus result = kJxOk;
  for (int i = 0; i < length && result == kJxOk; ++i) {
    if (text[i] != kArgumentMarker) {
      if (!put(text[i])) result = kJxMsgTruncated;
      continue;
    }
    const char* argument = next != arguments.end() ? *next++ : "";
    for (const char* p = argument ? argument : ""; *p && result == kJxOk; ++p)
      if (!put(*p)) result = kJxMsgTruncated;
  }
  out[used] = '\0';
  return result;
}
