// Reading tokens and the shunting-yard compilation into postfix, the type code standing for the
// precedence: AND (4) binds tighter than OR (3), and equal operators group from the left.

#include "sdk/filter/filter_tokens.h"

namespace tess::sdk {
namespace {

// Turns the stored token text into a postfix list and a readable line. compileFilter takes tokens
// one by one from FiltParseToken and hands them to Compiler, which sends a condition's terms
// straight to the postfix list and holds brackets, AND and OR on its stack until their operands
// are out. finish has to follow the last token, or the operators still on the stack would be
// missing. For example, a AND b OR c comes out as a, b, AND, c, OR.
std::string_view cut(std::string_view text, std::size_t limit) { return text.substr(0, limit); }

std::string_view skipSpaces(std::string_view text) {
  const auto at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view{} : text.substr(at);
}

// Splits "[field] WORD value" into its three parts.
struct ConditionParts {
  std::string field;  // with its brackets
  std::string word;
  std::string value;
};

std::optional<ConditionParts> splitCondition(std::string_view text) {
  text = skipSpaces(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const auto close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  ConditionParts parts;
  // The limit applies to the name inside the brackets, so a shortened field still ends with ']'
  // and is still taken as a field.
  parts.field = "[" + std::string(cut(text.substr(1, close - 1), kMaxConditionPart)) + "]";
  text = skipSpaces(text.substr(close + 1));
  const auto wordEnd = text.find(' ');
  parts.word = std::string(cut(text.substr(0, wordEnd), kMaxConditionPart));
  if (parts.word.empty()) return std::nullopt;
  // A word without a value, as in "[A] IS_EMPTY", leaves the value empty. Spaces inside a value
  // stay, which "TODAY - 7" relies on.
  if (wordEnd != std::string_view::npos)
    parts.value = std::string(cut(skipSpaces(text.substr(wordEnd)), kMaxConditionPart));
  return parts;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  for (text = skipSpaces(text); !text.empty(); text = skipSpaces(text)) {
    const auto end = text.find(' ');
    out.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  return out;
}

class Compiler {
 public:
  explicit Compiler(CompiledFilter& out) : out_(out) {}

  bool add(Token token) {
    if (!out_.readable.empty()) out_.readable += ' ';
    out_.readable += token.text;
    // Conditions leave first, because their term is the comparison operator and would otherwise be
    // stacked like AND or OR.
    if (token.condition) return addCondition(std::move(*token.condition));
    switch (token.term.type) {
      case kTermOpen:
        stack_.push_back(std::move(token.term));
        return true;
      case kTermClose:
        while (!stack_.empty() && stack_.back().type != kTermOpen) pop();
        // Unless the stack ran empty, the top is now the matching "(", which is dropped because
        // the postfix order already holds the grouping.
        if (!stack_.empty()) stack_.pop_back();
        return true;
      default:  // AND, OR
        // In a OR b AND c the stacked OR (3) stays below AND (4), giving a, b, c, AND, OR.
        while (!stack_.empty() && stack_.back().type != kTermOpen && stack_.back().type >= token.term.type)
          pop();
        stack_.push_back(std::move(token.term));
        return true;
    }
  }

  void finish() {
    while (!stack_.empty()) pop();
  }

 private:
  void pop() {
    out_.postfix.push_back(std::move(stack_.back()));
    stack_.pop_back();
  }

  // Date and time arithmetic on the right, "TODAY - 7", goes out as date, count, operator.
  bool addArithmetic(const CJXFilterTerm& right, TermType valueType, TermType countType) {
    const auto parts = words(right.text);
    // The spaces are required: "TODAY-7" is one word and fails the whole compilation.
    if (parts.size() != 3) return false;
    auto value = FiltNewOperand(valueType, parts[0]);
    auto op = FiltNewOperand(kTermArithmetic, parts[1]);
    auto count = FiltNewOperand(countType, parts[2]);
    if (!value || !op || !count) return false;
    out_.postfix.push_back(std::move(*value));
    out_.postfix.push_back(std::move(*count));
    out_.postfix.push_back(std::move(*op));
    return true;
  }

  bool addCondition(Condition c) {
    // With date arithmetic, "[DUE] LE TODAY - 7" becomes [DUE], TODAY, 7, -, LE. The left term is
    // out before the right side is checked, so after a failure the postfix list is partial.
    out_.postfix.push_back(std::move(c.left));
    if (c.op.type == kTermCompareDateArithmetic) {
      if (!addArithmetic(c.right, kTermDate, kTermDayCount)) return false;
    } else if (c.op.type == kTermCompareTimeArithmetic) {
      if (!addArithmetic(c.right, kTermTime, kTermMinuteCount)) return false;
    } else {
      out_.postfix.push_back(std::move(c.right));
    }
    out_.postfix.push_back(std::move(c.op));
    return true;
  }

  CompiledFilter& out_;
  std::vector<CJXFilterTerm> stack_;
};

}  // namespace

std::optional<Token> FiltParseToken(std::string_view& cursor) {
  const auto end = cursor.find(kTokenEnd);
  const std::string_view token = cursor.substr(0, end);
  cursor = end == std::string_view::npos ? std::string_view{} : cursor.substr(end + 1);
  if (token.empty()) return std::nullopt;  // the caller passes over an empty token

  const auto type = static_cast<unsigned char>(token[0]);
  if (type >= kTermOpen && type <= kTermAnd) {
    // FiltNewOperand makes a term for each of these four types, so the result can be dereferenced.
    auto term = FiltNewOperand(type, {});
    std::string shown = term->text;
    return Token{std::move(*term), std::nullopt, std::move(shown)};
  }
  if (type != kTermCondition || token.size() < 4) return std::nullopt;

  const std::string_view text = cut(token.substr(4), kMaxConditionText);
  const auto parts = splitCondition(text);
  if (!parts) return std::nullopt;
  auto left = FiltNewOperand(static_cast<unsigned char>(token[1]), parts->field);
  auto op = FiltNewOperand(static_cast<unsigned char>(token[2]), parts->word);
  auto right = FiltNewOperand(static_cast<unsigned char>(token[3]), parts->value);
  // This refuses codes of the wrong kind, such as an operand type in the operator's place.
  if (!left || !op || !right || !left->isOperand() || !op->isOperator() || !right->isOperand())
    return std::nullopt;
  // Braced initializers run from left to right, so the operator is copied into the token before it
  // is moved into the condition.
  Token out{*op, Condition{std::move(*left), std::move(*op), std::move(*right)}, std::string(text)};
  return out;
}

bool compileFilter(std::string_view tokens, CompiledFilter& out) {
  // Compiler only appends, so anything left from an earlier compilation has to go first.
  out = {};
  Compiler compiler(out);
  while (!tokens.empty()) {
    // An empty token (";;", as when an expression that already ends with ';' is wrapped in
    // brackets) carries nothing and is passed over; any other token without a term ends the list.
    if (tokens.front() == kTokenEnd) {
      tokens.remove_prefix(1);
      continue;
    }
    auto token = FiltParseToken(tokens);
    // Stopping here is not a failure; the tokens read so far are compiled.
    if (!token) break;
    if (!compiler.add(std::move(*token))) return false;
  }
  compiler.finish();
  return true;
}

}  // namespace tess::sdk
