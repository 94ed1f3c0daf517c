/*
 * Cuts text to the room a fixed buffer has and formats text through the C library. The copying
 * functions keep the last byte for the terminating zero, while the formatting pairs put the work
 * in the va_list form, with the variadic form only wrapping it. No state is kept between calls.
 */
#include "base/bounded_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tess {

bool copyText(std::span<char> out, std::string_view text) {
  if (out.empty()) return text.empty();
  // A buffer of 4 holds 3 characters: "abcd" is stored as "abc" and gives false, "abc" fits and
  // gives true.
  const std::size_t count = std::min(text.size(), out.size() - 1);
  if (count) std::memcpy(out.data(), text.data(), count);  // an empty view may have no data
  out[count] = '\0';
  return count == text.size();
}

bool copyTextDbcs(std::span<char> out, std::string_view text) {
  if (out.empty()) return text.empty();
  std::size_t count = std::min(text.size(), out.size() - 1);
#if defined(_WIN32)
  if (count < text.size()) {
    // Walk the characters so that a lead byte at the cut is left out with its trail byte.
    std::size_t at = 0;
    // The walk has to start at the first byte, because a trail byte may have a value that also
    // counts as a lead byte.
    while (at < count) {
      const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
      if (at + width > count) break;
      at += width;
    }
    count = at;
  }
#endif
  if (count) std::memcpy(out.data(), text.data(), count);
  out[count] = '\0';
  return count == text.size();
}

bool formatTextV(std::span<char> out, const char* format, va_list args) {
  if (out.empty()) return false;
  const int wanted = std::vsnprintf(out.data(), out.size(), format, args);
  if (wanted < 0) {
    out[0] = '\0';
    return false;
  }
  // vsnprintf returns the length of the whole text without its zero, so a result equal to the
  // buffer size already means a cut.
  return static_cast<std::size_t>(wanted) < out.size();
}

bool formatText(std::span<char> out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool whole = formatTextV(out, format, args);
  va_end(args);
  return whole;
}

std::string formatStringV(const char* format, va_list args) {
  va_list again;
  // The measuring pass uses up `args`, so the second pass needs its own copy, taken beforehand.
  va_copy(again, args);
  const int wanted = std::vsnprintf(nullptr, 0, format, args);
  std::string text;
  if (wanted > 0) {
    // vsnprintf also writes a zero, which needs one more character until the next resize drops it.
    text.resize(static_cast<std::size_t>(wanted) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(wanted));
  }
  va_end(again);
  return text;
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  return text;
}

std::string_view fixedText(std::span<const char> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace tess
