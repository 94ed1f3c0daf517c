/*
 * Pins down the calendar's range, 1 January 1900 to 31 December 2499, and the conversions that
 * rest on it: day numbers, weekdays, month steps, nth weekdays and seconds since 1970. A date
 * outside the range, or a day that does not exist, gives an empty result instead of a wrong one.
 */
#include <gtest/gtest.h>

#include "base/calendar.h"

namespace tess {
namespace {

TEST(Calendar, DayNumbersCountFromTheFirstOf1900) {
  const struct {
    Date date;
    std::int32_t number;
  } cases[] = {
      {{1900, 1, 1}, 0},        {{1900, 3, 1}, 59},     // 1900 is not a leap year
      {{1970, 1, 1}, 25567},    {{2000, 3, 1}, 36584},  // 2000 is
      {{2499, 12, 31}, 219145},
  };
  // Each pair is checked in both directions. 1 March 1900 is 31 + 28 = 59 days after day 0, which
  // holds only without a 29 February.
  for (const auto& [date, number] : cases) {
    EXPECT_EQ(dayNumber(date), number) << date;
    EXPECT_EQ(dateFromDayNumber(number), date) << date;
  }
}

TEST(Calendar, DaysOutsideTheCalendarHaveNoNumber) {
  for (const Date bad : {Date{1899, 12, 31}, Date{2500, 1, 1}, Date{2001, 2, 29}, Date{2000, 13, 1},
                         Date{2000, 4, 31}, Date{2000, 1, 0}})
    EXPECT_FALSE(dayNumber(bad)) << bad;
  EXPECT_FALSE(dateFromDayNumber(-1));
  // 31 December 2499 is number 219145, so this is the first one past the end.
  EXPECT_FALSE(dateFromDayNumber(219146));
}

TEST(Calendar, Weekdays) {
  EXPECT_EQ(weekdayOf({1900, 1, 1}), Weekday::Monday);
  EXPECT_EQ(weekdayOf({2000, 1, 1}), Weekday::Saturday);
  EXPECT_EQ(weekdayOf({2026, 12, 29}), Weekday::Tuesday);
}

TEST(Calendar, MonthsEndOnTheirLastDay) {
  EXPECT_EQ(addMonths({2001, 1, 31}, 1), (Date{2001, 2, 28}));
  EXPECT_EQ(addMonths({2000, 1, 31}, 1), (Date{2000, 2, 29}));
  // Three months after November is February of the next year, where day 30 is cut to 28.
  EXPECT_EQ(addMonths({2000, 11, 30}, 3), (Date{2001, 2, 28}));
  EXPECT_EQ(addMonths({2000, 3, 15}, -3), (Date{1999, 12, 15}));
  EXPECT_FALSE(addMonths({2499, 12, 1}, 1));
}

TEST(Calendar, NthWeekdayOfAMonth) {
  // November 2026 begins on a Sunday.
  EXPECT_EQ(nthWeekdayOfMonth(2026, 11, Weekday::Thursday, 4), (Date{2026, 11, 26}));
  EXPECT_EQ(nthWeekdayOfMonth(2026, 11, Weekday::Monday, 5), (Date{2026, 11, 30}));
  EXPECT_EQ(nthWeekdayOfMonth(2026, 11, Weekday::Sunday, 5), (Date{2026, 11, 29}));
  // The Sundays are the 1st, 8th, 15th, 22nd and 29th, so there is no sixth.
  EXPECT_FALSE(nthWeekdayOfMonth(2026, 11, Weekday::Sunday, 6));
}

TEST(Calendar, SecondsSince1970) {
  EXPECT_EQ(secondsSince1970({1970, 1, 1}, {0, 0, 1}), 1);
  EXPECT_EQ(secondsSince1970({2001, 9, 9}, {1, 46, 40}), 1000000000);
  const auto back = fromSecondsSince1970(1000000000);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->first, (Date{2001, 9, 9}));
  EXPECT_EQ(back->second, (TimeOfDay{1, 46, 40}));
  // One second before 1970 belongs to the day before, so the division into days must round down,
  // not toward zero.
  EXPECT_EQ(fromSecondsSince1970(-1)->first, (Date{1969, 12, 31}));
  EXPECT_FALSE(secondsSince1970({2001, 9, 9}, {24, 0, 0}));
}

}  // namespace
}  // namespace tess
