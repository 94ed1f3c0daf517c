// The reporter that writes the rule and filter code's failures to the SDK's error log.
#pragma once

#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

class ErrorLogReporter : public RuleReporter {
 public:
  void report(const char* source, int line, JXStatus code, std::string_view text) override;
};

// The one reporter the entry points share; it keeps no state.
RuleReporter* errorLog();

}  // namespace tess::sdk
