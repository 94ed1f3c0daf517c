// Evaluating a compiled filter against the values of one record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/jx_status.h"
#include "sdk/filter/filter_tokens.h"
#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

// The record being judged, as the field access of the session sees it.
class FilterRecord {
 public:
  struct Fetched {
    JXStatus status = kJxOk;  // 0, 4010 (value cut), 4001 (no such field), 4040 (not mapped), ...
    std::string value;        // all the bytes, binary ones included
  };
  virtual ~FilterRecord() = default;
  virtual Fetched fetch(std::string_view fieldName) = 0;
  // A field of the mail date kind, which a record may lack without being judged on it.
  virtual bool isMailDateField(std::string_view fieldName) = 0;
};

// Where the evaluation writes its trace lines and its line in the session log.
class FilterLog {
 public:
  virtual ~FilterLog() = default;
  virtual void trace(std::string_view line) = 0;
  virtual void session(std::string_view line) = 0;
};

struct FilterEnvironment {
  FilterClock clock;
  FilterRecord* record = nullptr;  // for the excluded days of REPEATS_ON
  FilterLog* log = nullptr;        // traces; none when tracing is off
  RuleReporter* reporter = nullptr;
  // The lead bytes of the ANSI code page's double-byte characters, left as they are when a
  // text is upper-cased. None: a single-byte code page.
  bool (*isLeadByte)(unsigned char) = nullptr;
};

// A new boolean result term, or nothing when the operands do not fit the operator.
std::optional<CJXFilterTerm> FiltEvalCondition(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                               const CJXFilterTerm& right, const FilterEnvironment& env);
std::optional<CJXFilterTerm> FiltEvalLogical(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                             const CJXFilterTerm& right, const FilterEnvironment& env);

// 1 (let through), 0 (filter out) or -1 (the list cannot be evaluated).
int evaluatePostfix(const std::vector<CJXFilterTerm>& postfix, const FilterEnvironment& env);

// Fetches every field operand's value for the record, evaluates, and says whether the record is
// filtered out. 0, or 4094 when a value cannot be fetched or the list cannot be evaluated.
JXStatus judgeRecord(CompiledFilter& filter, FilterRecord& record, const FilterEnvironment& env,
                     bool& rejected);

}  // namespace tess::sdk
