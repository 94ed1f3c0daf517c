#include "notes/address/recipients.h"

#include <gtest/gtest.h>

#include "notes/address/code_pages.h"

namespace tess::notes {
namespace {

using test::kCp1252;
using test::kCp932;

struct Expected {
  std::optional<std::string_view> name, type, address;
};

void expectRecipient(const CRecip& recip, const Expected& expected) {
  EXPECT_EQ(recip.text(PR_DISPLAY_NAME), expected.name);
  EXPECT_EQ(recip.text(PR_ADDRTYPE), expected.type);
  EXPECT_EQ(recip.text(PR_EMAIL_ADDRESS), expected.address);
}

CRecipList parsed(std::string_view text, const CodePage& page = kCp1252) {
  CRecipList list;
  EXPECT_EQ(ParseRecipients(page, text, list), kRecipOk) << text;
  return list;
}

std::string formatted(const CRecipList& list, int mode = 0, unsigned flags = 0,
                      std::size_t maxLength = std::string::npos) {
  std::string out = "untouched";
  EXPECT_EQ(list.Format(kCp1252, out, nullptr, maxLength, mode, flags), kRecipOk);
  return out;
}

TEST(ParseRecipients, ReadsNamesAddressesAndTypes) {
  const struct {
    std::string_view text;
    Expected expected;
  } cases[] = {
      {"John Doe <jdoe@host>", {"John Doe", "SMTP", "jdoe@host"}},
      {"jdoe@host (John Doe)", {"John Doe", "SMTP", "jdoe@host"}},
      {"jdoe@host \"(John (JD) Doe)\"", {"John (JD) Doe", "SMTP", "jdoe@host"}},
      {"jdoe@host (a) (b)", {"(a) (b)", "SMTP", "jdoe@host"}},  // the parentheses enclose no single phrase
      {"SMTP:jdoe@host", {std::nullopt, "SMTP", "jdoe@host"}},
      {"Ann <FAX:+1 555 0100>", {"Ann", "FAX", "+1 555 0100"}},
      {"\"John Smith\"/Sales/Acme", {std::nullopt, "MS", "John Smith/Sales/Acme"}},
      {"\"Doe, John\" <jd@host>", {"Doe, John", "SMTP", "jd@host"}},
      {"Team Leads", {"Team Leads", std::nullopt, std::nullopt}},
      {"a@b c@d", {"(c@d)", "SMTP", "a@b"}},  // no comma: the second address becomes the comment
  };
  for (const auto& [text, expected] : cases) {
    const CRecipList list = parsed(text);
    ASSERT_EQ(list.size(), 1u) << text;
    SCOPED_TRACE(text);
    expectRecipient(list[0], expected);
  }
}

TEST(ParseRecipients, SplitsAtTopLevelCommasOnly) {
  const CRecipList list = parsed("a@b, \"Doe, John\" <jd@host>, , (x, y) c@d");
  ASSERT_EQ(list.size(), 3u);
  expectRecipient(list[0], {std::nullopt, "SMTP", "a@b"});
  expectRecipient(list[1], {"Doe, John", "SMTP", "jd@host"});
  expectRecipient(list[2], {"(x, y) ", "SMTP", "c@d"});
}

TEST(ParseRecipients, UnparsedTokensBecomeTheComment) {
  // After a type the grammar wants an address; what follows goes to the comment.
  const CRecipList list = parsed("SMTP:Ann Lee, x@y");
  ASSERT_EQ(list.size(), 2u);
  expectRecipient(list[0], {"(Ann Lee)", std::nullopt, std::nullopt});
  expectRecipient(list[1], {std::nullopt, "SMTP", "x@y"});
}

TEST(ParseRecipients, EmptyTextGivesNoRecipient) { EXPECT_EQ(parsed("").size(), 0u); }

TEST(ParseRecipients, DoubleByteNamesSurviveTheRoundTrip) {
  const std::string name = "\x95\x5C\x8E\xA6";  // the second byte of the first character is a backslash
  const CRecipList list = parsed(name + " <t@host>", kCp932);
  ASSERT_EQ(list.size(), 1u);
  expectRecipient(list[0], {name, "SMTP", "t@host"});
  std::string out;
  ASSERT_EQ(list.Format(kCp932, out, nullptr, std::string::npos, 0, 0), kRecipOk);
  EXPECT_EQ(out, name + " <t@host>");
}

TEST(CRecipListFormat, WritesEachModeAndJoinsRecipients) {
  const CRecipList list = parsed(R"(John Doe <jdoe@host>, Ann <X400:c=US;p="Acme Corp";>, x@y)");
  EXPECT_EQ(formatted(list), R"(John Doe <jdoe@host>, Ann <X400:c=US;p="Acme Corp";>, x@y)");
  EXPECT_EQ(formatted(list, kFormatNameAngle, kFormatNoTypePrefix),
            R"(John Doe <jdoe@host>, Ann <c=US;p="Acme Corp";>, x@y)");
  EXPECT_EQ(formatted(list, kFormatAddressFirst), "jdoe@host (John Doe)\nc=US;p=\"Acme Corp\"; (Ann)\nx@y");
  EXPECT_EQ(formatted(list, kFormatOneOf), "John Doe, Ann, x@y");
}

TEST(CRecipListFormat, FlagsDropRepeatedNamesAndShowExchangeNames) {
  const CRecipList same = parsed(R"("jdoe@host" <jdoe@host>, "'JDoe@Host'" <jdoe@host>)");
  EXPECT_EQ(formatted(same, 0, kFormatDropEqualName), "jdoe@host, jdoe@host");
  EXPECT_EQ(formatted(same, 0, 0), R"("jdoe@host" <jdoe@host>, "'JDoe@Host'" <jdoe@host>)");

  CRecipList exchange;
  CRecip& recip = exchange.append();
  recip.setText(PR_DISPLAY_NAME, "Ann Lee");
  recip.setText(PR_ADDRTYPE, "EX");
  recip.setText(PR_EMAIL_ADDRESS, "/o=Acme/cn=alee");
  EXPECT_EQ(formatted(exchange, 0, kFormatExByName), "Ann Lee");
  EXPECT_EQ(formatted(exchange, 0, 0), "Ann Lee <EX:/o=Acme/cn=alee>");
}

TEST(CRecipListFormat, StopsBeforeTheMaximumLength) {
  const CRecipList list = parsed("ab@c, de@f, gh@i");
  EXPECT_EQ(formatted(list, 0, 0, 10), "ab@c, de@f");
  EXPECT_EQ(formatted(list, 0, 0, 9), "ab@c");
  EXPECT_EQ(formatted(list, 0, 0, 3), "");

  std::string out;
  std::size_t length = 0;
  ASSERT_EQ(list.Format(kCp1252, out, &length, std::string::npos, 0, 0), kRecipOk);
  EXPECT_EQ(length, out.size() + 1);
}

TEST(CRecipListFormat, SkipsARecipientWithNeitherNameNorAddress) {
  CRecipList list = parsed("ab@c");
  list.append().setText(PR_ADDRTYPE, "SMTP");
  list.append().setText(PR_DISPLAY_NAME, "Ann");
  EXPECT_EQ(formatted(list), "ab@c, Ann");

  std::string out;
  EXPECT_EQ(list[1].Format(kCp1252, kFormatNameAngle, out, 0), kRecipUnexpected);
  EXPECT_EQ(list[2].Format(kCp1252, 4, out, 0), kRecipInvalidArg);
  EXPECT_EQ(list.Format(kCp1252, out, nullptr, std::string::npos, 7, 0), kRecipInvalidArg);
}

TEST(CRecipList, RemoveRangeStopsAtTheEnd) {
  CRecipList list = parsed("a1@b, a2@b, a3@b, a4@b");
  list.RemoveRange(1, 2);
  EXPECT_EQ(formatted(list), "a1@b, a4@b");
  list.RemoveRange(1, 10);
  EXPECT_EQ(formatted(list), "a1@b");
  list.RemoveRange(5, 1);
  EXPECT_EQ(list.size(), 1u);
}

TEST(CRecip, SetPropsCopiesEachTypeDeeply) {
  std::string text = "Ann";
  const std::uint8_t bytes[] = {1, 2, 3};
  PropValue values[3]{};
  values[0].tag = PR_DISPLAY_NAME;
  values[0].value.text8 = text.c_str();
  values[1].tag = 0x0FFF0102;  // a binary property
  values[1].value.binary = {3, bytes};
  values[2].tag = 0x10010048;  // a class id: accepted, nothing stored
  CRecip recip;
  PropProblems problems;
  ASSERT_EQ(recip.SetProps(values, &problems), kRecipOk);
  ASSERT_TRUE(problems);
  EXPECT_EQ(problems->count, 0u);
  text = "Bob";
  EXPECT_EQ(recip.text(PR_DISPLAY_NAME), "Ann");

  values[0].value.text8 = "Cy";
  ASSERT_EQ(recip.SetProps({values, 1}), kRecipOk);
  EXPECT_EQ(recip.text(PR_DISPLAY_NAME), "Cy");
}

}  // namespace
}  // namespace tess::notes
