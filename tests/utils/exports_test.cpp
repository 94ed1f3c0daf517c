/*
 * Calls the text and date functions of KX9Utils with literal inputs and checks the results,
 * including what they give for input that does not fit or is not valid. The text tests convert
 * between ISO and GSM characters, where one character may take two bytes and a zero byte is a
 * character. The date tests cover packed numbers, digit strings and seconds. Several outputs start
 * with a value that the call must replace, so that a result left unset fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "contracts/kx9utils.h"

namespace {

// The length goes in as the room for the result, 6, and comes out as the bytes used. The opening
// brace grows to two bytes, so converting in place must not overwrite text that is still to be
// read.
TEST(TextExports, ConvertInPlaceAndKeepTheAtSign) {
  char text[32] = "{a@b}";
  int length = 6;
  ConvertString_ISOASCII_2_GSM(text, text, &length);
  ASSERT_EQ(length, 5);  // the closing brace needs two bytes and does not fit
  // The at sign is byte 0 in GSM, so a string comparison would stop there. The literal is split
  // because "\x00b" would be read as a single escape.
  EXPECT_EQ(std::memcmp(text,
                        "\x1B\x28"
                        "a\x00"
                        "b",
                        5),
            0);
  ConvertString_GSM_2_ISOASCII(text, length, text, sizeof text);
  EXPECT_STREQ(text, "{a@b");
}

TEST(TextExports, GsmTextIsCutToTheDestination) {
  char out[4] = {'x', 'x', 'x', 'x'};
  ConvertString_GSM_2_ISOASCII("abcdef", 6, out, 3);
  EXPECT_STREQ(out, "ab");
  // Of the room of 3 one byte goes to the closing zero, and the byte behind it stays untouched.
  EXPECT_EQ(out[3], 'x');
}

TEST(TextExports, CleanseSaysWhetherItChangedTheText) {
  char out[16];
  BYTE changed = 9;
  CleanseGSMString("Ola", out, &changed);
  EXPECT_EQ(changed, 0);
  CleanseGSMString("\xD3la", out, &changed);
  EXPECT_NE(changed, 0);
  EXPECT_STREQ(out, "Ola");
}

TEST(DateExports, EngineDatesAndTimes) {
  char text[32];
  // A date packs the year above bit 16, then the month, with the day in the low byte.
  GetEngineDateStringFromUlongDate((2026u << 16) | (12u << 8) | 29u, text);
  EXPECT_STREQ(text, "20261229");
  GetEngineDateStringFromUlongDate((2026u << 16) | (2u << 8) | 30u, text);
  EXPECT_STREQ(text, "");

  unsigned long date = 1;
  GetUlongDateFromEngineDateString("20240229", &date);
  EXPECT_EQ(date, (2024u << 16) | (2u << 8) | 29u);
  GetUlongDateFromEngineDateString("20230229", &date);
  EXPECT_EQ(date, 0u);

  GetEngineTimeStringFromUlongTime((30u << 8) | 9u, text);
  // A time has the hour in the low byte and the minute above it, so 09:30 is 30 * 256 + 9.
  EXPECT_STREQ(text, "0930");
  unsigned short time = 1;
  GetUlongTimeFromEngineTimeString("2359", &time);
  EXPECT_EQ(time, (59 << 8) | 23);
  GetUlongTimeFromEngineTimeString("2360", &time);
  // An invalid time gives 0, which is also how midnight packs.
  EXPECT_EQ(time, 0);
}

TEST(DateExports, LocalTimeRoundTrips) {
  std::tm local{};
  ASSERT_NE(GetLocalTimeStructFromUTCSeconds(1000000000, &local), 0);
  EXPECT_EQ(GetUTCSecondsFromLocalTimeStruct(&local), 1000000000u);

  char text[32];
  GetLocalTimeStringFromUTCSeconds(1000000000, text);
  ASSERT_EQ(std::strlen(text), 14u);
  unsigned long seconds = 0;
  GetUTCSecondsFromLocalTimeString(text, &seconds);
  EXPECT_EQ(seconds, 1000000000u);
  // The month is 13, so the text is refused and not carried over into the next year.
  GetUTCSecondsFromLocalTimeString("20011309014640", &seconds);
  EXPECT_EQ(seconds, 0u);

  std::tm bad{};
  // tm counts years from 1900 and months from 0, so this is 29 February 2001, which does not
  // exist. The C library's mktime would turn it into 1 March, but this function must refuse it.
  bad.tm_year = 101;
  bad.tm_mon = 1;
  bad.tm_mday = 29;
  EXPECT_EQ(GetUTCSecondsFromLocalTimeStruct(&bad), 0u);
}

}  // namespace
