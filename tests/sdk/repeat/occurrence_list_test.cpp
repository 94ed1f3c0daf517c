#include "sdk/repeat/occurrence_list.h"

#include "repeat_test_support.h"

namespace tess::sdk {
namespace {

using testing::day;
using testing::ruleOf;

OccurrenceList unfold(const Recurrence& rule, int wanted, std::int32_t today, DayRange range) {
  OccurrenceList list;
  EXPECT_EQ(unfoldOccurrences(rule, wanted, today, range, list), kJxOk);
  return list;
}

std::vector<std::int32_t> days(std::initializer_list<std::int32_t> dayOfJanuary) {
  std::vector<std::int32_t> out;
  for (const auto d : dayOfJanuary) out.push_back(d < 0 ? -day(2026, 1, -d) : day(2026, 1, d));
  return out;
}

TEST(OccurrenceList, ExcludedDaysAreEnteredAsTheirNegative) {
  Recurrence daily = ruleOf(kRepeatDaily, {2026, 1, 1});
  daily.exclusions = {day(2026, 1, 3)};
  const auto list = unfold(daily, 5, day(2026, 1, 1), {day(2026, 1, 1), day(2026, 1, 10)});
  EXPECT_EQ(list.entries, days({1, 2, -3, 4, 5, 6}));
  EXPECT_EQ(list.count, 5);
}

// The list marks an excluded day by its sign, which the calendar's first day does not have.
TEST(OccurrenceList, AnExcludedFirstCalendarDayIsNotListedAsAnOccurrence) {
  Recurrence single = ruleOf(kRepeatNone, {1900, 1, 1});
  single.duration = 3;
  single.exclusions = {0};
  const auto list = unfold(single, 3, 0, {0, 0});
  EXPECT_EQ(list.entries, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(list.count, 2);
}

TEST(OccurrenceList, KeepsTheWantedOccurrencesFromTodayOn) {
  const Recurrence daily = ruleOf(kRepeatDaily, {2026, 1, 1});
  const auto list = unfold(daily, 3, day(2026, 1, 6), {day(2026, 1, 1), day(2026, 1, 10)});
  EXPECT_EQ(list.entries, days({6, 7, 8}));
  EXPECT_EQ(list.count, 3);
}

TEST(OccurrenceList, EveryDayOfADurationIsListedAndTheStopEndsTheList) {
  Recurrence weekly = ruleOf(kRepeatWeekly, {2026, 1, 1});
  weekly.weekday = 2;  // Monday
  weekly.duration = 2;
  weekly.stop = day(2026, 1, 13);
  const auto list = unfold(weekly, 50, day(2026, 1, 1), {0, 0});
  EXPECT_EQ(list.entries, days({5, 6, 12, 13}));
}

TEST(OccurrenceList, ASingleItemListsItsOwnDays) {
  Recurrence single = ruleOf(kRepeatNone, {2026, 1, 30});
  single.duration = 3;
  const auto list = unfold(single, 10, day(2026, 1, 1), {day(2026, 1, 31), 0});
  EXPECT_EQ(list.entries, (std::vector<std::int32_t>{day(2026, 1, 31), day(2026, 2, 1)}));
}

// A two-week yearly event: the estimate divides the span by the duration, which alone would
// search only from 2026-07-20 to 2027-05-03 and miss both Julys.
TEST(OccurrenceList, ALongYearlyEventIsFoundInTheNextYear) {
  Recurrence summer = ruleOf(kRepeatYearlyByDay, {2020, 7, 1});
  summer.dayOfPeriod = 1;
  summer.month = 7;
  summer.duration = 14;
  const auto list = unfold(summer, 1, day(2026, 7, 20), {0, 0});
  EXPECT_EQ(list.entries, (std::vector<std::int32_t>{day(2027, 7, 1)}));
}

TEST(OccurrenceList, TheSpanIsCutAroundToday) {
  Recurrence daily = ruleOf(kRepeatDaily, {2000, 1, 1});
  DayRange range{0, 0};
  ASSERT_EQ(searchRange(daily, 10, day(2026, 1, 1), range), kJxOk);
  EXPECT_EQ(range.start, day(2026, 1, 1));
  EXPECT_EQ(range.end, day(2026, 1, 20));  // (10 + 10) days from today
}

TEST(OccurrenceList, Failures) {
  Recurrence noDays = ruleOf(kRepeatWeeklyOnDays, {2026, 1, 1});
  const struct {
    const char* what;
    Recurrence rule;
    int wanted;
    JXStatus status;
  } cases[] = {
      {"nothing wanted", ruleOf(kRepeatDaily, {2026, 1, 1}), 0, kJxWantedBelowOne},
      {"type 9", ruleOf(kRepeatInvalid, {2026, 1, 1}), 1, kJxRuleFailed},
      {"no chosen weekday", noDays, 1, kJxInvalidRepeatType},
      {"more than the buffer holds", ruleOf(kRepeatDaily, {2026, 1, 1}), 4801, kJxNoMemory},
      {"a rule that cannot be followed", ruleOf(kRepeatMonthlyByDay, {2026, 1, 1}), 1, kJxRuleFailed},
  };
  for (const auto& c : cases) {
    testing::RecordingReporter reporter;
    OccurrenceList list;
    EXPECT_EQ(unfoldOccurrences(c.rule, c.wanted, day(2026, 1, 1), {0, 0}, list, &reporter), c.status)
        << c.what;
    EXPECT_FALSE(reporter.codes.empty()) << c.what;
  }
}

TEST(InstanceLimits, CountsOrPeriods) {
  Recurrence weeklyOnDays = ruleOf(kRepeatWeeklyOnDays, {2026, 1, 1});
  weeklyOnDays.days[1] = weeklyOnDays.days[3] = 1;
  Recurrence monthly = ruleOf(kRepeatMonthlyByDay, {2026, 1, 1});
  monthly.duration = 2;
  const InstanceLimits limits{0, -3, -4, 0, 7, 0};
  EXPECT_EQ(wantedFromLimits(weeklyOnDays, limits, 50), 6);  // three weeks of two days
  EXPECT_EQ(wantedFromLimits(monthly, limits, 50), 8);       // four months of two days
  EXPECT_EQ(wantedFromLimits(ruleOf(kRepeatYearlyByDay, {2026, 1, 1}), limits, 50), 7);
  EXPECT_EQ(wantedFromLimits(ruleOf(kRepeatDaily, {2026, 1, 1}), limits, 50), 50);
}

TEST(OccursOn, CoveredDaysOnly) {
  Recurrence mondays = ruleOf(kRepeatWeekly, {2026, 1, 5});
  mondays.weekday = 2;
  mondays.duration = 2;
  mondays.exclusions = {day(2026, 1, 19)};
  const struct {
    Date date;
    bool expected;
  } cases[] = {
      {{2026, 1, 4}, false},  {{2026, 1, 5}, true},   {{2026, 1, 12}, true}, {{2026, 1, 13}, true},
      {{2026, 1, 14}, false}, {{2026, 1, 19}, false}, {{2026, 1, 26}, true}, {{2026, 1, 27}, true},
  };
  for (const auto& [date, expected] : cases) EXPECT_EQ(occursOn(mondays, *dayNumber(date)), expected) << date;

  Recurrence single = ruleOf(kRepeatNone, {2026, 1, 5});
  EXPECT_EQ(occursOn(single, day(2026, 1, 5)), true);
  EXPECT_EQ(occursOn(single, day(2026, 2, 10)), false);
  mondays.stop = day(2026, 1, 20);
  EXPECT_EQ(occursOn(mondays, day(2026, 1, 26)), false);
  EXPECT_EQ(occursOn(ruleOf(kRepeatMonthlyByDay, {2026, 1, 1}), day(2026, 2, 1)), std::nullopt);
}

}  // namespace
}  // namespace tess::sdk
