// Next-occurrence arithmetic of the repeat types. The months carry into the year (month 13 is
// January of the next year) and day A of a month is cut to the month's last day.

#include "sdk/repeat/next_occurrence.h"

#include <algorithm>

#include "base/bounded_text.h"
#include "base/calendar.h"

namespace tess::sdk {
namespace {

constexpr const char* kSource = "next_occurrence.cpp";
using Kind = NextOccurrence::Kind;

// Takes 64 bits so that a caller can add a large step first and have the sum checked here, before
// it is narrowed.
NextOccurrence found(std::int64_t day) {
  if (day < 0 || day > lastCalendarDay()) return {Kind::kPastCalendar, 0};
  return {Kind::kFound, static_cast<std::int32_t>(day)};
}

constexpr NextOccurrence kPast{Kind::kPastCalendar, 0};

// A month of the calendar, counted as year * 12 + (month - 1) so that steps carry.
struct Month {
  std::int64_t index = 0;

  // A day outside the calendar falls back to its first month; run refuses such days before any
  // month is taken from them.
  static Month of(std::int32_t day) {
    const auto date = dateFromDayNumber(day).value_or(Date{kFirstCalendarYear, 1, 1});
    return {std::int64_t{date.year} * 12 + date.month - 1};
  }
  // January 2024 is 2024 * 12 + 0 = 24288, and one month less, 24287, reads back as December 2023.
  static Month of(std::int64_t year, int month) { return {year * 12 + month - 1}; }

  int year() const { return static_cast<int>(index / 12); }
  int month() const { return static_cast<int>(index % 12) + 1; }
  // Must hold before day, first, last or dayCut is called, since day dereferences the day number
  // without a test.
  bool inCalendar() const {
    return index >= 0 && index / 12 >= kFirstCalendarYear && index / 12 <= kLastCalendarYear;
  }
  Month plus(std::int64_t months) const { return {index + months}; }
  int length() const { return daysInMonth(year(), month()); }
  // Day `d` (1 to the month's length) as a day number.
  std::int32_t day(int d) const { return *dayNumber(Date{year(), month(), d}); }
  // Day 31 gives 30 in April.
  std::int32_t dayCut(std::int64_t d) const {
    return day(static_cast<int>(std::clamp<std::int64_t>(d, 1, length())));
  }
  std::int32_t first() const { return day(1); }
  std::int32_t last() const { return day(length()); }
};

int dayOfMonth(std::int32_t day) { return dateFromDayNumber(day).value_or(Date{}).day; }
// Weeks are blocks of seven days from the 1st, not calendar weeks: days 1 to 7 are week 1, and 29
// to 31 are week 5.
int weekOfMonth(std::int32_t day) { return (dayOfMonth(day) - 1) / 7 + 1; }
// Weekdays run from 1 to 7 with 2 to 6 as workdays, so 1 and 7 make the weekend.
bool isWorkday(std::int32_t day) { return weekdayOfDay(day) >= 2 && weekdayOfDay(day) <= 6; }
bool isWeekend(std::int32_t day) { return !isWorkday(day); }

// The K-th (1-4) weekday W of the month, or its last one for K = 5 or when the month has fewer.
std::int32_t weekdayInMonth(Month m, int weekday, int week) {
  std::int32_t x = m.last();
  // Steps back from the month's end to the last such weekday, then by whole weeks. If day 30 is
  // the last and has weekday 3, weekday 5 falls on the 25th, in week 4; week 2 is then 14 days
  // earlier, the 11th, and week 5 stays on the 25th.
  x -= (weekdayOfDay(x) - weekday + 7) % 7;
  const int lastWeek = weekOfMonth(x);
  if (week < lastWeek) x -= 7 * (lastWeek - week);
  return x;
}

// The A-th day of kind W in the month, or the last one for A = 5 (none: the month lacks it).
std::optional<std::int32_t> dayOfKind(Month m, int ordinal, int kind) {
  const auto fits = [kind](std::int32_t d) {
    return kind == kDayKindAny || (kind == kDayKindWorkday ? isWorkday(d) : isWeekend(d));
  };
  if (ordinal == kLastOrdinal) {
    for (std::int32_t d = m.last(); d >= m.first(); --d)
      if (fits(d)) return d;
    return std::nullopt;
  }
  int seen = 0;
  // The count goes up only on days that fit, since the test stops at the first false part.
  for (std::int32_t d = m.first(); d <= m.last(); ++d)
    if (fits(d) && ++seen == ordinal) return d;
  return std::nullopt;
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Works out a single step of one rule. The search starts from base_, the previous occurrence or
// else the rule's start; without a previous one the result may be the start day itself.
class Stepper {
 public:
  Stepper(const Recurrence& rule, std::optional<std::int32_t> previous, RuleReporter* reporter)
      : r_(rule), previous_(previous), base_(previous.value_or(rule.start)), reporter_(reporter) {}

  NextOccurrence run() {
    // Comes before the checks because an item that does not repeat needs nothing but its start.
    if (r_.type == kRepeatNone) return found(r_.start);
    // A frequency of at least 1 is what makes each step from a previous occurrence move forward.
    if (r_.start < 0 || r_.stop < kNoStop || r_.frequency <= 0 || r_.duration <= 0) return refuse("");
    if (r_.start > lastCalendarDay() || (previous_ && (*previous_ < 0 || *previous_ > lastCalendarDay())))
      return refuse("day out of the calendar");
    switch (r_.type) {
      case kRepeatDaily:
        return found(previous_ ? std::int64_t{*previous_} + r_.frequency : r_.start);
      case kRepeatWeekly:
        return weekly();
      case kRepeatWeeklyOnDays:
        return weeklyOnDays();
      case kRepeatMonthlyByDay:
        return monthlyByDay();
      case kRepeatMonthlyByWeekday:
      case kRepeatYearlyByWeekday:
        return byWeekday();
      case kRepeatYearlyByDay:
        return yearlyByDay();
      case kRepeatChosenMonths:
        return chosenMonths();
      case kRepeatChosenDaysWeeksMonths:
      case kRepeatChosenDaysWeeksEveryFMonths:
        return chosenDaysAndWeeks();
      case kRepeatMonthlyByDayKind:
      case kRepeatYearlyByDayKind:
        return byDayKind();
      case kRepeatQuarterlyByDay:
        return quarterlyByDay();
      case kRepeatQuarterlyByWeekday:
        return quarterlyByWeekday();
      default:
        return refuse("");
    }
  }

 private:
  // Reports the type with the reason and gives kRefused, so a caller can tell a bad rule from the
  // end of the calendar.
  NextOccurrence refuse(const char* why) {
    reportFailure(reporter_, kSource, __LINE__, kJxInvalidRepeatType,
                  formatString("Repeat type %d %s", r_.type, why));
    return {Kind::kRefused, 0};
  }

  NextOccurrence weekly() {
    if (!inRange(r_.weekday, 1, 7)) return refuse("weekday");
    if (previous_) return found(std::int64_t{*previous_} + 7 * std::int64_t{r_.frequency});
    const int w = weekdayOfDay(r_.start);
    // The first such weekday on or after the start. From weekday 4 to weekday 2 is -2 + 7 = 5
    // days, and to weekday 6 it is 2.
    return found(std::int64_t{r_.start} + (r_.weekday - w) + (r_.weekday < w ? 7 : 0));
  }

  NextOccurrence weeklyOnDays() {
    // Without a previous occurrence the base is the day before the start, so that the start itself
    // can be found.
    const std::int64_t base = previous_ ? *previous_ : std::int64_t{r_.start} - 1;
    // Weekdays repeat every seven days, so the remainder has the same weekday; adding 7 first
    // keeps a base of -1, from a start on day 0, from going negative.
    const int b = weekdayOfDay(static_cast<std::int32_t>((base + 7) % 7));
    for (int step = 1; step <= 7; ++step) {
      const int candidate = (b - 1 + step) % 7 + 1;
      if (!r_.days[candidate - 1]) continue;
      std::int64_t next = base + (candidate - b);
      // A candidate not after the base's weekday lies in a later week, and only there does the
      // frequency count. From weekday 6 with weekday 2 chosen and frequency 2 this is -4 + 14 = 10
      // days on; a later chosen day of the same week is taken without a jump.
      if (candidate <= b) next += previous_ ? 7 * std::int64_t{r_.frequency} : 7;
      return found(next);
    }
    return refuse("no chosen weekday");
  }

  NextOccurrence monthlyByDay() {
    if (r_.dayOfPeriod < 1) return refuse("day of month");
    // Only the month comes from the base. The day is cut from the rule each time, so a 31st that
    // fell on April 30 returns to May 31.
    Month m = Month::of(base_);
    if (previous_) m = m.plus(r_.frequency);
    for (;; m = m.plus(1)) {
      if (!m.inCalendar()) return kPast;
      const auto x = m.dayCut(r_.dayOfPeriod);
      // The start test matters only for the first occurrence: with day 10 and a start on the 20th,
      // the search moves on to the next month.
      if (previous_ || x >= r_.start) return found(x);
    }
  }

  NextOccurrence byWeekday() {
    if (!inRange(r_.weekday, 1, 7) || !inRange(r_.week, 1, kLastWeekOfMonth))
      return refuse("weekday or week");
    const bool yearly = r_.type == kRepeatYearlyByWeekday;
    if (yearly && !inRange(r_.month, 1, 12)) return refuse("month");
    // The yearly form takes the year from the base and the month from the rule.
    Month m = yearly ? Month::of(Month::of(base_).year(), r_.month) : Month::of(base_);
    if (previous_) m = m.plus(yearly ? 12 * std::int64_t{r_.frequency} : r_.frequency);
    // The frequency was applied once above; from here the search goes by single months or years
    // until a day is not before the start.
    for (;; m = m.plus(yearly ? 12 : 1)) {
      if (!m.inCalendar()) return kPast;
      const auto x = weekdayInMonth(m, r_.weekday, r_.week);
      if (x >= r_.start) return found(x);
    }
  }

  NextOccurrence yearlyByDay() {
    if (r_.dayOfPeriod < 1 || !inRange(r_.month, 1, 12)) return refuse("day or month");
    Month m = Month::of(Month::of(base_).year(), r_.month);
    if (previous_) m = m.plus(12 * std::int64_t{r_.frequency});
    for (;; m = m.plus(12)) {
      if (!m.inCalendar()) return kPast;
      // Day 29 of February becomes the 28th in a common year and the 29th again in the next leap
      // year, as the cut day is not carried over.
      const auto x = m.dayCut(r_.dayOfPeriod);
      if (previous_ || x >= r_.start) return found(x);
    }
  }

  // The frequency plays no part here: the search goes month by month from the one after the
  // previous occurrence.
  NextOccurrence chosenMonths() {
    if (r_.dayOfPeriod < 1) return refuse("day of month");
    Month m = Month::of(base_);
    if (previous_) m = m.plus(1);
    for (;; m = m.plus(1)) {
      if (!m.inCalendar()) return kPast;
      // From the limit year on any month counts as chosen, so a rule with no month set still ends
      // its search.
      const bool chosen = r_.months[m.month() - 1] != 0 || m.year() >= kRepeatSearchYearLimit;
      if (chosen && m.dayCut(r_.dayOfPeriod) >= r_.start) return found(m.dayCut(r_.dayOfPeriod));
    }
  }

  // The fifth week flag stands for the last week of the month: a day in week 4 counts when it is
  // the last of its weekday in its month, and week 5 is always the last.
  bool weekChosen(std::int32_t x) const {
    const int week = weekOfMonth(x);
    if (r_.weeks[week - 1]) return true;
    // In a month of 30 days the 25th is the last of its weekday, as 25 + 7 > 30, but the 22nd is
    // not, as 29 still fits.
    return week == 4 && r_.weeks[4] && dayOfMonth(x) + 7 > Month::of(x).length();
  }

  // Walks day by day and skips whole months that cannot match. A day must pass the month, weekday
  // and week tests together.
  NextOccurrence chosenDaysAndWeeks() {
    const bool everyFMonths = r_.type == kRepeatChosenDaysWeeksEveryFMonths;
    std::int64_t x = previous_ ? std::int64_t{*previous_} + 1 : r_.start;
    // Taken from the previous occurrence and not from x, which may already lie in the next month:
    // after January 31, x is February 1, but the months must still be counted from January.
    Month base = Month::of(base_);
    for (;;) {
      if (x > lastCalendarDay()) return kPast;
      const auto day = static_cast<std::int32_t>(x);
      const Month m = Month::of(day);
      // Ends the walk for rules whose choices never match, by returning the day reached.
      if (m.year() > kRepeatSearchYearLimit) return found(x);
      if (!everyFMonths && !r_.months[m.month() - 1]) {
        // The next month must be in the calendar before its first day is asked for.
        if (!m.plus(1).inCalendar()) return kPast;
        x = m.plus(1).first();
        continue;
      }
      // Leaving the base month moves the base on by the frequency. With frequency 3, February 1
      // after a January base jumps to April 1; with frequency 1 the new base is the month already
      // reached, so no jump is needed.
      if (everyFMonths && m.index != base.index) {
        base = base.plus(r_.frequency);
        if (m.index != base.index) {
          if (base.index < m.index || !base.inCalendar()) return kPast;
          x = base.first();
          continue;
        }
      }
      if (r_.days[weekdayOfDay(day) - 1] && weekChosen(day)) return found(x);
      ++x;
    }
  }

  // For these types the weekday field holds the kind of day and dayOfPeriod holds its ordinal.
  NextOccurrence byDayKind() {
    if (!inRange(r_.dayOfPeriod, 1, kLastOrdinal) || !inRange(r_.weekday, kDayKindAny, kDayKindWeekend))
      return refuse("ordinal or day kind");
    const bool yearly = r_.type == kRepeatYearlyByDayKind;
    if (yearly && !inRange(r_.month, 1, 12)) return refuse("month");
    Month m = yearly ? Month::of(Month::of(base_).year(), r_.month) : Month::of(base_);
    if (previous_) m = m.plus(yearly ? 12 * std::int64_t{r_.frequency} : r_.frequency);
    for (;; m = m.plus(yearly ? 12 : 1)) {
      if (!m.inCalendar()) return kPast;
      const auto x = dayOfKind(m, r_.dayOfPeriod, r_.weekday);
      if (x && *x >= r_.start) return found(*x);
    }
  }

  static Month quarterOf(std::int32_t day) {
    const Month m = Month::of(day);
    // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, July.
    return Month::of(m.year(), (m.month() - 1) / 3 * 3 + 1);
  }

  NextOccurrence quarterlyByDay() {
    if (r_.dayOfPeriod < 1) return refuse("day of quarter");
    const auto dayIn = [this](Month q) {
      // A day beyond the quarter is cut to its last day: day 92 of a first quarter with 90 days is
      // March 31.
      return std::min<std::int64_t>(std::int64_t{q.first()} + r_.dayOfPeriod - 1, q.plus(2).last());
    };
    Month q = quarterOf(base_);
    if (previous_) q = q.plus(3);
    for (;; q = q.plus(3)) {
      if (!q.inCalendar()) return kPast;
      const auto x = dayIn(q);
      if (previous_) {
        if (x <= *previous_) return refuse("Quarterly");
        return found(x);
      }
      if (x >= r_.start) return found(x);
    }
  }

  NextOccurrence quarterlyByWeekday() {
    if (!inRange(r_.weekday, 1, 7) || !inRange(r_.week, 1, kLastWeekOfQuarter))
      return refuse("weekday or week");
    const auto dayIn = [this](Month q) -> std::int64_t {
      // The last such weekday is counted back from the end of the quarter's third month.
      if (r_.week == kLastWeekOfQuarter) {
        const std::int32_t last = q.plus(2).last();
        return last - (weekdayOfDay(last) - r_.weekday + 7) % 7;
      }
      const std::int32_t first = q.first();
      // Weeks count from the quarter's first such weekday and run on across month ends. If the
      // quarter begins on weekday 5, weekday 2 in week 3 lies 4 + 14 = 18 days after its first
      // day.
      return std::int64_t{first} + (r_.weekday - weekdayOfDay(first) + 7) % 7 +
             7 * (std::int64_t{r_.week} - 1);
    };
    Month q = quarterOf(base_);
    if (previous_) q = q.plus(3);
    for (;; q = q.plus(3)) {
      // The third month is tested because dayIn may ask for its last day.
      if (!q.plus(2).inCalendar()) return kPast;
      const auto x = dayIn(q);
      if (previous_ ? x > *previous_ : x >= r_.start) return found(x);
    }
  }

  const Recurrence& r_;
  std::optional<std::int32_t> previous_;
  std::int32_t base_;
  RuleReporter* reporter_;
};

}  // namespace

std::int32_t lastCalendarDay() { return *dayNumber(Date{kLastCalendarYear, 12, 31}); }

// Nothing is kept between calls: pass no previous day for the first occurrence, then the day just
// found to get the next one.
NextOccurrence nextOccurrence(const Recurrence& rule, std::optional<std::int32_t> previous,
                              RuleReporter* reporter) {
  return Stepper(rule, previous, reporter).run();
}

}  // namespace tess::sdk
