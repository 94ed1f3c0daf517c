#include "frontend/options.h"

#include <windows.h>

#include <optional>

namespace tv4 {

std::optional<std::string> environmentVariable(const char* name) {
  const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
  if (!needed) return std::nullopt;
  std::string value(needed, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), needed);
  if (!length || length >= needed) return std::nullopt;
  value.resize(length);
  return value;
}

namespace {

std::string windowsFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  return length && length < MAX_PATH ? std::string(folder, length) : std::string("C:\\Windows");
}

std::string programFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of("\\/") + 1);
}

}  // namespace

Options installedOptions() {
  Options options;
  options.programFolder = programFolder();
  options.engineLibrary = options.programFolder + "jxsync.dll";
  options.logViewers.push_back(windowsFolder() + "\\NOTEPAD.exe");
  if (const auto programs = environmentVariable("ProgramFiles"))
    options.logViewers.push_back(*programs + "\\Windows NT\\Accessories\\WORDPAD.exe");
  return options;
}

}  // namespace tv4
