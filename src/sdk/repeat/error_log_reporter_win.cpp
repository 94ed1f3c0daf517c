#include "sdk/repeat/error_log_reporter.h"

#include <string>

#include "contracts/jx_status.h"

namespace tess::sdk {

void ErrorLogReporter::report(const char* source, int line, JXStatus code, std::string_view text) {
  JXUTErrSL(source, line, std::string(text).c_str(), code, code);
}

RuleReporter* errorLog() {
  static ErrorLogReporter reporter;
  return &reporter;
}

}  // namespace tess::sdk
