// Where the link's log lines go. On Windows they go to the module log of KX9Utils; the portable
// code of the link writes through here so that it builds without Windows, and tests may listen.
#pragma once

#include <cstdint>
#include <span>

namespace plp {

struct LogSinks {
  void (*line)(int level, const char* text) = nullptr;
  void (*hex)(int level, std::span<const std::uint8_t> bytes, const char* title) = nullptr;
  // A line with the source name and line number that it names.
  void (*sourceLine)(int level, const char* text, const char* source, int line) = nullptr;
};

// Replaces the sinks; returns the ones in place before. Not thread-safe: set before use.
LogSinks setLogSinks(LogSinks sinks);

// The levels of the module log.
enum LogLevel : int { kLogError = 1, kLogSummary = 2, kLogInfo = 4, kLogDetail = 8, kLogTrace = 16 };

void logLine(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void logHex(int level, std::span<const std::uint8_t> bytes, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void logSourceLine(int level, const char* text, const char* source, int line);

}  // namespace plp
