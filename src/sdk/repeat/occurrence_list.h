// Unfolding a repeat rule into the list of its occurrence days inside a date range.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/repeat/repeat_rule.h"
#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

// The occurrence buffer grows to this many bytes at most.
inline constexpr std::size_t kMaxOccurrenceBufferBytes = 20000;
// Room in the buffer beyond the wanted entries and the exclusions.
inline constexpr int kOccurrenceHeadroom = 200;
// Ranges without a start or an end are closed at these days for a repeating rule.
inline constexpr std::int32_t kDefaultRangeStart = 18262;  // 1950-01-01
inline constexpr std::int32_t kDefaultRangeEnd = 54787;    // 2049-12-31

// The six instance limits of a session, by class of repeat type.
enum class RepeatClass { kDaily, kWeekly, kMonthly, kQuarterly, kYearly, kOther };
using InstanceLimits = std::array<std::int16_t, 6>;

RepeatClass repeatClassOf(std::int16_t type);

// The wanted number of entries under `limits`: a positive limit is a count, a negative one -n
// means n periods (n times the chosen weekdays for type 12, n times the duration otherwise), and
// zero leaves `wanted` as it is.
int wantedFromLimits(const Recurrence& rule, const InstanceLimits& limits, int wanted);

struct OccurrenceList {
  // Days in order; an excluded day is entered as its negative.
  std::vector<std::int32_t> entries;
  int count = 0;  // the entries that are not excluded
};

// The range of days to list; 0 at either end means none.
struct DayRange {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// Lists the days covered by the occurrences of `rule` inside `range`, at most `wanted` of them
// that are not excluded, preferring those from `today` on. 0, or 4129 (wanted below 1), 4008
// (a rule without chosen days or months), 4094 (an occurrence that cannot be computed, a type
// without occurrences) or 4003 (more entries than the buffer takes).
JXStatus unfoldOccurrences(const Recurrence& rule, int wanted, std::int32_t today, DayRange range,
                           OccurrenceList& out, RuleReporter* reporter = nullptr);

// The narrowed range that unfolding searches, after the rule's start and stop and the span
// estimate have cut it. Exposed for the tests of the estimate.
JXStatus searchRange(const Recurrence& rule, int wanted, std::int32_t today, DayRange& range,
                     RuleReporter* reporter = nullptr);

// Whether an occurrence of `rule` covers `day` (the occurrence day up to its last day of duration)
// and the day is not excluded; the start day itself counts unless excluded. Nothing when an
// occurrence cannot be computed.
std::optional<bool> occursOn(const Recurrence& rule, std::int32_t day, RuleReporter* reporter = nullptr);

}  // namespace tess::sdk
