// Number texts, JXStr and its vector.
#include "sdk/support/text.h"

#include <windows.h>

#include <cctype>
#include <cstdarg>
#include <cstring>

#include "base/bounded_text.h"

namespace {
constexpr std::size_t kNumberText = 12;
constexpr std::size_t kPrintfBuffer = 4096;

char* localCopy(const char* text, std::size_t length) {
  char* copy = static_cast<char*>(::LocalAlloc(LMEM_FIXED, length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}
}  // namespace

char* JXIntToText(int value, char* buffer, int radix) { return JXLongToText(value, buffer, radix); }

char* JXLongToText(long value, char* buffer, int radix) {
  const std::span<char> out(buffer, kNumberText);
  if (radix == 10)
    tess::formatText(out, "%ld", value);
  else if (radix == 16)
    tess::formatText(out, "%lx", static_cast<unsigned long>(value));
  else
    out[0] = '\0';
  return buffer;
}

std::int32_t JXHexToInt(const char* text) {
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  std::uint32_t value = 0;
  for (; *p; ++p) {
    const int c = std::tolower(static_cast<unsigned char>(*p));
    value = value * 16 + static_cast<std::uint32_t>(c >= 'a' ? c - 87 : c - '0');
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

int JXReturnZero() { return 0; }
const char* JXEmptyText() { return ""; }
void JXIgnore(const char*) {}

JXStr JXStr::Copy(const JXStr& other) {
  JXStr copy{0, nullptr};
  copy.Assign(other.text);
  return copy;
}

JXStr JXStr::Move(JXStr& other) {
  JXStr moved = other;
  other = {0, nullptr};
  return moved;
}

void JXStr::Assign(const char* value) {
  Free();
  if (!value || !*value) return;
  const std::size_t n = std::strlen(value);
  text = localCopy(value, n);
  length = text ? static_cast<std::int32_t>(n) : 0;
}

void JXStr::Concat(const JXStr& b, const JXStr& c) {
  const std::string joined = std::string(b.c_str(), b.length) + std::string(c.c_str(), c.length);
  Free();
  if (joined.empty()) return;
  text = localCopy(joined.data(), joined.size());
  length = text ? static_cast<std::int32_t>(joined.size()) : 0;
}

void JXStr::Free() {
  if (text) ::LocalFree(text);
  text = nullptr;
  length = 0;
}

void JXStrPrintf(JXStr* holder, const char* format, ...) {
  char buffer[kPrintfBuffer];
  va_list args;
  va_start(args, format);
  tess::formatTextV(buffer, format, args);
  va_end(args);
  holder->Assign(buffer);
}

const JXStr& JXEmptyStr() {
  static const JXStr empty{0, nullptr};
  return empty;
}

JXStatus JXStrVectorAlloc(JXStrVector* vector, std::int32_t count) {
  vector->items = nullptr;
  vector->count = 0;
  if (count <= 0) return kJxOk;
  vector->items = static_cast<JXStr*>(::LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, sizeof(JXStr) * count));
  if (!vector->items) return JXUTErr("jxutvstr", __LINE__, kJxBufNoMemory, kJxBufNoMemory);
  vector->count = count;
  return kJxOk;
}

void JXStrVectorFree(JXStrVector* vector) {
  for (std::int32_t i = 0; i < vector->count; ++i) vector->items[i].Free();
  if (vector->items) ::LocalFree(vector->items);
  vector->items = nullptr;
  vector->count = 0;
}

JXStatus JXStrVectorResize(JXStrVector* vector, std::int32_t count) {
  if (count <= 0) {
    JXStrVectorFree(vector);
    return kJxOk;
  }
  JXStrVector grown{};
  if (const JXStatus made = JXStrVectorAlloc(&grown, count); made != kJxOk) return made;
  const std::int32_t kept = vector->count < count ? vector->count : count;
  for (std::int32_t i = 0; i < kept; ++i) grown.items[i] = JXStr::Move(vector->items[i]);
  JXStrVectorFree(vector);
  *vector = grown;
  return kJxOk;
}
