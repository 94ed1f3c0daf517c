// Where the field code writes its few log lines. Each module that links the field tables points
// these at its own log once at start; until then the lines go nowhere.
#pragma once

#include <cstdint>
#include <span>

namespace phone_fields {

struct LogSinks {
  void (*line)(int level, const char* text) = nullptr;
  void (*hex)(int level, std::span<const std::uint8_t> bytes, const char* title) = nullptr;
};

// Replaces the sinks and returns the ones in place before. Set before use, not while in use.
LogSinks setLogSinks(LogSinks sinks);

void logLine(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void logHex(int level, std::span<const std::uint8_t> bytes, const char* title);

// The levels of the module logs.
inline constexpr int kLogError = 1;
inline constexpr int kLogSummary = 2;
inline constexpr int kLogInfo = 4;
inline constexpr int kLogDetail = 8;
inline constexpr int kLogTrace = 16;

}  // namespace phone_fields
