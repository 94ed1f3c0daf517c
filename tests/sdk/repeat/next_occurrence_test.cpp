// Every repeat type against the dates a printed calendar shows. Weekdays used below:
// 2000-02-27 Sunday, 2026-01-01 Thursday, 2026-02-01 Sunday, 2026-05-01 Friday,
// 2026-09-01 Tuesday, 2027-05-01 Saturday, 2027-09-01 Wednesday.

#include "repeat_test_support.h"

namespace tess::sdk {
namespace {

using testing::occurrences;
using testing::ruleOf;

constexpr std::int16_t kSun = 1, kMon = 2, kTue = 3, kThu = 5, kFri = 6;

Recurrence withWeekday(Recurrence r, std::int16_t w, std::int16_t k = 0, std::int16_t m = 0) {
  r.weekday = w;
  r.week = k;
  r.month = m;
  return r;
}

Recurrence withDay(Recurrence r, std::int16_t a, std::int16_t m = 0) {
  r.dayOfPeriod = a;
  r.month = m;
  return r;
}

TEST(NextOccurrence, EachTypeFallsOnTheCalendarsDays) {
  Recurrence thursdays = ruleOf(kRepeatWeeklyOnDays, {2026, 1, 1}, 2);
  thursdays.days[kThu - 1] = thursdays.days[kMon - 1] = 1;
  Recurrence juneAndJanuary = withDay(ruleOf(kRepeatChosenMonths, {2026, 2, 1}), 15);
  juneAndJanuary.months[0] = juneAndJanuary.months[5] = 1;
  Recurrence firstTuesdays = ruleOf(kRepeatChosenDaysWeeksEveryFMonths, {2026, 1, 1}, 2);
  firstTuesdays.days[kTue - 1] = 1;
  firstTuesdays.weeks[0] = 1;
  Recurrence lastMondaysOfMay = ruleOf(kRepeatChosenDaysWeeksMonths, {2026, 1, 1});
  lastMondaysOfMay.days[kMon - 1] = 1;
  lastMondaysOfMay.weeks[4] = 1;
  lastMondaysOfMay.months[4] = 1;

  const struct {
    const char* what;
    Recurrence rule;
    std::vector<Date> expected;
  } cases[] = {
      {"every 3 days over a leap day",
       ruleOf(kRepeatDaily, {2000, 2, 27}, 3),
       {{2000, 2, 27}, {2000, 3, 1}, {2000, 3, 4}}},
      {"Monday fortnightly from a Thursday",
       withWeekday(ruleOf(kRepeatWeekly, {2026, 1, 1}, 2), kMon),
       {{2026, 1, 5}, {2026, 1, 19}, {2026, 2, 2}}},
      {"Monday and Thursday fortnightly",
       thursdays,
       {{2026, 1, 1}, {2026, 1, 12}, {2026, 1, 15}, {2026, 1, 26}}},
      {"day 31 in a short year",
       withDay(ruleOf(kRepeatMonthlyByDay, {2001, 1, 31}), 31),
       {{2001, 1, 31}, {2001, 2, 28}, {2001, 3, 31}, {2001, 4, 30}}},
      {"day 31 in a leap year",
       withDay(ruleOf(kRepeatMonthlyByDay, {2000, 1, 31}), 31),
       {{2000, 1, 31}, {2000, 2, 29}, {2000, 3, 31}}},
      {"day 15 from after the 15th",
       withDay(ruleOf(kRepeatMonthlyByDay, {2026, 1, 20}, 2), 15),
       {{2026, 2, 15}, {2026, 4, 15}}},
      {"last Friday, February has four",
       withWeekday(ruleOf(kRepeatMonthlyByWeekday, {2026, 1, 1}), kFri, 5),
       {{2026, 1, 30}, {2026, 2, 27}, {2026, 3, 27}}},
      {"second Friday",
       withWeekday(ruleOf(kRepeatMonthlyByWeekday, {2026, 1, 1}), kFri, 2),
       {{2026, 1, 9}, {2026, 2, 13}, {2026, 3, 13}}},
      {"February 29 yearly",
       withDay(ruleOf(kRepeatYearlyByDay, {2023, 1, 1}), 29, 2),
       {{2023, 2, 28}, {2024, 2, 29}, {2025, 2, 28}}},
      {"second Sunday of May",
       withWeekday(ruleOf(kRepeatYearlyByWeekday, {2026, 1, 1}), kSun, 2, 5),
       {{2026, 5, 10}, {2027, 5, 9}}},
      {"last Monday of May",
       withWeekday(ruleOf(kRepeatYearlyByWeekday, {2026, 6, 1}), kMon, 5, 5),
       {{2027, 5, 31}, {2028, 5, 29}}},
      {"the 15th of June and January", juneAndJanuary, {{2026, 6, 15}, {2027, 1, 15}, {2027, 6, 15}}},
      {"last Monday of May by weeks", lastMondaysOfMay, {{2026, 5, 25}, {2027, 5, 31}}},
      {"last workday",
       withWeekday(withDay(ruleOf(kRepeatMonthlyByDayKind, {2026, 1, 1}), 5), kDayKindWorkday),
       {{2026, 1, 30}, {2026, 2, 27}, {2026, 3, 31}}},
      {"second weekend day",
       withWeekday(withDay(ruleOf(kRepeatMonthlyByDayKind, {2026, 1, 1}), 2), kDayKindWeekend),
       {{2026, 1, 4}, {2026, 2, 7}}},
      {"first weekend day of September",
       withWeekday(withDay(ruleOf(kRepeatYearlyByDayKind, {2026, 1, 1}), 1), kDayKindWeekend, 0, 9),
       {{2026, 9, 5}, {2027, 9, 4}}},
      {"first Tuesday every other month", firstTuesdays, {{2026, 1, 6}, {2026, 3, 3}, {2026, 5, 5}}},
      {"day 45 of the quarter",
       withDay(ruleOf(kRepeatQuarterlyByDay, {2001, 3, 1}), 45),
       {{2001, 5, 15}, {2001, 8, 14}, {2001, 11, 14}}},
      {"day 92 of a short first quarter",
       withDay(ruleOf(kRepeatQuarterlyByDay, {2001, 1, 1}), 92),
       {{2001, 3, 31}, {2001, 6, 30}}},
      {"second Monday of the quarter",
       withWeekday(ruleOf(kRepeatQuarterlyByWeekday, {2026, 1, 1}), kMon, 2),
       {{2026, 1, 12}, {2026, 4, 13}}},
      {"last Friday of the quarter, after the start",
       withWeekday(ruleOf(kRepeatQuarterlyByWeekday, {2026, 3, 28}), kFri, 14),
       {{2026, 6, 26}, {2026, 9, 25}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(occurrences(c.rule, static_cast<int>(c.expected.size())), c.expected) << c.what;
}

TEST(NextOccurrence, SearchesWithoutAChosenMonthStopAfter2080) {
  Recurrence rule = ruleOf(kRepeatChosenDaysWeeksMonths, {2026, 1, 1});
  rule.days[kMon - 1] = 1;
  rule.weeks[0] = 1;
  EXPECT_EQ(occurrences(rule, 1), (std::vector<Date>{{2081, 1, 1}}));
}

TEST(NextOccurrence, ASingleItemIsItsStart) {
  EXPECT_EQ(occurrences(ruleOf(kRepeatNone, {2026, 3, 4}), 1), (std::vector<Date>{{2026, 3, 4}}));
}

TEST(NextOccurrence, RefusesRulesItCannotFollow) {
  Recurrence noDays = ruleOf(kRepeatWeeklyOnDays, {2026, 1, 1});
  Recurrence badKind = withWeekday(withDay(ruleOf(kRepeatMonthlyByDayKind, {2026, 1, 1}), 6), kDayKindAny);
  Recurrence negativeStart = ruleOf(kRepeatDaily, {2026, 1, 1});
  negativeStart.start = -5;
  Recurrence badStop = ruleOf(kRepeatDaily, {2026, 1, 1});
  badStop.stop = -2;
  Recurrence noDuration = ruleOf(kRepeatDaily, {2026, 1, 1});
  noDuration.duration = 0;
  const Recurrence refused[] = {ruleOf(kRepeatInvalid, {2026, 1, 1}),
                                ruleOf(16, {2026, 1, 1}),
                                ruleOf(kRepeatDaily, {2026, 1, 1}, 0),
                                noDays,
                                badKind,
                                negativeStart,
                                badStop,
                                noDuration,
                                withWeekday(ruleOf(kRepeatWeekly, {2026, 1, 1}), 8)};
  for (const auto& rule : refused) {
    testing::RecordingReporter reporter;
    EXPECT_EQ(nextOccurrence(rule, std::nullopt, &reporter).kind, NextOccurrence::Kind::kRefused)
        << rule.type;
    EXPECT_EQ(reporter.codes, std::vector<JXStatus>{kJxInvalidRepeatType}) << rule.type;
  }
}

TEST(NextOccurrence, EndsWhereTheCalendarEnds) {
  Recurrence yearly = withDay(ruleOf(kRepeatYearlyByDay, {2498, 1, 1}), 1, 6);
  EXPECT_EQ(occurrences(yearly, 5), (std::vector<Date>{{2498, 6, 1}, {2499, 6, 1}}));
  Recurrence huge = ruleOf(kRepeatWeekly, {2400, 1, 1}, 32767);
  huge.weekday = kMon;
  const auto first = nextOccurrence(huge, std::nullopt);
  ASSERT_TRUE(first.found());
  EXPECT_EQ(nextOccurrence(huge, first.day).kind, NextOccurrence::Kind::kPastCalendar);
}

}  // namespace
}  // namespace tess::sdk
