// Recurrence of phone appointments: the repeat fields of a phone record and the engine's repeat
// rule, mapped in both directions. Pure arithmetic; the COM glue reads and fills IRepeat.
//
// Engine dates are day numbers (1900-01-01 = 0); an engine end date of -1 is open-ended, as is a
// phone stop date of 0. Phone dates pack the year in bits 16-31, the month in 8-15, the day in 0-7.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"

namespace tess::phone_data {

// The phone's EventType: 0 to 4 are single appointments, 5 to 10 repeats.
enum PhoneEventType : std::uint8_t {
  kPhoneNoRepeat = 0,
  kPhoneLastSingleEvent = 4,
  kPhoneDaily = 5,
  kPhoneWeekly = 6,
  kPhoneMonthly = 7,
  kPhoneMonthlyByPosition = 8,
  kPhoneYearly = 9,
  kPhoneMixedByPosition = 10,
};

// The engine's repeat types that the phone can hold.
enum EngineRepeatType : int {
  kEngineNoRepeat = 0,
  kEngineDaily = 1,
  kEngineMonthly = 3,
  kEngineMonthlyByPosition = 4,
  kEngineYearly = 5,
  kEngineMixedByPosition = 8,
  kEngineWeekly = 12,
};

inline constexpr std::int32_t kOpenEnded = -1;
inline constexpr int kDayPatternSize = 7;
inline constexpr int kWeekPatternSize = 5;
inline constexpr int kMonthPatternSize = 12;

// The repeat fields of a phone appointment image.
struct PhoneRepeat {
  std::uint8_t eventType = 0;
  std::uint8_t dayOfWeek = 0;  // 1 to 7, aligned with the engine's first day-pattern entry
  std::uint8_t day = 0;        // day of month
  std::uint8_t weekOfMonth = 0;
  std::uint8_t month = 0;
  std::uint16_t monthArray = 0;  // bit 0 = January
  std::uint8_t dayArray = 0;
  std::uint8_t weekArray = 0;
  std::uint8_t frequency = 0;
  std::uint32_t startDate = 0;
  std::uint32_t stopDate = 0;  // 0 = open-ended
};

// An engine repeat rule as far as the phone mapping reads or sets it. An empty member is one
// that the engine did not give (a failed getter) or that the mapping does not set.
struct EngineRepeat {
  int type = kEngineNoRepeat;
  std::optional<std::int32_t> startDate;
  std::optional<std::int32_t> endDate;
  std::optional<int> frequency;
  std::optional<int> dayOfMonth;
  std::optional<int> month;
  std::optional<int> dayOfWeek;
  std::optional<int> weekOfMonth;
  std::optional<std::array<std::int32_t, kDayPatternSize>> dayPattern;
  std::optional<std::array<std::int32_t, kWeekPatternSize>> weekPattern;
  std::optional<std::array<std::int32_t, kMonthPatternSize>> monthPattern;
};

std::uint32_t packPhoneDate(const Date& date);
Date unpackPhoneDate(std::uint32_t packed);

// The day number of a phone date; nothing outside 1900 to 2499.
std::optional<std::int32_t> phoneDateDayNumber(std::uint32_t packed);

// The engine repeat of a phone appointment, or nothing when it has none (a single event).
// A mixed-by-position repeat, which the engine cannot hold, comes back as no repeat with
// `mixedWarning` set.
struct PhoneRepeatReading {
  EngineRepeat repeat;
  bool mixedWarning = false;
};
std::optional<PhoneRepeatReading> engineRepeatFromPhone(const PhoneRepeat& phone);

// The phone fields for an engine repeat. Fields whose getter failed keep their value in `phone`.
PhoneRepeat phoneRepeatFromEngine(const EngineRepeat& engine, PhoneRepeat phone);

// The warning for a mixed-by-position phone repeat, which is synchronised without recurrence.
std::string mixedRepeatWarning(const Date& start, std::string_view subject);

}  // namespace tess::phone_data
