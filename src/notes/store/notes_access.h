// The Notes database access layer: one open database and one current note at a time. It opens
// the database of a data category, decides the kind of synchronisation, walks the notes to
// export, and finds, creates, deletes and saves notes on import; it also reads and writes the
// items of the current note as the engine's field texts.
//
// Every operation that calls the Notes interface runs with throw-all-errors on, catches the
// thrown status, reports it and answers a translator status.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"
#include "lncpp.h"
#include "notes/email/email_store.h"
#include "notes/session/notes_config.h"
#include "notes/store/folder_map.h"

namespace tess::notes {

class C_LotusNotes_Xlate;

// Keeps throw-all-errors on for its lifetime and restores the earlier setting.
class ThrowAllErrorsGuard {
 public:
  ThrowAllErrorsGuard();
  ~ThrowAllErrorsGuard();
  ThrowAllErrorsGuard(const ThrowAllErrorsGuard&) = delete;
  ThrowAllErrorsGuard& operator=(const ThrowAllErrorsGuard&) = delete;

 private:
  LNBOOL before_;
};

// Open modes.
inline constexpr int kOpenExport = 1;
inline constexpr int kOpenImport = 2;
inline constexpr int kOpenNews = 3;
inline constexpr int kOpenFolders = 4;

// Type letters of the field reads.
inline constexpr char kLetterDate = 'D';
inline constexpr char kLetterTime = 'T';
inline constexpr char kLetterNames = 'Y';
inline constexpr char kLetterAddressList = 'z';
inline constexpr char kLetterNumber = 'N';
inline constexpr char kLetterText = 'A';

inline constexpr LNITEMTYPE kNoItemType = 0x80000000;

class C_LotusNotes_Access {
 public:
  C_LotusNotes_Access();
  ~C_LotusNotes_Access();
  C_LotusNotes_Access(const C_LotusNotes_Access&) = delete;
  C_LotusNotes_Access& operator=(const C_LotusNotes_Access&) = delete;

  void Reset(bool full);
  JXStatus OpenCategory(int fieldMapId, int category, int subtype, FolderMap* folders, int mode);
  JXStatus Close(const NotesConfig& config);
  JXStatus SetSyncMode(std::int32_t* kind);
  JXStatus GetRecordCount(std::int32_t* count, const char* form, FolderMap* folders,
                          C_LotusNotes_Xlate* translator);
  JXStatus GetNextRecord(std::int32_t* status);
  JXStatus GetRecordID(const char** id);
  JXStatus FindRecord(const char* id);
  JXStatus CreateRecord();
  JXStatus DeleteRecord(const char* id);
  JXStatus CommitRecord(std::string* id);
  JXStatus PutRecord();
  JXStatus openDatabase(const char* path, const char* server);
  JXStatus OpenMailDatabase(FolderMap* folders, int mode);
  JXStatus SetRecordType(int fieldMapId);
  bool HasCompaniesView();
  int LoadServerMailSettings();
  JXStatus GetCreatedTime(LNDatetime* out);
  JXStatus GetDataLastModified(LNDatetime* out);
  LNITEMTYPE GetItemType(const char* name);
  std::int32_t ReadSyncStamp(std::int32_t engineStamp);
  std::int32_t WriteSyncStamp();
  void ReportNotesError(const char* operation, LNSTATUS status);

  // Items of the current note.
  JXStatus GetField(const char* name, const char** out, char letter, int seconds);
  JXStatus PutField(const char* name, const char* value);
  JXStatus CreateField(const char* name, const char* value, LNITEMTYPE type, std::uint16_t flags);
  JXStatus deleteField(const char* name);
  int HasItem(const char* name);
  JXStatus GetDurationRepeat(RepeatRule* rule);
  JXStatus PutDurationRepeat(const RepeatRule* rule);

  int Category() const { return category_; }
  int Subtype() const { return subtype_; }
  bool DatabaseOpen() const { return database_.IsOpen() != 0; }
  bool HasCurrentNote() const { return !note_.IsNull(); }
  LNDocument& CurrentNote() { return note_; }
  LNDatabase& Database() { return database_; }
  // The notes a fast synchronisation found changed since the last one.
  const LNNoteArray& NotesFound() const { return found_; }
  // The index of the next note of the walk; the current one is the entry before it.
  std::int32_t NextIndex() const { return index_; }
  std::int32_t SkipReason() const { return skipReason_; }
  // A call into Notes failed while the current record's items were read. Such a record must
  // reach the engine neither without those items nor skipped: either makes it look changed or,
  // in a full listing, deleted.
  bool ReadFailed() const { return readFailed_; }
  // A call into Notes failed while the record being written was given its items; the note must
  // then not be saved, as it would pass for the record the engine sent.
  bool WriteFailed() const { return writeFailed_; }
  void ClearWriteFailed() { writeFailed_ = false; }
  void ClearSkipReason() { skipReason_ = 0; }
  std::int32_t SyncKind() const { return syncKind_; }

  // Email state: the store of the folder scan, read flags and folder request, the recipient list
  // of a note to send, and the user's unread notes.
  EmailStore email;
  std::vector<std::string> recipients;
  LNNoteArray unreadList;

 private:
  JXStatus nextRecord(std::int32_t* status);
  JXStatus ensureOpen();
  JXStatus richTextEdit(const char* name, const char* value, bool* done);
  std::string dateTimeText(const LNDatetime& value, char letter, int seconds);
  bool noteIsPrivate();
  bool noteIsEncrypted();
  void deleteRepeatInstance();

  std::string listResult_;
  int category_ = -1;
  int subtype_ = 0;
  std::int32_t count_ = 0;
  std::int32_t index_ = 0;
  std::string recordId_;
  std::int32_t restart_ = 1;
  std::int32_t skipReason_ = 0;
  bool readFailed_ = false;
  bool writeFailed_ = false;
  std::int32_t syncKind_ = -1;
  LNDatabase database_;
  LNDocument note_;
  LNString formula_;
  LNString result_;
  LNNoteArray found_;
  std::int32_t plainPerson_ = 1;
};

}  // namespace tess::notes
