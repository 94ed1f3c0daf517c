/*
 * Checks how a filter, given as a string of infix tokens, becomes a list of terms in postfix
 * order, and how a single term gets its type and operator. The table tests build their tokens with
 * the support helpers, and compiled() reduces the result to its texts so that a row can be
 * compared at a glance. The arithmetic test also looks at term types, operators and the readable
 * form. The last test makes terms directly, without the compiler.
 */
#include "filter_test_support.h"

namespace tess::sdk {
namespace {

using testing::condition;
using testing::textIs;
using testing::texts;
using testing::token;

// Also expects the compilation to succeed, so the rows below whose token list ends early, even
// those with an empty result, still count as compiled filters.
std::vector<std::string> compiled(const std::string& tokens) {
  CompiledFilter filter;
  EXPECT_TRUE(compileFilter(tokens, filter));
  return texts(filter.postfix);
}

using Texts = std::vector<std::string>;

TEST(FilterCompile, AndBindsTighterThanOrAndBracketsGroup) {
  const auto a = textIs("A", "1"), b = textIs("B", "2"), c = textIs("C", "3");
  const auto o = token(kTermOr), n = token(kTermAnd), open = token(kTermOpen), close = token(kTermClose);
  // In the first row OR has to wait: AND binds B and C first, so it comes out before OR. The
  // brackets in the third row turn that round. Equal operators group from the left, so in the last
  // row the first OR comes out before C is read.
  const struct {
    std::string tokens;
    Texts postfix;
  } cases[] = {
      {a + o + b + n + c, {"[A]", "1", "EQ", "[B]", "2", "EQ", "[C]", "3", "EQ", "AND", "OR"}},
      {a + n + b + o + c, {"[A]", "1", "EQ", "[B]", "2", "EQ", "AND", "[C]", "3", "EQ", "OR"}},
      {open + a + o + b + close + n + c, {"[A]", "1", "EQ", "[B]", "2", "EQ", "OR", "[C]", "3", "EQ", "AND"}},
      {a + o + b + o + c, {"[A]", "1", "EQ", "[B]", "2", "EQ", "OR", "[C]", "3", "EQ", "OR"}},
  };
  for (const auto& [tokens, postfix] : cases) EXPECT_EQ(compiled(tokens), postfix);
}

TEST(FilterCompile, DateAndTimeArithmeticOnTheRightIsSplit) {
  CompiledFilter filter;
  // "TODAY - 7" arrives as one operand and leaves as three terms: the date, the count and the
  // minus sign. The comparison comes last, so it applies to the date already moved back by seven
  // days.
  ASSERT_TRUE(compileFilter(
      condition(kTermDateField, kTermCompareDateArithmetic, kTermDate, "[Start Date] GE TODAY - 7"), filter));
  EXPECT_EQ(texts(filter.postfix), (Texts{"[Start Date]", "TODAY", "7", "-", "GE"}));
  std::vector<std::int32_t> types;
  for (const auto& t : filter.postfix) types.push_back(t.type);
  EXPECT_EQ(types, (std::vector<std::int32_t>{kTermDateField, kTermDate, kTermDayCount, kTermArithmetic,
                                              kTermCompareDateArithmetic}));
  EXPECT_EQ(filter.postfix[3].op, kOpSubtract);
  EXPECT_EQ(filter.postfix[4].op, kOpGe);
  EXPECT_EQ(filter.readable, "[Start Date] GE TODAY - 7");

  // The same filter object is compiled into again, and its old terms are replaced. The number
  // after a time counts minutes, where the number after a date counts days.
  ASSERT_TRUE(compileFilter(
      condition(kTermTimeField, kTermCompareTimeArithmetic, kTermTime, "[Start] LT NOW + 30"), filter));
  EXPECT_EQ(texts(filter.postfix), (Texts{"[Start]", "NOW", "30", "+", "LT"}));
  EXPECT_EQ(filter.postfix[2].type, kTermMinuteCount);

  // A comparison of the arithmetic type must have its arithmetic. Without it the whole compilation
  // fails, unlike the unusable tokens in the next test, which only end the list.
  EXPECT_FALSE(compileFilter(
      condition(kTermDateField, kTermCompareDateArithmetic, kTermDate, "[Start Date] GE TODAY"), filter));
}

TEST(FilterCompile, ATokenWithoutATermEndsTheList) {
  const auto a = textIs("A", "1"), b = textIs("B", "2");
  // Whatever follows the first unusable token is dropped, even if it is valid: in the first two
  // rows only the condition on A is left. If the very first token is unusable, the list is empty.
  // An empty token does not stop the reading, and the end of the string can close the last token.
  const struct {
    const char* what;
    std::string tokens;
    Texts postfix;
  } cases[] = {
      {"unknown token type", a + "\x09junk;" + token(kTermAnd) + b, {"[A]", "1", "EQ"}},
      {"no bracketed field",
       a + condition(kTermText, kTermCompare, kTermText, "Name EQ x") + b,
       {"[A]", "1", "EQ"}},
      {"no word", condition(kTermText, kTermCompare, kTermText, "[Name]"), {}},
      {"operand type 23", condition(23, kTermCompare, kTermText, "[Name] EQ x"), {}},
      {"empty tokens are passed over",
       a + ";;" + token(kTermOr) + b,
       {"[A]", "1", "EQ", "[B]", "2", "EQ", "OR"}},
      {"last token without its end",
       a + token(kTermAnd) + "\x05\x0d\x11\x0d[B] EQ 2",
       {"[A]", "1", "EQ", "[B]", "2", "EQ", "AND"}},
  };
  for (const auto& c : cases) EXPECT_EQ(compiled(c.tokens), c.postfix) << c.what;
}

TEST(FilterTerms, MadeByType) {
  // A boolean word that is not recognised, such as YES, becomes FALSE and is not refused.
  EXPECT_EQ(FiltNewOperand(kTermBoolean, "YES")->text, "FALSE");
  EXPECT_EQ(FiltNewOperand(kTermBoolean, "TRUE")->text, "TRUE");
  // Square brackets turn a constant's type into the matching field type.
  EXPECT_EQ(FiltNewOperand(kTermDate, "[Due]")->type, kTermDateField);
  EXPECT_EQ(FiltNewOperand(kTermTime, "[At]")->type, kTermTimeField);
  EXPECT_EQ(FiltNewOperand(kTermBoolean, "[Done]")->type, kTermBooleanField);
  // Operator words are looked up within their own type and with regard to case. A word that is not
  // found still gives a term, marked kOpUnknown; only an unusable type, such as 23 or 0, gives
  // none.
  EXPECT_EQ(FiltNewOperand(kTermCompare, "CONTAINS")->op, kOpUnknown);  // a text word among comparisons
  EXPECT_EQ(FiltNewOperand(kTermTextOperator, "CONTAINS")->op, kOpContains);
  EXPECT_EQ(FiltNewOperand(kTermTextOperator, "contains")->op, kOpUnknown);
  EXPECT_EQ(FiltNewOperand(kTermRepeatsOn, "anything")->op, kOpRepeatsOn);
  EXPECT_FALSE(FiltNewOperand(23, "x"));
  EXPECT_FALSE(FiltNewOperand(0, "x"));
}

}  // namespace
}  // namespace tess::sdk
