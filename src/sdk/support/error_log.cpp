// OtTrace.log: error and trace lines, rotation by size under a machine-wide mutex, and the table
// of reporting entries that OtSSLog.dll may take over.
#include "sdk/support/error_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstring>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "base/lazy.h"
#include "sdk/support/log_state.h"
#include "sdk/support/option_file.h"

namespace tess::sdk {
namespace {

constexpr char kLogFileName[] = "OtTrace.log";
constexpr char kLoggingLibrary[] = "OtSSLog.dll";
constexpr char kRotationMutex[] = "<Orrin MusicalBackupsToControlLogFileSize Mutex>";
constexpr DWORD kRotationWait = 10000;
constexpr int kOpenRetries = 60;
constexpr char kEol[] = "\r\n";
constexpr std::size_t kTraceBufferSize = 1052;

// The replaceable entries, in the order of the logging library's exports.
struct Entries {
  JXStatus (*error)(const char*, int, JXStatus, JXStatus);
  JXStatus (*errorL)(const char*, int, long, JXStatus);
  JXStatus (*errorS)(const char*, int, const char*, JXStatus);
  JXStatus (*errorSL)(const char*, int, const char*, long, JXStatus);
  int (*deleteLog)();
  int (*rotate)(const char*, int);
  JXStatus (*trace0)(const char*);
  JXStatus (*trace00)(const char*);
  JXStatus (*trace1)(const char*, int, const char*);
  void (*setLogFileName)(const char*);
  void (*setLogFilePath)(const char*);
  const char* (*getLogFilePath)();
  int (*backupLogFile)();
  void (*setProfileId)(const char*);
  const char* (*getProfileId)();
};

// The time as 24 characters: "Tue Dec 29 13:41:30 2026".
std::string clockText() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  return formatString("%s %s %2u %02u:%02u:%02u %04u", kDays[t.wDayOfWeek % 7], kMonths[(t.wMonth + 11) % 12],
                      t.wDay, t.wHour, t.wMinute, t.wSecond, t.wYear);
}

// The time of day with milliseconds: "13:41:30.125".
std::string traceClockText() {
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  return formatString("%02u:%02u:%02u.%03u", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

bool fileSize(const std::string& path, ULONGLONG* size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  *size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool writeAll(HANDLE file, std::string_view text) {
  DWORD written = 0;
  return ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

// Writes one line into the log; the log is closed again at once.
JXStatus writeLine(const std::string& line) {
  HANDLE raw = INVALID_HANDLE_VALUE;
  const JXStatus opened = OpenErrorLog(&raw);
  if (opened != kJxOk) return opened;
  UniqueFileHandle file(raw);
  writeAll(file.get(), line);
  return kJxOk;
}

// --- Built-in entries ---

JXStatus builtinError(const char* source, int line, JXStatus code, JXStatus result) {
  writeLine(formatString("%.24s: Error %d.%d at %.256s line %d%s", clockText().c_str(), code, result, source,
                         line, kEol));
  return result;
}

JXStatus builtinErrorL(const char* source, int line, long value, JXStatus result) {
  writeLine(formatString("%.24s: Error 0x%lx.%ld.0x%lx.%d at %.256s line %d%s", clockText().c_str(),
                         static_cast<unsigned long>(value), value, static_cast<unsigned long>(result), result,
                         source, line, kEol));
  return result;
}

JXStatus builtinErrorS(const char* source, int line, const char* text, JXStatus result) {
  writeLine(formatString("%.24s: Error %.150s.%d at %.256s line %d%s", clockText().c_str(), text, result,
                         source, line, kEol));
  return result;
}

JXStatus builtinErrorSL(const char* source, int line, const char* text, long value, JXStatus result) {
  writeLine(formatString("%.24s: Error %.150s.%ld.%d at %.256s line %d%s", clockText().c_str(), text, value,
                         result, source, line, kEol));
  return result;
}

int builtinDeleteLog() {
  const auto& state = detail::logState();
  const std::string path = JXUTGetLogFilePath();
  if (!exists(path)) return 0;
  if (state.backups == 0) return ::DeleteFileA(path.c_str()) ? 0 : -1;
  return ::JXUTMusicalBackups(path.c_str(), state.backups);
}

JXStatus builtinTrace0(const char* text) {
  return writeLine(formatString("%s: %.490s%s", traceClockText().c_str(), text, kEol));
}

JXStatus builtinTrace00(const char* text) { return writeLine(std::string(text) + kEol); }

JXStatus builtinTrace1(const char* source, int line, const char* text) {
  return writeLine(
      formatString("%s: %.190s at %.256s line %d%s", traceClockText().c_str(), text, source, line, kEol));
}

void builtinSetLogFileName(const char* name) {
  auto& state = detail::logState();
  state.logPath = detail::folderOf(JXUTGetLogFilePath()) + name;
  state.logPathExplicit = true;
}

void builtinSetLogFilePath(const char* path) {
  auto& state = detail::logState();
  state.logPath.assign(path, ::strnlen(path, detail::kMaxPath - 1));
  state.logPathExplicit = true;
}

const char* builtinGetLogFilePath() {
  auto& state = detail::logState();
  if (state.logPath.empty()) state.logPath = detail::defaultLogPath();
  return state.logPath.c_str();
}

int builtinBackupLogFile() { return 0; }
void builtinSetProfileId(const char*) {}
const char* builtinGetProfileId() { return ""; }

Entries g_entries = {builtinError,          builtinErrorL,         builtinErrorS,
                     builtinErrorSL,        builtinDeleteLog,      ::JXUTMusicalBackups,
                     builtinTrace0,         builtinTrace00,        builtinTrace1,
                     builtinSetLogFileName, builtinSetLogFilePath, builtinGetLogFilePath,
                     builtinBackupLogFile,  builtinSetProfileId,   builtinGetProfileId};
bool g_initialised = false;

template <typename Fn>
void bind(HMODULE library, const char* name, Fn& entry) {
  if (const FARPROC found = ::GetProcAddress(library, name))
    entry = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(found));
}

// Once per process: the logging library takes over, or the log settings come from the option file.
void initialise() {
  if (g_initialised) return;
  g_initialised = true;
  HMODULE library = ::GetModuleHandleA(kLoggingLibrary);
  if (!library) library = ::LoadLibraryA(kLoggingLibrary);
  if (library) {
    bind(library, "OtSSLog_Error", g_entries.error);
    bind(library, "OtSSLog_Error_L", g_entries.errorL);
    bind(library, "OtSSLog_Error_S", g_entries.errorS);
    bind(library, "OtSSLog_Error_SL", g_entries.errorSL);
    bind(library, "OtSSLog_ErrorLogDelete", g_entries.deleteLog);
    bind(library, "OtSSLog_MusicalBackups", g_entries.rotate);
    bind(library, "OtSSLog_Trace0", g_entries.trace0);
    bind(library, "OtSSLog_Trace00", g_entries.trace00);
    bind(library, "OtSSLog_Trace1", g_entries.trace1);
    bind(library, "OtSSLog_SetLogFileName", g_entries.setLogFileName);
    bind(library, "OtSSLog_SetLogFilePath", g_entries.setLogFilePath);
    bind(library, "OtSSLog_GetLogFilePath", g_entries.getLogFilePath);
    bind(library, "OtSSLog_BackupLogFile", g_entries.backupLogFile);
    bind(library, "OtSSLog_SetProfileID", g_entries.setProfileId);
    bind(library, "OtSSLog_GetProfileID", g_entries.getProfileId);
    return;
  }
  builtinGetLogFilePath();
  auto& state = detail::logState();
  state.maxSize =
      JXOptReadInt(kGeneralSection, "ErrLogMaxSize", static_cast<int>(detail::kDefaultLogMaxSize));
  state.backups = JXOptReadInt(kGeneralSection, "ErrLogBackups", 0);
  state.rotationCount = state.backups < 1 ? 1 : state.backups;
}

// Rotates the log when it has reached its limit; true when the log starts afresh.
bool rotateWhenFull(const std::string& path) {
  const auto& state = detail::logState();
  ULONGLONG size = 0;
  if (!fileSize(path, &size) || size < static_cast<ULONGLONG>(state.maxSize)) return false;
  UniqueKernelHandle mutex(::CreateMutexA(nullptr, FALSE, kRotationMutex));
  const bool held = mutex && ::WaitForSingleObject(mutex.get(), kRotationWait) != WAIT_TIMEOUT;
  bool fresh = false;
  if (fileSize(path, &size)) {
    if (size >= static_cast<ULONGLONG>(state.maxSize))
      fresh = g_entries.rotate(path.c_str(), state.rotationCount) == 0;
    else
      fresh = size == 0;  // another process rotated it meanwhile
  }
  if (held) ::ReleaseMutex(mutex.get());
  return fresh;
}

}  // namespace

void setLogOpenRetryDelay(DWORD milliseconds) { detail::logState().retryDelay = milliseconds; }

}  // namespace tess::sdk

namespace tess::sdk::detail {

namespace {
tess::Lazy<LogState> g_logState;
}  // namespace

LogState& logState() { return g_logState.get(); }

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string defaultLogPath() {
  char program[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  const std::string programFolder = folderOf(std::string(program, length < MAX_PATH ? length : 0));
  const auto& state = logState();
  if (state.optionDirSet && state.optionDir != programFolder) return state.optionDir + kLogFileName;
  return programFolder + kLogFileName;
}

}  // namespace tess::sdk::detail

using tess::sdk::g_entries;
using tess::sdk::initialise;

JXStatus OpenErrorLog(HANDLE* file) {
  using namespace tess::sdk;
  initialise();
  *file = INVALID_HANDLE_VALUE;
  auto& state = detail::logState();
  const std::string path = JXUTGetLogFilePath();
  const bool rotated = rotateWhenFull(path);

  int retries = 0;
  HANDLE opened = INVALID_HANDLE_VALUE;
  for (;;) {
    opened = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened != INVALID_HANDLE_VALUE || retries == kOpenRetries) break;
    ::Sleep(state.retryDelay);
    ++retries;
  }
  if (opened == INVALID_HANDLE_VALUE) {
    ++state.failedOpenings;
    return kJxCannotAppendLog;
  }

  LARGE_INTEGER size{};
  const bool empty = ::GetFileSizeEx(opened, &size) && size.QuadPart == 0;
  if (rotated || empty)
    writeAll(opened, tess::formatString("%.24s -- Orrintech Tessaline Log File --%s%s", clockText().c_str(),
                                        kEol, kEol));
  if (retries > 0)
    writeAll(opened, tess::formatString("%s%s** %d JX_OPEN Retries Were Required **%s%s", kEol, kEol, retries,
                                        kEol, kEol));
  if (state.failedOpenings > 0) {
    writeAll(opened, tess::formatString(
                         "%s%s** The previous %d logging attempts were thwarted by 'OpenErrorLog' failures "
                         "**%s%s",
                         kEol, kEol, state.failedOpenings, kEol, kEol));
    state.failedOpenings = 0;
  }
  *file = opened;
  return kJxOk;
}

int JXUTMusicalBackups(const char* path, int count) {
  if (count > tess::sdk::detail::kMaxBackups) count = tess::sdk::detail::kMaxBackups;
  const std::string log(path);
  const auto dot = log.find_last_of('.');
  const auto slash = log.find_last_of('\\');
  const std::string stem =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? log.substr(0, dot) : log;
  const auto backup = [&](int k) { return tess::formatString("%s.bk%x", stem.c_str(), k); };
  int result = 0;
  for (int k = count; k >= 1; --k) {
    const std::string target = backup(k - 1);
    if (tess::sdk::exists(target)) result = ::DeleteFileA(target.c_str()) ? 0 : -1;
    const std::string predecessor = k == 1 ? log : backup(k - 2);
    if (tess::sdk::exists(predecessor)) result = ::MoveFileA(predecessor.c_str(), target.c_str()) ? 0 : -1;
  }
  if (tess::sdk::exists(log)) result = ::DeleteFileA(log.c_str()) ? 0 : -1;
  return result;
}

JXStatus JXUTErr(const char* source, int line, JXStatus code, JXStatus result) {
  initialise();
  return g_entries.error(source, line, code, result);
}
JXStatus JXUTErrL(const char* source, int line, long value, JXStatus result) {
  initialise();
  return g_entries.errorL(source, line, value, result);
}
JXStatus JXUTErrS(const char* source, int line, const char* text, JXStatus result) {
  initialise();
  return g_entries.errorS(source, line, text, result);
}
JXStatus JXUTErrSL(const char* source, int line, const char* text, long value, JXStatus result) {
  initialise();
  return g_entries.errorSL(source, line, text, value, result);
}
JXStatus JXUTTrace0(const char* text) {
  initialise();
  return g_entries.trace0(text);
}
JXStatus JXUTTrace00(const char* text) {
  initialise();
  return g_entries.trace00(text);
}
JXStatus JXUTTrace1(const char* source, int line, const char* text) {
  initialise();
  return g_entries.trace1(source, line, text);
}
int JXUTErrorLogDelete() {
  initialise();
  return g_entries.deleteLog();
}
void JXUTSetLogFileName(const char* name) { g_entries.setLogFileName(name); }
void JXUTSetLogFilePath(const char* path) { g_entries.setLogFilePath(path); }
const char* JXUTGetLogFilePath() { return g_entries.getLogFilePath(); }
int JXUTBackupLogFile() { return g_entries.backupLogFile(); }
void JXUTSetProfileID(const char* id) { g_entries.setProfileId(id); }
const char* JXUTGetProfileID() { return g_entries.getProfileId(); }

namespace {
// Read on the first trace of each load of the library.
struct TraceVerbosity {
  int level = tess::sdk::readSwitch("TranslatorLogVerbosity", 0);
};
tess::Lazy<TraceVerbosity> g_traceVerbosity;
}  // namespace

JXStatus JXTracePrintf(int level, const char* format, ...) {
  const int verbosity = g_traceVerbosity.get().level;
  if (verbosity < level) return verbosity;
  char buffer[tess::sdk::kTraceBufferSize];
  va_list args;
  va_start(args, format);
  tess::formatTextV(buffer, format, args);
  va_end(args);
  return JXUTTrace0(buffer);
}
