// The rules of CRecipLexer, in priority order within each start condition.
#include "notes/address/recip_lexer.h"

#include "notes/address/scanner_input.h"

/*!include:re2c "address_patterns.re" */

namespace tess::notes {
namespace {

enum class Rule {
  kAngleOpen,   // Blank* '<' Blank*
  kAngleClose,  // Blank* '>' Blank*
  kAddress,     // inside angle brackets
  kX400Type,    // "X400:" before an X.400 address
  kType,        // AtomChar+ ':'
  kSmtp,
  kSmtpGroup,
  kCcMail,
  kX500,
  kMs,
  kX400,
  kNotes,
  kNgw,
  kAtom,
  kQuoted,
  kQuotedPair,
  kBlank,
  kSpecial,
  kParenOpen,
  kParenText,
  kParenClose,
  kBracketOpen,
  kBracketText,
  kBracketClose,
  kComma,
  kSkip,        // any other single unit
  kEnd,
};

/*!re2c
  X400Pattern = (X400KeyChar{1,5} "=" Value ";")+ ("dda:" AtomChar+ "=" Value ";")*;
  AnglePart   = AtomChar+ | QuotedString | [\\][\x01-\x7f];
  Ex          = "/" [Oo] "=" Value ("/" [Oo][Uu] "=" Value)? ("/" [Cc][Nn] "=" Value)+;
  NotesAlias  = Word ("|" Word)+ ("@" Word)*;
  NotesName   = [Cc][Nn] "=" Word ("/" [Oo][Uu] "=" Word)* "/" [Oo] "=" Word ("/" [Cc] "=" Word)? ("@" Word)*;
  NotesDomains = Word "@" DomainCharE+ ("@" Word)+;
  NgwPath     = NgwChar+ ":[" NgwChar+ "." NgwChar+ "]." NgwChar+ "@" DomainCharE+;
*/

// Rules 4 to 17 of INITIAL are also those of ANGLE.
Rule matchInitial(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  const char16_t* YYMARKER = YYCURSOR;
  const char16_t* YYCTXMARKER = YYCURSOR;
  /*!re2c
    Blank* "<" Blank*           { return Rule::kAngleOpen; }
    "X400:" / X400Pattern       { return Rule::kX400Type; }
    AtomChar+ ":"               { return Rule::kType; }
    Word "@" DomainCharE+       { return Rule::kSmtp; }
    Word ":" [^\x00:;]* ";"     { return Rule::kSmtpGroup; }
    "#" Word                    { return Rule::kCcMail; }
    Ex                          { return Rule::kX500; }
    Word "/" Word "/" Word      { return Rule::kMs; }
    X400Pattern                 { return Rule::kX400; }
    NotesAlias                  { return Rule::kNotes; }
    NotesName                   { return Rule::kNotes; }
    NotesDomains                { return Rule::kNotes; }
    NgwLong                     { return Rule::kNgw; }
    NgwShort                    { return Rule::kNgw; }
    NgwPath                     { return Rule::kNgw; }
    AtomChar+                   { return Rule::kAtom; }
    QuotedString                { return Rule::kQuoted; }
    [\\][\x01-\x7f]             { return Rule::kQuotedPair; }
    Blank+                      { return Rule::kBlank; }
    [:;\\]                      { return Rule::kSpecial; }
    "("                         { return Rule::kParenOpen; }
    "["                         { return Rule::kBracketOpen; }
    Blank* "," Blank*           { return Rule::kComma; }
    Any                         { return Rule::kSkip; }
    End                         { return Rule::kEnd; }
  */
}

Rule matchAngle(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  const char16_t* YYMARKER = YYCURSOR;
  const char16_t* YYCTXMARKER = YYCURSOR;
  /*!re2c
    Blank* ">" Blank*           { return Rule::kAngleClose; }
    AnglePart ([ \t] AnglePart)* { return Rule::kAddress; }
    "X400:" / X400Pattern       { return Rule::kX400Type; }
    AtomChar+ ":"               { return Rule::kType; }
    Word "@" DomainCharE+       { return Rule::kSmtp; }
    Word ":" [^\x00:;]* ";"     { return Rule::kSmtpGroup; }
    "#" Word                    { return Rule::kCcMail; }
    Ex                          { return Rule::kX500; }
    Word "/" Word "/" Word      { return Rule::kMs; }
    X400Pattern                 { return Rule::kX400; }
    NotesAlias                  { return Rule::kNotes; }
    NotesName                   { return Rule::kNotes; }
    NotesDomains                { return Rule::kNotes; }
    NgwLong                     { return Rule::kNgw; }
    NgwShort                    { return Rule::kNgw; }
    NgwPath                     { return Rule::kNgw; }
    Any                         { return Rule::kSkip; }
    End                         { return Rule::kEnd; }
  */
}

Rule matchParen(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  /*!re2c
    "("                         { return Rule::kParenOpen; }
    [^\x00\r()\\]+              { return Rule::kParenText; }
    ")"                         { return Rule::kParenClose; }
    Any                         { return Rule::kSkip; }
    End                         { return Rule::kEnd; }
  */
}

Rule matchBracket(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  /*!re2c
    [^\x00\r[\\\]]+             { return Rule::kBracketText; }
    "]"                         { return Rule::kBracketClose; }
    Any                         { return Rule::kSkip; }
    End                         { return Rule::kEnd; }
  */
}

enum Condition { kInitial, kAngle, kParen, kBracket };

Rule match(const char16_t*& cursor, const char16_t* limit, int condition) {
  switch (condition) {
    case kAngle: return matchAngle(cursor, limit);
    case kParen: return matchParen(cursor, limit);
    case kBracket: return matchBracket(cursor, limit);
    default: return matchInitial(cursor, limit);
  }
}

}  // namespace

CRecipLexer::CRecipLexer(std::u16string_view text) : input_(text), condition_(kInitial) {
  input_.push_back(0);
  cursor_ = input_.data();
  end_ = input_.data() + input_.size() - 1;
}

void CRecipLexer::push(int condition) {
  stack_.push_back(condition_);
  condition_ = condition;
}

bool CRecipLexer::pop() {
  if (stack_.empty()) {
    failed_ = true;
    return false;
  }
  condition_ = stack_.back();
  stack_.pop_back();
  return true;
}

int CRecipLexer::next() {
  if (failed_) return TOK_END;
  for (;;) {
    const char16_t* start = cursor_;
    const Rule rule = match(cursor_, tokenLimit(start, end_), condition_);
    const std::u16string_view matched(start, static_cast<std::size_t>(cursor_ - start));
    // The token: the kept prefix, then the matched text less `drop` units at its end.
    const auto token = [&](int code, std::size_t drop = 0) {
      text_ = std::move(prefix_);
      prefix_.clear();
      text_ += matched.substr(0, matched.size() - drop);
      return code;
    };
    switch (rule) {
      case Rule::kAngleOpen: push(kAngle); break;
      case Rule::kAngleClose:
        if (!pop()) return TOK_END;
        break;
      case Rule::kAddress: return token(TOK_ADDRESS);
      case Rule::kX400Type:
      case Rule::kType: return token(TOK_TYPE, 1);
      case Rule::kSmtp:
      case Rule::kSmtpGroup: return token(TOK_SMTP);
      case Rule::kCcMail: return token(TOK_CCMAIL);
      case Rule::kX500: return token(TOK_EX);
      case Rule::kMs: return token(TOK_MS);
      case Rule::kX400: return token(TOK_X400);
      case Rule::kNotes: return token(TOK_LNOTES);
      case Rule::kNgw: return token(TOK_NGW);
      case Rule::kAtom: return token(TOK_ATOM);
      case Rule::kQuoted: return token(TOK_QUOTED);
      case Rule::kQuotedPair: return token(TOK_QPAIR);
      case Rule::kBlank: return token(TOK_BLANK);
      case Rule::kSpecial: return token(TOK_SPECIAL);
      case Rule::kComma: return token(TOK_COMMA);
      case Rule::kParenOpen:
        push(kParen);
        prefix_ += matched;
        break;
      case Rule::kBracketOpen:
        push(kBracket);
        prefix_ += matched;
        break;
      case Rule::kParenText:
      case Rule::kBracketText: prefix_ += matched; break;
      case Rule::kParenClose:
        if (!pop()) return TOK_END;
        if (condition_ != kParen) return token(TOK_COMMENT);
        prefix_ += matched;
        break;
      case Rule::kBracketClose:
        if (!pop()) return TOK_END;
        return token(TOK_DOMAIN_LITERAL);
      case Rule::kSkip: prefix_.clear(); break;
      case Rule::kEnd:
        cursor_ = start;  // every later call ends here again
        prefix_.clear();
        text_.clear();
        return TOK_END;
    }
  }
}

}  // namespace tess::notes
