// The field code's log hook.
#include "phone/fields/field_log.h"

#include <cstdarg>

#include "base/bounded_text.h"

namespace phone_fields {
namespace {
LogSinks g_sinks;
}

LogSinks setLogSinks(LogSinks sinks) {
  const LogSinks before = g_sinks;
  g_sinks = sinks;
  return before;
}

void logLine(int level, const char* format, ...) {
  if (!g_sinks.line) return;
  va_list args;
  va_start(args, format);
  const std::string text = tess::formatStringV(format, args);
  va_end(args);
  g_sinks.line(level, text.c_str());
}

void logHex(int level, std::span<const std::uint8_t> bytes, const char* title) {
  if (g_sinks.hex) g_sinks.hex(level, bytes, title);
}

}  // namespace phone_fields
