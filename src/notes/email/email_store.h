// The email store of the Notes access layer: the mail notes a folder scan found, the read-flag
// snapshot, the folder request of the note being written, and the mail-only steps of reading
// and writing notes (folder records, read marks, form filter, attachment markers, folder check,
// sending, receipts and task completion notices).
//
// The access layer owns one store and hands each operation the database and note it works on,
// and the session's settings in an EmailEnvironment.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/jx_status.h"
#include "contracts/notes_folders.h"
#include "lncpp.h"
#include "notes/email/folder_map.h"
#include "notes/email/read_flag_map.h"
#include "notes/email/snapshot_files.h"

namespace tess::notes {

inline constexpr JXStatus kJxBadFolderId = 9998;
inline constexpr std::int32_t kNoFolderRecord = -9999;

// One mail note found by a scan.
struct C_MailEntry {
  std::string folderText;  // group id text of its folder map entry; "0" for a vanished note
  std::uint32_t noteId = 0;
  std::int32_t state = 0;  // kMailPresent or kMailGone
};
inline constexpr std::int32_t kMailPresent = 0;
inline constexpr std::int32_t kMailGone = 2;

// Where the note being written goes: its target folder, the folder it leaves, and whether the
// target is the outbox (send it) or the inbox.
struct FolderRequest {
  std::int32_t targetFolderId = 0;
  std::int32_t sourceFolderId = 0;
  std::int32_t send = 0;
  std::int32_t inbox = 0;
};

// What the email store needs of the session.
struct EmailEnvironment {
  LNNotesSession* session = nullptr;
  std::string stateFile;      // jxx_lnts.tlm
  std::string dataDirectory;  // holds the snapshot files
  LNDatetime sessionStart;    // dates the snapshot a scan writes
  // The engine's stamp of the last email synchronisation it took over, as a date and time.
  std::optional<SnapshotTime> emailStamp;
  int recordLimit = 100;  // notes between two yields to the engine
  int verbosity = 0;
  std::optional<std::string> emailForms;  // "(Memo),(Reply)..."; none: no note is mail
  bool serverMode = false;
  std::string canonicalName;  // server mode: whose unread list
  std::string owner;          // server mode: the mail file's owner
  std::string outboxName = "Virtual Outbox";
  std::int32_t* emailFoldersOk = nullptr;  // 0 unchecked, 1 checked, 2 checked in this session
  HMODULE messages = nullptr;              // the string table of texts 1013 to 1015
};

// Hours, minutes and seconds of the local time a completion notice is stamped with.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

SnapshotTime snapshotTimeOf(const LNDatetime& value);
// The time text of a completion notice: "M/D/YY H:MM:SS AM" on a 12-hour clock.
std::string completionTimeText(const LocalTime& time);
// Whether a "From" text names `user`, comparing the common names of canonical names.
bool namesSameUser(std::string_view user, std::string_view from);
// The text with every "<<"..">>" run removed.
void stripAttachmentMarkers(std::string& text);
// A folder map group name as the Notes folder it stands for: the system folders by their own
// names, any other name as it is.
std::string expectedFolderName(const std::string& groupName);

// Frees the texts of a folder list's records (the block itself is the caller's).
void freeFolderList(JXFolderList* list);

class EmailStore {
 public:
  using Yield = std::function<JXStatus()>;

  // The folder scan: rebuilds the entries and the read-flag map. `slow` reports every note;
  // otherwise only what changed against the last snapshot. `modified` holds the notes changed
  // since the last synchronisation, `unread` the user's unread notes.
  JXStatus ScanEmailFolders(bool slow, FolderMap& folders, LNDatabase& db, const LNNoteArray& unread,
                            const LNNoteArray& modified, const Yield& yield, const EmailEnvironment& env);

  // What a scan called without its own yield gives the engine control through.
  void SetYield(Yield yield) { yield_ = std::move(yield); }

  void StartEmailImport(const EmailEnvironment& env);
  void EndEmailImport(const EmailEnvironment& env);

  // Folder records for the engine's folder list. GetFolderInfo and GetFolderGuts answer 0,
  // kNoFolderRecord for a folder kept from the engine, or a failure.
  JXStatus GetFolderInfo(LNDatabase& db, const std::string& name, JXFolderRecord* out, std::int32_t flags,
                         bool create);
  JXStatus GetFolderGuts(LNViewFolder& folder, JXFolderRecord* out, std::int32_t flags);
  // The folder list block handed to the engine: the inbox and the outbox, or every folder and
  // the outbox. 0, 4145 without an inbox, or 4003.
  JXStatus BuildFolderList(LNDatabase& db, bool inboxOnly, const EmailEnvironment& env, HGLOBAL* out);

  // 0, or the flags when they name the inbox or the outbox.
  std::int32_t SetFolderRequest(std::int32_t target, std::int32_t flags, std::int32_t source);
  const FolderRequest& folderRequest() const { return request_; }
  // Each record starts without a request: one left by an earlier record must not move this one.
  void BeginRecord() { SetFolderRequest(0, 0, 0); }
  // The access layer's reset between categories: the send flag goes, the rest stays.
  void ResetSendFlag() { request_.send = 0; }

  // The engine's "_FolderGroup" value of a record being written. Sets the folder request and
  // answers 0; 1 for an empty value (nothing to do); `matched` false for a value that names no
  // folder group, which the caller writes as an ordinary item.
  JXStatus PutFolderGroup(std::string_view value, bool existingNoteUnchanged, const FolderMap& folders,
                          std::uint32_t currentNoteId, bool* matched);

  // Marks note `noteId` read (1) or unread (0) for the user; does nothing while sending. Errors
  // are traced, never returned.
  JXStatus SetMessageReadFlag(LNDatabase& db, std::uint32_t noteId, int read, const EmailEnvironment& env);
  std::int32_t GetCurrentNoteFolderId(std::uint32_t noteId) const;
  // The folder text of the entry before `nextIndex`, "" when there is none.
  std::string GetCurrentEntryFolderText(std::int32_t nextIndex) const;

  // 1 when the note's form is one of the email forms.
  int IsValidEmailForm(LNDocument& note, const EmailEnvironment& env) const;
  // The text followed by "<<name>>" for each attachment of the note; nothing without attachments.
  std::optional<std::string> AppendAttachmentNames(const LNNote& note, std::string_view text) const;
  void StripAttachmentNames(const LNNote& note, std::string& text) const;

  // Checks the stored folder ids against the folders' names and mends them; notices another
  // mail database. 0, or 4145 for a folder that cannot be found at all.
  JXStatus VerifyEmailFolders(LNDatabase& db, FolderMap& folders, const EmailEnvironment& env);
  bool foldersRepaired() const { return foldersRepaired_; }
  void clearFoldersRepaired() { foldersRepaired_ = false; }

  // The task completion notice to `recipient`, a response to `task`; the status of sending it.
  JXStatus CreateReply(LNDatabase& db, LNDocument& task, const std::string& recipient, const LocalTime& now,
                       const EmailEnvironment& env);
  int IsSentByCurrentUser(const LNDocument& note, const EmailEnvironment& env) const;

  // The mail steps of saving a written note: sending it from the outbox, or filing it in its
  // target folder and answering a requested return receipt. `recipients` is the list its
  // "SendTo" gave, taken from the note when empty. 0 or 4019.
  JXStatus PutMail(LNDatabase& db, LNDocument& note, std::vector<std::string>& recipients,
                   const EmailEnvironment& env);
  // A committed note joins the snapshot in its target folder, unread; a deleted one leaves it.
  void NoteCommitted(const LNNote& note);
  void NoteDeleted(std::uint32_t noteId) { readFlags_.erase(noteId); }

  const std::deque<C_MailEntry>& entries() const { return entries_; }
  ReadFlagMap& readFlags() { return readFlags_; }
  const ReadFlagMap& readFlags() const { return readFlags_; }
  void ClearEntries() { entries_.clear(); }

 private:
  JXStatus sendMail(LNDatabase& db, LNDocument& note, std::vector<std::string>& recipients,
                    const EmailEnvironment& env);
  JXStatus fileMail(LNDatabase& db, LNDocument& note);
  JXStatus sendReturnReceipt(LNDatabase& db, LNDocument& note, const EmailEnvironment& env);
  std::optional<LNViewFolder> openFolder(LNDatabase& db, std::int32_t folderId, std::string* name,
                                         LNSTATUS* status) const;
  void checkMailDatabase(LNDatabase& db, const EmailEnvironment& env);

  std::deque<C_MailEntry> entries_;
  ReadFlagMap readFlags_;
  FolderRequest request_;
  bool foldersRepaired_ = false;
  Yield yield_;
};

}  // namespace tess::notes
