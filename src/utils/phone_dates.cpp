#include "utils/phone_dates.h"

#include "base/bounded_text.h"

namespace tess::phone_dates {
namespace {

constexpr unsigned kByteMask = 0xFF;

std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<Date> unpackDate(std::uint32_t packed) {
  const Date date{static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & kByteMask),
                  static_cast<int>(packed & kByteMask)};
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

std::uint32_t packDate(const Date& date) {
  if (!isValidDate(date)) return 0;
  return (static_cast<std::uint32_t>(date.year) << 16) | (static_cast<std::uint32_t>(date.month) << 8) |
         static_cast<std::uint32_t>(date.day);
}

std::optional<TimeOfDay> unpackTime(std::uint32_t packed) {
  if (packed >> 16) return std::nullopt;
  const TimeOfDay time{static_cast<int>(packed & kByteMask), static_cast<int>((packed >> 8) & kByteMask), 0};
  if (!isValidTime(time)) return std::nullopt;
  return time;
}

std::uint16_t packTime(const TimeOfDay& time) {
  if (!isValidTime(time)) return 0;
  return static_cast<std::uint16_t>((time.minute << 8) | time.hour);
}

std::optional<Date> parseEngineDate(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  const auto y = digits(text, 0, 4), m = digits(text, 4, 2), d = digits(text, 6, 2);
  if (!y || !m || !d) return std::nullopt;
  const Date date{*y, *m, *d};
  if (!isValidDate(date)) return std::nullopt;
  return date;
}

std::optional<TimeOfDay> parseEngineTime(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  const auto h = digits(text, 0, 2), m = digits(text, 2, 2);
  if (!h || !m) return std::nullopt;
  const TimeOfDay time{*h, *m, 0};
  if (!isValidTime(time)) return std::nullopt;
  return time;
}

std::optional<std::pair<Date, TimeOfDay>> parseDateTime(std::string_view text) {
  if (text.size() != 14) return std::nullopt;
  const auto date = parseEngineDate(text.substr(0, 8));
  const auto hm = parseEngineTime(text.substr(8, 4));
  const auto s = digits(text, 12, 2);
  if (!date || !hm || !s) return std::nullopt;
  const TimeOfDay time{hm->hour, hm->minute, *s};
  if (!isValidTime(time)) return std::nullopt;
  return std::pair{*date, time};
}

std::string engineDate(const Date& date) {
  return formatString("%04d%02d%02d", date.year, date.month, date.day);
}

std::string engineTime(const TimeOfDay& time) { return formatString("%02d%02d", time.hour, time.minute); }

std::string dateTimeText(const Date& date, const TimeOfDay& time) {
  return engineDate(date) + engineTime(time) + formatString("%02d", time.second);
}

}  // namespace tess::phone_dates
