// The text forms of Notes identities: a database id (16 hexadecimal digits) and a universal
// note id (32), the record id that the engine sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tess::notes {

struct C_DatabaseId {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  std::string text;

  static C_DatabaseId FromBinary(std::uint32_t low, std::uint32_t high);
  // Nothing for a text that is not 16 hexadecimal digits.
  static std::optional<C_DatabaseId> FromText(std::string_view text);
  bool operator==(const C_DatabaseId& other) const { return low == other.low && high == other.high; }
};

struct C_UniversalId {
  std::uint32_t fileLow = 0, fileHigh = 0, noteLow = 0, noteHigh = 0;
  std::string text;

  static std::optional<C_UniversalId> FromText(std::string_view text);
  static C_UniversalId FromWords(std::uint32_t fileHigh, std::uint32_t fileLow, std::uint32_t noteHigh,
                                 std::uint32_t noteLow);
};

}  // namespace tess::notes
