// The context of one run of the recipient grammar.
#pragma once

#include <deque>

#include "notes/address/packed_string.h"
#include "notes/address/recip_lexer.h"
#include "notes/address/recipients.h"

namespace tess::notes {

struct RecipParseState {
  RecipParseState(const CodePage& codePage, CRecipList& recipients, CRecipLexer& scanner)
      : page(codePage), list(recipients), lexer(scanner) {}

  const CodePage& page;
  CRecipList& list;
  CRecipLexer& lexer;
  // Every token's text, kept until the parse ends: the grammar's values point into it.
  std::deque<PackedString> tokenTexts;
  PackedString displayName;
  PackedString address;
  PackedString addressType;
  PackedString comment;
  int started = 0;
  bool endSeen = false;
  std::int32_t buildStatus = kRecipOk;
};

// Runs the grammar: 0 accepted, 1 aborted, 2 parser stack exhausted.
int RecipParse(RecipParseState& state);

// The grammar's token source: the next token of the state's scanner, its text kept in the
// state and given as the token's value.
int RecipLex(const PackedString** value, RecipParseState& state);

}  // namespace tess::notes
