// Checking a repeat rule before it is written, and the stored values that result.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/repeat/repeat_rule.h"
#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

inline constexpr char kRepeatBasicField[] = "_repBasic";
inline constexpr char kRepeatExclusionsField[] = "_repExcl";

struct RuleToWrite {
  bool writes = false;  // a single one-day item writes no fields
  Recurrence rule;      // the working copy: only the type's fields, the kept exclusions
  std::array<std::uint8_t, kRepeatRuleSize> basic{};
  std::vector<std::uint8_t> exclusions;  // empty when there are none to write
};

// Makes the values of _repBasic and _repExcl from `rule`, with the two field names stored in it.
// Exclusions outside start..stop are dropped; a duration too long for the period is reported and
// set to 1. 0 or 4008 (a bad start or stop, an exclusion count without a list, type 9 or above 15,
// a required field zero).
JXStatus prepareRuleForWriting(const Recurrence& rule, std::string_view startField, std::string_view endField,
                               RuleToWrite& out, RuleReporter* reporter = nullptr);

}  // namespace tess::sdk
