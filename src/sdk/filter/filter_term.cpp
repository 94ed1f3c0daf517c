// Terms: how each type is made from a stored token and how its text and number read.

#include "sdk/filter/filter_term.h"

#include <cstdlib>

namespace tess::sdk {
namespace {

// Makes terms from stored type codes and texts, and reads their text and number. FiltNewOperand
// settles the final type and looks up an operator's word. termText then chooses between a field's
// fetched value and the literal, and termNumber builds on it, so both read TODAY, NOW and booleans
// alike. The type tests and the word lookup compare numeric ranges, so the order of the TermType
// and OperatorIndex values matters.
struct OperatorWord {
  std::string_view word;
  OperatorIndex index;
};

constexpr OperatorWord kOperatorWords[] = {
    {"EQ", kOpEq},
    {"LE", kOpLe},
    {"GE", kOpGe},
    {"NE", kOpNe},
    {"LT", kOpLt},
    {"GT", kOpGt},
    {"STARTS_WITH", kOpStartsWith},
    {"CONTAINS", kOpContains},
    {"DOES_NOT_CONTAIN", kOpDoesNotContain},
    {"IS_EMPTY", kOpIsEmpty},
    {"IS_NOT_EMPTY", kOpIsNotEmpty},
    {"+", kOpAdd},
    {"-", kOpSubtract},
    {"*", kOpMultiply},
    {"/", kOpDivide},
    {"REPEATS_ON", kOpRepeatsOn},
};

// The word's index among the indexes first..last, exactly as written.
std::int32_t findWord(std::string_view word, OperatorIndex first, OperatorIndex last) {
  // A word outside the range counts as unknown: CONTAINS under a compare type gives kOpUnknown,
  // and the term is still made.
  for (const auto& w : kOperatorWords)
    if (w.index >= first && w.index <= last && w.word == word) return w.index;
  return kOpUnknown;
}

bool bracketed(std::string_view text) {
  // "[]" passes and gives a field with an empty name; the size test keeps front and back off an
  // empty text.
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

constexpr std::string_view kTrue = "TRUE";
constexpr std::string_view kFalse = "FALSE";

}  // namespace

bool CJXFilterTerm::isOperator() const {
  return (type >= kTermCompare && type <= kTermBooleanEquals) || type == kTermRepeatsOn;
}
bool CJXFilterTerm::isOperand() const { return type >= kTermEmptyArgument && type <= kTermNumber; }
// Text and number operands have no field type of their own, so the brackets decide, not the type.
bool CJXFilterTerm::isField() const { return isOperand() && bracketed(text); }
std::string_view CJXFilterTerm::fieldName() const {
  return isField() ? std::string_view(text).substr(1, text.size() - 2) : std::string_view{};
}
std::string_view CJXFilterTerm::shownText() const {
  return std::string_view(text).substr(0, kTermInlineText);
}

std::optional<CJXFilterTerm> FiltNewOperand(std::int32_t type, std::string_view text) {
  CJXFilterTerm term;
  term.type = static_cast<TermType>(type);
  term.text = std::string(text);
  switch (type) {
    case kTermOpen:
      term.text = "(";
      break;
    case kTermClose:
      term.text = ")";
      break;
    case kTermOr:
      term.text = "OR";
      break;
    case kTermAnd:
      term.text = "AND";
      break;
    case kTermEmptyArgument:
      term.text.clear();
      break;
    // "[DUE]" stored as a day count turns into kTermDateField, while "7" keeps its day count type.
    case kTermDateField:
    case kTermDayCount:
    case kTermDate:
      if (bracketed(text)) term.type = kTermDateField;
      break;
    case kTermTimeField:
    case kTermMinuteCount:
    case kTermTime:
      if (bracketed(text)) term.type = kTermTimeField;
      break;
    case kTermBooleanField:
    case kTermBoolean:
      if (bracketed(text)) {
        term.type = kTermBooleanField;
      } else {
        term.type = kTermBoolean;
        // Only the exact word TRUE counts; "true" and an empty text become FALSE.
        if (text != kTrue) term.text = kFalse;
      }
      break;
    case kTermText:
    case kTermNumber:
      break;
    case kTermCompare:
    case kTermCompareDateArithmetic:
    case kTermCompareTimeArithmetic:
      term.op = findWord(text, kOpEq, kOpGt);
      break;
    case kTermTextOperator:
      term.op = findWord(text, kOpStartsWith, kOpIsNotEmpty);
      break;
    case kTermArithmetic:
      term.op = findWord(text, kOpAdd, kOpRepeatsOn);
      break;
    case kTermBooleanEquals:
      break;
    case kTermRepeatsOn:
      term.op = kOpRepeatsOn;
      break;
    default:
      // kTermCondition ends here: a condition is made of three terms and is none itself.
      return std::nullopt;
  }
  return term;
}

std::string termText(const CJXFilterTerm& term, const FilterClock& clock) {
  if (term.isField() && !term.value) return {};  // still in field form
  const std::string& full = term.isField() ? *term.value : term.text;
  switch (term.type) {
    case kTermDate:
      // FiltNewOperand gives a bracketed date operand the type kTermDateField, so a field value
      // that reads TODAY is not replaced.
      return full == "TODAY" ? clock.today : full;
    case kTermTime:
      return full == "NOW" ? clock.now : full;
    case kTermBooleanField:
    case kTermBoolean:
      return !full.empty() && full != "0" && full != kFalse ? std::string(kTrue) : std::string(kFalse);
    default:
      return full;
  }
}

double termNumber(const CJXFilterTerm& term, const FilterClock& clock) {
  const std::string text = termText(term, clock);
  if (term.type == kTermBooleanField || term.type == kTermBoolean) return text == kTrue ? 1 : 0;
  // -1 sets an empty text apart from a written 0. Otherwise strtod takes the leading number:
  // "12ab" gives 12 and "ab" gives 0.
  if (text.empty()) return -1;
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace tess::sdk
