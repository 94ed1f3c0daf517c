// How the generated scanners read their input: one symbol per unit, all units from 0x80 up
// sharing one symbol, since no pattern tells them apart.
#pragma once

namespace tess::notes {

constexpr unsigned char unitClass(char16_t unit) {
  return unit < 0x80 ? static_cast<unsigned char>(unit) : 0x80;
}

}  // namespace tess::notes
