// The log and option settings held once per process, shared by the error log and the option file.
// They are set up on the engine's thread and are not locked.
#pragma once

#include <windows.h>

#include <string>

namespace tess::sdk::detail {

inline constexpr std::size_t kMaxPath = 260;
inline constexpr long kDefaultLogMaxSize = 500000;
inline constexpr int kMaxBackups = 16;

struct LogState {
  std::string logPath;  // empty until worked out or set
  bool logPathExplicit = false;
  long maxSize = kDefaultLogMaxSize;
  int backups = 0;         // as configured
  int rotationCount = 1;   // the configured backups, but at least 1
  int failedOpenings = 0;  // not yet reported in the log
  std::string optionDir;
  bool optionDirSet = false;
  std::string optionPath;  // empty until worked out
  DWORD retryDelay = 50;
};

LogState& logState();
// The default log path: the program's folder, or the option folder when one was named.
std::string defaultLogPath();
// The folder part of a path, up to and including its last backslash.
std::string folderOf(const std::string& path);

}  // namespace tess::sdk::detail
