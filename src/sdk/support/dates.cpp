// Date and time texts, day numbers, number texts, and parsing and display by format. Free of
// Windows: the format initialisation that reads the international settings is in formats_win.cpp.
#include "sdk/support/dates.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "base/calendar.h"

namespace {

constexpr std::size_t kMaxParsedDate = 4;  // characters of one date piece
constexpr std::size_t kMaxTimeText = 24;
constexpr int kCenturyPivot = 80;  // two-digit years below it are 20xx

// Empty text is refused too, so an empty date or time piece fails here and is not read as 0.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Has no checks of its own: callers first pass the text through allDigits and hand over at most
// four characters, so the sum cannot overflow.
int digitsValue(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// A value out of range on either side becomes `replacement`, not the nearer bound: with 0, 99, 99
// both -1 and 120 give 99.
int clampTo(int value, int low, int high, int replacement) {
  return value < low || value > high ? replacement : value;
}

std::string_view textOf(const char* text) { return std::string_view(text ? text : ""); }

// The groups of a date pattern in order: 'D', 'M' or 'Y' with their letter counts.
struct PatternGroup {
  char letter = 0;
  int count = 0;
};

// Fills `groups` in pattern order, so "MM/DD/YYYY" gives M 2, D 2, Y 4. The groups must come in
// with zero counts, because letters are added to what is there.
bool splitPattern(std::string_view pattern, char separator, PatternGroup (&groups)[3]) {
  int group = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == separator) {
      // An empty group means a leading or doubled separator. The second test stops at a third
      // separator, before `group` could index past the array.
      if (groups[group].count == 0 || ++group > 2) return false;
      continue;
    }
    if (c != 'D' && c != 'M' && c != 'Y') return false;
    if (groups[group].count > 0 && groups[group].letter != c) return false;
    groups[group].letter = c;
    ++groups[group].count;
  }
  // Catches patterns with fewer than two separators and those that end in one.
  if (group != 2 || groups[2].count == 0) return false;
  bool seen[3] = {};
  for (const auto& g : groups) {
    const int which = g.letter == 'D' ? 0 : g.letter == 'M' ? 1 : 2;
    if (seen[which]) return false;
    seen[which] = true;
    // A year takes two or four letters, a day or month one or two. With `seen` refusing repeats,
    // three groups must be one each of D, M and Y.
    if (g.letter == 'Y' ? (g.count != 2 && g.count != 4) : g.count > 2) return false;
  }
  return true;
}

std::string_view trimmedLeft(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

// The remainder keeps the sign of a negative value, so a day is added back: -60 becomes 86340,
// which is 23:59.
std::int32_t wrapIntoDay(std::int64_t seconds) {
  seconds %= tess::kSecondsPerDay;
  if (seconds < 0) seconds += tess::kSecondsPerDay;
  return static_cast<std::int32_t>(seconds);
}

}  // namespace

namespace tess::sdk {
bool isValidDatePattern(const char* pattern, char separator) {
  PatternGroup groups[3];
  return splitPattern(textOf(pattern), separator, groups);
}
}  // namespace tess::sdk

// The day is checked against its own month and year, so 20230229 fails and 20240229 passes. There
// is no upper limit on the year here; JXDateToDayNum applies one.
bool JXIsValidDate(const char* text) {
  const std::string_view t = textOf(text);
  if (t.size() != 8 || !allDigits(t)) return false;
  const int year = digitsValue(t.substr(0, 4)), month = digitsValue(t.substr(4, 2)),
            day = digitsValue(t.substr(6, 2));
  return year >= tess::kFirstCalendarYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= tess::daysInMonth(year, month);
}

bool JXIsValidTime(const char* text) {
  const std::string_view t = textOf(text);
  if (t.size() != 4 || !allDigits(t)) return false;
  return digitsValue(t.substr(0, 2)) <= 23 && digitsValue(t.substr(2, 2)) <= 59;
}

// Does not validate. A piece that starts past the end of the text is 0, so "202403" gives year
// 2024, month 3, day 0; the length test also keeps substr from throwing.
void JXParseDateText(const char* text, int* month, int* day, int* year) {
  const std::string_view t = textOf(text);
  const auto piece = [&](std::size_t at, std::size_t n) {
    return at < t.size() ? JXAtoiRaw(std::string(t.substr(at, n)).c_str()) : 0;
  };
  *year = piece(0, 4);
  *month = piece(4, 2);
  *day = piece(6, 2);
}

void JXParseTimeText(const char* text, int* hours, int* minutes) {
  const std::string_view t = textOf(text);
  const auto piece = [&](std::size_t at) {
    return at < t.size() ? JXAtoiRaw(std::string(t.substr(at, 2)).c_str()) : 0;
  };
  *hours = piece(0);
  *minutes = piece(2);
}

// Clamping keeps the text at exactly eight characters, which with the NUL fill the 9-byte buffer.
// A year of 10000 is written as 9999.
char* JXDateToText(int month, int day, int year, char* buffer) {
  tess::formatText({buffer, kJxDateTextSize}, "%04d%02d%02d", clampTo(year, 0, 9999, 9999),
                   clampTo(month, 0, 99, 99), clampTo(day, 0, 99, 99));
  return buffer;
}

char* JXTimeToText(int hours, int minutes, char* buffer) {
  tess::formatText({buffer, kJxTimeTextSize}, "%02d%02d", clampTo(hours, 0, 99, 99),
                   clampTo(minutes, 0, 99, 99));
  return buffer;
}

// A day number with no calendar date comes out as "00000000", because JXDayNumToDate then gives
// zeros.
char* JXDayNumToText(std::int32_t dayNumber, char* buffer) {
  int month = 0, day = 0, year = 0;
  JXDayNumToDate(dayNumber, &month, &day, &year);
  return JXDateToText(month, day, year, buffer);
}

// Drops the seconds and does not wrap at midnight: 3661 gives "0101" and 86400 gives "2400".
char* JXSecondsToText(std::int32_t seconds, char* buffer) {
  int hours = 0, minutes = 0, secs = 0;
  JXSecondsToTime(seconds, &hours, &minutes, &secs);
  return JXTimeToText(hours, minutes, buffer);
}

// 19000101 is day 0, so a result of 0 does not by itself show that the text was invalid. A year
// beyond the calendar passes the text check and gets its 0 from the failed conversion.
std::int32_t JXDateTextToDayNum(const char* text) {
  if (!JXIsValidDate(text)) return 0;
  int month = 0, day = 0, year = 0;
  JXParseDateText(text, &month, &day, &year);
  std::int32_t result = 0;
  return JXDateToDayNum(month, day, year, &result) == kJxOk ? result : 0;
}

std::int32_t JXTimeTextToSeconds(const char* text) {
  if (!JXIsValidTime(text)) return 0;
  int hours = 0, minutes = 0;
  JXParseTimeText(text, &hours, &minutes);
  return hours * 3600 + minutes * 60;
}

// Only the year is checked. Whole months before `month` are added to 1 January, then day - 1: 1
// March 2024 is 31 + 29 = 60 days on. An oversized day runs into the following month, so 32
// January is 1 February. `result` is left untouched on failure.
JXStatus JXDateToDayNum(int month, int day, int year, std::int32_t* result) {
  const auto firstOfYear = tess::dayNumber({year, 1, 1});
  if (year < tess::kFirstCalendarYear || year > tess::kLastCalendarYear || !firstOfYear) return kJxBadDate;
  std::int32_t days = *firstOfYear;
  for (int m = 1; m < month && m <= 12; ++m) days += tess::daysInMonth(year, m);
  *result = days + day - 1;
  return kJxOk;
}

// Returns kJxOk even when the number has no date; zeros in all three outputs are the only sign.
JXStatus JXDayNumToDate(std::int32_t dayNumber, int* month, int* day, int* year) {
  const auto date = tess::dateFromDayNumber(dayNumber);
  *month = date ? date->month : 0;
  *day = date ? date->day : 0;
  *year = date ? date->year : 0;
  return kJxOk;
}

// `result` is written only when all three parts are in range, and the status tells which part
// failed first.
JXStatus JXTimeToSeconds(int hours, int minutes, int seconds, std::int32_t* result) {
  if (hours < 0 || hours > 23) return kJxBadHours;
  if (minutes < 0 || minutes > 59) return kJxBadMinutes;
  if (seconds < 0 || seconds > 59) return kJxBadSeconds;
  *result = (hours * 60 + minutes) * 60 + seconds;
  return kJxOk;
}

// Does no range check: negative seconds give negative parts, and a full day gives hour 24.
// JXFormatSeconds wraps its value first for this reason.
JXStatus JXSecondsToTime(std::int32_t seconds, int* hours, int* minutes, int* secs) {
  *hours = seconds / 3600;
  *minutes = seconds / 60 % 60;
  *secs = seconds % 60;
  return kJxOk;
}

std::int32_t JXCurrentDate() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  std::int32_t result = 0;
  // tm_mon counts from 0 and tm_year from 1900, hence the two adjustments. The status is ignored,
  // so a year outside the calendar leaves 0.
  JXDateToDayNum(local->tm_mon + 1, local->tm_mday, local->tm_year + 1900, &result);
  return result;
}

std::int32_t JXCurrentTime() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return (local->tm_hour * 60 + local->tm_min) * 60 + local->tm_sec;
}

int JXDayOfWeek(std::int32_t dayNumber) {
  // The double remainder keeps negative day numbers in 0 to 6. Day 0 gives 2, Monday, and day -1
  // gives 1, Sunday.
  const int monday0 = ((dayNumber % 7) + 7) % 7;  // day 0 is a Monday
  return (monday0 + 1) % 7 + 1;
}

// Counts blocks of seven from the first of the month, whatever weekday it falls on: days 1 to 7
// are week 1, days 29 to 31 week 5.
int JXWeekOfMonth(std::int32_t dayNumber) {
  int month = 0, day = 0, year = 0;
  JXDayNumToDate(dayNumber, &month, &day, &year);
  return (day - 1) / 7 + 1;
}

int JXDaysInMonth(int month, int year) {
  // A bad month gets 31 and no error, so callers must check the month themselves.
  if (month < 1 || month > 12) return 31;
  return tess::daysInMonth(year, month);
}

std::int32_t JXAtoi(const char* text) { return JXAtoiRaw(text); }

std::int32_t JXAtoiRaw(const char* text) {
  const char* p = text ? text : "";
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  std::uint32_t value = 0;  // wraps like the 32-bit arithmetic it stands for
  // Runs to the NUL and does not stop at a non-digit, so "12 " gives 120 - 16 = 104. Unsigned
  // arithmetic makes overflow wrap instead of being undefined.
  for (; *p; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

bool JXIsNumber(const char* text) {
  std::string_view t = textOf(text);
  if (t.empty()) return false;
  // One leading sign is dropped; after it only digits and a single point pass, so spaces and
  // exponents are refused.
  if (t.front() == '-' || t.front() == '+') t.remove_prefix(1);
  int points = 0;
  for (const char c : t) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

bool JXIsBoolean(const char* text) { return textOf(text) == "1" || textOf(text) == "0"; }

// The pattern sets the order of the pieces but not their width: "2/9/24" is accepted for
// MM/DD/YYYY. The outputs start at zero and are filled piece by piece, so after a failure they may
// hold part of a date.
JXStatus JXParseDate(const JXDateTimeFormat* format, const char* text, int* month, int* day, int* year) {
  *month = *day = *year = 0;
  const std::string_view t = textOf(text);
  if (t.empty()) return kJxBadDate;
  PatternGroup groups[3];
  if (!splitPattern(tess::fixedText(format->pattern), format->dateSeparator, groups)) return kJxBadDate;

  std::string_view rest = t;
  for (int i = 0; i < 3; ++i) {
    // The last piece takes all that remains, so an extra separator lands in it and fails the digit
    // test.
    const auto cut = i < 2 ? rest.find(format->dateSeparator) : std::string_view::npos;
    if (i < 2 && cut == std::string_view::npos) return kJxBadDate;
    const std::string_view piece = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view("") : rest.substr(cut + 1);
    if (piece.size() > kMaxParsedDate || !allDigits(piece)) return kJxBadDate;
    const int value = digitsValue(piece);
    switch (groups[i].letter) {
      case 'D':
        if (value < 1 || value > 31) return kJxBadDate;
        *day = value;
        break;
      case 'M':
        if (value < 1 || value > 12) return kJxBadDate;
        *month = value;
        break;
      // Short years go through the pivot: 24 becomes 2024, 79 becomes 2079 and 80 becomes 1980.
      // Four digits are taken as written.
      default:
        *year = piece.size() < 4 ? (value < kCenturyPivot ? 2000 + value : 1900 + value) : value;
        if (*year < tess::kFirstCalendarYear) return kJxBadDate;
    }
  }
  // Has to wait until after the loop, since the day may come before the month and year that decide
  // its limit.
  if (*day > JXDaysInMonth(*month, *year)) return kJxBadDate;
  return kJxOk;
}

JXStatus JXDateTextToDayNumFmt(const JXDateTimeFormat* format, const char* text, std::int32_t* result) {
  int month = 0, day = 0, year = 0;
  const JXStatus parsed = JXParseDate(format, text, &month, &day, &year);
  if (parsed != kJxOk) return parsed;
  return JXDateToDayNum(month, day, year, result);
}

JXStatus JXParseTimeToSeconds(const JXDateTimeFormat* format, const char* text, std::int32_t* result) {
  const std::string_view raw = textOf(text);
  if (raw.empty() || raw.size() > kMaxTimeText) return kJxBadTimeText;
  std::string t;
  // Removing every space makes "2:30 pm" and "2:30pm" the same; the length limit above still
  // counts the spaces.
  for (const char c : raw)
    if (c != ' ') t += c;

  const auto separator = t.find(format->timeSeparator);
  if (separator == std::string::npos || separator == 0 || separator > 2) return kJxBadTimeText;
  const std::string_view hoursText = std::string_view(t).substr(0, separator);
  const std::string_view minutesText = std::string_view(t).substr(separator + 1, 2);
  if (!allDigits(hoursText) || minutesText.size() != 2 || !allDigits(minutesText)) return kJxBadTimeText;
  int hours = digitsValue(hoursText);
  const int minutes = digitsValue(minutesText);
  if (minutes >= 60) return kJxBadTimeText;
  // The substr is in range only because two minute characters were confirmed above.
  const std::string_view suffix = std::string_view(t).substr(separator + 3);

  if (format->clock == kJx12HourClock) {
    if (hours > 12) return kJxBadTimeText;
    // Makes hour 12 the start of its half day: 12:30 in the morning is 1800 seconds, and the 12
    // added for the afternoon makes 12:30 there 45000.
    hours %= 12;
    // The input has lost its spaces, so a marker stored with a leading space must lose it too or
    // it would never match.
    const std::string_view morning = trimmedLeft(tess::fixedText(format->morning));
    const std::string_view afternoon = trimmedLeft(tess::fixedText(format->afternoon));
    if (tess::equalsNoCase(suffix, afternoon))
      hours += 12;
    else if (!tess::equalsNoCase(suffix, morning))
      return kJxBadTimeText;
  } else {
    // Any clock value other than 12-hour comes here, including one not set, and text after the
    // minutes is refused.
    if (hours > 23 || !suffix.empty()) return kJxBadTimeText;
  }
  *result = hours * 3600 + minutes * 60;
  return kJxOk;
}

char* JXFormatDate(const JXDateTimeFormat* format, int month, int day, int year, char* buffer) {
  const std::span<char> out(buffer, kJxFormattedSize);
  // Emptied first, so an invalid pattern returns an empty string and not old buffer contents.
  out[0] = '\0';
  PatternGroup groups[3];
  if (!splitPattern(tess::fixedText(format->pattern), format->dateSeparator, groups)) return buffer;
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += format->dateSeparator;
    const auto& g = groups[i];
    if (g.letter == 'Y') {
      const int y = clampTo(year, 0, 9999, 9999);
      // Two digits lose the century: 1979 shows as 79, which JXParseDate reads back as 2079.
      text += g.count > 2 ? tess::formatString("%04d", y) : tess::formatString("%02d", y % 100);
    } else {
      const int v = clampTo(g.letter == 'D' ? day : month, 0, 99, 99);
      // A single letter prints no leading zero: day 5 is "5" for D and "05" for DD.
      text += tess::formatString(g.count == 2 ? "%02d" : "%d", v);
    }
  }
  tess::copyText(out, text);
  return buffer;
}

char* JXFormatDayNum(const JXDateTimeFormat* format, std::int32_t dayNumber, char* buffer) {
  int month = 0, day = 0, year = 0;
  JXDayNumToDate(dayNumber, &month, &day, &year);
  return JXFormatDate(format, month, day, year, buffer);
}

char* JXFormatTime(const JXDateTimeFormat* format, int hours, int minutes, char* buffer) {
  const bool twelve = format->clock == kJx12HourClock;
  const char* marker = "";
  if (twelve) {
    // The marker must be chosen before the hour is folded to 12-hour form. Hour 0 then shows as 12
    // with the morning marker, 12 stays 12 and 13 becomes 1 with the afternoon one.
    marker = hours > 11 ? format->afternoon : format->morning;
    if (hours > 12) hours -= 12;
    if (hours == 0) hours = 12;
  }
  hours = clampTo(hours, 0, 99, 99);
  std::string text;
  if (hours < 10 && format->leading == 1) text += '0';
  if (hours < 10 && format->leading == 2) text += ' ';
  text += tess::formatString("%d%c%02d", hours, format->timeSeparator, clampTo(minutes, 0, 99, 99));
  const std::string_view suffix = tess::fixedText({marker, 4});
  if (twelve && !suffix.empty()) text += " " + std::string(suffix);
  tess::copyText({buffer, kJxFormattedSize}, text);
  return buffer;
}

char* JXFormatSeconds(const JXDateTimeFormat* format, std::int32_t seconds, char* buffer) {
  int hours = 0, minutes = 0, secs = 0;
  // Wrapping lets sums that cross midnight be shown: 90000 appears as one o'clock and -60 as a
  // minute before midnight.
  JXSecondsToTime(wrapIntoDay(seconds), &hours, &minutes, &secs);
  return JXFormatTime(format, hours, minutes, buffer);
}
