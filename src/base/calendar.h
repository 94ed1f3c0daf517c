// The one calendar of the system: the proleptic Gregorian calendar, day numbers and weekdays.
//
// Day numbers count days from 1900-01-01, which is day 0; dates outside the years 1900 to
// 2499 have no day number. Weekdays are numbered 1 = Sunday to 7 = Saturday.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

namespace tess {

inline constexpr int kFirstCalendarYear = 1900;
inline constexpr int kLastCalendarYear = 2499;
inline constexpr int kSecondsPerDay = 24 * 60 * 60;
// Day number of 1970-01-01, where seconds-since-1970 clocks begin.
inline constexpr std::int32_t kUnixEpochDayNumber = 25567;

enum class Weekday : int { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct Date {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31

  friend bool operator==(const Date&, const Date&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): its 0 is the comparison category's, not a pointer
  friend auto operator<=>(const Date&, const Date&) = default;
};

struct TimeOfDay {
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59

  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
  int secondsOfDay() const { return (hour * 60 + minute) * 60 + second; }
};

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// A real day of the calendar, with a day number.
constexpr bool isValidDate(const Date& d) {
  return d.year >= kFirstCalendarYear && d.year <= kLastCalendarYear && d.month >= 1 && d.month <= 12 &&
         d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

constexpr bool isValidTime(const TimeOfDay& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

std::optional<std::int32_t> dayNumber(const Date& date);
std::optional<Date> dateFromDayNumber(std::int32_t dayNumber);
std::optional<Weekday> weekdayOf(const Date& date);
std::optional<int> dayOfYear(const Date& date);  // 1 to 366

// The date `days` later (or earlier), if it stays within the calendar.
std::optional<Date> addDays(const Date& date, std::int32_t days);
// The same day `months` later, moved back to the month's last day where it has fewer days.
std::optional<Date> addMonths(const Date& date, int months);

// The nth (1 to 4) weekday of a month, or with n = 5 the last one.
std::optional<Date> nthWeekdayOfMonth(int year, int month, Weekday weekday, int n);

// Whole seconds since 1970-01-01 00:00, split into a date and a time, and back.
std::optional<std::int64_t> secondsSince1970(const Date& date, const TimeOfDay& time);
std::optional<std::pair<Date, TimeOfDay>> fromSecondsSince1970(std::int64_t seconds);

std::ostream& operator<<(std::ostream& out, const Date& date);

}  // namespace tess
