// The check of the stored folder ids: each mapped folder must still be the folder its group
// names, or is found again by name; and a different mail database starts the read-flag
// bookkeeping afresh.

#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {
namespace {

constexpr int kBadFolderIdLine = 4538;
constexpr int kBadFolderLine = 4570;
constexpr char kSettingsSection[] = "Settings";
constexpr char kEmailDatabaseKey[] = "EmailDBID";
constexpr std::int32_t kFoldersCheckedThisSession = 2;

struct SystemFolder {
  const char* shown;
  const char* notesName;
};
constexpr SystemFolder kSystemFolders[] = {
    {"Inbox", "($Inbox)"},
    {"Alarms", "($Alarms)"},
    {"Trash", "($Trash)"},
};

}  // namespace

std::string expectedFolderName(const std::string& groupName) {
  for (const auto& folder : kSystemFolders)
    if (groupName == folder.shown || groupName == folder.notesName) return folder.notesName;
  return groupName;
}

std::optional<LNViewFolder> EmailStore::openFolder(LNDatabase& db, std::int32_t folderId, std::string* name,
                                                   LNSTATUS* status) const {
  LNViewFolder folder;
  *status = notesCall([&] {
    if (const auto s = db.GetViewFolder(static_cast<NOTEID>(folderId), &folder)) return s;
    return folder.Open(0);
  });
  if (*status) return std::nullopt;
  *name = folder.GetName().str();
  notesCall([&] { return folder.Close(); });
  return folder;
}

JXStatus EmailStore::VerifyEmailFolders(LNDatabase& db, FolderMap& folders, const EmailEnvironment& env) {
  if (env.emailFoldersOk && *env.emailFoldersOk) return kJxOk;
  for (size_t index = 0; index < folders.size(); ++index) {
    auto& entry = folders[index];
    if (entry.folderId == kOutboxFolderId) continue;
    const std::string expected = expectedFolderName(entry.groupName);

    std::string found;
    LNSTATUS status = LNNOERROR;
    bool good = false;
    if (openFolder(db, entry.folderId, &found, &status)) {
      good = found == expected;
      if (!good)
        JXUTErrS(kSourceApi, kBadFolderIdLine,
                 formatString("Bad Folder ID %#x for folder=%s; points to folder=%s",
                              static_cast<unsigned>(entry.folderId), expected.c_str(), found.c_str())
                     .c_str(),
                 kJxBadFolderId);
    } else {
      traceNotesError("VerifyEmailFolders( ) Error - ", status);
    }
    if (good) continue;

    LNViewFolder folder;
    status = notesCall([&] {
      if (const auto s = db.GetViewFolder(expected, &folder)) return s;
      return folder.Open(0);
    });
    if (status)
      return JXUTErrSL(kSourceApi, kBadFolderLine, "Bad Email Folder", static_cast<long>(status),
                       kJxFolderNotFound);
    notesCall([&] { return folder.Close(); });
    const auto id = static_cast<std::int32_t>(folder.GetNoteID());
    if (id != entry.folderId) {
      if (env.verbosity & kTraceWriteErrors)
        JXTracePrintf(0, "Fixing up Folder ID for folder #%d (%s), old=%#x, new=%#x", static_cast<int>(index),
                      expected.c_str(), static_cast<unsigned>(entry.folderId), static_cast<unsigned>(id));
      entry.folderId = id;
    }
  }
  checkMailDatabase(db, env);
  if (env.emailFoldersOk) *env.emailFoldersOk = kFoldersCheckedThisSession;
  return kJxOk;
}

void EmailStore::checkMailDatabase(LNDatabase& db, const EmailEnvironment& env) {
  std::uint32_t low = 0, high = 0;
  if (notesCall([&] { return db.GetDatabaseID(&low, &high); })) return;
  const std::string current = formatString("%8.8X%8.8X", high, low);
  const ProfileFile state(env.stateFile);
  const auto stored = state.read(kSettingsSection, kEmailDatabaseKey);
  if (!stored || stored->empty()) {
    state.write(kSettingsSection, kEmailDatabaseKey, current);
    return;
  }
  if (equalsNoCase(*stored, current)) return;
  // Another mail database: its note ids mean nothing to the old snapshots.
  foldersRepaired_ = true;
  ReadFlagSnapshots(env.stateFile, env.dataDirectory).forget();
  state.write(kSettingsSection, kEmailDatabaseKey, current);
}

}  // namespace tess::notes
