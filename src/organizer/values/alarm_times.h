// Date and time rules of Organizer records: when an alarm goes off, how long an entry lasts,
// where an end time is capped, the half-hour alarms of Japanese Organizer, and the zodiac
// sign of an anniversary.
#pragma once

#include <cstdint>
#include <optional>

#include "base/calendar.h"

namespace tess::organizer {

struct DateAndTime {
  Date date;
  int seconds = 0;  // of the day

  friend bool operator==(const DateAndTime&, const DateAndTime&) = default;
};

// The moment an alarm goes off: its record's time moved by the offset, before or after. The
// offset may reach over several days; nothing when that leaves the calendar.
std::optional<DateAndTime> alarmMoment(const DateAndTime& base, std::uint32_t offsetMinutes, bool before);

// The minutes from start to end, the dates counted too; 0 when the end comes first.
std::uint32_t durationMinutes(const DateAndTime& start, const DateAndTime& end);

// The end `offsetMinutes` after a start on the same day: an end at midnight or later is kept
// at 23:55, one before midnight at 00:00.
int endSecondsAfter(int startSeconds, int offsetMinutes);

inline constexpr int kLatestEndSeconds = (23 * 60 + 55) * 60;

// Japanese Organizer sets alarms on the hour and half hour: the time rounded up to the next
// one (a time already there stays), the difference as a lead offset. A time past 23:30 is
// set at 23:30 with the minutes beyond as a trailing offset.
struct HalfHourAlarm {
  int seconds = 0;
  std::uint32_t offsetMinutes = 0;
  bool before = true;

  friend bool operator==(const HalfHourAlarm&, const HalfHourAlarm&) = default;
};
HalfHourAlarm halfHourAlarm(int secondsOfDay);

// Whether an alarm given by its own date and time counts as before its record.
bool alarmIsBefore(const DateAndTime& record, const DateAndTime& alarm);

// Organizer's zodiac number (Anniversary field 18) of a birthday; 0 without a valid date.
int zodiacSign(int month, int day);

// A yearly anniversary as the phone shows it: in 1900, or 1904 for 29 February.
Date yearlyPhoneDate(const Date& date);

// Times are stored on five-minute steps in the Calendar.
constexpr int roundDownToFiveMinutes(int seconds) { return seconds / 300 * 300; }

}  // namespace tess::organizer
