// Typed look-up of a DLL's export, by name or by ordinal.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tess {

// The export `name` of `module` as a `Fn`, or null when it is missing.
template <typename Fn>
Fn procAddress(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The export at `ordinal` of `module` as a `Fn`, or null when it is missing.
template <typename Fn>
Fn procAddress(HMODULE module, std::uint16_t ordinal) {
  return procAddress<Fn>(module, MAKEINTRESOURCEA(ordinal));
}

}  // namespace tess
