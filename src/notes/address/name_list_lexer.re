// CNameListLexer: rewrites a Notes name list into a comma-separated address list. Each address
// is recognised by its shape and quoted by the rules of its type; text that is no address
// collects as pending text and is written quoted as a phrase.
#include <new>
#include <stdexcept>
#include <vector>

#include "notes/address/address_quoting.h"
#include "notes/address/address_scanners.h"

#include "notes/address/scanner_input.h"

/*!include:re2c "address_patterns.re" */

namespace tess::notes {
namespace {

// The rules in priority order; a rule marked INITIAL alone is not active in GROUP.
enum class Rule {
  kAngleOpen,      // '<'
  kGroupName,      // AtomChar+ ':'
  kNotesAlias,     // Notes name with alias parts
  kNotesCanonical, // canonical Notes name
  kNotesDomains,   // Notes name with two or more domains
  kSmtp,
  kSmtpGroup,
  kX500Path,
  kMailPath,       // three-part mail path
  kCcMail,
  kX400,
  kNgw,
  kQuotedPhrase,   // a quoted phrase is already safe in the list, and its commas separate nothing
  kCommentOpen,    // '{' or '('
  kAnyUnit,        // the separator test
  kAngleClose,     // '>'
  kAngleGroupName, // AtomChar+ ':' inside angle brackets
  kAnglePending,   // any other unit inside angle brackets
  kCommentClose,   // '}' or ')'
  kCommentText,
  kEnd,
};

/*!re2c
  NotesAlias     = [A-Za-z] [^\x00-\x1f,/;<|\x7f]+ ("|" [^\x00-\x1f,;=@|\x7f]+)+ ("@" TailChar+)*;
  NotesCanonical = [Cc][Nn] "=" SlashFreeValue ("/" [Oo][Uu] "=" OrgValue)* "/" [Oo] "=" OrgValue ("@" TailChar+)*;
  NotesDomains   = NameStart NameChar+ "@" DomainCharA+ ("@" TailChar+)+;
  Smtp           = NameStart NameChar+ "@" DomainCharA+;
  SmtpGroup      = NameStart NameChar+ ":" (Local "@" DomainCharA+ ",")* ";";
  X500Path       = "/" [Oo] "=" SlashFreeValue ("/" [Oo][Uu] "=" SlashFreeValue)* ("/" [Cc][Nn] "=" [^\x00-\x1f(,/;\x7f]+)+;
  MailPath       = DomainCharA+ "/" [^\x00-\x1f/:<=>@[\\\]\x7f]+ "/" [^\x00-\x1f(,;\x7f]+;
  CcMail         = "#" DomainCharA+;
  X400           = (X400KeyChar{1,5} "=" X400ValueChar+ ";")+ ("dda:" AtomChar+ "=" DdaValueChar+ ";")*;
  NgwPath        = NgwChar+ ":[" NgwChar+ "." NgwChar+ "]." NgwChar+ "@" NgwChar+;

  // Inside angle brackets the tails may hold what separates addresses outside them.
  AngleNotesAlias     = [A-Za-z] [^\x00-\x1f,/;<|\x7f]+ ("|" [^\x00-\x1f=>@|\x7f]+)+ ("@" AngleTailChar+)*;
  AngleNotesCanonical = [Cc][Nn] "=" SlashFreeValue ("/" [Oo][Uu] "=" AngleOrgValue)* "/" [Oo] "=" AngleOrgValue
                        ("@" AngleTailChar+)*;
  AngleNotesDomains   = Local "@" DomainCharA+ ("@" AngleTailChar+)+;
  AngleSmtp           = Local "@" DomainCharA+;
  AngleSmtpGroup      = NameChar+ ":" (Local "@" DomainCharA+ ",")* ";";
  AngleX500Path       = "/" [Oo] "=" SlashFreeValue ("/" [Oo][Uu] "=" SlashFreeValue)* ("/" [Cc][Nn] "=" [^\x00-\x1f/>\x7f]+)+;
  AngleMailPath       = DomainCharA+ "/" [^\x00-\x1f/:<=>@[\\\]\x7f]+ "/" [^\x00-\x1f>\x7f]+;
  AngleX400           = (X400KeyChar{1,5} "=" X400ValueChar+ ";")+ ("dda:" AtomChar+ "=" AngleDdaValueChar+ ";")*;
*/

Rule matchInitial(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  const char16_t* YYMARKER = YYCURSOR;
  /*!re2c
    "<"            { return Rule::kAngleOpen; }
    AtomChar+ ":"  { return Rule::kGroupName; }
    NotesAlias     { return Rule::kNotesAlias; }
    NotesCanonical { return Rule::kNotesCanonical; }
    NotesDomains   { return Rule::kNotesDomains; }
    Smtp           { return Rule::kSmtp; }
    SmtpGroup      { return Rule::kSmtpGroup; }
    X500Path       { return Rule::kX500Path; }
    MailPath       { return Rule::kMailPath; }
    CcMail         { return Rule::kCcMail; }
    X400           { return Rule::kX400; }
    NgwLong        { return Rule::kNgw; }
    NgwShort       { return Rule::kNgw; }
    NgwPath        { return Rule::kNgw; }
    QuotedString   { return Rule::kQuotedPhrase; }
    [{(]           { return Rule::kCommentOpen; }
    Any            { return Rule::kAnyUnit; }
    End            { return Rule::kEnd; }
  */
}

// After a group name: the rules of INITIAL less angle brackets, group names and comments.
Rule matchGroup(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  const char16_t* YYMARKER = YYCURSOR;
  /*!re2c
    NotesAlias     { return Rule::kNotesAlias; }
    NotesCanonical { return Rule::kNotesCanonical; }
    NotesDomains   { return Rule::kNotesDomains; }
    Smtp           { return Rule::kSmtp; }
    SmtpGroup      { return Rule::kSmtpGroup; }
    X500Path       { return Rule::kX500Path; }
    MailPath       { return Rule::kMailPath; }
    CcMail         { return Rule::kCcMail; }
    X400           { return Rule::kX400; }
    NgwLong        { return Rule::kNgw; }
    NgwShort       { return Rule::kNgw; }
    NgwPath        { return Rule::kNgw; }
    QuotedString   { return Rule::kQuotedPhrase; }
    Any            { return Rule::kAnyUnit; }
    End            { return Rule::kEnd; }
  */
}

Rule matchAngle(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  const char16_t* YYMARKER = YYCURSOR;
  /*!re2c
    ">"                 { return Rule::kAngleClose; }
    AtomChar+ ":"       { return Rule::kAngleGroupName; }
    AngleNotesAlias     { return Rule::kNotesAlias; }
    AngleNotesCanonical { return Rule::kNotesCanonical; }
    AngleNotesDomains   { return Rule::kNotesDomains; }
    AngleSmtp           { return Rule::kSmtp; }
    AngleSmtpGroup      { return Rule::kSmtpGroup; }
    AngleX500Path       { return Rule::kX500Path; }
    AngleMailPath       { return Rule::kMailPath; }
    CcMail              { return Rule::kCcMail; }
    AngleX400           { return Rule::kX400; }
    NgwLong             { return Rule::kNgw; }
    NgwShort            { return Rule::kNgw; }
    NgwPath             { return Rule::kNgw; }
    Any                 { return Rule::kAnglePending; }
    End                 { return Rule::kEnd; }
  */
}

Rule matchComment(const char16_t*& YYCURSOR, const char16_t* YYLIMIT) {
  /*!re2c
    [})] { return Rule::kCommentClose; }
    Any  { return Rule::kCommentText; }
    End  { return Rule::kEnd; }
  */
}

enum Condition { kInitial, kGroup, kAngle, kComment };

Rule match(const char16_t*& cursor, const char16_t* limit, Condition condition) {
  switch (condition) {
    case kGroup: return matchGroup(cursor, limit);
    case kAngle: return matchAngle(cursor, limit);
    case kComment: return matchComment(cursor, limit);
    default: return matchInitial(cursor, limit);
  }
}

class CNameListLexer {
 public:
  CNameListLexer(std::u16string_view input, std::span<const PackedString> separators, bool option)
      : input_(input), separators_(separators), option_(option) {
    input_.push_back(0);
    end_ = input_.data() + input_.size() - 1;
  }

  PackedString run();

 private:
  // Flushes the pending text, quoted as a name (FlushQ) or as a phrase (FlushP).
  void flush(bool asPhrase) {
    if (pending_.empty()) return;
    if (asPhrase)
      QuoteAddressPhrase(kAddrPhrase, pending_);
    else
      QuoteIfSpecial(pending_);
    out_ += pending_;
    pending_.clear();
  }

  void emit(int mode, std::u16string_view matched) {
    flush(false);
    PackedString token(matched);
    QuoteAddressPhrase(mode, token);
    out_ += token;
  }

  void joined(int mode, std::u16string_view matched) {
    PackedString token = std::move(pending_);
    pending_.clear();
    token += matched;
    QuoteAddressPhrase(mode, token);
    out_ += token;
  }

  // As joined(SMTP), except that a token between apostrophes or between quote marks is only
  // quoted as a name.
  void joinedSmtp(std::u16string_view matched) {
    PackedString token = std::move(pending_);
    pending_.clear();
    token += matched;
    std::size_t first = 0;
    while (first < token.size() && (token[first] == u' ' || token[first] == u'\t')) ++first;
    const PackedUnit last = token.back();
    if (first < token.size() && (last == u'\'' || last == u'"') && token[first] == last)
      QuoteIfSpecial(token);
    else
      QuoteAddressPhrase(kAddrSmtp, token);
    out_ += token;
  }

  // The separator that starts at `at`, when one does; its length.
  std::size_t separatorAt(const char16_t* at) const {
    if (option_) return 0;
    const std::u16string_view rest(at, static_cast<std::size_t>(end_ - at));
    for (const auto& separator : separators_)
      if (!separator.empty() && rest.starts_with(separator)) return separator.size();
    return 0;
  }

  std::u16string input_;  // the text and a zero unit
  const char16_t* end_;    // that zero unit
  std::span<const PackedString> separators_;
  bool option_;
  PackedString pending_;
  PackedString out_;
  int depth_ = 0;
  Condition condition_ = kInitial;
};

PackedString CNameListLexer::run() {
  const char16_t* cursor = input_.data();
  for (;;) {
    const char16_t* start = cursor;
    const Rule rule = match(cursor, tokenLimit(start, end_), condition_);
    const std::u16string_view matched(start, static_cast<std::size_t>(cursor - start));
    switch (rule) {
      case Rule::kAngleOpen:
        condition_ = kAngle;
        flush(false);
        out_ += u'<';
        break;
      case Rule::kGroupName:
        condition_ = kGroup;
        flush(false);
        out_ += matched;
        break;
      case Rule::kAngleGroupName:
        flush(false);
        out_ += matched;
        break;
      case Rule::kNotesAlias:
      case Rule::kNotesCanonical:
      case Rule::kNotesDomains: emit(kAddrNotes, matched); break;
      case Rule::kSmtp:
      case Rule::kSmtpGroup: joinedSmtp(matched); break;
      case Rule::kX500Path: emit(kAddrEx, matched); break;
      case Rule::kMailPath: joined(kAddrMs, matched); break;
      case Rule::kCcMail: emit(kAddrCcMail, matched); break;
      case Rule::kX400: emit(kAddrX400, matched); break;
      case Rule::kNgw: emit(kAddrNgw, matched); break;
      case Rule::kQuotedPhrase:
        flush(false);
        out_ += matched;
        break;
      case Rule::kCommentOpen:
        pending_ += matched;
        if (depth_++ == 0) condition_ = kComment;
        break;
      case Rule::kAnyUnit:
        if (const std::size_t length = separatorAt(start); length > 0) {
          flush(condition_ == kGroup);
          out_ += u',';
          cursor = start + length;
          condition_ = kInitial;
        } else {
          pending_ += matched;
        }
        break;
      case Rule::kAngleClose:
        condition_ = kInitial;
        flush(true);
        out_ += u'>';
        break;
      case Rule::kAnglePending:
      case Rule::kCommentText: pending_ += matched; break;
      case Rule::kCommentClose:
        pending_ += matched;
        if (--depth_ == 0) condition_ = kInitial;
        break;
      case Rule::kEnd:
        flush(condition_ == kGroup || condition_ == kAngle);
        return std::move(out_);
    }
  }
}

}  // namespace

bool ConvertNameList(std::span<const PackedString> separators, PackedString& text, bool option) {
  static const PackedString kComma[] = {u","};
  if (separators.empty()) separators = kComma;
  try {
    text = CNameListLexer(text, separators, option).run();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool ConvertNameList(const CodePage& page, std::span<const std::string> separators, std::string& text,
                     bool option) {
  try {
    std::vector<PackedString> packedSeparators;
    for (const auto& separator : separators) packedSeparators.push_back(Pack(page, separator));
    PackedString packed = Pack(page, text);
    if (!ConvertNameList(packedSeparators, packed, option)) return false;
    text = Unpack(packed);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace tess::notes
