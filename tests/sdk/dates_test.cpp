// Day numbers, date and time texts, number texts, and parsing and display by format.
#include "sdk/support/dates.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/support/context_format.h"

namespace {

// Builds a format from both init calls, with clock 0 for twelve hours and 1 for twenty-four, and
// leading 0 for no padding of the hour, 1 for a zero and 2 for a space. The pattern goes through a
// local array that holds at most 15 characters and the terminator. A failed EXPECT does not stop
// the helper, so the caller still gets whatever was filled in.
JXDateTimeFormat format(const char* pattern, char dateSeparator, int clock, int leading = 0) {
  JXDateTimeFormat f{};
  char p[16];
  snprintf(p, sizeof p, "%s", pattern);
  EXPECT_EQ(JXDateFormatInit(&f, p, dateSeparator), kJxOk) << pattern;
  EXPECT_EQ(JXTimeFormatInit(&f, clock, leading, ':', "AM", "PM"), kJxOk);
  return f;
}

}  // namespace

TEST(Dates, DayNumbersOfKnownDates) {
  // Day 0 is 1 January 1900, and 1900 is no leap year, so its century has 24 leap days: 100 * 365
  // + 24 = 36524 for 1 January 2000. Adding 31 + 28 gives 36583 for 29 February 2000. The last row
  // is the last day accepted.
  const struct {
    int month, day, year;
    std::int32_t number;
  } cases[] = {{1, 1, 1900, 0},     {12, 31, 1999, 36523}, {1, 1, 2000, 36524},   {2, 29, 2000, 36583},
               {1, 1, 2100, 73049}, {1, 1, 2400, 182621},  {12, 31, 2499, 219145}};
  for (const auto& [month, day, year, number] : cases) {
    std::int32_t result = -1;
    EXPECT_EQ(JXDateToDayNum(month, day, year, &result), kJxOk);
    EXPECT_EQ(result, number) << year << "-" << month << "-" << day;
    int m = 0, d = 0, y = 0;
    JXDayNumToDate(number, &m, &d, &y);
    // Packs the three parts into one number, so a single comparison covers them: 29 February 2000
    // becomes 2292000.
    EXPECT_EQ(m * 1000000 + d * 10000 + y, month * 1000000 + day * 10000 + year);
  }
  std::int32_t unused = 0;
  EXPECT_EQ(JXDateToDayNum(1, 1, 1899, &unused), kJxBadDate);
  EXPECT_EQ(JXDateToDayNum(1, 1, 2500, &unused), kJxBadDate);
  // Sunday counts as 1, so Monday is 2. Day 36524 leaves 5 when divided by 7, and 2 + 5 = 7 is
  // Saturday.
  EXPECT_EQ(JXDayOfWeek(0), 2);      // a Monday
  EXPECT_EQ(JXDayOfWeek(36524), 7);  // 2000-01-01, a Saturday
  EXPECT_EQ(JXWeekOfMonth(36524 + 14), 3);
}

TEST(Dates, TextFormsAndTheirChecks) {
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one.
  EXPECT_FALSE(JXIsValidDate("19000229"));
  EXPECT_TRUE(JXIsValidDate("20000229"));
  EXPECT_FALSE(JXIsValidDate("18991231"));
  EXPECT_FALSE(JXIsValidDate("2000011"));
  EXPECT_FALSE(JXIsValidDate("2000a101"));
  EXPECT_TRUE(JXIsValidTime("2359"));
  EXPECT_FALSE(JXIsValidTime("2400"));
  EXPECT_FALSE(JXIsValidTime("1260"));
  EXPECT_EQ(JXDateTextToDayNum("20000229"), 36583);
  // A bad date gives 0, which is also the number of 1 January 1900. A caller that must tell them
  // apart has to check the text with JXIsValidDate first.
  EXPECT_EQ(JXDateTextToDayNum("20000230"), 0);
  EXPECT_EQ(JXTimeTextToSeconds("0745"), 27900);
  char text[kJxDateTextSize];
  // Parts too large for their columns are capped at all nines instead of spilling over: month 123
  // becomes 99 and year 12345 becomes 9999, which keeps the text at eight characters.
  EXPECT_STREQ(JXDateToText(123, 5, 12345, text), "99999905");
  EXPECT_STREQ(JXDayNumToText(36583, text), "20000229");
  char time[kJxTimeTextSize];
  EXPECT_STREQ(JXTimeToText(7, 100, time), "0799");
  EXPECT_STREQ(JXSecondsToText(27900, time), "0745");
  std::int32_t seconds = 0;
  EXPECT_EQ(JXTimeToSeconds(24, 0, 0, &seconds), kJxBadHours);
  EXPECT_EQ(JXTimeToSeconds(1, 60, 0, &seconds), kJxBadMinutes);
  EXPECT_EQ(JXTimeToSeconds(1, 0, 60, &seconds), kJxBadSeconds);
  EXPECT_EQ(JXTimeToSeconds(23, 59, 59, &seconds), kJxOk);
  EXPECT_EQ(seconds, 86399);
}

TEST(Dates, NumberTexts) {
  // The raw form does not stop at a letter: 12 * 10 + ('a' - '0') = 120 + 49 = 169.
  EXPECT_EQ(JXAtoiRaw("12a"), 169);
  EXPECT_EQ(JXAtoi(" \t-42"), -42);
  EXPECT_EQ(JXAtoi("+7"), 7);
  // This checks the form, not whether there is a value: a lone sign and a trailing point pass.
  // Leading blanks, which JXAtoi skips, are refused here.
  for (const char* yes : {"1", "-1.5", "+", "12.", "007"}) EXPECT_TRUE(JXIsNumber(yes)) << yes;
  for (const char* no : {"", "1.2.3", "1e5", " 1", "--1"}) EXPECT_FALSE(JXIsNumber(no)) << no;
  EXPECT_TRUE(JXIsBoolean("0"));
  EXPECT_FALSE(JXIsBoolean("01"));
}

TEST(Formats, DatePatternsAreChecked) {
  JXDateTimeFormat f{};
  // A pattern needs day, month and year once each, with one or two letters for day and month, two
  // or four for the year, and the given separator singly between them. Letter case does not
  // matter.
  const struct {
    const char* pattern;
    char separator;
    JXStatus expected;
  } cases[] = {{"mm/dd/yyyy", '/', kJxOk},       {"D.M.YY", '.', kJxOk},
               {"YYYY-MM-DD", '-', kJxOk},       {"MM/DD", '/', kJxBadFormat},
               {"MM/DD/YYY", '/', kJxBadFormat}, {"MMM/DD/YY", '/', kJxBadFormat},
               {"MM/MM/YY", '/', kJxBadFormat},  {"MM-DD/YY", '/', kJxBadFormat},
               {"MM//DD/YY", '/', kJxBadFormat}, {"MM/DD/YYQ", '/', kJxBadFormat}};
  for (const auto& [pattern, separator, expected] : cases) {
    char p[16];
    snprintf(p, sizeof p, "%s", pattern);
    EXPECT_EQ(JXDateFormatInit(&f, p, separator), expected) << pattern;
  }
  EXPECT_EQ(JXTimeFormatInit(&f, 0, 3, ':', "AM", "PM"), kJxBadFormat);
  EXPECT_EQ(JXTimeFormatInit(&f, 0, 0, ':', "A.M.", "PM"), kJxBadFormat);
  EXPECT_EQ(JXTimeFormatInit(&f, 2, 0, ':', "AM", "PM"), kJxBadFormat);
}

TEST(Formats, ParseDatesByPattern) {
  const JXDateTimeFormat dmy = format("DD.MM.YY", '.', 1);
  // Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980. A four-digit year is accepted
  // even though the pattern says YY. The zeros in the failing rows are fillers and are not
  // compared.
  const struct {
    const char* text;
    JXStatus status;
    int year, month, day;
  } cases[] = {{"01.02.79", kJxOk, 2079, 2, 1},     {"01.02.80", kJxOk, 1980, 2, 1},
               {"29.02.2000", kJxOk, 2000, 2, 29},  {"29.02.1900", kJxBadDate, 0, 0, 0},
               {"31.02.2001", kJxBadDate, 0, 0, 0}, {"1.13.2001", kJxBadDate, 0, 0, 0},
               {"01.02", kJxBadDate, 0, 0, 0},      {"01.02.20011", kJxBadDate, 0, 0, 0},
               {"", kJxBadDate, 0, 0, 0},           {"a1.02.01", kJxBadDate, 0, 0, 0}};
  for (const auto& c : cases) {
    int month = -1, day = -1, year = -1;
    EXPECT_EQ(JXParseDate(&dmy, c.text, &month, &day, &year), c.status) << c.text;
    if (c.status == kJxOk) {
      EXPECT_EQ(year * 10000 + month * 100 + day, c.year * 10000 + c.month * 100 + c.day) << c.text;
    }
  }
  std::int32_t number = 0;
  EXPECT_EQ(JXDateTextToDayNumFmt(&dmy, "29.02.2000", &number), kJxOk);
  EXPECT_EQ(number, 36583);
}

TEST(Formats, ParseTimesInBothClocks) {
  const JXDateTimeFormat twelve = format("MM/DD/YYYY", '/', 0);
  const JXDateTimeFormat twentyFour = format("MM/DD/YYYY", '/', 1);
  // At twelve hours 12 AM is hour 0, so 12:05 am is 5 * 60 = 300, and 7:45pm is 19 * 3600 + 45 *
  // 60 = 71100. Blanks around the parts are allowed, but minutes need two digits.
  const struct {
    const JXDateTimeFormat* format;
    const char* text;
    JXStatus status;
    std::int32_t seconds;
  } cases[] = {
      {&twelve, "7:45pm", kJxOk, 71100},        {&twelve, " 7 : 45 PM", kJxOk, 71100},
      {&twelve, "12:05 am", kJxOk, 300},        {&twelve, "12:30 PM", kJxOk, 45000},
      {&twelve, "13:00 PM", kJxBadTimeText, 0}, {&twelve, "7:45 xm", kJxBadTimeText, 0},
      {&twentyFour, "23:59", kJxOk, 86340},     {&twentyFour, "24:00", kJxBadTimeText, 0},
      {&twentyFour, "7:60", kJxBadTimeText, 0}, {&twentyFour, "", kJxBadTimeText, 0},
      {&twentyFour, "7:4", kJxBadTimeText, 0},  {&twentyFour, "0000000000000000000007:45", kJxBadTimeText, 0},
  };
  for (const auto& c : cases) {
    std::int32_t seconds = -1;
    EXPECT_EQ(JXParseTimeToSeconds(c.format, c.text, &seconds), c.status) << c.text;
    if (c.status == kJxOk) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
}

TEST(Formats, DisplayDatesAndTimes) {
  char out[kJxFormattedSize];
  const JXDateTimeFormat us = format("MM/DD/YYYY", '/', 0);
  EXPECT_STREQ(JXFormatDate(&us, 2, 9, 2001, out), "02/09/2001");
  EXPECT_STREQ(JXFormatDayNum(&us, 36583, out), "02/29/2000");
  // One letter in the pattern means no leading zero for day and month.
  const JXDateTimeFormat short_ = format("D.M.YY", '.', 1);
  EXPECT_STREQ(JXFormatDate(&short_, 2, 9, 2001, out), "9.2.01");

  EXPECT_STREQ(JXFormatTime(&us, 0, 5, out), "12:05 AM");
  EXPECT_STREQ(JXFormatTime(&us, 13, 30, out), "1:30 PM");
  const JXDateTimeFormat spaced = format("MM/DD/YYYY", '/', 0, 2);
  EXPECT_STREQ(JXFormatTime(&spaced, 13, 30, out), " 1:30 PM");
  const JXDateTimeFormat zeroed = format("MM/DD/YYYY", '/', 1, 1);
  EXPECT_STREQ(JXFormatTime(&zeroed, 7, 5, out), "07:05");
  EXPECT_STREQ(JXFormatSeconds(&zeroed, 86340, out), "23:59");
}

TEST(Formats, WindowsSettingsGiveTheDefaultsOrAUsablePattern) {
  JXDateTimeFormat f{};
  char empty[1] = "";
  EXPECT_EQ(JXDateFormatInit(&f, empty, '/'), kJxOk);
  // The pattern depends on the settings of the machine, so the test asks whether it is valid and
  // does not compare it with a fixed text.
  EXPECT_TRUE(tess::sdk::isValidDatePattern(f.pattern, f.dateSeparator)) << f.pattern;
  EXPECT_EQ(JXTimeFormatInit(&f, kJxClockFromWindows, 0, 0, nullptr, nullptr), kJxOk);
  EXPECT_LE(f.leading, 2);
  char out[kJxFormattedSize];
  std::int32_t seconds = 0;
  // Formatting and parsing back must agree whichever clock Windows gives: 19:45 is 71100 seconds
  // either way.
  EXPECT_EQ(JXParseTimeToSeconds(&f, JXFormatTime(&f, 19, 45, out), &seconds), kJxOk) << out;
  EXPECT_EQ(seconds, 71100);
}

TEST(Formats, TheContextKeepsAWholeFormatInItsTwentyThreeBytes) {
  auto context = std::make_unique<JXEnvContext>();
  // The fill makes a stray write visible: a byte that setContextFormat leaves alone still reads
  // 0xEE afterwards.
  std::memset(context.get(), 0xEE, sizeof *context);
  const JXDateTimeFormat f = format("YYYY-MM-DD", '-', 0, 2);
  tess::sdk::setContextFormat(*context, f);
  // The cast to unsigned char is needed because a signed char holding 0xEE would compare as a
  // negative number.
  EXPECT_EQ(static_cast<unsigned char>(
                reinterpret_cast<const char*>(context.get())[offsetof(JXEnvContext, subtypeSuffix)]),
            0xEE);
  const JXDateTimeFormat back = tess::sdk::contextFormat(*context);
  // Compares the raw bytes of the whole structure, so a field that was dropped or shortened on the
  // way through the context shows up.
  EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
}
