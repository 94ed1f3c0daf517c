// Notes in RTF: reading them as plain text and writing plain text back as RTF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "organizer/rtf/rtf_reader.h"
#include "organizer/rtf/rtf_writer.h"

namespace tess::organizer {
namespace {

// The faults are kept in the order the reader reported them, so a test can check how many came as
// well as which.
struct Converted {
  std::string text;
  std::vector<RtfFault> faults;
};

// The buffer starts out full of 'x', so the zero found at the returned length must have been
// written by the reader. That length leaves the terminator out. With no room there is no byte to
// look at, and the check is skipped.
Converted convert(std::string_view rtf, std::size_t room = 256) {
  Converted result;
  std::vector<char> out(room, 'x');
  CRtfRead reader;
  const auto length = reader.Convert(rtf, out, [&](RtfFault f, long) { result.faults.push_back(f); });
  result.text.assign(out.data(), length);
  if (room > 0) {
    EXPECT_EQ(out[length], '\0');
  }
  return result;
}

TEST(RtfReader, ReadsTheTextOfWellFormedNotes) {
  // The first blank after a control word ends it, so the second blank of "\fs20  two" is text. The
  // two bytes after "\bin2 " are raw data and their braces close nothing. Paragraph marks and
  // blanks at the end are dropped. The last text is 12 bytes long and leaves a group open after
  // the zero byte, yet gives no fault, because reading ends at that zero.
  const struct {
    std::string_view rtf;
    std::string_view text;
  } cases[] = {
      {"{\\rtf1 Hello\\par World}", "Hello\r\nWorld"},
      {"{\\rtf1 a\\\rb\\\nc}", "a\r\nb\r\nc"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}Text}", "Text"},
      {"{\\rtf1 a{\\*\\unknown x{y}}b}", "ab"},
      {"{\\rtf1 a{\\*\\fonttbl x}b}", "ab"},
      {"{\\rtf1 caf\\'e9}", "caf\xe9"},
      {"{\\rtf1{\\fonttbl \\'e9}x}", "x"},
      {"{\\rtf1 \\ldblquote q\\rdblquote\\tab \\{\\}\\\\}", "\"q\"\t{}\\"},
      {"{\\rtf1 line\r\nbreaks are\n not text}", "linebreaks are not text"},
      {"{\\rtf1\\fs20  two}", " two"},
      {"{\\rtf1 a\\par\\par  \\par}", "a"},
      {"outside{\\rtf1 in}side", "in"},
      {"{\\rtf1 \\bin0 a}", "a"},
      {"{\\rtf1{\\pict\\bin2 }}}a}", "a"},
      {"{\\rtf1 \\fs-20 a}", "a"},
      {std::string_view("{\\rtf1 a}\0{b}", 12), "a"},
  };
  for (const auto& [rtf, text] : cases) {
    const auto got = convert(rtf);
    EXPECT_EQ(got.text, text) << rtf;
    EXPECT_TRUE(got.faults.empty()) << rtf;
  }
}

TEST(RtfReader, KeepsWhatItConvertedBeforeDamage) {
  const struct {
    std::string_view rtf;
    std::string_view text;
  } cases[] = {
      {"{\\rtf1 ab}}cd", "ab"},
      {"{\\rtf1 ab", "ab"},
      {"{\\rtf1 a\\'e", "a"},
      {"{\\rtf1 a\\'", "a"},
      {"{\\rtf1 a\\'zz b}", "a"},
      {"{\\rtf1 a\\", "a"},
      {"{\\rtf1 a\\b-", "a"},
      {"{\\rtf1 a\\abcdefghijklmnopqrstuvwxyzabcdefgh b}", "a"},
      {"{\\rtf1 a\\fs12345678901234567890 b}", "a"},
  };
  for (const auto& [rtf, text] : cases) {
    const auto got = convert(rtf);
    EXPECT_EQ(got.text, text) << rtf;
    // Comparing with a list of one also proves that the reader stops at the first damage and does
    // not report it twice.
    EXPECT_EQ(got.faults, std::vector<RtfFault>{RtfFault::kBadInput}) << rtf;
  }
}

TEST(RtfReader, RefusesGroupsNestedBeyondItsLimit) {
  // One brace more than the limit. The groups are never closed either, but a single fault comes
  // back.
  std::string rtf(CRtfRead::kMaxDepth + 1, '{');
  rtf += "x";
  const auto got = convert(rtf);
  EXPECT_EQ(got.faults, std::vector<RtfFault>{RtfFault::kBadInput});
}

TEST(RtfReader, DropsWhatDoesNotFitAndSaysSoOnce) {
  // Five letters and the terminator fill the 6 bytes exactly.
  auto got = convert("{\\rtf1 Hello World}", 6);
  EXPECT_EQ(got.text, "Hello");
  EXPECT_EQ(got.faults, std::vector<RtfFault>{RtfFault::kBufferFull});

  // A paragraph mark needs room for both of its bytes.
  got = convert("{\\rtf1 abc\\par d}", 5);
  // "abc" and the terminator leave one byte free. The break needs two and is dropped whole, and
  // the "d" after it is not put in the free byte.
  EXPECT_EQ(got.text, "abc");
  EXPECT_EQ(got.faults, std::vector<RtfFault>{RtfFault::kBufferFull});

  got = convert("{\\rtf1 a}", 0);
  EXPECT_EQ(got.text, "");
}

TEST(RtfReader, TellsRtfFromPlainNotes) {
  EXPECT_TRUE(isRtfText("{\\rtf1 x}"));
  EXPECT_TRUE(isRtfText("  {\\rtf1 x}"));
  EXPECT_FALSE(isRtfText("{plain note in braces}"));
  EXPECT_FALSE(isRtfText("{"));
  EXPECT_FALSE(isRtfText(""));
}

// The blanks after "\par" and "\tab" end the control word. Without them the letters that follow
// would be read as part of its name.
constexpr RtfTexts kTexts{"{\\rtf1\\ansi\\deff0\\fs20 ", "\\par ", "}", "\\tab "};

TEST(RtfWriter, EscapesAndWrapsTheText) {
  const struct {
    std::string_view text;
    std::string_view body;
  } cases[] = {
      {"a{b}", "a\\{b\\}"},           {"back\\slash", "back\\\\slash"}, {"a\tb", "a\\tab b"},
      {"one\ntwo", "one\n\\par two"}, {"cr\rstays", "cr\rstays"},       {"", ""},
  };
  for (const auto& [text, body] : cases) {
    // The limit is far above these texts, so nothing is cut. A line feed stays in front of its
    // "\par", which is harmless because the reader skips raw line breaks.
    const auto doc = composeRtf(text, kTexts, 31999);
    EXPECT_EQ(doc.rtf, std::string(kTexts.header) + std::string(body) + "\\par }") << text;
    EXPECT_FALSE(doc.cut);
  }
}

TEST(RtfWriter, WhatItWritesReadsBackAsTheSameText) {
  const std::string text = "Meeting {room 4}\n\tbring C:\\notes\nand \xe9t\xe9 plans  ";
  const auto doc = composeRtf(text, kTexts, 31999);
  // Line feeds come back as CR LF. The two blanks at the end are lost, as is the "\par" the writer
  // adds, since the reader trims both.
  EXPECT_EQ(convert(doc.rtf).text, "Meeting {room 4}\r\n\tbring C:\\notes\r\nand \xe9t\xe9 plans");
}

TEST(RtfWriter, CutsAtWholeCharactersSoTheDocumentStaysValid) {
  const std::string text(100, '\\');
  // The header takes 23 bytes and the ending 6. A limit of 30 leaves one byte, too few for an
  // escaped backslash; 31 holds the first one.
  for (std::size_t limit = 30; limit < 60; ++limit) {
    const auto doc = composeRtf(text, kTexts, limit);
    EXPECT_TRUE(doc.cut);
    EXPECT_LE(doc.rtf.size(), limit);
    EXPECT_TRUE(doc.rtf.ends_with("\\par }"));
    const auto back = convert(doc.rtf);
    EXPECT_TRUE(back.faults.empty()) << doc.rtf;
    // Were a pair split, its lone backslash would join the one of "\par", and "par" would show up
    // here as text.
    EXPECT_EQ(back.text, std::string(back.text.size(), '\\'));
  }

  auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0x9f; };
  // Three bytes are left for the body. "ab" takes two, and the double-byte character needs two
  // more, so it is dropped whole.
  const auto doc = composeRtf("ab\x82\xa0", kTexts, kTexts.header.size() + 3 + 6, +lead);
  EXPECT_EQ(doc.rtf, std::string(kTexts.header) + "ab\\par }");
}

}  // namespace
}  // namespace tess::organizer
