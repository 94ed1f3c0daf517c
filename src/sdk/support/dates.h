// Dates, times and their formats. Field values carry dates as YYYYMMDD and times as HHMM text;
// computations use day numbers (1900-01-01 is day 0, years 1900 to 2499) and seconds since
// midnight. The display format comes from the Windows international settings or is given.
#pragma once

#include <cstdint>

#include "contracts/jx_status.h"

#pragma pack(push, 1)
// The date and time display format: one per run in the context and one process-wide copy.
struct JXDateTimeFormat {
  std::uint8_t clock;    // 0 12-hour, 1 24-hour, 0xFF not set
  std::uint8_t leading;  // before a one-digit hour: 0 nothing, 1 "0", 2 a space
  char timeSeparator;
  char dateSeparator;  // 0xFF not set
  char morning[4];
  char afternoon[4];
  char pattern[12];  // upper case, such as "MM/DD/YYYY"
};
#pragma pack(pop)
static_assert(sizeof(JXDateTimeFormat) == 24);

inline constexpr std::uint8_t kJx12HourClock = 0;
inline constexpr std::uint8_t kJx24HourClock = 1;
inline constexpr std::uint8_t kJxFormatNotSet = 0xFF;
inline constexpr int kJxClockFromWindows = -1;
inline constexpr int kJxLastDayNumber = 219145;  // 2499-12-31

// Buffer sizes the text forms need: YYYYMMDD, HHMM and a formatted date or time.
inline constexpr int kJxDateTextSize = 9;
inline constexpr int kJxTimeTextSize = 5;
inline constexpr int kJxFormattedSize = 16;

// Text forms.
bool JXIsValidDate(const char* text);
bool JXIsValidTime(const char* text);
void JXParseDateText(const char* text, int* month, int* day, int* year);
void JXParseTimeText(const char* text, int* hours, int* minutes);
char* JXDateToText(int month, int day, int year, char* buffer);
char* JXTimeToText(int hours, int minutes, char* buffer);
char* JXDayNumToText(std::int32_t dayNumber, char* buffer);
char* JXSecondsToText(std::int32_t seconds, char* buffer);
std::int32_t JXDateTextToDayNum(const char* text);  // 0 for an invalid text
std::int32_t JXTimeTextToSeconds(const char* text);

// Calendar.
JXStatus JXDateToDayNum(int month, int day, int year, std::int32_t* result);
JXStatus JXDayNumToDate(std::int32_t dayNumber, int* month, int* day, int* year);
JXStatus JXTimeToSeconds(int hours, int minutes, int seconds, std::int32_t* result);
JXStatus JXSecondsToTime(std::int32_t seconds, int* hours, int* minutes, int* secs);
std::int32_t JXCurrentDate();
std::int32_t JXCurrentTime();
int JXDayOfWeek(std::int32_t dayNumber);  // 1 Sunday to 7 Saturday
int JXWeekOfMonth(std::int32_t dayNumber);
int JXDaysInMonth(int month, int year);

// Numbers. JXAtoi adds up every character after the sign as a digit, without checks.
std::int32_t JXAtoi(const char* text);
std::int32_t JXAtoiRaw(const char* text);
bool JXIsNumber(const char* text);
bool JXIsBoolean(const char* text);

// Formats. JXDateFormatInit turns a given pattern to upper case in place.
JXStatus JXTimeFormatInit(JXDateTimeFormat* format, int clock, int leading, char separator,
                          const char* morning, const char* afternoon);
JXStatus JXDateFormatInit(JXDateTimeFormat* format, char* pattern, char separator);
JXStatus JXParseDate(const JXDateTimeFormat* format, const char* text, int* month, int* day, int* year);
JXStatus JXDateTextToDayNumFmt(const JXDateTimeFormat* format, const char* text, std::int32_t* result);
JXStatus JXParseTimeToSeconds(const JXDateTimeFormat* format, const char* text, std::int32_t* result);
// The buffers hold at least kJxFormattedSize bytes.
char* JXFormatDate(const JXDateTimeFormat* format, int month, int day, int year, char* buffer);
char* JXFormatDayNum(const JXDateTimeFormat* format, std::int32_t dayNumber, char* buffer);
char* JXFormatTime(const JXDateTimeFormat* format, int hours, int minutes, char* buffer);
char* JXFormatSeconds(const JXDateTimeFormat* format, std::int32_t seconds, char* buffer);

namespace tess::sdk {
// Whether a pattern (already in upper case) is a valid date pattern with the separator.
bool isValidDatePattern(const char* pattern, char separator);
}  // namespace tess::sdk
