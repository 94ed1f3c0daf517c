// The folder scan: every note of every mapped folder becomes an email entry, unless a fast
// synchronisation finds it unchanged against the last snapshot; notes of that snapshot that no
// folder holds any more are reported as gone.

#include <set>

#include "base/bounded_text.h"
#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {
namespace {

constexpr int kScanOpenFolderLine = 666;

std::vector<std::uint32_t> noteIds(const LNNoteArray& notes) {
  std::vector<std::uint32_t> ids;
  for (LNINT i = 0; i < notes.GetCount(); ++i) ids.push_back(notes[i].GetNoteID());
  return ids;
}

template <typename... Args>
void traceFolders(const EmailEnvironment& env, const char* format, Args... args) {
  if (env.verbosity & kTraceEmailFilter) JXTracePrintf(0, format, args...);
}

// The notes of folder `folderId`, none when it is deleted; a folder that cannot be opened answers
// its status.
LNSTATUS folderNotes(LNDatabase& db, std::int32_t folderId, int index, const EmailEnvironment& env,
                     LNNoteArray& notes) {
  notes.RemoveAll();
  LNViewFolder folder;
  if (const auto status = notesCall([&] { return db.GetViewFolder(static_cast<NOTEID>(folderId), &folder); }))
    return status;
  if (folder.IsDeleted()) {
    traceFolders(env, "Folder #%d is deleted", index);
    return LNNOERROR;
  }
  if (const auto status = notesCall([&] { return folder.Open(0); })) return status;
  const LNINT count = folder.GetEntryCount();
  traceFolders(env, "Folder #%d has %d entries", index, static_cast<int>(count));
  LNSTATUS status = LNNOERROR;
  if (count > 0) status = notesCall([&] { return folder.GetNotes(&notes); });
  notesCall([&] { return folder.Close(); });
  return status;
}

}  // namespace

SnapshotTime snapshotTimeOf(const LNDatetime& value) {
  SnapshotTime t;
  int hundredths = 0;
  value.GetDate(&t.month, &t.day, &t.year);
  value.GetTime(&t.hour, &t.minute, &t.second, &hundredths);
  return t;
}

JXStatus EmailStore::ScanEmailFolders(bool slow, FolderMap& folders, LNDatabase& db,
                                      const LNNoteArray& unread, const LNNoteArray& modified,
                                      const Yield& yield, const EmailEnvironment& env) {
  const ReadFlagSnapshots snapshots(env.stateFile, env.dataDirectory);
  ReadFlagMap old;
  if (!slow) snapshots.read(old, noteIds(unread), env.emailStamp);
  entries_.clear();
  readFlags_.clear();

  const auto changedIds = noteIds(modified);
  const std::set<std::uint32_t> changed(changedIds.begin(), changedIds.end());
  int counted = 0;
  LNNoteArray notes;
  for (size_t index = 0; index < folders.size(); ++index) {
    auto& folder = folders[index];
    if (folder.folderId == kOutboxFolderId) continue;
    const int number = static_cast<int>(index);
    traceFolders(env, "Opening folder #%d (id=%d)", number, folder.folderId);
    if (const auto status = folderNotes(db, folder.folderId, number, env, notes))
      return JXUTErrSL(kSourceApi, kScanOpenFolderLine, "Cannot open folder", static_cast<long>(status),
                       kJxCannotComplete);
    traceFolders(env, "Checking %d notes in folder #%d", static_cast<int>(notes.GetCount()), number);

    const auto first = static_cast<std::int32_t>(entries_.size());
    for (LNINT i = 0; i < notes.GetCount(); ++i) {
      const std::uint32_t id = notes[i].GetNoteID();
      const std::uint8_t read = unread.Contains(id) ? 0 : 1;
      const ReadFlagRecord* before = old.find(id);
      const bool isNew = before == nullptr;
      const bool readChanged = isNew ? read == 0 : before->read != read;
      readFlags_.insert({folder.folderId, id, read, 0});
      if (!slow && !readChanged && !isNew && before->folderId == folder.folderId && !changed.count(id)) {
        old.erase(id);
      } else {
        entries_.push_back({folder.GetGroupIdText(), id, kMailPresent});
        if (!isNew) old.erase(id);
      }
      if (++counted > env.recordLimit) {
        counted = 0;
        const Yield& give = yield ? yield : yield_;
        if (give)
          if (const auto status = give()) return status;
      }
    }
    folder.SetPair(first, static_cast<std::int32_t>(entries_.size()));
  }

  if (!slow)
    for (const auto& [id, record] : old.records()) entries_.push_back({"0", id, kMailGone});
  snapshots.write(readFlags_, snapshotTimeOf(env.sessionStart));
  return kJxOk;
}

void EmailStore::StartEmailImport(const EmailEnvironment& env) {
  if (readFlags_.empty())
    ReadFlagSnapshots(env.stateFile, env.dataDirectory).read(readFlags_, {}, std::nullopt);
}

void EmailStore::EndEmailImport(const EmailEnvironment& env) {
  if (!readFlags_.empty())
    ReadFlagSnapshots(env.stateFile, env.dataDirectory).write(readFlags_, std::nullopt);
}

}  // namespace tess::notes
