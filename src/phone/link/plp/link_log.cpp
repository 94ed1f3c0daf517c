// The link's log lines, formatted here and handed to the sinks in place.

#include "phone/link/plp/link_log.h"

#include <cstdarg>

#include "base/bounded_text.h"
#include "base/lazy.h"

namespace plp {

// The sinks a process starts with: the module log on Windows, none elsewhere.
LogSinks defaultLogSinks();

namespace {
struct Sinks {
  LogSinks current = defaultLogSinks();
};
tess::Lazy<Sinks> g_sinks;
LogSinks& sinks() { return g_sinks.get().current; }
}  // namespace

LogSinks setLogSinks(LogSinks replacement) {
  const LogSinks before = sinks();
  sinks() = replacement;
  return before;
}

void logLine(int level, const char* format, ...) {
  if (!sinks().line) return;
  va_list args;
  va_start(args, format);
  const std::string text = tess::formatStringV(format, args);
  va_end(args);
  sinks().line(level, text.c_str());
}

void logHex(int level, std::span<const std::uint8_t> bytes, const char* format, ...) {
  if (!sinks().hex) return;
  va_list args;
  va_start(args, format);
  const std::string title = tess::formatStringV(format, args);
  va_end(args);
  sinks().hex(level, bytes, title.c_str());
}

void logSourceLine(int level, const char* text, const char* source, int line) {
  if (sinks().sourceLine) sinks().sourceLine(level, text, source, line);
}

}  // namespace plp
