// CSepLexer: replaces the top-level commas of an address list by a separator text and removes
// quote marks and backslash escapes. Start conditions nest through a stack.
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "notes/address/address_scanners.h"

#include "notes/address/scanner_input.h"

/*!include:re2c "address_patterns.re" */

namespace tess::notes {
namespace {

/*!types:re2c */

class CSepLexer {
 public:
  CSepLexer(std::u16string_view input, std::u16string_view separator, bool option)
      : input_(input), separator_(separator), option_(option) {
    input_.push_back(0);
  }

  // The rewritten text, or nothing when the start-condition stack broke.
  std::optional<PackedString> run();

 private:
  void push(YYCONDTYPE next) {
    stack_.push_back(condition_);
    condition_ = next;
  }

  bool pop() {
    if (stack_.empty()) return false;
    condition_ = stack_.back();
    stack_.pop_back();
    return true;
  }

  std::u16string input_;
  std::u16string_view separator_;
  bool option_;
  PackedString out_;
  std::vector<YYCONDTYPE> stack_;
  YYCONDTYPE condition_ = yycINITIAL;
};

std::optional<PackedString> CSepLexer::run() {
  const char16_t* YYCURSOR = input_.data();
  const char16_t* YYMARKER = YYCURSOR;
  const char16_t* const end = input_.data() + input_.size() - 1;
  for (;;) {
    const char16_t* start = YYCURSOR;
    const char16_t* YYLIMIT = tokenLimit(start, end);
    const auto matched = [&] { return std::u16string_view(start, static_cast<std::size_t>(YYCURSOR - start)); };
    /*!re2c
      <INITIAL> [0-9A-Za-z]+ ":" { if (!option_) out_ += matched(); continue; }
      <INITIAL> ["] { push(yycQUOTE); continue; }
      <INITIAL, PAREN> "(" { push(yycPAREN); out_ += u'('; continue; }
      <INITIAL> "[" { push(yycBRACKET); out_ += u'['; continue; }
      <INITIAL> "," { out_ += separator_; continue; }
      <INITIAL, ESCAPED> Any {
        out_ += matched();
        if (condition_ == yycESCAPED && !pop()) return std::nullopt;
        continue;
      }
      <QUOTE> [^\x00\r"\\]+ { out_ += matched(); continue; }
      <QUOTE> ["] { if (!pop()) return std::nullopt; continue; }
      <PAREN> [^\x00\r()\\]+ { out_ += matched(); continue; }
      <PAREN> ")" { if (!pop()) return std::nullopt; out_ += u')'; continue; }
      <BRACKET> [^\x00\r[\\\]]+ { out_ += matched(); continue; }
      <BRACKET> "]" { if (!pop()) return std::nullopt; out_ += u']'; continue; }
      <QUOTE, PAREN, BRACKET> [\\] { push(yycESCAPED); continue; }
      <QUOTE, PAREN, BRACKET> Any { out_ += matched(); continue; }
      <*> End { return std::move(out_); }
    */
  }
}

}  // namespace

bool NormalizeNameList(std::u16string_view separator, PackedString& text, bool option) {
  if (separator.empty()) separator = u",";
  try {
    auto result = CSepLexer(text, separator, option).run();
    if (!result) return false;
    text = std::move(*result);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool NormalizeNameList(const CodePage& page, std::string_view separator, std::string& text, bool option) {
  try {
    PackedString packed = Pack(page, text);
    if (!NormalizeNameList(Pack(page, separator), packed, option)) return false;
    text = Unpack(packed);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace tess::notes
