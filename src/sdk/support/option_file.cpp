// jxoptcfg.cfg: integer switches read through the private-profile functions.
#include "sdk/support/option_file.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "sdk/support/error_log.h"
#include "sdk/support/log_state.h"

namespace tess::sdk {
namespace {

constexpr char kOptionFileName[] = "jxoptcfg.cfg";
constexpr DWORD kMaxValueLength = 64;

int readIntAs(const char* section, const char* writtenSection, const char* key, int fallback) {
  const std::string path = optionFilePath();
  char value[kMaxValueLength + 1] = {};
  ::GetPrivateProfileStringA(section, key, "", value, sizeof value, path.c_str());
  if (value[0] != '\0') return static_cast<int>(std::strtol(value, nullptr, 10));
  ::WritePrivateProfileStringA(writtenSection, key, std::to_string(fallback).c_str(), path.c_str());
  return fallback;
}

}  // namespace

std::string optionFilePath() {
  auto& state = detail::logState();
  if (state.optionPath.empty()) state.optionPath = detail::folderOf(JXUTGetLogFilePath()) + kOptionFileName;
  return state.optionPath;
}

int readSwitch(const char* key, int fallback) {
  return readIntAs(kSwitchSection, kSwitchSectionWritten, key, fallback);
}

}  // namespace tess::sdk

int JXOptReadInt(const char* section, const char* key, int fallback) {
  return tess::sdk::readIntAs(section, section, key, fallback);
}

void JXOptSetDir(const char* directory) {
  using namespace tess::sdk;
  auto& state = detail::logState();
  state.optionDir.assign(directory, ::strnlen(directory, detail::kMaxPath - 1));
  state.optionDirSet = true;
  if (detail::folderOf(optionFilePath()) == state.optionDir) return;
  // The default log follows the option folder, and the option file lies beside the log.
  if (!state.logPathExplicit) state.logPath = detail::defaultLogPath();
  state.optionPath.clear();
  optionFilePath();
}
