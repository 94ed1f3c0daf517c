// Conversions between stored Organizer values and engine text, by field type.

#include "organizer/values/stored_values.h"

#include <charconv>
#include <cstring>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "organizer/values/multi_values.h"
#include "organizer/values/value_bytes.h"
#include "sdk/support/dates.h"

namespace tess::organizer {
namespace {

// Stored bytes become engine text and engine text becomes bytes to store, both chosen by the field
// type. Date-time fields are handled in halves: a letter picks the date or the time, and writing
// yields a date part or a time part whose other half is zero. Types without a conversion give an
// empty text or no value.
template <typename T>
T load(const void* value) {
  return loadValue<T>(value);
}

template <typename T>
std::vector<std::uint8_t> ownBytes(const T& v) {
  const auto bytes = bytesOf(v);
  return {bytes.begin(), bytes.end()};
}

std::int64_t decimal(std::string_view text) { return decimalNumber(text); }

std::vector<std::uint8_t> textBytes(std::string_view text, std::size_t nuls) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.insert(bytes.end(), nuls, 0);
  return bytes;
}

constexpr std::uint8_t kTripleUnset = 0xFF;

// It is all or nothing: "1:2:3" gives 1, 2, 3, while "1:2" or "1::3" leaves the three bytes unset.
// The fourth byte stays 0, and anything after a third colon is ignored.
std::vector<std::uint8_t> tripleBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes{kTripleUnset, kTripleUnset, kTripleUnset, 0};
  // Numbers are gathered here first so that an incomplete text can't leave a half-filled triple.
  std::int64_t parts[3] = {};
  std::size_t count = 0;
  while (count < 3) {
    const auto colon = text.find(':');
    const auto piece = text.substr(0, colon);
    if (piece.find_first_not_of(' ') == std::string_view::npos) break;
    parts[count++] = decimal(piece);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  if (count == 3)
    for (std::size_t i = 0; i < 3; ++i) bytes[i] = static_cast<std::uint8_t>(parts[i]);
  return bytes;
}

std::string dateText(const orgapi::OrgDateTime& t) {
  // Years up to this bound count as no date and show as empty text.
  if (t.wYear <= kLastEmptyYear) return {};
  char text[kJxDateTextSize] = {};
  return JXDateToText(t.bMonth, t.bDay, t.wYear, text);
}

// The year isn't checked, so a value that holds only a time still gives its text; seconds are not
// passed on.
std::string timeText(const orgapi::OrgDateTime& t) {
  char text[kJxTimeTextSize] = {};
  return JXTimeToText(t.bHour, t.bMinute, text);
}

}  // namespace

// Day and time are filled in separately. A day number outside the calendar leaves the date fields
// zero, and seconds outside the day leave midnight: 45296 gives 12:34:56, 86400 gives 00:00:00.
// The no-date day returns at once, and its seconds are ignored.
orgapi::OrgDateTime dateTimeOf(std::int32_t dayNumber, std::int32_t seconds) {
  if (dayNumber == kNoDateDay) return orgapi::kNoDate;
  orgapi::OrgDateTime t{};
  if (const auto date = dateFromDayNumber(dayNumber)) {
    t.wYear = static_cast<std::uint16_t>(date->year);
    t.bMonth = static_cast<std::uint8_t>(date->month);
    t.bDay = static_cast<std::uint8_t>(date->day);
  }
  if (seconds > 0 && seconds < kSecondsPerDay) {
    t.bHour = static_cast<std::uint8_t>(seconds / 3600);
    t.bMinute = static_cast<std::uint8_t>(seconds / 60 % 60);
    t.bSecond = static_cast<std::uint8_t>(seconds % 60);
  }
  return t;
}

std::optional<std::int32_t> dayNumberOf(const orgapi::OrgDateTime& value) {
  return dayNumber({value.wYear, value.bMonth, value.bDay});
}

std::string storedValueText(std::int32_t type, const void* value, char letter) {
  // A missing value reads as empty text, whatever its type.
  if (!value) return {};
  switch (type) {
    case kU8Field:
      return formatString("%d", load<std::uint8_t>(value));
    case kU16Field:
      return formatString("%u", load<std::uint16_t>(value));
    case kU32Field:
      return formatString("%lu", static_cast<unsigned long>(load<std::uint32_t>(value)));
    case kI32Field:
      return formatString("%i", load<std::int32_t>(value));
    case kTextField:
    case kNoteField:
      return static_cast<const char*>(value);
    case kDateTimeField: {
      const auto t = load<orgapi::OrgDateTime>(value);
      // Without a date or time letter the field has no text.
      return letter == kDateLetter ? dateText(t) : letter == kTimeLetter ? timeText(t) : std::string();
    }
    case kTripleField: {
      const auto* b = static_cast<const std::uint8_t*>(value);
      // An unset triple reads as "255:255:255".
      return formatString("%u:%u:%u", b[0], b[1], b[2]);
    }
    case kMultiTextField: {
      const auto* list = static_cast<const char*>(value);
      // Steps from item to item until an empty one, so the buffer must hold that closing NUL. For
      // "a" and "bc" the length goes 0, 2, 5, and the view takes 6 bytes with the end mark.
      std::size_t length = 0;
      while (list[length]) length += std::strlen(list + length) + 1;
      return joinMultiValue({list, length + 1});
    }
    default:
      return {};
  }
}

std::optional<PendingValue> pendingValue(std::int32_t type, std::string_view text, char letter) {
  switch (type) {
    case kU8Field:
      // Integer types keep just the low bits of the number: 300 in a one-byte field becomes 44.
      return PendingValue{type, ownBytes(static_cast<std::uint8_t>(decimal(text)))};
    case kU16Field:
      return PendingValue{type, ownBytes(static_cast<std::uint16_t>(decimal(text)))};
    case kU32Field:
      return PendingValue{type, ownBytes(static_cast<std::uint32_t>(decimal(text)))};
    case kI32Field:
      return PendingValue{type, ownBytes(static_cast<std::int32_t>(decimal(text)))};
    case kTextField:
    case kNoteField:
    case kMultiTextField:
      // Two NULs end the last item and the list, so the same bytes serve plain texts and
      // multi-values.
      return PendingValue{type, textBytes(text, 2)};
    case kTripleField:
      return PendingValue{type, tripleBytes(text)};
    case kDateTimeField: {
      // The text conversions below take a C string, and a view need not end in a NUL.
      const std::string copy(text);
      if (letter == kDateLetter) {
        const std::int32_t day = text.empty() ? 0 : JXDateTextToDayNum(copy.c_str());
        orgapi::OrgDateTime t{};
        // Empty text, or a day number of 0 or less, leaves all fields zero, and the date part is
        // still returned.
        if (day > 0) t = dateTimeOf(day, 0);
        return PendingValue{kDatePartValue, ownBytes(t)};
      }
      if (letter == kTimeLetter) {
        const orgapi::OrgDateTime t = dateTimeOf(0, text.empty() ? 0 : JXTimeTextToSeconds(copy.c_str()));
        // Only hour, minute and second are copied, so date fields that day 0 may produce never
        // reach the time part.
        orgapi::OrgDateTime timeOnly{};
        timeOnly.bHour = t.bHour;
        timeOnly.bMinute = t.bMinute;
        timeOnly.bSecond = t.bSecond;
        return PendingValue{kTimePartValue, ownBytes(timeOnly)};
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tess::organizer
