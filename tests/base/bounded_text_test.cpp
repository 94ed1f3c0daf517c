/*
 * Checks that the copy, format and compare helpers for fixed char buffers cut what does not fit,
 * leave a terminating zero and report whether the whole text went in. The copy tests fill their
 * buffers with 'x' first, so that a missing zero or a stray write shows.
 */
#include <gtest/gtest.h>

#include "base/bounded_text.h"

namespace tess {
namespace {

TEST(BoundedText, CopiesCutAndAlwaysTerminate) {
  const struct {
    std::string_view text;
    std::string_view stored;
    bool whole;
  } cases[] = {
      {"", "", true},
      {"abc", "abc", true},
      {"abcd", "abc", false},
      {"abcdefgh", "abc", false},
  };
  for (const auto& [text, stored, whole] : cases) {
    // The fifth byte lies outside the four-byte span given to copyText and must still be 'x'
    // afterwards. In four bytes "abc" fits with its zero, while "abcd" is cut to "abc" and returns
    // false.
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(copyText(std::span(buffer, 4), text), whole) << text;
    EXPECT_EQ(fixedText(buffer), stored) << text;
    EXPECT_EQ(buffer[4], 'x') << "wrote past the end for " << text;
  }
}

TEST(BoundedText, AnEmptyViewWithoutDataCopiesNothing) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_TRUE(copyText(buffer, std::string_view()));
  EXPECT_TRUE(copyTextDbcs(buffer, std::string_view()));
  EXPECT_EQ(buffer[0], '\0');
}

TEST(BoundedText, FormattingIsCutNeverOverrun) {
  char buffer[8] = {};
  EXPECT_TRUE(formatText(buffer, "%d-%s", 42, "ab"));
  EXPECT_STREQ(buffer, "42-ab");
  EXPECT_FALSE(formatText(buffer, "%s", "a text far longer than eight"));
  EXPECT_STREQ(buffer, "a text ");
  // Five digits, the bar and 300 letters make 306 characters, so the string form has to grow with
  // its result.
  EXPECT_EQ(formatString("%05d|%s", 7, std::string(300, 'z').c_str()).size(), 306u);
}

TEST(BoundedText, FixedTextStopsAtTheEndWithoutAZero) {
  const char buffer[3] = {'a', 'b', 'c'};
  EXPECT_EQ(fixedText(buffer), "abc");
}

TEST(BoundedText, NamesCompareWithoutCase) {
  EXPECT_TRUE(equalsNoCase("LastName", "lastNAME"));
  EXPECT_FALSE(equalsNoCase("Last", "LastName"));
  // '[' and '{' differ by 0x20, just as 'A' and 'a' do, so folding case by that bit alone would
  // wrongly match them.
  EXPECT_FALSE(equalsNoCase("a[", "A{"));
}

}  // namespace
}  // namespace tess
