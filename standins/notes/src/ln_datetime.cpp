// Date-times: parts, zones, text and instants.

#include <cstdio>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "ln_internal.h"

namespace {

constexpr long long kHundredthsPerSecond = 100;
constexpr long long kSecondsPerHour = 3600;

// Seconds that a wall clock in `zone` (hours west) with `dst` runs ahead of UTC.
long long zoneOffsetSeconds(int zone, LNBOOL dst) { return (-zone + (dst ? 1 : 0)) * kSecondsPerHour; }

bool readNumber(const char*& p, int digitsMin, int digitsMax, int* out) {
  int value = 0, digits = 0;
  while (*p >= '0' && *p <= '9' && digits < digitsMax) value = value * 10 + (*p++ - '0'), ++digits;
  if (digits < digitsMin) return false;
  *out = value;
  return true;
}

}  // namespace

LNSTATUS LNDatetime::SetDate(int month, int day, int year) {
  if (!tess::isValidDate({year, month, day})) return lnstandin::fail(LNERR_INVALID_ARGUMENT);
  year_ = year, month_ = month, day_ = day, hasDate_ = true;
  return LNNOERROR;
}

LNSTATUS LNDatetime::SetTime(int hour, int minute, int second, int hundredths) {
  if (!tess::isValidTime({hour, minute, second}) || hundredths < 0 || hundredths > 99)
    return lnstandin::fail(LNERR_INVALID_ARGUMENT);
  hour_ = hour, minute_ = minute, second_ = second, hundredths_ = hundredths, hasTime_ = true;
  return LNNOERROR;
}

void LNDatetime::GetDate(int* month, int* day, int* year) const {
  if (month) *month = hasDate_ ? month_ : 0;
  if (day) *day = hasDate_ ? day_ : 0;
  if (year) *year = hasDate_ ? year_ : 0;
}

void LNDatetime::GetTime(int* hour, int* minute, int* second, int* hundredths) const {
  if (hour) *hour = hasTime_ ? hour_ : 0;
  if (minute) *minute = hasTime_ ? minute_ : 0;
  if (second) *second = hasTime_ ? second_ : 0;
  if (hundredths) *hundredths = hasTime_ ? hundredths_ : 0;
}

long long LNDatetime::Instant() const {
  const auto wall = tess::secondsSince1970({year_, month_, day_}, {hour_, minute_, second_});
  if (!hasDate_ || !hasTime_ || !wall) return 0;
  return (*wall - zoneOffsetSeconds(zone_, dst_)) * kHundredthsPerSecond + hundredths_;
}

LNDatetime LNDatetime::FromInstant(long long hundredths, int zone, LNBOOL dst) {
  LNDatetime value;
  long long seconds = hundredths / kHundredthsPerSecond;
  int rest = static_cast<int>(hundredths % kHundredthsPerSecond);
  if (rest < 0) rest += static_cast<int>(kHundredthsPerSecond), --seconds;
  const auto wall = tess::fromSecondsSince1970(seconds + zoneOffsetSeconds(zone, dst));
  if (!wall) return value;
  const auto& [date, time] = *wall;
  value.year_ = date.year, value.month_ = date.month, value.day_ = date.day;
  value.hour_ = time.hour, value.minute_ = time.minute, value.second_ = time.second;
  value.hundredths_ = rest;
  value.hasDate_ = value.hasTime_ = true;
  value.zone_ = zone, value.dst_ = dst;
  return value;
}

LNSTATUS LNDatetime::AdjustTimeZone(int zone, LNBOOL dst) {
  if (hasDate_ && hasTime_) {
    *this = FromInstant(Instant(), zone, dst);
    return LNNOERROR;
  }
  // A value without a date or a time names no instant; only its zone changes.
  zone_ = zone, dst_ = dst;
  return LNNOERROR;
}

LNString LNDatetime::GetText() const {
  std::string text;
  if (hasDate_) text = tess::formatString("%02d/%02d/%04d", month_, day_, year_);
  if (hasDate_ && hasTime_) text += ' ';
  if (hasTime_) text += tess::formatString("%02d:%02d:%02d", hour_, minute_, second_);
  return LNString(std::move(text));
}

LNSTATUS LNDatetime::FromText(const LNString& text, LNDatetime* out) {
  if (!out) return lnstandin::fail(LNERR_INVALID_ARGUMENT);
  LNDatetime value;
  value.SetTimeZone(lnstandin::sessionZone(), lnstandin::sessionDst());
  const char* p = text.GetTextPtr();
  while (*p == ' ') ++p;
  int a = 0, b = 0, c = 0;
  const char* start = p;
  if (readNumber(p, 1, 2, &a) && *p == '/') {
    ++p;
    if (!readNumber(p, 1, 2, &b) || *p++ != '/' || !readNumber(p, 4, 4, &c) || !tess::isValidDate({c, a, b}))
      return lnstandin::fail(LNERR_INVALID_ARGUMENT);
    value.year_ = c, value.month_ = a, value.day_ = b, value.hasDate_ = true;
    while (*p == ' ') ++p;
  } else {
    p = start;
  }
  if (*p) {
    int second = 0;
    if (!readNumber(p, 1, 2, &a) || *p++ != ':' || !readNumber(p, 2, 2, &b))
      return lnstandin::fail(LNERR_INVALID_ARGUMENT);
    if (*p == ':' && !readNumber(++p, 2, 2, &second)) return lnstandin::fail(LNERR_INVALID_ARGUMENT);
    while (*p == ' ') ++p;
    if (*p || !tess::isValidTime({a, b, second})) return lnstandin::fail(LNERR_INVALID_ARGUMENT);
    value.hour_ = a, value.minute_ = b, value.second_ = second, value.hasTime_ = true;
  }
  if (value.IsWildcard()) return lnstandin::fail(LNERR_INVALID_ARGUMENT);
  *out = value;
  return LNNOERROR;
}
