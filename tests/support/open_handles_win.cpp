/*
 * Asks the system for the count and, when that fails or gives 0, probes handle values one by one.
 */
#include "support/open_handles.h"

#include <windows.h>

namespace tess::test {

unsigned long openHandles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  constexpr ULONG_PTR kHandleValues = 1 << 18;
  constexpr ULONG_PTR kHandleStep = 4;  // handle values are multiples of four
  // Probes 4 to 262140, 65535 values in all.
  for (ULONG_PTR value = kHandleStep; value < kHandleValues; value += kHandleStep) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

}  // namespace tess::test
