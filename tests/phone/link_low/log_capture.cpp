/*
 * Swaps the link's log sinks for ones that append each text to one list shared by the whole
 * process, every access taking the same mutex. The constructor installs the sinks and then empties
 * the list. The destructor puts back the sinks it replaced.
 */
#include "log_capture.h"

#include <mutex>

namespace {

std::mutex& captureLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  return lines;
}

void keepLine(int, const char* text) {
  std::lock_guard guard(captureLock());
  captured().emplace_back(text);
}

// Of a hex dump only the title is kept, so contains() cannot find its bytes.
void keepHex(int, std::span<const std::uint8_t>, const char* title) { keepLine(0, title); }
void keepSourceLine(int level, const char* text, const char*, int) { keepLine(level, text); }

}  // namespace

LogCapture::LogCapture() : before_(plp::setLogSinks({keepLine, keepHex, keepSourceLine})) { clear(); }
LogCapture::~LogCapture() { plp::setLogSinks(before_); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard guard(captureLock());
  return captured();
}

bool LogCapture::contains(const std::string& piece) const {
  for (const auto& line : lines())
    if (line.find(piece) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard guard(captureLock());
  captured().clear();
}
