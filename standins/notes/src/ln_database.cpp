// Databases: opening the file, searching it, and the notes, folders, forms and unread lists in it.

#include <algorithm>
#include <string_view>

#include "base/bounded_text.h"
#include "ln_internal.h"

using lnstandin::enterCall;
using lnstandin::fail;

namespace {

constexpr std::string_view kMailBoxName = "mail.box";

LNNote noteOf(const std::shared_ptr<lnstandin::Store>& store, const lnstandin::StoredNote& note) {
  return LNNote(lnstandin::noteState(store, note));
}

}  // namespace

LNSTATUS LNDatabase::Open(LNINT) {
  if (const auto s = enterCall()) return s;
  if (path_.empty()) return fail(LNERR_DATABASE_MISSING);
  if (store_) return LNNOERROR;
  LNSTATUS status = LNNOERROR;
  // A mail router's box always exists: the first opening makes it.
  const bool mailBox =
      path_.size() >= kMailBoxName.size() &&
      tess::equalsNoCase(std::string_view(path_).substr(path_.size() - kMailBoxName.size()), kMailBoxName) &&
      (path_.size() == kMailBoxName.size() || path_[path_.size() - kMailBoxName.size() - 1] == '\\');
  store_ = mailBox ? lnstandin::openOrCreateStore(path_, &status) : lnstandin::openStore(path_, &status);
  return status ? fail(status) : LNNOERROR;
}

LNSTATUS LNDatabase::Close() {
  if (const auto s = enterCall()) return s;
  store_.reset();
  return LNNOERROR;
}

LNBOOL LNDatabase::IsOpen() const { return store_ != nullptr; }
LNString LNDatabase::GetFilepath() const { return path_; }

LNSTATUS LNDatabase::Search(const LNFormula& selection, LNNoteArray* out) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  LNNoteArray found;
  for (const auto& note : store_->notes) {
    if (note.deleted) continue;
    LNNote handle = noteOf(store_, note);
    if (const auto s = handle.Open()) return s;
    LNBOOL matches = 0;
    if (const auto s = selection.Evaluate(handle, &matches)) return s;
    handle.Close();
    if (matches) found.Add(handle);
  }
  *out = found;
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetModifiedNotes(const LNDatetime& since, LNNoteArray* out) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  const long long after = since.IsWildcard() ? -1 : since.Instant();
  out->RemoveAll();
  for (const auto& note : store_->notes)
    if (note.modified.Instant() > after) out->Add(noteOf(store_, note));
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetNote(NOTEID id, LNNote* out) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  const auto* note = store_->find(id);
  if (!note) return fail(LNERR_NOTE_NOT_FOUND);
  *out = noteOf(store_, *note);
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetDocument(const LNString& universalId, LNDocument* out) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  const auto* note = store_->find(universalId.str());
  if (!note) return fail(LNERR_NOTE_NOT_FOUND);
  *out = noteOf(store_, *note);
  return LNNOERROR;
}

LNSTATUS LNDatabase::CreateDocument(LNDocument* out, const LNString& form) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  auto state = std::make_shared<lnstandin::NoteState>();
  state->store = store_, state->fresh = true, state->open = true;
  if (!form.IsNull()) state->items.push_back(LNItem::Text("Form", {form.str()}, LNITEMFLAGS_SUMMARY));
  *out = LNDocument(LNNote(std::move(state)));
  return LNNOERROR;
}

LNSTATUS LNDatabase::DeleteDocument(LNDocument* doc) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !doc || doc->IsNull()) return fail(LNERR_NOT_OPEN);
  auto* note = store_->find(doc->GetNoteID());
  if (!note) return fail(LNERR_NOTE_NOT_FOUND);
  if (note->deleted) return fail(LNERR_NOTE_DELETED);
  const auto before = *note;
  const auto folders = store_->folders;
  const auto lastStamp = store_->lastStamp;
  const auto lastModified = store_->dataLastModified;
  note->deleted = true;
  note->items.clear();
  note->modified = store_->stamp();
  store_->dataLastModified = note->modified;
  for (auto& folder : store_->folders) std::erase(folder.entries, note->id);
  if (!store_->save()) {
    *store_->find(before.id) = before;
    store_->folders = folders;
    store_->lastStamp = lastStamp, store_->dataLastModified = lastModified;
    return fail(LNERR_CANNOT_WRITE);
  }
  // Closed directly: the deletion has happened, and no later step may report it as failed.
  doc->state_->open = false, doc->state_->items.clear();
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetDatabaseID(std::uint32_t* low, std::uint32_t* high) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !low || !high) return fail(LNERR_NOT_OPEN);
  *low = store_->idLow, *high = store_->idHigh;
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetDataLastModified(LNDatetime* out) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  *out = store_->dataLastModified;
  return LNNOERROR;
}

// Folders.

LNSTATUS LNDatabase::GetFolders(std::vector<LNViewFolder>* out) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  out->clear();
  for (const auto& folder : store_->folders) {
    if (folder.deleted) continue;
    LNViewFolder view;
    view.store_ = store_, view.id_ = folder.id;
    out->push_back(view);
  }
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetViewFolder(const LNString& name, LNViewFolder* out) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  const auto* folder = store_->folder(name.str());
  if (!folder) return fail(LNERR_FOLDER_MISSING);
  *out = LNViewFolder();
  out->store_ = store_, out->id_ = folder->id;
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetViewFolder(NOTEID id, LNViewFolder* out) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  if (!store_->folder(id)) return fail(LNERR_FOLDER_MISSING);
  *out = LNViewFolder();
  out->store_ = store_, out->id_ = id;
  return LNNOERROR;
}

LNSTATUS LNDatabase::CreateFolder(const LNString& name, LNViewFolder* out) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out || name.IsNull()) return fail(LNERR_INVALID_ARGUMENT);
  if (store_->folder(name.str())) return fail(LNERR_INVALID_ARGUMENT);
  const auto folders = store_->folders;
  const auto nextId = store_->nextId;
  store_->folders.push_back({store_->allocateId(), name.str(), false, {}});
  if (!store_->save()) {
    store_->folders = folders, store_->nextId = nextId;
    return fail(LNERR_CANNOT_WRITE);
  }
  *out = LNViewFolder();
  out->store_ = store_, out->id_ = store_->folders.back().id;
  return LNNOERROR;
}

LNSTATUS LNDatabase::GetForm(const LNString& name, LNForm* out) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  for (const auto& form : store_->forms)
    if (tess::equalsNoCase(form.name, name.str())) {
      out->name_ = form.name, out->alias_ = form.alias;
      return LNNOERROR;
    }
  return fail(LNERR_NOTE_NOT_FOUND);
}

LNSTATUS LNForm::Open(LNINT) {
  if (const auto s = enterCall()) return s;
  return name_.IsNull() ? fail(LNERR_NOT_OPEN) : LNNOERROR;
}

LNSTATUS LNViewFolder::Open(LNINT) {
  if (const auto s = enterCall()) return s;
  if (!store_ || !store_->folder(id_)) return fail(LNERR_FOLDER_MISSING);
  open_ = true;
  return LNNOERROR;
}

LNSTATUS LNViewFolder::Close() {
  if (const auto s = enterCall()) return s;
  open_ = false;
  return LNNOERROR;
}

LNString LNViewFolder::GetName() const {
  const auto* folder = store_ ? store_->folder(id_) : nullptr;
  return folder ? LNString(folder->name) : LNString();
}

NOTEID LNViewFolder::GetNoteID() const { return id_; }

LNBOOL LNViewFolder::IsDeleted() const {
  const auto* folder = store_ ? store_->folder(id_) : nullptr;
  return !folder || folder->deleted;
}

LNINT LNViewFolder::GetEntryCount() const {
  const auto* folder = open_ && store_ ? store_->folder(id_) : nullptr;
  return folder ? static_cast<LNINT>(folder->entries.size()) : 0;
}

LNSTATUS LNViewFolder::GetNotes(LNNoteArray* out) const {
  if (const auto s = enterCall()) return s;
  const auto* folder = open_ && store_ ? store_->folder(id_) : nullptr;
  if (!folder || !out) return fail(LNERR_NOT_OPEN);
  for (const NOTEID id : folder->entries)
    if (const auto* note = store_->find(id)) out->Add(noteOf(store_, *note));
  return LNNOERROR;
}

LNSTATUS LNViewFolder::AddDocument(const LNNote& note) {
  if (const auto s = enterCall()) return s;
  auto* folder = store_ ? store_->folder(id_) : nullptr;
  if (!folder || !note.GetNoteID()) return fail(LNERR_NOT_OPEN);
  if (std::find(folder->entries.begin(), folder->entries.end(), note.GetNoteID()) != folder->entries.end())
    return LNNOERROR;
  folder->entries.push_back(note.GetNoteID());
  if (!store_->save()) {
    folder->entries.pop_back();
    return fail(LNERR_CANNOT_WRITE);
  }
  return LNNOERROR;
}

LNSTATUS LNViewFolder::RemoveDocument(const LNNote& note) {
  if (const auto s = enterCall()) return s;
  auto* folder = store_ ? store_->folder(id_) : nullptr;
  if (!folder) return fail(LNERR_NOT_OPEN);
  const auto entries = folder->entries;
  if (!std::erase(folder->entries, note.GetNoteID())) return LNNOERROR;
  if (!store_->save()) {
    folder->entries = entries;
    return fail(LNERR_CANNOT_WRITE);
  }
  return LNNOERROR;
}

// Unread lists, by user name. A user with no list yet answers LNERR_NO_UNREAD_LIST.

LNSTATUS LNDatabase::GetUnreadList(const LNString& user, LNNoteArray* out, LNBOOL) const {
  if (const auto s = enterCall()) return s;
  if (!store_ || !out) return fail(LNERR_NOT_OPEN);
  const auto it = store_->unread.find(user.str());
  if (it == store_->unread.end()) return fail(LNERR_NO_UNREAD_LIST);
  out->RemoveAll();
  for (const NOTEID id : it->second)
    if (const auto* note = store_->find(id)) out->Add(noteOf(store_, *note));
  return LNNOERROR;
}

LNSTATUS LNDatabase::UpdateUnreadList(const LNString&) {
  if (const auto s = enterCall()) return s;
  return store_ ? LNNOERROR : fail(LNERR_NOT_OPEN);
}

LNSTATUS LNDatabase::SetUnreadList(const LNString& user, const LNNoteArray& unread, LNBOOL) {
  if (const auto s = enterCall()) return s;
  if (!store_) return fail(LNERR_NOT_OPEN);
  const auto before = store_->unread;
  auto& list = store_->unread[user.str()];
  list.clear();
  for (LNINT i = 0; i < unread.GetCount(); ++i) list.push_back(unread[i].GetNoteID());
  if (!store_->save()) {
    store_->unread = before;
    return fail(LNERR_CANNOT_WRITE);
  }
  return LNNOERROR;
}
