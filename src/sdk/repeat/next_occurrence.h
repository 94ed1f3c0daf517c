// The next occurrence of a repeat rule, for every repeat type.
//
// Pure arithmetic on day numbers (days since 1900-01-01, weekdays 1 = Sunday). Every answer
// lies after the previous one, so walking a rule always ends, at the latest where the calendar
// does.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/repeat/repeat_rule.h"
#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

// The searches of types 7, 8 and 15 give up looking for a chosen day past this year.
inline constexpr int kRepeatSearchYearLimit = 2080;

struct NextOccurrence {
  enum class Kind { kFound, kRefused, kPastCalendar };
  Kind kind = Kind::kRefused;
  std::int32_t day = 0;

  bool found() const { return kind == Kind::kFound; }
};

// The occurrence after `previous`, or the first one when there is none. A rule that cannot give
// one (bad start, stop, frequency or duration, a field out of range, type 9 or above 15) is
// refused and reported; an answer that would leave the calendar is past it, not a garbage date.
// Type 0 answers its start.
NextOccurrence nextOccurrence(const Recurrence& rule, std::optional<std::int32_t> previous,
                              RuleReporter* reporter = nullptr);

// Weekday of a day number, 1 = Sunday (day 0 was a Monday).
constexpr int weekdayOfDay(std::int32_t day) { return (day + 1) % 7 + 1; }

// The last day number of the calendar, 2499-12-31.
std::int32_t lastCalendarDay();

}  // namespace tess::sdk
