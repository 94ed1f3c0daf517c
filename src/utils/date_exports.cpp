// The exported date and time conversions between the phone, the engine and the clock.
// Local time is the Windows time zone's, daylight saving included.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <span>

#include "base/bounded_text.h"
#include "contracts/kx9utils.h"
#include "utils/phone_dates.h"

namespace {

using tess::Date;
using tess::TimeOfDay;
namespace pd = tess::phone_dates;

constexpr std::size_t kEngineDateSize = 9;  // "YYYYMMDD" and its zero
constexpr std::size_t kEngineTimeSize = 5;  // "HHMM"
constexpr std::size_t kDateTimeSize = 32;   // the caller's buffer
constexpr int kTmBaseYear = 1900;

SYSTEMTIME toSystemTime(const Date& date, const TimeOfDay& time) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date.year);
  st.wMonth = static_cast<WORD>(date.month);
  st.wDay = static_cast<WORD>(date.day);
  st.wHour = static_cast<WORD>(time.hour);
  st.wMinute = static_cast<WORD>(time.minute);
  st.wSecond = static_cast<WORD>(time.second);
  return st;
}

std::pair<Date, TimeOfDay> fromSystemTime(const SYSTEMTIME& st) {
  return {{st.wYear, st.wMonth, st.wDay}, {st.wHour, st.wMinute, st.wSecond}};
}

// Seconds since 1970 UTC of a local date and time, if it is one that the clock can hold.
std::optional<unsigned long> utcSecondsOfLocal(const Date& date, const TimeOfDay& time) {
  if (!tess::isValidDate(date) || !tess::isValidTime(time)) return std::nullopt;
  const SYSTEMTIME local = toSystemTime(date, time);
  SYSTEMTIME utc{};
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc)) return std::nullopt;
  const auto [d, t] = fromSystemTime(utc);
  const auto seconds = tess::secondsSince1970(d, t);
  if (!seconds || *seconds < 0 || *seconds > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<unsigned long>(*seconds);
}

std::optional<std::pair<Date, TimeOfDay>> localOfUtcSeconds(unsigned long seconds) {
  const auto utc = tess::fromSecondsSince1970(static_cast<std::int64_t>(static_cast<std::uint32_t>(seconds)));
  if (!utc) return std::nullopt;
  const SYSTEMTIME system = toSystemTime(utc->first, utc->second);
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &system, &local)) return std::nullopt;
  return fromSystemTime(local);
}

}  // namespace

KX9UTILS_API void GetEngineDateStringFromUlongDate(unsigned long date, char* text) {
  if (!text) return;
  const auto unpacked = pd::unpackDate(static_cast<std::uint32_t>(date));
  tess::copyText({text, kEngineDateSize}, unpacked ? pd::engineDate(*unpacked) : "");
}

KX9UTILS_API void GetUlongDateFromEngineDateString(const char* text, unsigned long* date) {
  if (!date) return;
  const auto parsed = text ? pd::parseEngineDate(text) : std::nullopt;
  *date = parsed ? pd::packDate(*parsed) : 0;
}

KX9UTILS_API void GetEngineTimeStringFromUlongTime(unsigned long time, char* text) {
  if (!text) return;
  const auto unpacked = pd::unpackTime(static_cast<std::uint32_t>(time));
  tess::copyText({text, kEngineTimeSize}, unpacked ? pd::engineTime(*unpacked) : "");
}

KX9UTILS_API void GetUlongTimeFromEngineTimeString(const char* text, void* time) {
  if (!time) return;
  const auto parsed = text ? pd::parseEngineTime(text) : std::nullopt;
  const std::uint16_t packed = parsed ? pd::packTime(*parsed) : 0;
  std::memcpy(time, &packed, sizeof packed);
}

KX9UTILS_API void GetLocalTimeStringFromUTCSeconds(unsigned long seconds, char* text) {
  if (!text) return;
  const auto local = localOfUtcSeconds(seconds);
  tess::copyText({text, kDateTimeSize}, local ? pd::dateTimeText(local->first, local->second) : "");
}

KX9UTILS_API void GetUTCSecondsFromLocalTimeString(const char* text, unsigned long* seconds) {
  if (!seconds) return;
  const auto parsed = text ? pd::parseDateTime(text) : std::nullopt;
  const auto utc = parsed ? utcSecondsOfLocal(parsed->first, parsed->second) : std::nullopt;
  *seconds = utc.value_or(0);
}

KX9UTILS_API unsigned long GetUTCSecondsFromLocalTimeStruct(struct tm* local) {
  if (!local) return 0;
  const Date date{local->tm_year + kTmBaseYear, local->tm_mon + 1, local->tm_mday};
  const TimeOfDay time{local->tm_hour, local->tm_min, local->tm_sec};
  return utcSecondsOfLocal(date, time).value_or(0);
}

KX9UTILS_API int GetLocalTimeStructFromUTCSeconds(unsigned long seconds, struct tm* local) {
  if (!local) return 0;
  const auto converted = localOfUtcSeconds(seconds);
  if (!converted) return 0;
  const auto& [date, time] = *converted;
  *local = {};
  local->tm_year = date.year - kTmBaseYear;
  local->tm_mon = date.month - 1;
  local->tm_mday = date.day;
  local->tm_hour = time.hour;
  local->tm_min = time.minute;
  local->tm_sec = time.second;
  local->tm_wday = static_cast<int>(*tess::weekdayOf(date)) - 1;
  local->tm_yday = *tess::dayOfYear(date) - 1;
  local->tm_isdst = -1;
  return 1;
}
