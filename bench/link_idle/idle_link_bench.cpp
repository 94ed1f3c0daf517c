// The processor time that an open, idle link takes: Linkora.dll with the synchronisation
// session open over the emulated phone, left alone for a few seconds, as a share of one core.

#include <windows.h>

#include <cstdio>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"

namespace {

constexpr DWORD kIdleMs = 4000;
constexpr double kLimit = 0.01;

template <typename F>
F* bind(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

double processSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](FILETIME t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

}  // namespace

int main() {
  RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - PLP");
  const HMODULE library = LoadLibraryA("Linkora.dll");
  if (!library) return std::fprintf(stderr, "Linkora.dll not loaded\n"), 1;
  const auto openSync = bind<decltype(SyncOpenSession)>(library, "SyncOpenSession");
  const auto closeSync = bind<decltype(SyncCloseSession)>(library, "SyncCloseSession");
  if (!openSync || !closeSync || openSync(1) != 0) return std::fprintf(stderr, "link not opened\n"), 1;

  const double cpuBefore = processSeconds();
  const DWORD start = GetTickCount();
  Sleep(kIdleMs);
  const double wall = (GetTickCount() - start) / 1000.0;
  const double share = (processSeconds() - cpuBefore) / wall;

  closeSync(0, 0);
  FreeLibrary(library);
  std::printf("idle_link_cpu_share %.4f %.2f\n", share, kLimit);
  return share <= kLimit ? 0 : 1;
}
