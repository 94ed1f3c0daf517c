// The subtype suffix " {N}" of the fields that carry the record's subtype in their text.
#include "sdk/fields/subtype_suffix.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "sdk/support/memory.h"

namespace {

// Adds a record's subtype to a field's text as a braced suffix and finds it again. JXSubtypeAppend
// builds the longer text in one buffer kept on the context, created on first use and reused, so
// the text it hands back holds only until the next append or JXSubtypeFree. JXSubtypeStrip needs
// no buffer: it leaves the text unchanged and reports the length to keep.
constexpr char kSource[] = "SST";
constexpr std::size_t kMaxSubtypeText = 10;
constexpr std::uint32_t kHolderSize = 24;

// The context's suffix buffer, set up on first use.
JXVarBuf* suffixBuffer(JXEnvContext* context) {
  if (context->subtypeSuffix) return static_cast<JXVarBuf*>(context->subtypeSuffix);
  HGLOBAL memory = nullptr;
  auto* holder = static_cast<JXVarBuf*>(JXMemAlloc(kHolderSize, &memory));
  if (!holder) return nullptr;
  if (JXVarBufInit(holder, 0, kJxSubtypeBufStep, kJxSubtypeBufMaximum) != kJxOk) {
    JXMemFree(memory, holder);
    return nullptr;
  }
  // Stored only after the buffer is initialised, so a failed setup leaves the context empty and
  // the next append tries again.
  context->subtypeSuffixMemory = memory;
  context->subtypeSuffix = holder;
  return holder;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

JXStatus JXSubtypeAppend(JXEnvContext* context, std::int32_t limit, std::int32_t* length, char** text,
                         const char* subtype) {
  JXVarBuf* buffer = suffixBuffer(context);
  if (!buffer) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  const std::int32_t had = std::max(*length, 0);
  // A copy, because *text may still point into the suffix buffer that is grown and overwritten
  // below.
  const std::string original(*text ? *text : "", static_cast<std::size_t>(had));
  const std::string_view type = std::string_view(subtype ? subtype : "").substr(0, kMaxSubtypeText);
  const std::string suffix = (had <= 1 ? "{" : " {") + std::string(type) + "}";

  const auto room = static_cast<std::size_t>(std::max(limit - 1, 0));
  // The text gives way to the suffix: with limit 20, 18 bytes of text and subtype "12", room is 19
  // and the suffix takes 5, so 14 bytes of text stay.
  std::string result = original.substr(0, room > suffix.size() ? room - suffix.size() : 0) + suffix;
  const bool cut = result.size() > room || result.size() < original.size() + suffix.size();
  // Happens when the suffix alone exceeds the room; the suffix itself is then cut.
  if (result.size() > room) result.resize(room);

  if (JXVarBufGrow(buffer, static_cast<std::int32_t>(result.size() + 1)) != kJxOk)
    return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  char* out = static_cast<char*>(buffer->data);
  std::memcpy(out, result.c_str(), result.size() + 1);
  *text = out;
  *length = static_cast<std::int32_t>(result.size());
  return cut ? kJxValueTruncated : kJxOk;
}

JXStatus JXSubtypeStrip(JXEnvContext* context, char** text, std::int32_t* position, std::int32_t,
                        char* digits) {
  if (digits) digits[0] = '\0';
  const std::string_view value(*text ? *text : "");
  *position = static_cast<std::int32_t>(value.size());
  if (context->optionFlags & kJxOptionNoSubtypeField) return kJxOk;

  std::size_t end = value.size();
  while (end > 0 && value[end - 1] == ' ') --end;
  if (end < 3 || value[end - 1] != '}') return kJxOk;
  std::size_t open = end - 1;
  while (open > 0 && isDigit(value[open - 1])) --open;
  // For "Call {12}" followed by spaces, end is 9, open 6 and count 2; brace is then 5 and
  // *position 4.
  const std::size_t count = end - 1 - open;
  if (open == 0 || value[open - 1] != '{' || count == 0 || count > kJxMaxSubtypeDigits) return kJxOk;
  const std::size_t brace = open - 1;
  if (brace > 0 && value[brace - 1] != ' ') return kJxOk;

  if (digits) {
    std::memcpy(digits, value.data() + open, count);
    digits[count] = '\0';
  }
  *position = static_cast<std::int32_t>(brace > 0 ? brace - 1 : 0);
  return kJxOk;
}

void JXSubtypeFree(JXEnvContext* context) {
  auto* holder = static_cast<JXVarBuf*>(context->subtypeSuffix);
  if (!holder) return;
  JXVarBufFree(holder);
  JXMemFree(context->subtypeSuffixMemory, holder);
  // Cleared so that a second call does nothing and a later append sets up a new buffer.
  context->subtypeSuffix = nullptr;
  context->subtypeSuffixMemory = nullptr;
}
