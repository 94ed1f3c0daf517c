// The arithmetic of fanning a repeating item out into one plain item per occurrence: how far the
// end and the alarm lie from the start, and the dates that each instance is written with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tess::sdk {

inline constexpr std::int64_t kMinutesPerDay = std::int64_t{24} * 60;

// A date field's value and its time field's, as the record holds them; either may be missing.
struct ItemMoment {
  std::optional<std::int32_t> day;     // day number
  std::optional<std::int32_t> minute;  // of the day; a missing time counts as 0000
};

struct ItemMoments {
  ItemMoment start, end, alarm;
  bool toDo = false;  // the alarm is reckoned from the end, and a missing start takes the end
};

struct FanOutShifts {
  bool hasEnd = false;
  bool hasAlarm = false;
  std::int64_t spanDays = 0;    // end day = occurrence + span, in calendar days
  std::int64_t daysBefore = 0;  // alarm day = occurrence - days before
};

// Nothing when the item has neither a start nor an end.
std::optional<FanOutShifts> fanOutShifts(const ItemMoments& item);

struct InstanceDates {
  std::optional<std::int32_t> alarm;
  std::int32_t start = 0;
  std::optional<std::int32_t> end;
};

// The dates of each instance, for the occurrence entries that are not excluded; an instance
// whose dates would leave the calendar is not made.
std::vector<InstanceDates> instanceDates(const FanOutShifts& shifts, std::span<const std::int32_t> entries);

// The text a date goes into a field of type D with: YYYYMMDD, in place of the first eight
// characters of a longer current value so that its time part stays. Nothing outside the calendar.
std::optional<std::string> dateFieldText(std::string_view current, std::int32_t day);

}  // namespace tess::sdk
