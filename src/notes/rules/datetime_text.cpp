// Lotus date-times against the engine's texts and numbers.
#include "notes/rules/datetime_text.h"

#include <cstring>
#include <string_view>

#include "notes/session/leading_number.h"
#include "sdk/support/dates.h"

namespace tess::notes {

std::string DatetimeToDateText(const LNDatetime& value) {
  if (!value.HasDate()) return {};
  int month = 0, day = 0, year = 0;
  value.GetDate(&month, &day, &year);
  char text[kJxDateTextSize] = {};
  return JXDateToText(month, day, year, text);
}

std::int32_t DatetimeToDayNumber(const LNDatetime& value) {
  int month = 0, day = 0, year = 0;
  if (value.HasDate()) value.GetDate(&month, &day, &year);
  std::int32_t result = 0;
  JXDateToDayNum(month, day, year, &result);
  return result;
}

void DatetimeFromDateText(const char* text, LNDatetime& value) {
  if (!text || !*text) return value.SetDateWildcard();
  int month = 0, day = 0, year = 0;
  JXParseDateText(text, &month, &day, &year);
  if (value.SetDate(month, day, year) != LNNOERROR) value.SetDateWildcard();
}

void DatetimeFromDayNumber(std::int32_t dayNumber, LNDatetime& value) {
  if (dayNumber <= 0) return;
  int month = 0, day = 0, year = 0;
  if (JXDayNumToDate(dayNumber, &month, &day, &year) == kJxOk) value.SetDate(month, day, year);
}

std::string DatetimeToTimeText(const LNDatetime& value) {
  if (!value.HasTime()) return {};
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  value.GetTime(&hour, &minute, &second, &hundredths);
  char text[kJxTimeTextSize] = {};
  return JXTimeToText(hour, minute, text);
}

std::string DatetimeToTimeTextSeconds(const LNDatetime& value) {
  if (!value.HasTime()) return {};
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  value.GetTime(&hour, &minute, &second, &hundredths);
  char seconds[3] = {static_cast<char>('0' + second / 10 % 10), static_cast<char>('0' + second % 10), 0};
  return DatetimeToTimeText(value) + seconds;
}

std::int32_t DatetimeToSeconds(const LNDatetime& value) {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  if (value.HasTime()) value.GetTime(&hour, &minute, &second, &hundredths);
  std::int32_t result = 0;
  JXTimeToSeconds(hour, minute, second, &result);
  return result;
}

void DatetimeFromTimeText(const char* text, LNDatetime& value) {
  if (!text || !*text) return value.SetTimeWildcard();
  const std::string_view all(text);
  const int seconds = all.size() > 4 ? static_cast<int>(leadingNumber(all.substr(4))) : 0;
  int hours = 0, minutes = 0;
  JXParseTimeText(std::string(all.substr(0, 4)).c_str(), &hours, &minutes);
  if (value.SetTime(hours, minutes, seconds, 0) != LNNOERROR) value.SetTimeWildcard();
}

void DatetimeFromSeconds(std::int32_t seconds, LNDatetime& value) {
  if (seconds <= 0) return;
  int hours = 0, minutes = 0, secs = 0;
  if (JXSecondsToTime(seconds, &hours, &minutes, &secs) == kJxOk) value.SetTime(hours, minutes, secs, 0);
}

void DatetimeFromTimeValue(std::time_t time, LNDatetime& value) {
  std::tm local{};
  if (localtime_s(&local, &time) != 0) {
    value.SetDateWildcard();
    value.SetTimeWildcard();
    return;
  }
  if (value.SetDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900) != LNNOERROR)
    value.SetDateWildcard();
  if (value.SetTime(local.tm_hour, local.tm_min, local.tm_sec, 0) != LNNOERROR) value.SetTimeWildcard();
}

std::time_t DatetimeToTimeValue(const LNDatetime& value) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
  value.GetDate(&month, &day, &year);
  value.GetTime(&hour, &minute, &second, &hundredths);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t result = std::mktime(&local);
  return result == static_cast<std::time_t>(-1) ? 0 : result;
}

void RangeFromText(const char* text, LNDatetimeRange& range) {
  const std::string_view all(text ? text : "");
  const auto cut = all.find('\n');
  range = {};
  LNDatetime::FromText(std::string(all.substr(0, cut)), &range.begin);
  if (cut != std::string_view::npos) LNDatetime::FromText(std::string(all.substr(cut + 1)), &range.end);
}

}  // namespace tess::notes
