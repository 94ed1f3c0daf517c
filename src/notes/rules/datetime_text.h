// Conversions between Lotus date-time values and the engine's date and time texts (YYYYMMDD,
// HHMM, HHMMSS), day numbers, seconds since midnight and local time values.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "lncpp.h"

namespace tess::notes {

std::string DatetimeToDateText(const LNDatetime& value);
std::int32_t DatetimeToDayNumber(const LNDatetime& value);
void DatetimeFromDateText(const char* text, LNDatetime& value);
void DatetimeFromDayNumber(std::int32_t dayNumber, LNDatetime& value);
std::string DatetimeToTimeText(const LNDatetime& value);
std::string DatetimeToTimeTextSeconds(const LNDatetime& value);
std::int32_t DatetimeToSeconds(const LNDatetime& value);
void DatetimeFromTimeText(const char* text, LNDatetime& value);
void DatetimeFromSeconds(std::int32_t seconds, LNDatetime& value);
void DatetimeFromTimeValue(std::time_t time, LNDatetime& value);
std::time_t DatetimeToTimeValue(const LNDatetime& value);
// "begin\nend"; a text without a line feed gives a begin alone and an unset end.
void RangeFromText(const char* text, LNDatetimeRange& range);

}  // namespace tess::notes
