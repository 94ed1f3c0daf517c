#include "serial_phone.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

#ifndef TESS_HOST_BIN
#error "TESS_HOST_BIN names the host build's program folder"
#endif

namespace linktest {
namespace {

constexpr int kFirstPort = 10;  // com1 is the machine's console and is never used
constexpr int kPorts = 240;

// A COM port number of this process's own, so that tests can run side by side: one taken from
// the process id, or after it the first whose link is not there (another process's phone, or a
// link left behind that still leads to a terminal).
int portNumber(const std::string& dosDevices) {
  const int own = static_cast<int>((GetCurrentProcessId() / 4) % kPorts);
  for (int i = 0; i < kPorts; ++i) {
    const int number = kFirstPort + (own + i) % kPorts;
    const std::string link = dosDevices + "\\com" + std::to_string(number);
    if (GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES) return number;
  }
  return kFirstPort + own;
}

std::string environment(const char* name) {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::string windowsPathOf(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return "Z:" + unixPath;
}

}  // namespace

std::string unixPathOf(const std::string& windowsPath) {
  using UnixName = char* (*)(const wchar_t*);
  const auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  const std::wstring wide(windowsPath.begin(), windowsPath.end());
  char* name = convert(wide.c_str());
  if (!name) return {};
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

SerialPhone::SerialPhone(const std::filesystem::path& folder, const std::string& settings,
                         const SerialPhoneOptions& options) {
  const std::string prefix = environment("WINEPREFIX");
  if (prefix.empty()) return;
  const int number = portNumber(windowsPathOf(prefix + "/dosdevices"));
  port_ = "\\\\.\\COM" + std::to_string(number);
  const std::string link = prefix + "/dosdevices/com" + std::to_string(number);

  const auto config = folder / "phone.json";
  std::ofstream(config, std::ios::binary) << settings;
  const auto readyFile = folder / "phone.ready";
  std::string command = windowsPathOf(std::string(TESS_HOST_BIN) + "/phone_pty") + " --link " + link +
                        " --config " + unixPathOf(config.string()) + " --ready " +
                        unixPathOf(readyFile.string()) + " --idle-exit-ms " +
                        std::to_string(options.idleExitMs);
  if (options.paced) command += " --paced";
  if (options.cutAtRequest) command += " --cut-at " + std::to_string(options.cutAtRequest);
  if (!options.stats.empty()) command += " --stats " + unixPathOf(options.stats);
  if (options.lifetimeMs) command += " --lifetime-ms " + std::to_string(options.lifetimeMs);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return;
  // Wine starts a Unix program without a process handle; its port appears when it is ready.
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  // Seconds at most, even on a loaded machine; it is normally there within a tenth.
  for (int i = 0; i < 3000 && !ready_; ++i) {
    ready_ = GetFileAttributesA(readyFile.string().c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!ready_) Sleep(10);
  }
}

}  // namespace linktest
