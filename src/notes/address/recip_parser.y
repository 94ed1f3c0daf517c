/* The recipient grammar: a list of recipients, each an address, a phrase, or both in either
   order, ended by a comma or by the end of the text. A recipient that does not parse keeps
   what was recognised of it, and its unparsed tokens become its comment. */

%code requires {
#include "notes/address/recip_parse_state.h"
}

%code {
#include "notes/address/address_scanners.h"

namespace {

using tess::notes::PackedString;
using tess::notes::RecipParseState;

int recip_lex(const PackedString** value, RecipParseState& state) { return tess::notes::RecipLex(value, state); }

// Syntax errors are recovered by the grammar itself and are not reported.
void recip_error(RecipParseState&, const char*) {}

void setTyped(RecipParseState& state, const char16_t* type, const PackedString* address) {
  state.addressType = type;
  state.address = *address;
}

void buildRecipient(RecipParseState& state);
void stripOuterParentheses(PackedString& name);

}  // namespace
}

%define api.pure full
%define api.prefix {recip_}
%define api.value.type {const tess::notes::PackedString*}
%parse-param {tess::notes::RecipParseState& state}
%lex-param {tess::notes::RecipParseState& state}

%token TOK_ADDRESS 258 TOK_SMTP 259 TOK_EX 260 TOK_X400 261 TOK_CCMAIL 262 TOK_MS 263 TOK_LNOTES 264
%token TOK_3COM 265 TOK_ATT 266 TOK_MCI 267 TOK_MHS 268 TOK_MSA 269 TOK_MSN 270 TOK_SNADS 271
%token TOK_X500 272 TOK_PROFS 273 TOK_TELEX 274 TOK_FAX 275 TOK_MSFAX 276 TOK_NGW 277
%token TOK_COMMA 278 TOK_END 279 TOK_BLANK 280 TOK_SPECIAL 281 TOK_ATOM 282 TOK_QUOTED 283
%token TOK_QPAIR 284 TOK_TYPE 285 TOK_DOMAIN_LITERAL 286 TOK_COMMENT 287

%start list

%%

list
  : %empty
  | list end                   { if (state.endSeen) YYACCEPT; }
  | list start recipient end   { buildRecipient(state); if (state.endSeen) YYACCEPT; }
  ;

end
  : TOK_COMMA
  | TOK_END                    { state.endSeen = true; }
  ;

start
  : %empty                     { ++state.started; }
  ;

recipient
  : failed
  | address
  | phrase
  | address phrase             { stripOuterParentheses(state.displayName); }
  | phrase address
  ;

failed
  : error {
      if (yychar >= TOK_ADDRESS && yylval) state.comment += *yylval;
      yyclearin;
      yyerrok;
    }
  ;

phrase
  : words
  ;

address
  : untyped
  | typed
  | typedAddress
  ;

untyped
  : TOK_ADDRESS                { state.address = *$1; }
  ;

typed
  : TOK_TYPE untyped           { state.addressType = *$1; }
  | TOK_TYPE typedAddress      { state.addressType = *$1; }
  ;

typedAddress
  : TOK_SMTP                   { setTyped(state, u"SMTP", $1); }
  | TOK_EX                     { setTyped(state, u"EX", $1); }
  | TOK_X400                   { setTyped(state, u"X400", $1); }
  | TOK_CCMAIL                 { setTyped(state, u"CCMAIL", $1); }
  | TOK_MS                     { setTyped(state, u"MS", $1); }
  | TOK_LNOTES                 { setTyped(state, u"LNOTES", $1); }
  | TOK_3COM                   { setTyped(state, u"3COM", $1); }
  | TOK_ATT                    { setTyped(state, u"ATT", $1); }
  | TOK_MCI                    { setTyped(state, u"MCI", $1); }
  | TOK_MHS                    { setTyped(state, u"MHS", $1); }
  | TOK_MSA                    { setTyped(state, u"MSA", $1); }
  | TOK_MSN                    { setTyped(state, u"MSN", $1); }
  | TOK_SNADS                  { setTyped(state, u"SNADS", $1); }
  | TOK_X500                   { setTyped(state, u"X500", $1); }
  | TOK_PROFS                  { setTyped(state, u"PROFS", $1); }
  | TOK_TELEX                  { setTyped(state, u"TELEX", $1); }
  | TOK_NGW                    { setTyped(state, u"NGW", $1); }
  | TOK_FAX                    { setTyped(state, u"FAX", $1); }
  | TOK_MSFAX                  { setTyped(state, u"MSFAX", $1); }
  ;

word
  : TOK_ATOM
  | TOK_QUOTED
  | TOK_QPAIR
  ;

words
  : word                       { state.displayName = *$1; }
  | TOK_BLANK
  | TOK_COMMENT                { state.displayName = *$1; }
  | words TOK_SPECIAL          { state.displayName += *$2; }
  | words TOK_BLANK            { state.displayName += *$2; }
  | words word                 { state.displayName += *$2; }
  | words TOK_COMMENT          { state.displayName += *$2; }
  | words TOK_DOMAIN_LITERAL   { state.displayName += *$2; }
  ;

%%

// The scanner's codes are the grammar's.
static_assert(int{TOK_ADDRESS} == int{tess::notes::TOK_ADDRESS} && int{TOK_COMMA} == int{tess::notes::TOK_COMMA} &&
              int{TOK_END} == int{tess::notes::TOK_END} && int{TOK_COMMENT} == int{tess::notes::TOK_COMMENT});

namespace {

using tess::notes::CRecip;
using tess::notes::NormalizeNameList;
using tess::notes::Unpack;

std::size_t firstNotSpace(const PackedString& s) { return s.find_first_not_of(u" \t"); }
std::size_t lastNotSpace(const PackedString& s) { return s.find_last_not_of(u" \t"); }

// Removes the parentheses around a phrase that follows an address ("jdoe@host (John Doe)"),
// also inside quote marks, when they enclose the whole phrase.
void stripOuterParentheses(PackedString& name) {
  const std::size_t first = firstNotSpace(name);
  if (first == PackedString::npos) return;
  const std::size_t last = lastNotSpace(name);
  std::size_t open, close;
  if (name[first] == u'(' && name[last] == u')' && first < last) {
    open = first;
    close = last;
  } else if (last >= first + 3 && name[first] == u'"' && name[first + 1] == u'(' && name[last - 1] == u')' &&
             name[last] == u'"') {
    open = first + 1;
    close = last - 1;
  } else {
    return;
  }
  int depth = 1;
  for (std::size_t i = open + 1; i <= close; ++i) {
    if (name[i] == u'(') {
      ++depth;
    } else if (name[i] == u')') {
      if (i == close) {
        name.erase(close, 1);
        name.erase(open, 1);
        return;
      }
      if (--depth == 0) return;
    }
  }
}

void buildRecipient(RecipParseState& state) {
  NormalizeNameList(u",", state.address, false);
  NormalizeNameList(u",", state.displayName, false);
  NormalizeNameList(u",", state.comment, false);

  CRecip& recip = state.list.append();
  const auto set = [&](std::uint32_t tag, PackedString& value) {
    if (const auto status = recip.setText(tag, Unpack(value)); status != tess::notes::kRecipOk)
      state.buildStatus = status;
    value.clear();
  };
  if (!state.address.empty()) set(tess::notes::PR_EMAIL_ADDRESS, state.address);
  if (!state.addressType.empty()) set(tess::notes::PR_ADDRTYPE, state.addressType);
  if (!state.displayName.empty() || !state.comment.empty()) {
    if (!state.comment.empty()) {
      state.displayName += u'(' + state.comment + u')';
      state.comment.clear();
    }
    set(tess::notes::PR_DISPLAY_NAME, state.displayName);
  }
}

}  // namespace

namespace tess::notes {

int RecipLex(const PackedString** value, RecipParseState& state) {
  const int token = state.lexer.next();
  *value = &state.tokenTexts.emplace_back(state.lexer.text());
  return token;
}

int RecipParse(RecipParseState& state) { return recip_parse(state); }

std::int32_t ParseRecipients(const CodePage& page, std::string_view text, CRecipList& list) {
  CRecipLexer lexer(Pack(page, text));
  RecipParseState state(page, list, lexer);
  const int result = RecipParse(state);
  if (state.buildStatus != kRecipOk) return state.buildStatus;
  return result == 0 && !lexer.failed() ? kRecipOk : kRecipFail;
}

}  // namespace tess::notes
