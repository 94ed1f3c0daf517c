/*
 * Turns reported failures into error log calls, copying the text first because a string_view need
 * not end in a null.
 */
#include "sdk/repeat/error_log_reporter.h"

#include <string>

#include "base/lazy.h"
#include "contracts/jx_status.h"

namespace tess::sdk {

void ErrorLogReporter::report(const char* source, int line, JXStatus code, std::string_view text) {
  JXUTErrSL(source, line, std::string(text).c_str(), code, code);
}

tess::Lazy<ErrorLogReporter> g_errorLogReporter;

RuleReporter* errorLog() { return &g_errorLogReporter.get(); }

}  // namespace tess::sdk
