// The terms of a filter expression: brackets, AND and OR, operands and operators, with the type
// codes under which a stored expression names them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::sdk {

enum TermType : std::int32_t {
  kTermOpen = 1,
  kTermClose = 2,
  kTermOr = 3,
  kTermAnd = 4,
  kTermCondition = 5,
  kTermEmptyArgument = 6,
  kTermDateField = 7,  // a date field, or a date made by arithmetic
  kTermDayCount = 8,
  kTermDate = 9,  // YYYYMMDD or TODAY
  kTermTimeField = 10,
  kTermMinuteCount = 11,
  kTermTime = 12,  // HHMM or NOW
  kTermText = 13,
  kTermBooleanField = 14,
  kTermBoolean = 15,
  kTermNumber = 16,
  kTermCompare = 17,
  kTermCompareDateArithmetic = 18,
  kTermCompareTimeArithmetic = 19,
  kTermTextOperator = 20,
  kTermArithmetic = 21,
  kTermBooleanEquals = 22,
  kTermRepeatsOn = 24,
};

enum OperatorIndex : std::int32_t {
  kOpUnknown = -1,
  kOpEq = 0,
  kOpLe,
  kOpGe,
  kOpNe,
  kOpLt,
  kOpGt,
  kOpStartsWith,
  kOpContains,
  kOpDoesNotContain,
  kOpIsEmpty,
  kOpIsNotEmpty,
  kOpAdd,
  kOpSubtract,
  kOpMultiply,
  kOpDivide,
  kOpRepeatsOn,
};

// Texts are kept whole; this many characters of them show in traces.
inline constexpr std::size_t kTermInlineText = 256;
inline constexpr std::size_t kMaxTermSeparators = 16;

// A field operand that stands for one part of a field made of parts.
struct TermPart {
  bool isPart = false;
  int index = 0;           // 0 for the first part
  std::string separators;  // the separator that ends each part, in part order
};

struct CJXFilterTerm {
  TermType type = kTermText;
  // The text as written: a field operand's name in square brackets, or a literal.
  std::string text;
  // A field operand's value for the record being judged, apart from its name.
  std::optional<std::string> value;
  bool result = false;  // made by evaluation
  bool skip = false;    // the record has no value for this field
  TermPart part;
  std::int32_t op = kOpUnknown;  // operators only
  std::int32_t arity = 2;

  bool isOperator() const;
  bool isOperand() const;
  bool isField() const;                // an operand whose text is a name in square brackets
  std::string_view fieldName() const;  // the name without its brackets
  std::string_view shownText() const;  // for traces and the readable expression
};

// The day and time that TODAY and NOW read as: YYYYMMDD and HHMM.
struct FilterClock {
  std::string today;
  std::string now;
};

// A new term of `type` with `text`, or nothing for a type that makes no term. A bracketed text
// turns a date, time or boolean operand into its field form; an operator finds its word.
std::optional<CJXFilterTerm> FiltNewOperand(std::int32_t type, std::string_view text);

// GetText and GetNumber by class of term.
std::string termText(const CJXFilterTerm& term, const FilterClock& clock);
double termNumber(const CJXFilterTerm& term, const FilterClock& clock);

}  // namespace tess::sdk
