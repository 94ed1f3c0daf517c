// Mail between databases: a document copied into another database, as a server's router box
// receives the mail written for it.

#include "ln_internal.h"

using lnstandin::enterCall;
using lnstandin::fail;

LNSTATUS LNDocument::CopyToDatabase(const LNDatabase& target, LNDocument* copy) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || !target.store_ || !copy) return fail(LNERR_NOT_OPEN);
  auto state = std::make_shared<lnstandin::NoteState>();
  state->store = target.store_, state->fresh = true, state->open = true;
  state->items = state_->items;
  *copy = LNDocument(LNNote(std::move(state)));
  return LNNOERROR;
}
