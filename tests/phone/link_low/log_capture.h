// Collects the link's log lines while a test runs, so a test can say what was or was not logged.
#pragma once

#include <string>
#include <vector>

#include "phone/link/plp/link_log.h"

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& piece) const;
  void clear();

 private:
  plp::LogSinks before_;
};
