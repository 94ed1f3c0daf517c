#include "notes/address/address_quoting.h"

#include <gtest/gtest.h>

#include "notes/address/code_pages.h"

namespace tess::notes {
namespace {

using test::kCp1252;
using test::kCp932;

std::string quoted(int mode, std::string_view text, const CodePage& page = kCp1252) {
  PackedString packed = Pack(page, text);
  QuoteAddressPhrase(mode, packed);
  return Unpack(packed);
}

TEST(QuoteAddressPhrase, QuotesEachAddressTypeByItsRules) {
  const struct {
    int mode;
    std::string_view text;
    std::string_view expected;
  } cases[] = {
      {kAddrPhrase, "John Smith", R"("John Smith")"},
      {kAddrPhrase, "Smith, John", R"("Smith, John")"},
      {kAddrPhrase, "  Smith, John  ", R"(  "Smith, John"  )"},
      {kAddrPhrase, R"(say "hi" now)", R"("say \"hi\" now")"},
      {kAddrMhs, "Smith, John", R"("Smith, John")"},  // a type without rules of its own is a phrase
      {kAddrSmtp, "jdoe@host", "jdoe@host"},
      {kAddrSmtp, "John Doe@host", R"("John Doe"@host)"},
      {kAddrSmtp, "John Doe", R"("John Doe")"},
      {kAddrSmtp, "x@[1.2.3.4]", "x@[1.2.3.4]"},
      {kAddrSmtp, "Team: a@x, b c@y;", R"(Team: a@x, "b c"@y;)"},
      {kAddrSmtp, "Team;", R"("Team;")"},
      {kAddrCcMail, "#123", "#123"},
      {kAddrCcMail, "Smith, John at Head Office", R"("Smith, John" at "Head Office")"},
      {kAddrCcMail, "Smith at Head", "Smith at Head"},
      {kAddrEx, "/o=Acme/cn=jdoe", "/o=Acme/cn=jdoe"},
      {kAddrEx, "/o=Acme/ou=Main Site/cn=jdoe", R"(/o=Acme/ou="Main Site"/cn=jdoe)"},
      {kAddrEx, R"(/o=Acme/ou=Main "Site"/cn=x)", R"(/o=Acme/ou="Main \"Site\""/cn=x)"},
      {kAddrMs, "John Smith/Sales/Acme", R"("John Smith"/Sales/Acme)"},
      {kAddrX400, "c=US;p=Acme Corp;s=Smith;", R"(c=US;p="Acme Corp";s=Smith;)"},
      {kAddrNotes, "CN=Smith, John/O=Acme", R"(CN="Smith, John"/O=Acme)"},
      {kAddrNotes, "CN=John Smith/OU=Sales/O=Acme@Acme Mail",
       R"(CN="John Smith"/OU=Sales/O=Acme@"Acme Mail")"},
      {kAddrNotes, "John Smith/Sales|jsmith@Acme", R"("John Smith/Sales"|jsmith@Acme)"},
      {kAddrNotes, "Ann Lee@Hub@Acme Mail", R"("Ann Lee"@Hub@"Acme Mail")"},
      {kAddrNgw, "Smith, J.Acme@host", R"("Smith, J.Acme"@host)"},
      {kAddrNgw, "John Smith.Acme", "John Smith.Acme"},
  };
  for (const auto& [mode, text, expected] : cases)
    EXPECT_EQ(quoted(mode, text), expected) << mode << ": " << text;
}

TEST(QuoteAddressPhrase, QuoteMarksInsideAnAddressBecomeEscapedSegments) {
  // Each quote mark is escaped and made a quoted part of its own; an unclosed one wraps all.
  EXPECT_EQ(quoted(kAddrSmtp, R"("John" Doe@host)"), R"("\"John\"" Doe@host)");
  EXPECT_EQ(quoted(kAddrSmtp, R"(say "hi@host)"), R"("say "\"hi@host")");
}

TEST(QuoteAddressPhrase, CanonicalNameKeepsAComponentWithoutEquals) {
  EXPECT_EQ(quoted(kAddrNotes, "CN=Ann Lee/Sales Dept/O=Acme@Acme"),
            R"(CN="Ann Lee"/Sales Dept/O=Acme@Acme)");
  EXPECT_EQ(quoted(kAddrNotes, "CN=Ann Lee/Sales Dept@Acme"), R"(CN="Ann Lee"/Sales Dept@Acme)");
}

TEST(QuoteAddressPhrase, BlankTextIsLeftAloneInEveryMode) {
  for (const int mode : {0, 1, 2, 3, 4, 5, 6, 19, 42}) {
    EXPECT_EQ(quoted(mode, "   "), "   ") << mode;
    EXPECT_EQ(quoted(mode, ""), "") << mode;
  }
}

TEST(QuoteAddressPhrase, TrailBytesOfDoubleByteCharactersAreNotSpecial) {
  // The second bytes of these characters are a backslash, a vertical bar and an at-sign.
  const std::string_view name = "\x95\x5C\x83\x7C\x83\x40";
  EXPECT_EQ(quoted(kAddrPhrase, name, kCp932), name);
  EXPECT_EQ(quoted(kAddrNotes, name, kCp932), name);
  EXPECT_EQ(quoted(kAddrSmtp, std::string(name) + "@host", kCp932), std::string(name) + "@host");
  // Read as single bytes the same text needs quotes.
  EXPECT_NE(quoted(kAddrPhrase, name, kCp1252), name);
}

TEST(QuoteIfSpecial, WrapsOnlyTextWithNameSpecials) {
  const struct {
    std::string_view text;
    std::string_view expected;
    int result;
  } cases[] = {
      {"John Smith", "John Smith", kQuoteUnchanged},
      {"John (Sales)", "John (Sales)", kQuoteUnchanged},
      {"Smith, John", R"("Smith, John")", 0},
      {" Smith, John ", R"( "Smith, John" )", 0},
      {R"(a "b")", R"("a \"b\"")", 0},
      {"", "", kQuoteUnchanged},
  };
  for (const auto& [text, expected, result] : cases) {
    PackedString packed = Pack(kCp1252, text);
    EXPECT_EQ(QuoteIfSpecial(packed), result) << text;
    EXPECT_EQ(Unpack(packed), expected) << text;
  }
}

TEST(AddrTypeCode, NamesAreComparedWithoutCase) {
  const struct {
    std::string_view name;
    int code;
  } cases[] = {{"SMTP", 1},   {"smtp", 1},   {"CCMAIL", 2}, {"Ex", 3},     {"MS", 4},     {"X400", 5},
               {"LNOTES", 6}, {"3COM", 7},   {"ATT", 8},    {"MCI", 9},    {"MHS", 10},   {"MSA", 11},
               {"MSN", 12},   {"SNADS", 13}, {"X500", 14},  {"PROFS", 15}, {"TELEX", 16}, {"FAX", 17},
               {"MSFAX", 18}, {"ngw", 19},   {"", 0},       {"SMTPX", 0},  {"X.400", 0}};
  for (const auto& [name, code] : cases) EXPECT_EQ(AddrTypeCode(name), code) << name;
}

}  // namespace
}  // namespace tess::notes
