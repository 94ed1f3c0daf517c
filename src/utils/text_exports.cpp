// The exported GSM text conversions. Each works in place when source and destination are
// the same buffer: the result is built apart and copied in at the end.
#include <algorithm>
#include <cstring>
#include <string>

#include "contracts/kx9utils.h"
#include "utils/gsm_text.h"

KX9UTILS_API void ConvertString_GSM_2_ISOASCII(const char* src, int length, char* dst, int dstSize) {
  if (!dst || dstSize <= 0) return;
  if (!src || length <= 0) {
    dst[0] = '\0';
    return;
  }
  const std::string text = tess::gsm::toWindows1252(
      {reinterpret_cast<const std::uint8_t*>(src), static_cast<std::size_t>(length)});
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(dstSize) - 1);
  std::memmove(dst, text.data(), count);
  dst[count] = '\0';
}

KX9UTILS_API void ConvertString_ISOASCII_2_GSM(const char* src, char* dst, int* length) {
  if (!length) return;
  if (!src || !dst || *length <= 0) {
    *length = 0;
    return;
  }
  const auto room = static_cast<std::size_t>(*length);
  const auto gsm = tess::gsm::fromWindows1252({src, strnlen(src, room)}, room);
  std::memmove(dst, gsm.data(), gsm.size());
  *length = static_cast<int>(gsm.size());
}

KX9UTILS_API void CleanseGSMString(const char* src, char* dst, BYTE* changed) {
  if (changed) *changed = 0;
  if (!src || !dst) return;
  const std::string_view text(src);
  const std::string clean = tess::gsm::cleanse(text);
  if (changed) *changed = clean != text ? 1 : 0;
  std::memmove(dst, clean.c_str(), clean.size() + 1);
}
