// FWNLog.log: one log for every module of the process, each line naming its module.
//
// A line is written when its level bit is in the mask, "LogLevel" of the connection key
// (errors and summaries when it is missing); a filtered line costs a comparison, no
// formatting. The log lies in "LogFolder" of the same key, or beside this library.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "base/module_of.h"
#include "contracts/kx9utils.h"
#include "utils/module.h"

namespace {

constexpr DWORD kDefaultLevels = kLogError | kLogSummary;
constexpr char kLogFileName[] = "FWNLog.log";
constexpr char kLevelsValue[] = "LogLevel";
constexpr char kFolderValue[] = "LogFolder";
constexpr std::size_t kHexBytesPerLine = 16;

struct ModuleName {
  HMODULE module;
  std::string name;
};

class Log {
 public:
  bool wants(int level) const { return (static_cast<DWORD>(level) & levels_.load()) != 0; }

  void initialize(HMODULE caller, const char* name) {
    DWORD levels = kDefaultLevels;
    char folder[MAX_PATH] = {};
    const bool configured = RegHKCU_GetDwordValue(kConnectionKey, kLevelsValue, &levels) != 0;
    const bool hasFolder = RegHKCU_GetStringValue(kConnectionKey, kFolderValue, folder, sizeof folder) != 0;

    AcquireSRWLockExclusive(&lock_);
    levels_ = configured ? levels : kDefaultLevels;
    const std::string path =
        (hasFolder && folder[0] ? std::string(folder) : tess::utils::moduleFolder()) + "\\" + kLogFileName;
    if (path != path_) {
      file_.reset(CreateFileA(path.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
      path_ = path;
    }
    const auto known =
        std::find_if(names_.begin(), names_.end(), [&](const auto& m) { return m.module == caller; });
    if (known != names_.end())
      known->name = name;
    else
      names_.push_back({caller, name});
    ReleaseSRWLockExclusive(&lock_);
  }

  void write(HMODULE caller, std::string_view text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    AcquireSRWLockExclusive(&lock_);
    const std::string line =
        tess::formatString("%04u-%02u-%02u %02u:%02u:%02u.%03u [%5lu] %-8s ", now.wYear, now.wMonth, now.wDay,
                           now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentThreadId(),
                           nameOf(caller).c_str()) +
        std::string(text) + "\r\n";
    if (file_) {
      DWORD written = 0;
      WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    ReleaseSRWLockExclusive(&lock_);
  }

 private:
  std::string nameOf(HMODULE caller) const {
    for (const auto& m : names_)
      if (m.module == caller) return m.name;
    return "?";
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  std::atomic<DWORD> levels_{kDefaultLevels};
  std::string path_;
  tess::UniqueFileHandle file_;
  std::vector<ModuleName> names_;
};

Log& theLog() {
  static Log log;
  return log;
}

HMODULE callerOf(void* returnAddress) { return tess::moduleContaining(returnAddress); }

}  // namespace

KX9UTILS_API void FWNLog_Initialize(char* name, char*, int*) {
  theLog().initialize(callerOf(__builtin_return_address(0)), name ? name : "?");
}

KX9UTILS_API void FWNLog_Printf(int level, const char* format, ...) {
  if (!theLog().wants(level) || !format) return;
  va_list args;
  va_start(args, format);
  const std::string text = tess::formatStringV(format, args);
  va_end(args);
  theLog().write(callerOf(__builtin_return_address(0)), text);
}

KX9UTILS_API void FWNLogWriteString(int level, const char* text, const char* sourceFile, int line) {
  if (!theLog().wants(level)) return;
  theLog().write(callerOf(__builtin_return_address(0)),
                 tess::formatString("%s [%s:%d]", text ? text : "", sourceFile ? sourceFile : "?", line));
}

KX9UTILS_API void FWNLog_WriteHex(int level, unsigned char* data, long length, char* title) {
  if (!theLog().wants(level)) return;
  const HMODULE caller = callerOf(__builtin_return_address(0));
  const std::size_t count = data && length > 0 ? static_cast<std::size_t>(length) : 0;
  theLog().write(caller, tess::formatString("%s (%zu bytes)", title ? title : "", count));
  for (std::size_t at = 0; at < count; at += kHexBytesPerLine) {
    std::string hex, printable;
    for (std::size_t i = at; i < std::min(count, at + kHexBytesPerLine); ++i) {
      hex += tess::formatString("%02X ", data[i]);
      printable += (data[i] >= 0x20 && data[i] < 0x7F) ? static_cast<char>(data[i]) : '.';
    }
    theLog().write(caller, tess::formatString("  %04zX: %-48s %s", at, hex.c_str(), printable.c_str()));
  }
}
