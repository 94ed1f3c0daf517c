// Items, notes and documents: an open note works on its own copy of the items, which Save
// writes back into the database file.

#include <algorithm>
#include <optional>

#include "base/bounded_text.h"
#include "ln_internal.h"

using lnstandin::enterCall;
using lnstandin::fail;

LNItem LNItem::make(std::string name, LNITEMTYPE type, LNITEMFLAGS flags) {
  LNItem item;
  item.name_ = std::move(name), item.type_ = type, item.flags_ = flags;
  return item;
}

LNItem LNItem::Text(std::string name, std::vector<std::string> entries, LNITEMFLAGS flags) {
  auto item = make(std::move(name), LNITEMTYPE_TEXT, flags);
  item.texts_ = std::move(entries);
  return item;
}

LNItem LNItem::Numbers(std::string name, std::vector<double> numbers, LNITEMFLAGS flags) {
  auto item = make(std::move(name), LNITEMTYPE_NUMBERS, flags);
  item.numbers_ = std::move(numbers);
  return item;
}

LNItem LNItem::Datetimes(std::string name, std::vector<LNDatetime> values, LNITEMFLAGS flags) {
  auto item = make(std::move(name), LNITEMTYPE_DATETIMES, flags);
  item.datetimes_ = std::move(values);
  return item;
}

LNItem LNItem::Ranges(std::string name, std::vector<LNDatetimeRange> ranges, LNITEMFLAGS flags) {
  auto item = make(std::move(name), LNITEMTYPE_DATETIMERANGES, flags);
  item.ranges_ = std::move(ranges);
  return item;
}

LNItem LNItem::RichText(std::string name, std::string_view text, std::vector<std::string> attachments) {
  return RichText(std::move(name), LNRichText(text), std::move(attachments));
}

LNItem LNItem::RichText(std::string name, LNRichText text, std::vector<std::string> attachments) {
  auto item = make(std::move(name), LNITEMTYPE_RICHTEXT, 0);
  item.richText_ = std::move(text), item.attachments_ = std::move(attachments);
  return item;
}

LNItem LNItem::Error(std::string name) { return make(std::move(name), LNITEMTYPE_ERRORITEM, 0); }

LNINT LNItem::GetEntryCount() const {
  switch (type_) {
    case LNITEMTYPE_NUMBERS:
      return static_cast<LNINT>(numbers_.size());
    case LNITEMTYPE_DATETIMES:
      return static_cast<LNINT>(datetimes_.size());
    case LNITEMTYPE_DATETIMERANGES:
      return static_cast<LNINT>(ranges_.size());
    case LNITEMTYPE_RICHTEXT:
      return 1;
    case LNITEMTYPE_ERRORITEM:
      return 0;
    default:
      return static_cast<LNINT>(texts_.size());
  }
}

namespace lnstandin {

std::shared_ptr<NoteState> noteState(const std::shared_ptr<Store>& store, const StoredNote& note) {
  auto state = std::make_shared<NoteState>();
  state->store = store, state->id = note.id, state->unid = note.unid, state->parent = note.parent;
  return state;
}

}  // namespace lnstandin

namespace {

lnstandin::StoredNote* stored(const lnstandin::NoteState& state) {
  return state.fresh ? nullptr : state.store->find(state.id);
}

std::vector<LNItem>::iterator findItem(std::vector<LNItem>& items, const std::string& name) {
  return std::find_if(items.begin(), items.end(),
                      [&](const LNItem& i) { return tess::equalsNoCase(i.GetName().str(), name); });
}

}  // namespace

LNSTATUS LNNote::Open(LNINT) {
  if (const auto s = enterCall()) return s;
  if (!state_) return fail(LNERR_NOT_OPEN);
  if (state_->open) return LNNOERROR;
  const auto* note = stored(*state_);
  if (!note) return fail(LNERR_NOTE_NOT_FOUND);
  if (note->deleted) return fail(LNERR_NOTE_DELETED);
  state_->items = note->items;
  state_->parent = note->parent;
  state_->open = true;
  return LNNOERROR;
}

LNSTATUS LNNote::Close() {
  if (const auto s = enterCall()) return s;
  if (state_ && !state_->fresh) state_->open = false, state_->items.clear();
  return LNNOERROR;
}

LNBOOL LNNote::IsOpen() const { return state_ && state_->open; }

LNBOOL LNNote::IsDeleted() const {
  const auto* note = state_ ? stored(*state_) : nullptr;
  return note && note->deleted;
}

NOTEID LNNote::GetNoteID() const { return state_ ? state_->id : 0; }
LNString LNNote::GetUniversalID() const { return state_ ? LNString(state_->unid) : LNString(); }

LNSTATUS LNNote::GetLastModified(LNDatetime* out) const {
  if (const auto s = enterCall()) return s;
  const auto* note = state_ ? stored(*state_) : nullptr;
  if (!note || !out) return fail(LNERR_NOT_OPEN);
  *out = note->modified;
  return LNNOERROR;
}

LNSTATUS LNNote::GetCreated(LNDatetime* out) const {
  if (const auto s = enterCall()) return s;
  const auto* note = state_ ? stored(*state_) : nullptr;
  if (!note || !out) return fail(LNERR_NOT_OPEN);
  *out = note->created;
  return LNNOERROR;
}

LNBOOL LNNote::HasItem(const LNString& name) const {
  if (!state_ || !state_->open) return 0;
  return std::any_of(state_->items.begin(), state_->items.end(),
                     [&](const LNItem& i) { return tess::equalsNoCase(i.GetName().str(), name.str()); });
}

LNSTATUS LNNote::GetItem(const LNString& name, LNItem* out) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || !out) return fail(LNERR_NOT_OPEN);
  const auto it = findItem(state_->items, name.str());
  if (it == state_->items.end()) return fail(LNERR_NO_SUCH_ITEM);
  *out = *it;
  return LNNOERROR;
}

LNString LNNote::GetItemText(const LNString& name) const {
  if (!state_ || !state_->open) return {};
  const auto it = findItem(state_->items, name.str());
  if (it == state_->items.end()) return {};
  if (it->GetType() == LNITEMTYPE_RICHTEXT) return it->richText();
  return it->texts().empty() ? LNString() : LNString(it->texts().front());
}

LNSTATUS LNNote::CreateItem(const LNItem& item, LNINT options) {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open) return fail(LNERR_NOT_OPEN);
  if (item.GetName().IsNull()) return fail(LNERR_INVALID_ARGUMENT);
  auto& items = state_->items;
  const auto it = findItem(items, item.GetName().str());
  if (it != items.end()) {
    // Without the replace option a second item of the name would be made; one name, one item here.
    if (!(options & LNITEMOPTION_DELETE_APPEND)) return fail(LNERR_INVALID_ARGUMENT);
    *it = item;
  } else {
    items.push_back(item);
  }
  return LNNOERROR;
}

LNSTATUS LNNote::DeleteItem(const LNString& name) {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open) return fail(LNERR_NOT_OPEN);
  const auto it = findItem(state_->items, name.str());
  if (it == state_->items.end()) return fail(LNERR_NO_SUCH_ITEM);
  state_->items.erase(it);
  return LNNOERROR;
}

LNSTATUS LNNote::Save(LNINT) {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open) return fail(LNERR_NOT_OPEN);
  auto& store = *state_->store;
  // Restored when the change cannot be written.
  const auto lastStamp = store.lastStamp;
  const auto lastModified = store.dataLastModified;
  const auto nextId = store.nextId;
  lnstandin::StoredNote* note = stored(*state_);
  if (note && note->deleted) return fail(LNERR_NOTE_DELETED);
  if (!note && !state_->fresh) return fail(LNERR_NOTE_NOT_FOUND);
  const std::optional<lnstandin::StoredNote> before = note ? std::optional(*note) : std::nullopt;
  const LNDatetime now = store.stamp();
  if (!note) {
    lnstandin::StoredNote created;
    created.id = store.allocateId();
    created.unid = store.newUniversalId(created.id);
    created.created = now;
    store.notes.push_back(std::move(created));
    note = &store.notes.back();
  }
  note->items = state_->items;
  note->parent = state_->parent;
  note->modified = now;
  store.dataLastModified = now;
  if (!store.saveNote(*note)) {
    if (before)
      *note = *before;
    else
      store.notes.pop_back();
    store.lastStamp = lastStamp, store.dataLastModified = lastModified, store.nextId = nextId;
    return fail(LNERR_CANNOT_WRITE);
  }
  state_->id = note->id, state_->unid = note->unid, state_->fresh = false;
  return LNNOERROR;
}

LNBOOL LNDocument::IsResponse() const { return state_ && !state_->parent.empty(); }

LNSTATUS LNDocument::MakeResponse(const LNDocument& parent) {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || parent.GetUniversalID().IsNull()) return fail(LNERR_NOT_OPEN);
  state_->parent = parent.GetUniversalID().str();
  return LNNOERROR;
}

LNSTATUS LNDocument::GetParentDocument(LNDocument* parent) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || state_->parent.empty() || !parent) return fail(LNERR_NOTE_NOT_FOUND);
  const auto* note = state_->store->find(state_->parent);
  if (!note) return fail(LNERR_NOTE_NOT_FOUND);
  *parent = LNDocument(LNNote(lnstandin::noteState(state_->store, *note)));
  return LNNOERROR;
}

std::vector<std::string> LNDocument::GetItemTextList(const char* name) const {
  if (!state_ || !state_->open) return {};
  const auto it = findItem(state_->items, name);
  return it == state_->items.end() ? std::vector<std::string>{} : it->texts();
}

LNBOOL LNNoteArray::Contains(NOTEID id) const {
  return std::any_of(notes_.begin(), notes_.end(), [&](const LNNote& n) { return n.GetNoteID() == id; });
}

void LNNoteArray::Remove(NOTEID id) {
  std::erase_if(notes_, [&](const LNNote& n) { return n.GetNoteID() == id; });
}

LNSTATUS LNNote::GetAttachments(std::vector<LNAttachment>* out) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || !out) return fail(LNERR_NOT_OPEN);
  out->clear();
  for (const auto& item : state_->items)
    for (const auto& name : item.attachments()) out->emplace_back(name);
  return LNNOERROR;
}

LNSTATUS LNDocument::GetFormNote(LNForm* out) const {
  if (const auto s = enterCall()) return s;
  if (!state_ || !state_->open || !out) return fail(LNERR_NOT_OPEN);
  const auto name = GetItemText("Form");
  if (name.IsNull()) return fail(LNERR_NO_SUCH_ITEM);
  out->name_ = name, out->alias_ = name;
  for (const auto& form : state_->store->forms)
    if (tess::equalsNoCase(form.name, name.str())) out->alias_ = form.alias;
  return LNNOERROR;
}
