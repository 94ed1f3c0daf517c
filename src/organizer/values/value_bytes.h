// Reading and writing the raw bytes of stored values, and the engine's decimal numbers.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tess::organizer {

// A value of type T from bytes that need not be aligned.
template <typename T>
T loadValue(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

template <typename T>
std::span<const std::uint8_t> bytesOf(const T& v) {
  return {reinterpret_cast<const std::uint8_t*>(&v), sizeof v};
}

// A decimal number at the head of the text after blanks, as the engine writes numbers; 0 when
// there is none.
inline std::int64_t decimalNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace tess::organizer
