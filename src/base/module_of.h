// The module whose image holds an address: the DLL or program that a function, a variable or a
// return address belongs to.
#pragma once

#include <windows.h>

namespace tess {

// The module that contains `address`, or null when none does. No reference is taken: the handle
// is good only while something else keeps the module loaded.
inline HMODULE moduleContaining(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

// The module that contains `address` with a counted reference, which keeps it loaded until the
// caller gives it back with FreeLibrary or FreeLibraryAndExitThread; null when no module holds it.
inline HMODULE referenceModuleContaining(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

}  // namespace tess
