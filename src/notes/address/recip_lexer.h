// CRecipLexer: cuts a recipient list into the tokens of the recipient grammar.
#pragma once

#include <string>
#include <vector>

#include "notes/address/packed_string.h"

namespace tess::notes {

// Token codes; the recipient grammar uses the same numbers.
enum RecipToken : int {
  TOK_ADDRESS = 258,
  TOK_SMTP = 259,
  TOK_EX = 260,
  TOK_X400 = 261,
  TOK_CCMAIL = 262,
  TOK_MS = 263,
  TOK_LNOTES = 264,
  TOK_3COM = 265,  // 265 to 276 are never scanned; the grammar takes them all the same
  TOK_ATT = 266,
  TOK_MCI = 267,
  TOK_MHS = 268,
  TOK_MSA = 269,
  TOK_MSN = 270,
  TOK_SNADS = 271,
  TOK_X500 = 272,
  TOK_PROFS = 273,
  TOK_TELEX = 274,
  TOK_FAX = 275,
  TOK_MSFAX = 276,
  TOK_NGW = 277,
  TOK_COMMA = 278,
  TOK_END = 279,
  TOK_BLANK = 280,
  TOK_SPECIAL = 281,
  TOK_ATOM = 282,
  TOK_QUOTED = 283,
  TOK_QPAIR = 284,
  TOK_TYPE = 285,
  TOK_DOMAIN_LITERAL = 286,
  TOK_COMMENT = 287,
};

class CRecipLexer {
 public:
  explicit CRecipLexer(std::u16string_view text);

  // The next token; TOK_END at the end of the text and on every call after it.
  int next();

  // The text of the token that next() returned last.
  const PackedString& text() const { return text_; }

  // True once the start-condition stack broke; next() then gives TOK_END.
  bool failed() const { return failed_; }

 private:
  void push(int condition);
  bool pop();

  std::u16string input_;  // the text and a zero unit
  const char16_t* cursor_;
  const char16_t* end_;  // that zero unit
  PackedString text_;
  PackedString prefix_;
  std::vector<int> stack_;
  int condition_;
  bool failed_ = false;
};

}  // namespace tess::notes
