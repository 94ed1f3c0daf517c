// A repeating record's single occurrences, as the engine writes them for a side that cannot
// hold its rule.
#include "repeats.h"

#include <gtest/gtest.h>

#include "base/calendar.h"

namespace tess::jxsync {
namespace {

std::int32_t day(int y, int m, int d) { return *dayNumber({y, m, d}); }

const DateRoles kAppointment{"Date", "Time", "End", "", "AlarmDate", "AlarmTime", false};
const DateRoles kToDo{"Start", "", "Due", "", "AlarmDate", "AlarmTime", true};

sdk::Recurrence daily(std::int32_t first, std::int32_t last) {
  sdk::Recurrence rule;
  rule.type = sdk::kRepeatDaily;
  rule.start = first;
  rule.stop = last;
  return rule;
}

std::vector<std::string> valuesOf(const std::vector<Fields>& records, const std::string& name) {
  std::vector<std::string> values;
  values.reserve(records.size());
  for (const auto& r : records) values.push_back(r.count(name) ? r.at(name) : "-");
  return values;
}

TEST(SingleOccurrences, MoveEveryDateOfTheRecordAndDropTheRule) {
  Fields course{{"Subject", "Course"}, {"Date", "20261230"},      {"Time", "0900"},
                {"End", "20261231"},   {"AlarmDate", "20261229"}, {"AlarmTime", "1800"}};
  putRule(course, daily(day(2026, 12, 30), day(2027, 1, 1)));
  const auto occurrences =
      singleOccurrences(course, *ruleOf(course), kAppointment, 0, 0, day(2026, 12, 1), 50);
  EXPECT_EQ(valuesOf(occurrences, "Date"), (std::vector<std::string>{"20261230", "20261231", "20270101"}));
  EXPECT_EQ(valuesOf(occurrences, "End"), (std::vector<std::string>{"20261231", "20270101", "20270102"}));
  EXPECT_EQ(valuesOf(occurrences, "AlarmDate"),
            (std::vector<std::string>{"20261229", "20261230", "20261231"}));
  EXPECT_EQ(valuesOf(occurrences, "Time"), (std::vector<std::string>(3, "0900")));
  EXPECT_EQ(valuesOf(occurrences, kRuleField), (std::vector<std::string>(3, "-")));
}

TEST(SingleOccurrences, StayInsideTheRangeAndLeaveOutExcludedDays) {
  Fields call{{"Subject", "Call"}, {"Date", "20260301"}};
  auto rule = daily(day(2026, 3, 1), day(2026, 3, 31));
  rule.exclusions = {day(2026, 3, 11)};
  rule.exclusionCount = 1;
  putRule(call, rule);
  const auto occurrences = singleOccurrences(call, *ruleOf(call), kAppointment, day(2026, 3, 10),
                                             day(2026, 3, 12), day(2026, 3, 1), 50);
  EXPECT_EQ(valuesOf(occurrences, "Date"), (std::vector<std::string>{"20260310", "20260312"}));
}

TEST(SingleOccurrences, OfAToDoFallDueOnEachDayWithItsAlarm) {
  Fields pay{{"Subject", "Pay"}, {"Due", "20260105"}, {"AlarmDate", "20260104"}};
  putRule(pay, daily(day(2026, 1, 5), day(2026, 1, 6)));
  const auto occurrences = singleOccurrences(pay, *ruleOf(pay), kToDo, 0, 0, day(2026, 1, 1), 50);
  EXPECT_EQ(valuesOf(occurrences, "Due"), (std::vector<std::string>{"20260105", "20260106"}));
  EXPECT_EQ(valuesOf(occurrences, "AlarmDate"), (std::vector<std::string>{"20260104", "20260105"}));
  EXPECT_EQ(valuesOf(occurrences, "Start"), (std::vector<std::string>{"-", "-"}));
}

TEST(RepeatingRecords, FallInARangeWhenAnOccurrenceDoes) {
  const auto yearly = [] {
    sdk::Recurrence rule;
    rule.type = sdk::kRepeatYearlyByDay;
    rule.start = day(1990, 6, 1);
    rule.dayOfPeriod = 1;
    rule.month = 6;
    return rule;
  }();
  EXPECT_TRUE(occursWithin(yearly, day(2026, 5, 20), day(2026, 6, 10), day(2026, 5, 30)));
  EXPECT_FALSE(occursWithin(yearly, day(2026, 6, 2), day(2026, 7, 30), day(2026, 6, 5)));
  EXPECT_FALSE(ruleOf({{"Subject", "Once"}}));
}

}  // namespace
}  // namespace tess::jxsync
