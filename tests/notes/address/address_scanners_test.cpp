#include "notes/address/address_scanners.h"

#include <gtest/gtest.h>

#include <vector>

#include "notes/address/code_pages.h"
#include "notes/address/recip_lexer.h"

namespace tess::notes {
namespace {

using test::kCp1252;
using test::kCp932;

std::string converted(std::string text, const CodePage& page = kCp1252, bool option = false) {
  const std::string comma[] = {","};
  EXPECT_TRUE(ConvertNameList(page, comma, text, option));
  return text;
}

std::string normalized(std::string text, std::string_view separator = ",", bool option = false) {
  EXPECT_TRUE(NormalizeNameList(kCp1252, separator, text, option));
  return text;
}

struct Token {
  int code;
  std::string text;
  friend bool operator==(const Token&, const Token&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << t.code << " «" << t.text << "»";
  }
};

std::vector<Token> tokens(std::string_view text, const CodePage& page = kCp1252) {
  CRecipLexer lexer(Pack(page, text));
  std::vector<Token> result;
  for (std::size_t guard = 0; guard <= text.size() + 1; ++guard) {
    const int code = lexer.next();
    result.push_back({code, Unpack(lexer.text())});
    if (code == TOK_END) break;
  }
  return result;
}

TEST(ConvertNameList, QuotesEachAddressByItsShape) {
  const struct {
    std::string_view text;
    std::string_view expected;
  } cases[] = {
      {"John Smith/Sales/Acme@Acme, jdoe@host", R"("John Smith/Sales/Acme"@Acme, jdoe@host)"},
      {"CN=Smith, John/O=Acme", R"(CN="Smith, John"/O=Acme)"},
      {"John Smith/Sales/Acme",
       R"("John Smith"/Sales/Acme)"},  // the blank is pending text joined to the path
      {"/o=Acme/ou=Main Site/cn=jdoe", R"(/o=Acme/ou="Main Site"/cn=jdoe)"},
      {"Smith, John at Head Office", R"(Smith, John at Head Office)"},
      {"Team: a@x, b@y,;", "Team: a@x, b@y,;"},  // one group token
      {"ab.cd", "ab.cd"},                        // an NGW address
      {"a.cd", R"("a.cd")"},                     // too short for one: pending text, quoted
      {"x@y", R"("x@y")"},                       // a one-character local part is no address here...
      {"<x@y>", "<x@y>"},                        // ...but it is inside angle brackets
      {"John Smith <Ann Lee@host>", R"(John Smith <"Ann Lee"@host>)"},
      {"ab@c,  de@f", "ab@c,  de@f"},  // the blanks after a comma are kept
      {R"("Doe, John" <jd@host>)", R"("Doe, John" <jd@host>)"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(converted(std::string(text)), expected) << text;
}

TEST(ConvertNameList, SeparatorsAreAnyOfTheListAndBecomeCommas) {
  const std::vector<PackedString> separators{u";", u"\n^^^\n"};
  PackedString text = u"ab@c;de@f\n^^^\ngh@i\n^x";
  ASSERT_TRUE(ConvertNameList(separators, text, false));
  EXPECT_EQ(Unpack(text), "ab@c,de@f,gh@i\n\"^x\"");  // a separator only partly there is text

  // With the option set, nothing separates.
  EXPECT_EQ(converted("Smith, John", kCp1252, true), R"("Smith, John")");
}

TEST(ConvertNameList, DoubleByteCharactersAreOrdinaryText) {
  // Second bytes: a backslash, a comma-free at-sign and a vertical bar.
  const std::string name = "\x95\x5C\x83\x40\x83\x7C";
  EXPECT_EQ(converted(name + " <t@host>", kCp932), name + " <t@host>");
  EXPECT_EQ(converted(name + "@host", kCp932), name + "@host");
}

TEST(NormalizeNameList, ReplacesTopLevelCommasAndDropsQuoting) {
  EXPECT_EQ(normalized(R"("Smith, John" <j@x>, k@y)", "\n^^^\n"), "Smith, John <j@x>\n^^^\n k@y");
  EXPECT_EQ(normalized(R"("a \"b\" c", (x, \) y), [1,2])"), R"(a "b" c, (x, ) y), [1,2])");
  EXPECT_EQ(normalized("SMTP:j@x, X400:c=US;", ",", true), "j@x, c=US;");
  EXPECT_EQ(normalized("SMTP:j@x"), "SMTP:j@x");
  EXPECT_EQ(normalized("\"unclosed, still quoted"), "unclosed, still quoted");
  EXPECT_EQ(normalized(""), "");
}

TEST(CRecipLexer, CutsRecipientTextIntoTokens) {
  EXPECT_EQ(
      tokens("John Doe <jdoe@host>"),
      (std::vector<Token>{
          {TOK_ATOM, "John"}, {TOK_BLANK, " "}, {TOK_ATOM, "Doe"}, {TOK_SMTP, "jdoe@host"}, {TOK_END, ""}}));
  EXPECT_EQ(tokens("SMTP:jdoe@host"),
            (std::vector<Token>{{TOK_TYPE, "SMTP"}, {TOK_SMTP, "jdoe@host"}, {TOK_END, ""}}));
  EXPECT_EQ(tokens("(Sales) jdoe@host, x@y"), (std::vector<Token>{{TOK_COMMENT, "(Sales)"},
                                                                  {TOK_BLANK, " "},
                                                                  {TOK_SMTP, "jdoe@host"},
                                                                  {TOK_COMMA, ", "},
                                                                  {TOK_SMTP, "x@y"},
                                                                  {TOK_END, ""}}));
  EXPECT_EQ(tokens("(a (b) c)"), (std::vector<Token>{{TOK_COMMENT, "(a (b) c)"}, {TOK_END, ""}}));
  EXPECT_EQ(tokens("x (open"), (std::vector<Token>{{TOK_ATOM, "x"}, {TOK_BLANK, " "}, {TOK_END, ""}}));
  EXPECT_EQ(tokens(""), (std::vector<Token>{{TOK_END, ""}}));
}

TEST(CRecipLexer, RecognisesEachAddressType) {
  const struct {
    std::string_view text;
    int code;
  } cases[] = {
      {"<John Smith>", TOK_ADDRESS},
      {"#123", TOK_CCMAIL},
      {"/o=Acme/ou=Site/cn=jdoe", TOK_EX},
      {"\"John Smith\"/Sales/Acme", TOK_MS},
      {"c=US;p=Acme;", TOK_X400},
      {"\"John Smith\"|js@Acme", TOK_LNOTES},
      {"CN=John/OU=Sales/O=Acme@Hub", TOK_LNOTES},
      {"a@b@c", TOK_LNOTES},
      {"ab.cd", TOK_NGW},
      {"x:[a.b].c@d", TOK_NGW},
      {"Team: a@x, b@y;", TOK_SMTP},
      {"\"q\"", TOK_QUOTED},
      {"\\,", TOK_QPAIR},
      {"[1.2.3.4]", TOK_DOMAIN_LITERAL},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(tokens(text).front().code, code) << text;
}

TEST(CRecipLexer, X400TypeTakesOnlyItsOwnColon) {
  EXPECT_EQ(tokens("X400:c=US;p=Acme;"),
            (std::vector<Token>{{TOK_TYPE, "X400"}, {TOK_X400, "c=US;p=Acme;"}, {TOK_END, ""}}));
}

TEST(CRecipLexer, KeepsDoubleByteCharactersWhole) {
  // The second byte of the first character is a backslash, of the second a left bracket.
  const std::string name = "\x95\x5C\x81\x5B";
  EXPECT_EQ(tokens(name + " <t@h>", kCp932),
            (std::vector<Token>{{TOK_ATOM, name}, {TOK_SMTP, "t@h"}, {TOK_END, ""}}));
}

}  // namespace
}  // namespace tess::notes
