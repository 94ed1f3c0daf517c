// Shifts and instance dates of the repeat fan-out.

#include "sdk/repeat/fan_out.h"

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "sdk/repeat/next_occurrence.h"

namespace tess::sdk {
namespace {

constexpr std::size_t kDateTextLength = 8;

// Puts day and time on one scale of minutes, so that differences can run across midnight; 64 bits
// keep a large day number from overflowing.
std::int64_t minutesOf(const ItemMoment& m) {
  return std::int64_t{*m.day} * kMinutesPerDay + m.minute.value_or(0);
}

std::optional<std::int32_t> inCalendar(std::int64_t day) {
  if (day < 0 || day > lastCalendarDay()) return std::nullopt;
  return static_cast<std::int32_t>(day);
}

}  // namespace

std::optional<FanOutShifts> fanOutShifts(const ItemMoments& item) {
  ItemMoment start = item.start, end = item.end, alarm = item.alarm;
  // Day 0 counts as a missing start here; if the end is missing too, the next test gives nothing.
  if (item.toDo && (!start.day || *start.day == 0)) start = end;
  if (!start.day && !end.day) return std::nullopt;

  FanOutShifts shifts;
  shifts.hasEnd = end.day.has_value();
  if (!shifts.hasEnd) end = start;
  if (!start.day) start = end;
  const ItemMoment& reference = item.toDo ? end : start;
  shifts.hasAlarm = alarm.day.has_value();
  if (!shifts.hasAlarm) alarm = reference;

  // Counted in calendar days, so that an item running past midnight ends on the next day.
  shifts.spanDays = std::int64_t{*end.day} - *start.day;
  const std::int64_t lead = minutesOf(reference) - minutesOf(alarm);
  // A remainder larger than the reference's minute of the day reaches back past midnight and costs
  // one more day. With the reference at minute 600 and the alarm at minute 1380 of the day before,
  // lead is 660: the quotient is 0, and 600 < 660 adds 1.
  shifts.daysBefore = lead / kMinutesPerDay + (reference.minute.value_or(0) < lead % kMinutesPerDay ? 1 : 0);
  return shifts;
}

std::vector<InstanceDates> instanceDates(const FanOutShifts& shifts, std::span<const std::int32_t> entries) {
  std::vector<InstanceDates> out;
  for (const auto day : entries) {
    // A negative entry marks an excluded occurrence.
    if (day < 0) continue;
    InstanceDates dates;
    dates.start = day;
    if (shifts.hasAlarm) {
      dates.alarm = inCalendar(std::int64_t{day} - shifts.daysBefore);
      // Dropping the whole instance keeps it from going out with the alarm date of the one before.
      if (!dates.alarm) continue;
    }
    if (shifts.hasEnd) {
      dates.end = inCalendar(std::int64_t{day} + shifts.spanDays);
      if (!dates.end) continue;
    }
    out.push_back(dates);
  }
  return out;
}

std::optional<std::string> dateFieldText(std::string_view current, std::int32_t day) {
  const auto date = dateFromDayNumber(day);
  if (!date) return std::nullopt;
  const std::string text = formatString("%04d%02d%02d", date->year, date->month, date->day);
  if (current.size() <= kDateTextLength) return text;
  return text + std::string(current.substr(kDateTextLength));
}

}  // namespace tess::sdk
