// The occurrence list: narrowing the range by the rule and by an estimated span, walking the
// occurrences, and keeping the wanted number of them.

#include "sdk/repeat/occurrence_list.h"

#include <algorithm>

#include "sdk/repeat/next_occurrence.h"

namespace tess::sdk {
namespace {

constexpr const char* kSource = "occurrence_list.cpp";
constexpr std::int64_t kDaysPerYearAtMost = 366;

struct SpanFactors {
  std::int64_t period = 0;     // P: days per period
  std::int64_t frequency = 1;  // F
  std::int64_t perPeriod = 0;  // C: entries one period gives
  std::int64_t months = 1;     // D: periods per year for the month-choosing types
};

// Weeks 4 and 5 (the last) count once together.
int chosenWeekCount(const Recurrence& rule) {
  int count = 0;
  for (int i = 0; i < 3; ++i) count += rule.weeks[i] != 0;
  return count + (rule.weeks[3] != 0 || rule.weeks[4] != 0);
}

std::optional<SpanFactors> spanFactors(const Recurrence& rule) {
  SpanFactors f;
  f.frequency = rule.frequency;
  f.perPeriod = rule.duration;
  switch (rule.type) {
    case kRepeatDaily:
      f.period = 1;
      break;
    case kRepeatWeekly:
      f.period = 7;
      break;
    case kRepeatWeeklyOnDays:
      f.period = 7;
      f.perPeriod = rule.chosenDayCount();
      break;
    case kRepeatMonthlyByDay:
    case kRepeatMonthlyByWeekday:
    case kRepeatMonthlyByDayKind:
      f.period = 31;
      break;
    case kRepeatYearlyByDay:
    case kRepeatYearlyByWeekday:
    case kRepeatYearlyByDayKind:
      f.period = kDaysPerYearAtMost;
      break;
    case kRepeatQuarterlyByDay:
    case kRepeatQuarterlyByWeekday:
      f.period = 92;
      break;
    case kRepeatChosenMonths:
    case kRepeatChosenDaysWeeksMonths:
    case kRepeatChosenDaysWeeksEveryFMonths:
      f.period = kDaysPerYearAtMost;
      f.frequency = 1;
      f.perPeriod = rule.type == kRepeatChosenMonths ? 1 : rule.chosenDayCount() * chosenWeekCount(rule);
      f.months = rule.type == kRepeatChosenDaysWeeksEveryFMonths ? 12 / std::max<int>(rule.frequency, 1)
                                                                 : rule.chosenMonthCount();
      break;
    default:
      return std::nullopt;
  }
  return f;
}

bool choosesMonths(std::int16_t type) {
  return type == kRepeatChosenMonths || type == kRepeatChosenDaysWeeksMonths ||
         type == kRepeatChosenDaysWeeksEveryFMonths;
}

// Cuts the range to `span` days: a range from today on keeps its start, one up to today keeps its
// end, and one around today starts at today when the span fits before the end, else ends there.
void cutToSpan(DayRange& r, std::int64_t span, std::int32_t today) {
  if (std::int64_t{r.end} - r.start + 1 <= span) return;
  auto s = std::int64_t{r.start}, e = std::int64_t{r.end};
  if (s >= today) {
    e = s + span - 1;
  } else if (e <= today) {
    s = e - span + 1;
  } else if (today + span - 1 <= e) {
    s = today;
    e = today + span - 1;
  } else {
    s = std::max(s, e - span + 1);
    e = s + span - 1;
  }
  r = {static_cast<std::int32_t>(s), static_cast<std::int32_t>(e)};
}

// Positive entries before today go first (with what precedes them), then the list keeps its
// first `wanted` positive entries.
JXStatus shorten(OccurrenceList& list, int wanted, std::int32_t today, RuleReporter* reporter) {
  auto& e = list.entries;
  int droppable = list.count - wanted;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < e.size() && droppable > 0; ++i) {
    if (e[i] < 0) continue;
    if (e[i] >= today) break;
    cut = i + 1;
    --droppable;
  }
  const bool droppedAny = cut > 0;
  e.erase(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(cut));

  int positives = 0;
  std::size_t keep = e.size();
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i] < 0) continue;
    if (droppedAny && ++positives == wanted) {
      keep = i + 1;
      break;
    }
    if (!droppedAny && ++positives == wanted + 1) {
      keep = i;
      break;
    }
  }
  e.resize(keep);
  list.count = static_cast<int>(std::count_if(e.begin(), e.end(), [](auto d) { return d >= 0; }));
  if (list.count < wanted)
    return reportFailure(reporter, kSource, __LINE__, kJxRuleFailed, "occurrence list cannot be shortened");
  return kJxOk;
}

}  // namespace

RepeatClass repeatClassOf(std::int16_t type) {
  switch (type) {
    case kRepeatDaily:
      return RepeatClass::kDaily;
    case kRepeatWeekly:
    case kRepeatWeeklyOnDays:
      return RepeatClass::kWeekly;
    case kRepeatMonthlyByDay:
    case kRepeatMonthlyByWeekday:
    case kRepeatMonthlyByDayKind:
      return RepeatClass::kMonthly;
    case kRepeatQuarterlyByDay:
    case kRepeatQuarterlyByWeekday:
      return RepeatClass::kQuarterly;
    case kRepeatYearlyByDay:
    case kRepeatYearlyByWeekday:
    case kRepeatYearlyByDayKind:
      return RepeatClass::kYearly;
    default:
      return RepeatClass::kOther;
  }
}

int wantedFromLimits(const Recurrence& rule, const InstanceLimits& limits, int wanted) {
  const int limit = limits[static_cast<std::size_t>(repeatClassOf(rule.type))];
  if (limit > 0) return limit;
  if (limit == 0) return wanted;
  const int perPeriod = rule.type == kRepeatWeeklyOnDays ? rule.chosenDayCount() : rule.duration;
  return -limit * perPeriod;
}

JXStatus searchRange(const Recurrence& rule, int wanted, std::int32_t today, DayRange& range,
                     RuleReporter* reporter) {
  range.start = std::max(range.start, rule.start);
  if (rule.stop >= 0 && (range.end == 0 || rule.stop < range.end)) range.end = rule.stop;
  if (rule.type == kRepeatNone) return kJxOk;

  if (range.start == 0) range.start = kDefaultRangeStart;
  if (range.end == 0) range.end = kDefaultRangeEnd;

  const auto f = spanFactors(rule);
  if (!f) return reportFailure(reporter, kSource, __LINE__, kJxRuleFailed, "repeat type without an estimate");
  if (f->perPeriod <= 0 || f->months <= 0 || f->frequency <= 0)
    return reportFailure(reporter, kSource, __LINE__, kJxInvalidRepeatType, "repeat rule chooses no days");

  const std::int64_t exclusions = static_cast<std::int64_t>(rule.exclusions.size());
  std::int64_t span = (wanted + exclusions + 10) * f->period * f->frequency / (f->perPeriod * f->months);
  if (choosesMonths(rule.type)) span = std::max(span, kDaysPerYearAtMost);
  // However long one occurrence lasts, the span holds whole periods enough to reach one.
  span = std::max(span, (exclusions + 1) * f->period * f->frequency);
  cutToSpan(range, span, today);
  return kJxOk;
}

JXStatus unfoldOccurrences(const Recurrence& rule, int wanted, std::int32_t today, DayRange range,
                           OccurrenceList& out, RuleReporter* reporter) {
  out = {};
  if (wanted < 1)
    return reportFailure(reporter, kSource, __LINE__, kJxWantedBelowOne, "wanted count below 1");
  if (const auto status = searchRange(rule, wanted, today, range, reporter); status != kJxOk) return status;

  const auto capacity = static_cast<std::int64_t>(wanted) +
                        static_cast<std::int64_t>(rule.exclusions.size()) + kOccurrenceHeadroom;
  if (capacity * 4 > static_cast<std::int64_t>(kMaxOccurrenceBufferBytes))
    return reportFailure(reporter, kSource, __LINE__, kJxNoMemory, "occurrence buffer");
  const bool openEnded = range.end == 0;  // only a single item keeps a range without an end

  std::optional<std::int32_t> previous;
  bool done = false;
  while (!done) {
    const auto next = nextOccurrence(rule, previous, reporter);
    if (next.kind == NextOccurrence::Kind::kRefused)
      return reportFailure(reporter, kSource, __LINE__, kJxRuleFailed, "occurrence not computed");
    if (next.kind == NextOccurrence::Kind::kPastCalendar) break;

    const std::int64_t first = std::max<std::int64_t>(0, std::int64_t{range.start} - next.day);
    for (std::int64_t k = first; k < rule.duration; ++k) {
      const std::int64_t day = std::int64_t{next.day} + k;
      if ((!openEnded && day > range.end) || day > lastCalendarDay()) {
        done = true;
        break;
      }
      const auto d = static_cast<std::int32_t>(day);
      const bool excluded = rule.isExcluded(d);
      // Day 0 (1900-01-01) has no negative to mark it excluded: listed, it would be written as
      // an occurrence, so an excluded first calendar day is left out.
      if (excluded && d == 0) continue;
      out.entries.push_back(excluded ? -d : d);
      if (!excluded) ++out.count;
      if (static_cast<std::int64_t>(out.entries.size()) >= capacity) {
        done = true;
        break;
      }
    }
    if (rule.type == kRepeatNone) break;
    previous = next.day;
  }
  if (out.count > wanted) return shorten(out, wanted, today, reporter);
  return kJxOk;
}

std::optional<bool> occursOn(const Recurrence& rule, std::int32_t day, RuleReporter* reporter) {
  if (day < rule.start || (rule.stop >= 1 && rule.stop < day)) return false;
  if (rule.isExcluded(day)) return false;
  if (day == rule.start) return true;
  // A single item covers the days of its own duration and no others.
  if (rule.type == kRepeatNone)
    return std::int64_t{day} < std::int64_t{rule.start} + std::max<int>(rule.duration, 1);

  std::optional<std::int32_t> previous;
  for (;;) {
    const auto next = nextOccurrence(rule, previous, reporter);
    if (next.kind == NextOccurrence::Kind::kRefused) return std::nullopt;
    if (next.kind == NextOccurrence::Kind::kPastCalendar || next.day > day) return false;
    if (std::int64_t{day} < std::int64_t{next.day} + rule.duration) return true;
    previous = next.day;
  }
}

}  // namespace tess::sdk
