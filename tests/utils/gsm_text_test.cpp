#include <gtest/gtest.h>

#include <vector>

#include "utils/gsm_text.h"

namespace tess::gsm {
namespace {

using Bytes = std::basic_string<std::uint8_t>;

// Pairs from the GSM 03.38 default alphabet and its escape table, against Windows-1252.
TEST(GsmText, ConvertsBothWaysByTheStandardTables) {
  const struct {
    Bytes gsm;
    std::string windows;
  } cases[] = {
      {{0x00}, "@"},
      {{0x01, 0x02, 0x03}, "\xA3$\xA5"},
      {{0x11}, "_"},
      {{0x1C, 0x1D, 0x1E, 0x1F}, "\xC6\xE6\xDF\xC9"},
      {{0x24, 0x40, 0x5F, 0x60}, "\xA4\xA1\xA7\xBF"},
      {{0x5B, 0x5C, 0x5D, 0x5E, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F}, "\xC4\xD6\xD1\xDC\xE4\xF6\xF1\xFC\xE0"},
      {{0x1B, 0x65}, "\x80"},
      {{0x1B, 0x28, 0x1B, 0x29, 0x1B, 0x3C, 0x1B, 0x3E}, "{}[]"},
      {{0x1B, 0x14, 0x1B, 0x2F, 0x1B, 0x3D, 0x1B, 0x40}, "^\\~|"},
      {{'j', 'o', 0x00, 'h', 'o', 's', 't', '.', 'd', 'e'}, "jo@host.de"},
      {{'a', 0x0A, 'b', 0x0D}, "a\nb\r"},
  };
  for (const auto& [gsm, windows] : cases) {
    EXPECT_EQ(toWindows1252(gsm), windows);
    EXPECT_EQ(fromWindows1252(windows, 100), gsm) << windows;
  }
}

TEST(GsmText, GreekCapitalsAndStrayEscapesReadSafely) {
  EXPECT_EQ(toWindows1252(Bytes{0x10, 'x', 0x1A}), "?x?");
  // An unknown pair reads its second byte from the main table; a final escape is dropped.
  EXPECT_EQ(toWindows1252(Bytes{'a', 0x1B, 'b', 'c', 0x1B}), "abc");
}

TEST(GsmText, ACutNeverSplitsAnEscapePair) {
  EXPECT_EQ(fromWindows1252("ab{", 3), (Bytes{'a', 'b'}));
  EXPECT_EQ(fromWindows1252("ab{", 4), (Bytes{'a', 'b', 0x1B, 0x28}));
  EXPECT_EQ(fromWindows1252("a@b@c", 3), (Bytes{'a', 0x00, 'b'}));
}

TEST(GsmText, CharactersThePhoneLacksBecomeTheNearestOne) {
  const struct {
    std::string text;
    std::string cleansed;
  } cases[] = {
      {"Ren\xE9 M\xFCller", "Ren\xE9 M\xFCller"},  // é and ü are on the phone
      {"Jos\xE9 \xC1lvarez", "Jos\xE9 Alvarez"},
      {"\x93quoted\x94 \x96 it\x92s", "\"quoted\" - it's"},
      {"Fran\xE7ois", "Fran\xC7ois"},
      {"tab\there", "tab here"},
      {"\xBD", "?"},
      {"`x`", "'x'"},
  };
  for (const auto& [text, cleansed] : cases) {
    EXPECT_EQ(cleanse(text), cleansed) << text;
    EXPECT_EQ(toWindows1252(fromWindows1252(text, 100)), cleansed) << text;
  }
}

TEST(GsmText, EveryByteSurvivesARoundTripOrIsCleansedToAByteThatDoes) {
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    const std::string clean = cleanse(one);
    ASSERT_EQ(clean.size(), 1u);
    EXPECT_EQ(toWindows1252(fromWindows1252(one, 2)), clean) << c;
    EXPECT_EQ(cleanse(clean), clean) << c;
  }
}

}  // namespace
}  // namespace tess::gsm
