// Recurrence: an item's repeat rule as the SDK works with it, read from the 144-byte value of
// _repBasic (RepeatRule, in contracts/jx_repeat.h) with the list of excluded days (_repExcl) held
// beside it.
//
// Stored layout, little-endian:
//    0 int16  type 0-15                    76 int16  A: day of month or quarter, ordinal 1-5
//    2 int32  start day number             78 int16  M: month 1-12
//    6 int32  stop day number, -1 no end   80 int16  W: weekday 1-7, or day kind 8-10
//   10 int16  frequency                    82 int16  K: week 1-5, for type 14 1-14
//   12 int16  duration in days             84 int16[7]  chosen weekdays, Sunday first
//   14 char[31] start-date field name      98 int16[12] chosen months
//   45 char[31] end-date field name       122 int16[5]  chosen weeks, the fifth = last week
//                                          132 int16  exclusion count; 134..143 reserved
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tess::sdk {

inline constexpr std::size_t kRepeatRuleSize = 144;
// A short value is read as far as this; the reserved tail is never taken.
inline constexpr std::size_t kRepeatRuleReadLimit = 142;
inline constexpr std::size_t kRepeatFieldNameSize = 31;  // 30 characters and a NUL

inline constexpr std::int32_t kNoStop = -1;

enum RepeatType : std::int16_t {
  kRepeatNone = 0,
  kRepeatDaily = 1,
  kRepeatWeekly = 2,
  kRepeatMonthlyByDay = 3,
  kRepeatMonthlyByWeekday = 4,
  kRepeatYearlyByDay = 5,
  kRepeatYearlyByWeekday = 6,
  kRepeatChosenMonths = 7,
  kRepeatChosenDaysWeeksMonths = 8,
  kRepeatInvalid = 9,
  kRepeatMonthlyByDayKind = 10,
  kRepeatYearlyByDayKind = 11,
  kRepeatWeeklyOnDays = 12,
  kRepeatQuarterlyByDay = 13,
  kRepeatQuarterlyByWeekday = 14,
  kRepeatChosenDaysWeeksEveryFMonths = 15,
};
inline constexpr std::int16_t kLastRepeatType = 15;

// Day kinds of W for types 10 and 11.
inline constexpr std::int16_t kDayKindAny = 8;
inline constexpr std::int16_t kDayKindWorkday = 9;  // Monday to Friday
inline constexpr std::int16_t kDayKindWeekend = 10;
inline constexpr std::int16_t kLastOrdinal = 5;  // A = 5: the last
inline constexpr std::int16_t kLastWeekOfMonth = 5;
inline constexpr std::int16_t kLastWeekOfQuarter = 14;

// The members are ordered to pack without padding, not as they are stored.
struct Recurrence {
  std::int16_t type = kRepeatNone;
  std::int16_t frequency = 1;
  std::int32_t start = 0;
  std::int32_t stop = kNoStop;
  std::int16_t duration = 1;
  std::int16_t dayOfPeriod = 0;  // A
  std::int16_t month = 0;        // M
  std::int16_t weekday = 0;      // W
  std::int16_t week = 0;         // K
  std::array<std::int16_t, 7> days{};
  std::array<std::int16_t, 12> months{};
  std::array<std::int16_t, 5> weeks{};
  std::int16_t exclusionCount = 0;
  std::string startField;
  std::string endField;
  // The excluded days, held beside the stored bytes (they travel in _repExcl).
  std::vector<std::int32_t> exclusions;

  // A rule that repeats: anything but a single one-day item.
  bool repeats() const { return !(type == kRepeatNone && duration == 1); }
  bool isExcluded(std::int32_t day) const;
  int chosenDayCount() const;
  int chosenMonthCount() const;
};

// Reads a _repBasic value of any length: a short one as far as it goes with the rest zero, an
// empty one as a single one-day item. The exclusion list is left empty.
Recurrence decodeRepeatRule(std::span<const std::uint8_t> value);

// The 144 stored bytes of `rule`; names longer than 30 characters are cut.
std::array<std::uint8_t, kRepeatRuleSize> encodeRepeatRule(const Recurrence& rule);

// Reads a _repExcl value: `count` int32 day numbers. Nothing when the value is shorter.
bool decodeExclusions(std::span<const std::uint8_t> value, int count, std::vector<std::int32_t>& out);
std::vector<std::uint8_t> encodeExclusions(std::span<const std::int32_t> days);

}  // namespace tess::sdk
