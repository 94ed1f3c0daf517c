/*
 * Parses the engine's date and time texts strictly and applies the phone's limits to them as plain
 * minutes. The alarm rules share one path: texts become minutes, the lead is adjusted, and the
 * result is turned back into text. Unreadable input is not an error; an alarm rule then answers
 * nothing or gives back the date it got. No state is kept between calls.
 */
#include "phone/connector/cleanse_rules.h"

#include <cctype>
#include <charconv>

#include "base/bounded_text.h"
#include "base/calendar.h"

namespace tess::connector {
namespace {

// Callers pass two or four characters, checked here to be digits, so the conversion cannot
// overflow and its result code is not looked at.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<Date> engineDate(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(4, 2));
  const auto day = digits(text.substr(6, 2));
  if (!year || !month || !day) return std::nullopt;
  const Date date{*year, *month, *day};
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

// An empty time is midnight, as the engine leaves an unset time.
std::optional<TimeOfDay> engineTime(std::string_view text) {
  if (text.empty()) return TimeOfDay{};
  if (text.size() != 4) return std::nullopt;
  const auto hour = digits(text.substr(0, 2));
  const auto minute = digits(text.substr(2, 2));
  if (!hour || !minute) return std::nullopt;
  const TimeOfDay time{*hour, *minute, 0};
  if (!isValidTime(time)) return std::nullopt;
  return time;
}

std::optional<long long> minutesOf(std::string_view date, std::string_view time) {
  const auto d = engineDate(date);
  const auto t = engineTime(time);
  if (!d || !t) return std::nullopt;
  const auto seconds = secondsSince1970(*d, *t);
  if (!seconds) return std::nullopt;
  return *seconds / 60;
}

}  // namespace

std::optional<int> snappedAlarmLead(long long leadMinutes) {
  // Neighbouring steps can share a bound and the first match wins: 60 stays 60, 61 becomes 120 and
  // 1441 becomes 2880.
  for (const AlarmLeadStep& step : kAlarmLeadSteps)
    if (step.minimum <= leadMinutes && leadMinutes <= step.maximum) return step.leadUsed;
  return std::nullopt;
}

std::string dialableNumber(std::string_view number) {
  std::string out;
  for (const char c : number)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '#' || c == '*' || c == '+' || c == 'P') out += c;
  return out;
}

CategoryName categoryName(std::string_view value) {
  CategoryName result{std::string(value.substr(0, kMaxCategoryName))};
  const auto comma = result.name.find(',');
  // Looks at the whole value, so a comma past the 60th character still sets the flag although the
  // shortened name holds none.
  if (value.find(',') != std::string_view::npos) {
    if (comma != std::string::npos) result.name.resize(comma);
    result.cutAtComma = true;
  }
  return result;
}

std::optional<std::string> cleansedAlarmTime(std::string_view eventDate, std::string_view eventTime,
                                             std::string_view alarmDate, std::string_view alarmTime) {
  const auto event = minutesOf(eventDate, eventTime);
  const auto alarm = minutesOf(alarmDate, alarmTime);
  const auto givenTime = engineTime(alarmTime);
  const auto givenDate = engineDate(alarmDate);
  if (!event || !alarm || !givenTime || !givenDate) return std::nullopt;

  long long snapped = *alarm;
  const long long lead = *event - *alarm;
  // An alarm at or after the event keeps its time. With the event at 0900 and the alarm at 0840,
  // the lead of 20 becomes 30 and the answer is "0830".
  if (lead > 0) {
    if (const auto used = snappedAlarmLead(lead)) snapped = *event - *used;
  }
  const auto local = fromSecondsSince1970(snapped * 60);
  if (!local) return std::nullopt;
  const auto& [date, time] = *local;
  // Only a time can be handed back, so a move across midnight is dropped: event 0020 and alarm
  // 0000 would need 2350 on the day before.
  if (date != *givenDate) return std::nullopt;
  if (time.hour == givenTime->hour && time.minute == givenTime->minute) return std::nullopt;
  return formatString("%02d%02d", time.hour, time.minute);
}

std::string clampedToDoAlarmDate(std::string_view dueDate, std::string_view alarmDate) {
  const auto due = minutesOf(dueDate, "0000");
  const auto alarm = minutesOf(alarmDate, "0000");
  // Due 20240510 with alarm 20240507 is 4320 minutes, above the limit of 2880, so the alarm moves
  // to 20240508.
  if (!due || !alarm || *due - *alarm <= kToDoAlarmMaxLeadMinutes) return std::string(alarmDate);
  const auto moved = fromSecondsSince1970((*due - kToDoAlarmMaxLeadMinutes) * 60);
  if (!moved) return std::string(alarmDate);
  const Date& date = moved->first;
  return formatString("%04d%02d%02d", date.year, date.month, date.day);
}

}  // namespace tess::connector
