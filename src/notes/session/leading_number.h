// The number at the head of a text, as the Notes items, the settings and the state file hold
// numbers: blanks, an optional sign and digits, anything after them ignored.
#pragma once

#include <cctype>
#include <charconv>
#include <string_view>

namespace tess::notes {

// 0 when the text does not begin with a number, or when the number does not fit.
inline long leadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  long value = 0;
  if (std::from_chars(text.data() + at, text.data() + text.size(), value).ec != std::errc()) return 0;
  return value;
}

inline long leadingNumber(const char* text) { return text ? leadingNumber(std::string_view(text)) : 0; }

}  // namespace tess::notes
