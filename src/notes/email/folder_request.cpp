// The folder request of the note being written, and the folder facts the translator reads.

#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {

std::int32_t EmailStore::SetFolderRequest(std::int32_t target, std::int32_t flags, std::int32_t source) {
  request_.targetFolderId = target;
  request_.sourceFolderId = source;
  if (flags & kInboxFolderFlag) {
    request_.inbox = 1;
    return flags;
  }
  if (flags & kOutboxFolderFlag) {
    request_.send = 1;
    return flags;
  }
  request_.send = request_.inbox = 0;
  return 0;
}

JXStatus EmailStore::PutFolderGroup(std::string_view value, bool existingNoteUnchanged,
                                    const FolderMap& folders, std::uint32_t currentNoteId, bool* matched) {
  *matched = true;
  if (value.empty()) return kJxFlagNoWrite;
  if (existingNoteUnchanged) {
    SetFolderRequest(0, 0, 0);
    return kJxOk;
  }
  const C_FolderMapItem* target = findFolderGroup(folders, value);
  if (!target) {
    *matched = false;
    return kJxOk;
  }
  const std::int32_t current = GetCurrentNoteFolderId(currentNoteId);
  // The note leaves its present folder only when that folder is one the map knows.
  const bool moves = current != 0 && current != target->folderId && findFolder(folders, current) != nullptr;
  SetFolderRequest(target->folderId, target->flags, moves ? current : 0);
  return kJxOk;
}

std::int32_t EmailStore::GetCurrentNoteFolderId(std::uint32_t noteId) const {
  const auto* record = readFlags_.find(noteId);
  return record ? record->folderId : 0;
}

std::string EmailStore::GetCurrentEntryFolderText(std::int32_t nextIndex) const {
  if (nextIndex < 1 || static_cast<size_t>(nextIndex) > entries_.size()) return {};
  return entries_[static_cast<size_t>(nextIndex) - 1].folderText;
}

void EmailStore::NoteCommitted(const LNNote& note) {
  LNDatetime modified;
  std::int32_t seconds = 0;
  if (notesCall([&] { return note.GetLastModified(&modified); }) == LNNOERROR && modified.HasDate() &&
      modified.HasTime())
    seconds = static_cast<std::int32_t>(modified.Instant() / 100);
  readFlags_.insert({request_.targetFolderId, note.GetNoteID(), 0, seconds});
}

}  // namespace tess::notes
