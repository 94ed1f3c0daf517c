// The phone's packed dates and times, and the engine's texts for them. Portable.
//
//   packed date: bits 0-7 day, bits 8-15 month, bits 16-31 year       <-> "YYYYMMDD"
//   packed time: bits 0-7 hour, bits 8-15 minute (16 bits on the phone) <-> "HHMM"
//   date-time:   "YYYYMMDDHHMMSS", local time
// Every invalid value or text converts to 0 (or to the empty text): never to another date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"

namespace tess::phone_dates {

std::optional<Date> unpackDate(std::uint32_t packed);
std::uint32_t packDate(const Date& date);
std::optional<TimeOfDay> unpackTime(std::uint32_t packed);
std::uint16_t packTime(const TimeOfDay& time);

// Texts of exactly the given digits, nothing before or after.
std::optional<Date> parseEngineDate(std::string_view text);                      // "YYYYMMDD"
std::optional<TimeOfDay> parseEngineTime(std::string_view text);                 // "HHMM"
std::optional<std::pair<Date, TimeOfDay>> parseDateTime(std::string_view text);  // "YYYYMMDDHHMMSS"

std::string engineDate(const Date& date);
std::string engineTime(const TimeOfDay& time);
std::string dateTimeText(const Date& date, const TimeOfDay& time);

}  // namespace tess::phone_dates
