// How the generated scanners read their input: one symbol per unit, all units from 0x80 up
// sharing one symbol, since no pattern tells them apart.
#pragma once

#include <cstddef>

namespace tess::notes {

constexpr unsigned char unitClass(char16_t unit) {
  return unit < 0x80 ? static_cast<unsigned char>(unit) : 0x80;
}

// No token is longer than this. A longest-match scanner that tries a long pattern and falls
// back to a short one reads ahead again from the next unit; the bound keeps a text of any
// length linear to scan. Addresses, phrases and groups are far shorter.
inline constexpr std::ptrdiff_t kMaxTokenUnits = 2048;

inline const char16_t* tokenLimit(const char16_t* start, const char16_t* end) {
  return end - start > kMaxTokenUnits ? start + kMaxTokenUnits : end;
}

}  // namespace tess::notes
