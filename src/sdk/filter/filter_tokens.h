// The stored token form of a filter expression and its compilation into a postfix list.
//
// A token ends with ';' (or the end of the text). Its first byte is its type: 1 "(", 2 ")",
// 3 "OR", 4 "AND" (anything else up to ';' is ignored), or 5, a condition: three bytes with the
// type codes of the left operand, the operator and the right operand, then the condition text
// "[field] WORD value" of at most 1024 characters. A token that makes no term ends the list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/filter/filter_term.h"

namespace tess::sdk {

inline constexpr char kTokenEnd = ';';
inline constexpr std::size_t kMaxConditionText = 1024;
inline constexpr std::size_t kMaxConditionPart = 65;

struct Condition {
  CJXFilterTerm left, op, right;
};

struct Token {
  CJXFilterTerm term;                  // the bracket, AND or OR, or for a condition its operator
  std::optional<Condition> condition;  // a condition's three terms
  std::string text;                    // as the readable expression shows it
};

// The next token of `cursor`, which moves past its ';'. Nothing when the token makes no term.
std::optional<Token> FiltParseToken(std::string_view& cursor);

// The postfix list of a token text, and the readable expression: its terms' texts separated by
// single spaces. False when a term cannot be made.
using JXTermStack = std::vector<CJXFilterTerm>;

struct CompiledFilter {
  JXTermStack postfix;
  std::string readable;
};
bool compileFilter(std::string_view tokens, CompiledFilter& out);

}  // namespace tess::sdk
