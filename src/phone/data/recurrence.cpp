#include "phone/data/recurrence.h"

#include "base/bounded_text.h"

namespace tess::phone_data {
namespace {

constexpr std::size_t kWarningSubjectLength = 63;

template <std::size_t N>
std::uint32_t patternBits(const std::array<std::int32_t, N>& pattern) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < N; ++i)
    if (pattern[i] != 0) bits |= 1u << i;
  return bits;
}

}  // namespace

std::uint32_t packPhoneDate(const Date& date) {
  return (static_cast<std::uint32_t>(date.year) << 16) |
         (static_cast<std::uint32_t>(date.month & 0xFF) << 8) | static_cast<std::uint32_t>(date.day & 0xFF);
}

Date unpackPhoneDate(std::uint32_t packed) {
  return Date{static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & 0xFF),
              static_cast<int>(packed & 0xFF)};
}

std::optional<std::int32_t> phoneDateDayNumber(std::uint32_t packed) {
  return dayNumber(unpackPhoneDate(packed));
}

std::optional<PhoneRepeatReading> engineRepeatFromPhone(const PhoneRepeat& phone) {
  if (phone.eventType <= kPhoneLastSingleEvent) return std::nullopt;

  PhoneRepeatReading reading;
  EngineRepeat& engine = reading.repeat;
  // A date the calendar cannot place is given as day 0 rather than dropped, so the engine still
  // sees a repeat; the phone never stores one.
  engine.startDate = phoneDateDayNumber(phone.startDate).value_or(0);
  engine.endDate = phone.stopDate == 0 ? kOpenEnded : phoneDateDayNumber(phone.stopDate).value_or(kOpenEnded);
  engine.frequency = phone.frequency;

  switch (phone.eventType) {
    case kPhoneDaily:
      engine.type = kEngineDaily;
      break;
    case kPhoneWeekly:
      if (phone.dayOfWeek >= 1 && phone.dayOfWeek <= kDayPatternSize) {
        std::array<std::int32_t, kDayPatternSize> days{};
        days[phone.dayOfWeek - 1] = 1;
        engine.dayPattern = days;
      }
      engine.type = kEngineWeekly;
      break;
    case kPhoneMonthly:
      engine.dayOfMonth = phone.day;
      engine.type = kEngineMonthly;
      break;
    case kPhoneMonthlyByPosition:
      engine.dayOfWeek = phone.dayOfWeek;
      engine.weekOfMonth = phone.weekOfMonth;
      engine.type = kEngineMonthlyByPosition;
      break;
    case kPhoneYearly:
      engine.dayOfMonth = phone.day;
      engine.month = phone.month;
      engine.type = kEngineYearly;
      break;
    case kPhoneMixedByPosition:
      reading.mixedWarning = true;
      engine.type = kEngineNoRepeat;
      break;
    default:
      engine.type = kEngineNoRepeat;
      break;
  }
  return reading;
}

PhoneRepeat phoneRepeatFromEngine(const EngineRepeat& engine, PhoneRepeat phone) {
  phone.eventType = kPhoneNoRepeat;
  switch (engine.type) {
    case kEngineDaily:
      phone.eventType = kPhoneDaily;
      break;
    case kEngineMonthly:
      if (engine.dayOfMonth) phone.day = static_cast<std::uint8_t>(*engine.dayOfMonth);
      phone.eventType = kPhoneMonthly;
      break;
    case kEngineMonthlyByPosition:
      if (engine.dayOfWeek) phone.dayOfWeek = static_cast<std::uint8_t>(*engine.dayOfWeek);
      if (engine.weekOfMonth) phone.weekOfMonth = static_cast<std::uint8_t>(*engine.weekOfMonth);
      phone.eventType = kPhoneMonthlyByPosition;
      break;
    case kEngineYearly:
      if (engine.dayOfMonth) phone.day = static_cast<std::uint8_t>(*engine.dayOfMonth);
      if (engine.month) phone.month = static_cast<std::uint8_t>(*engine.month);
      phone.eventType = kPhoneYearly;
      break;
    case kEngineMixedByPosition:
      if (engine.dayPattern) phone.dayArray = static_cast<std::uint8_t>(patternBits(*engine.dayPattern));
      if (engine.weekPattern) phone.weekArray = static_cast<std::uint8_t>(patternBits(*engine.weekPattern));
      if (engine.monthPattern)
        phone.monthArray = static_cast<std::uint16_t>(patternBits(*engine.monthPattern));
      phone.eventType = kPhoneMixedByPosition;
      break;
    case kEngineWeekly:
      if (engine.dayPattern) {
        phone.dayOfWeek = 0;
        for (int i = 0; i < kDayPatternSize; ++i)
          if ((*engine.dayPattern)[i] != 0) {
            phone.dayOfWeek = static_cast<std::uint8_t>(i + 1);
            break;
          }
      }
      phone.eventType = kPhoneWeekly;
      break;
    default:
      break;
  }
  if (engine.frequency) phone.frequency = static_cast<std::uint8_t>(*engine.frequency);
  if (engine.startDate) {
    if (const auto start = dateFromDayNumber(*engine.startDate)) phone.startDate = packPhoneDate(*start);
  }
  if (engine.endDate) {
    if (*engine.endDate == kOpenEnded) {
      phone.stopDate = 0;
    } else if (const auto stop = dateFromDayNumber(*engine.endDate)) {
      phone.stopDate = packPhoneDate(*stop);
    }
  }
  return phone;
}

std::string mixedRepeatWarning(const Date& start, std::string_view subject) {
  const std::string shortSubject(subject.substr(0, kWarningSubjectLength));
  return formatString(
      "\r\nConnector Warning : The recurring appointment in the phone with start date of\r\n%d/%d/%d "
      "(dd/mm/yyyy) and subject \"%s\"\r\nhad a repeat type of Mixed by position. The database that it is "
      "synced "
      "with does not have an\r\nequivalent to this repeat type. Hence, it is being synced as a non-recurring "
      "appointment.\r\n",
      start.day, start.month, start.year, shortSubject.c_str());
}

}  // namespace tess::phone_data
