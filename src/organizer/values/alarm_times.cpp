// Alarm, duration and anniversary arithmetic on whole days and seconds.

#include "organizer/values/alarm_times.h"

#include <array>

namespace tess::organizer {
namespace {

// Does date arithmetic by turning a date and time into one count of seconds and back.
// absoluteSeconds serves alarmMoment and durationMinutes; the other functions work on a time of
// day or a calendar date alone.
constexpr std::int64_t kDay = kSecondsPerDay;

std::optional<std::int64_t> absoluteSeconds(const DateAndTime& at) {
  const auto day = dayNumber(at.date);
  if (!day) return std::nullopt;
  // Widened before multiplying, since 32 bits would overflow after 24855 days.
  return std::int64_t{*day} * kDay + at.seconds;
}

struct ZodiacRow {
  int month;
  int firstDayOfNext;  // from this day on the sign is one more
  int base;
};

// Rows lie in month order, because zodiacSign indexes them by month - 1.
constexpr std::array<ZodiacRow, 12> kZodiac{{
    {1, 21, 9},
    {2, 20, 10},
    {3, 21, 11},
    {4, 21, 0},
    {5, 22, 1},
    {6, 22, 2},
    {7, 24, 3},
    {8, 24, 4},
    {9, 24, 5},
    {10, 24, 6},
    {11, 23, 7},
    {12, 22, 8},
}};
constexpr int kZodiacSigns = 12;

constexpr int kPhoneYear = 1900;
constexpr int kPhoneLeapYear = 1904;

}  // namespace

std::optional<DateAndTime> alarmMoment(const DateAndTime& base, std::uint32_t offsetMinutes, bool before) {
  const auto at = absoluteSeconds(base);
  if (!at) return std::nullopt;
  const std::int64_t shift = std::int64_t{offsetMinutes} * 60;
  const std::int64_t moment = before ? *at - shift : *at + shift;
  // Rounds down for negative moments too. For -1 the day is -1 and the seconds 86399; plain
  // division would give day 0 and -1 second.
  const std::int64_t day = moment >= 0 ? moment / kDay : (moment - kDay + 1) / kDay;
  const auto date = dateFromDayNumber(static_cast<std::int32_t>(day));
  if (!date) return std::nullopt;
  return DateAndTime{*date, static_cast<int>(moment - day * kDay)};
}

std::uint32_t durationMinutes(const DateAndTime& start, const DateAndTime& end) {
  const auto from = absoluteSeconds(start);
  const auto to = absoluteSeconds(end);
  // An invalid date and an end before the start both give 0, the same as an empty duration. Part
  // minutes are dropped: 90 seconds give 1.
  if (!from || !to || *to < *from) return 0;
  return static_cast<std::uint32_t>((*to - *from) / 60);
}

int endSecondsAfter(int startSeconds, int offsetMinutes) {
  const std::int64_t end = std::int64_t{startSeconds} + std::int64_t{offsetMinutes} * 60;
  // The end stays within the day: 23:00 plus 120 minutes is 90000 seconds, past 86400, and is cut
  // to kLatestEndSeconds.
  if (end >= kDay) return kLatestEndSeconds;
  return end < 0 ? 0 : static_cast<int>(end);
}

HalfHourAlarm halfHourAlarm(int secondsOfDay) {
  constexpr int kHalfHour = 30;
  constexpr int kLastHalfHour = 23 * 60 + 30;
  const int minutes = secondsOfDay / 60;
  // Rounds up to the next half hour: 10:05 is 605 minutes and becomes 630, with a distance of 25.
  // From 23:31 on that would be midnight, so 23:30 is used instead; 23:40 gives a distance of 10
  // and false.
  const int rounded = (minutes + kHalfHour - 1) / kHalfHour * kHalfHour;
  if (rounded >= 24 * 60)
    return {kLastHalfHour * 60, static_cast<std::uint32_t>(minutes - kLastHalfHour), false};
  return {rounded * 60, static_cast<std::uint32_t>(rounded - minutes), true};
}

bool alarmIsBefore(const DateAndTime& record, const DateAndTime& alarm) {
  if (record.date > alarm.date) return true;
  return record.seconds >= alarm.seconds;
}

int zodiacSign(int month, int day) {
  // The 0 for an invalid date is also a real result, as for 21 March: (11 + 1) % 12.
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  const auto& row = kZodiac[static_cast<std::size_t>(month - 1)];
  return day < row.firstDayOfNext ? row.base : (row.base + 1) % kZodiacSigns;
}

Date yearlyPhoneDate(const Date& date) {
  const bool leapDay = date.month == 2 && date.day == 29;
  // 1900 was not a leap year, so 29 February needs 1904 to remain a valid date.
  return {leapDay ? kPhoneLeapYear : kPhoneYear, date.month, date.day};
}

}  // namespace tess::organizer
