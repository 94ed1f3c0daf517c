/*
 * Turns dates into a running count of days and back, and does the other arithmetic on that count.
 * Both directions share one internal count, shifted so that 1900-01-01 becomes 0. The functions
 * that take a date or a number check its range first and give nothing when it lies outside,
 * because the internal conversions check nothing themselves.
 */
#include "base/calendar.h"

#include <iomanip>

namespace tess {
namespace {

// Days from 0000-03-01 in the proleptic Gregorian calendar (an era-based count that needs
// no tables and is exact for every year of the range).
constexpr std::int64_t daysFromCivil(int y, int m, int d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = y / 400;
  const int yoe = y - static_cast<int>(era * 400);
  // Any five months from March on have 153 days in a fixed pattern, and this formula yields the
  // days before each month: March 0, April (153 + 2) / 5 = 31, May 61.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

constexpr Date civilFromDays(std::int64_t z) {
  const std::int64_t era = z / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The leap days are taken out before dividing by 365. The last term matters only on the era's
  // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where without it the result would be
  // 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = static_cast<int>(era * 400) + yoe + (m <= 2 ? 1 : 0);
  return {y, m, d};
}

constexpr std::int64_t kDay0 = daysFromCivil(1900, 1, 1);
constexpr std::int64_t kLastDay = daysFromCivil(2499, 12, 31) - kDay0;

// Ties the constant in the header to the formula, so that neither can change alone.
static_assert(daysFromCivil(1970, 1, 1) - kDay0 == kUnixEpochDayNumber);

}  // namespace

std::optional<std::int32_t> dayNumber(const Date& date) {
  if (!isValidDate(date)) return std::nullopt;
  return static_cast<std::int32_t>(daysFromCivil(date.year, date.month, date.day) - kDay0);
}

std::optional<Date> dateFromDayNumber(std::int32_t number) {
  if (number < 0 || number > kLastDay) return std::nullopt;
  return civilFromDays(kDay0 + number);
}

std::optional<Weekday> weekdayOf(const Date& date) {
  const auto number = dayNumber(date);
  if (!number) return std::nullopt;
  // Day 0, 1900-01-01, was a Monday.
  return static_cast<Weekday>((*number + 1) % 7 + 1);
}

std::optional<int> dayOfYear(const Date& date) {
  const auto number = dayNumber(date);
  const auto first = dayNumber({date.year, 1, 1});
  if (!number || !first) return std::nullopt;
  return *number - *first + 1;
}

std::optional<Date> addDays(const Date& date, std::int32_t days) {
  const auto number = dayNumber(date);
  if (!number) return std::nullopt;
  // Added in 64 bits, so a huge `days` cannot overflow before the range check.
  const std::int64_t moved = static_cast<std::int64_t>(*number) + days;
  if (moved < 0 || moved > kLastDay) return std::nullopt;
  return dateFromDayNumber(static_cast<std::int32_t>(moved));
}

std::optional<Date> addMonths(const Date& date, int months) {
  if (!isValidDate(date)) return std::nullopt;
  // Counts months from year 0, so carrying into the year is plain division. 2024-01-31 plus 1
  // month gives 24289, which is year 2024, month 2, and the day drops to 29.
  const std::int64_t index = static_cast<std::int64_t>(date.year) * 12 + (date.month - 1) + months;
  const int year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  if (index < 0 || year < kFirstCalendarYear || year > kLastCalendarYear) return std::nullopt;
  const int last = daysInMonth(year, month);
  return Date{year, month, date.day < last ? date.day : last};
}

std::optional<Date> nthWeekdayOfMonth(int year, int month, Weekday weekday, int n) {
  if (n < 1 || n > 5) return std::nullopt;
  const auto first = weekdayOf({year, month, 1});
  if (!first) return std::nullopt;
  // Days from the 1st to the first wanted weekday, 0 to 6. If the 1st is a Friday (6) and Monday
  // (2) is wanted, (2 - 6 + 7) % 7 = 3, so day 4.
  const int offset = (static_cast<int>(weekday) - static_cast<int>(*first) + 7) % 7;
  int day = 1 + offset + 7 * (n - 1);
  // The fifth one falls on day 29 to 35, so at most one week back reaches the last one in the
  // month.
  if (n == 5)
    while (day > daysInMonth(year, month)) day -= 7;
  if (day > daysInMonth(year, month)) return std::nullopt;
  return Date{year, month, day};
}

std::optional<std::int64_t> secondsSince1970(const Date& date, const TimeOfDay& time) {
  const auto number = dayNumber(date);
  if (!number || !isValidTime(time)) return std::nullopt;
  return (static_cast<std::int64_t>(*number) - kUnixEpochDayNumber) * kSecondsPerDay + time.secondsOfDay();
}

std::optional<std::pair<Date, TimeOfDay>> fromSecondsSince1970(std::int64_t seconds) {
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  // Division rounds toward zero, so times before 1970 need a day borrowed: -1 becomes day -1 with
  // 86399 seconds, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const std::int64_t number = days + kUnixEpochDayNumber;
  if (number < 0 || number > kLastDay) return std::nullopt;
  const auto date = dateFromDayNumber(static_cast<std::int32_t>(number));
  const int s = static_cast<int>(rest);
  return std::pair{*date, TimeOfDay{s / 3600, s / 60 % 60, s % 60}};
}

std::ostream& operator<<(std::ostream& out, const Date& date) {
  // The fill character stays set on the stream, unlike the width, so the caller's is put back at
  // the end.
  const auto fill = out.fill('0');
  out << std::setw(4) << date.year << '-' << std::setw(2) << date.month << '-' << std::setw(2) << date.day;
  out.fill(fill);
  return out;
}

}  // namespace tess
