// The seam through which the portable rule and filter code reports a failure to the error log.
//
// The code here includes no windows.h; the SDK's entry points hand it a reporter that writes
// through the error log, while the host tests and fuzzers hand it one that only records.
#pragma once

#include <string_view>

#include "contracts/jx_status.h"

namespace tess::sdk {

// Codes of the repeat and filter code that the status header does not name yet.
inline constexpr JXStatus kJxRuleFailed = 4094;      // a general failure of the operation
inline constexpr JXStatus kJxWantedBelowOne = 4129;  // an occurrence count below 1
inline constexpr JXStatus kJxFilterFailure = 4174;   // logged beside 4094 by the filter code

class RuleReporter {
 public:
  virtual ~RuleReporter() = default;
  // One failure: the source module and line where it was found, its code and a short text.
  virtual void report(const char* source, int line, JXStatus code, std::string_view text) = 0;
};

// Reports through `reporter` when there is one and hands back `code`.
inline JXStatus reportFailure(RuleReporter* reporter, const char* source, int line, JXStatus code,
                              std::string_view text) {
  if (reporter) reporter->report(source, line, code, text);
  return code;
}

}  // namespace tess::sdk
