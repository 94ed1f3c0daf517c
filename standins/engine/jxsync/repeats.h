// Repeating records in the engine: the rule a record carries in _repBasic and _repExcl, the
// days it falls on inside a date range, and its single occurrences for a side that cannot
// hold the rule. Plain data, no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reconcile.h"
#include "sdk/repeat/repeat_rule.h"

namespace tess::jxsync {

inline constexpr char kRuleField[] = "_repBasic";
inline constexpr char kExclusionsField[] = "_repExcl";

// A side's fields that an occurrence moves, found by their standard field codes; empty when
// the side has no such field.
struct DateRoles {
  std::string startDate, startTime, endDate, endTime, alarmDate, alarmTime;
  bool toDo = false;  // a to-do falls due on its end date, and its alarm is reckoned from it
};

struct RoleField {
  std::string name;
  std::int32_t code = 0;
};
DateRoles dateRolesOf(const std::vector<RoleField>& fields, bool toDo);

// The record's rule with its excluded days, when it carries one that repeats.
std::optional<sdk::Recurrence> ruleOf(const Fields& record);

// The rule's fields for a record: _repBasic, and _repExcl when days are excluded.
void putRule(Fields& record, const sdk::Recurrence& rule);

// Whether the rule falls on a day from `first` to `last` (day numbers, 0 leaves an end open).
bool occursWithin(const sdk::Recurrence& rule, std::int32_t first, std::int32_t last, std::int32_t today);

// One plain record per occurrence inside the range, at most `most` of them, each with the
// record's values and its dates moved to the occurrence; none when the record has no date.
std::vector<Fields> singleOccurrences(const Fields& record, const sdk::Recurrence& rule,
                                      const DateRoles& roles, std::int32_t first, std::int32_t last,
                                      std::int32_t today, int most);

}  // namespace tess::jxsync
