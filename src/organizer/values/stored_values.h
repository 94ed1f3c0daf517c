// Organizer's typed values as engine text, and engine text as the values that wait to be
// stored (the pending values of a record being written).
//
// Dates and times use the SDK's text forms: YYYYMMDD and HHMM. A date-time field gives its
// date or its time by the engine field's type letter. Notes (type 12) pass as text here; the
// caller turns RTF into plain text and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/organizer_fields.h"
#include "contracts/orgapi.h"

namespace tess::organizer {

// Pending value types beyond the field types: a date-time of which only the date or only the
// time is meant, the rest to be taken from the stored value.
inline constexpr std::int32_t kDatePartValue = 4096;
inline constexpr std::int32_t kTimePartValue = 8192;

inline constexpr char kDateLetter = 'D';
inline constexpr char kTimeLetter = 'T';

// Dates in or before this year read as empty: they stand for "no date".
inline constexpr int kLastEmptyYear = 1801;

struct PendingValue {
  std::int32_t type = 0;  // a field type, kDatePartValue or kTimePartValue
  std::vector<std::uint8_t> bytes;
};

// The engine text of a stored value of `type`; `value` as the library's field read gives it.
std::string storedValueText(std::int32_t type, const void* value, char letter);

// The value to store for an engine text; nothing for a type that is not written, or a
// date-time field whose letter is neither a date nor a time.
std::optional<PendingValue> pendingValue(std::int32_t type, std::string_view text, char letter);

// A date-time from a day number (-2: the no-date value) and seconds of the day.
orgapi::OrgDateTime dateTimeOf(std::int32_t dayNumber, std::int32_t seconds);
std::optional<std::int32_t> dayNumberOf(const orgapi::OrgDateTime& value);
inline std::int32_t secondsOf(const orgapi::OrgDateTime& value) {
  return (value.bHour * 60 + value.bMinute) * 60 + value.bSecond;
}

inline constexpr std::int32_t kNoDateDay = -2;

}  // namespace tess::organizer
