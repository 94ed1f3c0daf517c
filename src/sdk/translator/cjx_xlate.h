// CJXXlate: the class from which an application translator is written. The SDK glue creates one
// per export, import or session call through the plug-in's factory hook and calls its virtual
// operations, which keep their slot order; the translator uses the services of the base class:
// field handles, handler tables, values of the current engine record, context accessors, its
// configuration file, the engine's profile, session-log messages and yielding.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contracts/jx_context.h"
#include "contracts/jx_fields.h"
#include "contracts/jx_profile.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"
#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/trans_state.h"

// windows.h still defines the 16-bit Yield() away; the translator's own Yield takes its name.
#ifdef Yield
#undef Yield
#endif

class CJXXlate;
class CJXXSdkData;
struct JXXHandlerEntry;

// Call kinds (the context's call kind and the translator's).
enum JXCallKind : std::int32_t {
  kJxCallKindImport = 0,
  kJxCallKindExport = 1,
  kJxCallKindUpdateFields = 2,
  kJxCallKindBeginSession = 3,
  kJxCallKindEndSession = 4,
  kJxCallKindWhatFolders = 5,
  kJxCallKindGetNews = 6,
};

// Sync kinds: chosen for BeginExport, answered by it.
enum JXSyncKind : std::int32_t {
  kJxSyncPlain = -1,       // an export or import outside a synchronisation
  kJxSyncFull = 0,         // all records are delivered
  kJxSyncChanges = 1,      // changed records; unchanged ones are skipped
  kJxSyncDelta = 2,        // changed records; unchanged ones go by unique id only
  kJxSyncResync = 3,       // the translator wants a full resynchronisation
  kJxSyncNoUid = 4,        // refused
  kJxSyncAfterDelete = 5,  // an import after deleting all records
};

// Record kinds: answered by ReadNextRecord and GotoRecord.
enum JXRecordKind : std::int32_t {
  kJxRecordAdded = 0,
  kJxRecordFull = 1,
  kJxRecordDeleted = 2,
  kJxRecordChanged = 3,
  kJxRecordUnchanged = 4,
};

inline constexpr std::size_t kJxMaxRecordText = 255;  // id and name of a record
inline constexpr int kJxMaxHandlers = 4096;           // entries of a handler table at most

// A handle through which a translator reaches one field: the CJXField of a translation, or a
// field descriptor of a field list, or both.
class CJXXField {
 public:
  void Clear();
  void Attach(CJXField* field) { field_ = field; }
  // 1, or 0 (reported) for a null descriptor.
  int SetRecord(JXFieldDesc* desc);
  void Copy(const CJXXField& other);
  const char* GetName() const;
  const char* GetText() const;  // the external name
  int GetType() const;          // the type letter, or -1
  void SetText(const char* text);

  CJXField* Field() const { return field_; }
  JXFieldDesc* Desc() const { return desc_; }
  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value) { value_ = value; }
  const JXXHandlerEntry* Handler() const { return handler_; }
  void Bind(const JXXHandlerEntry* handler) { handler_ = handler; }

 private:
  CJXField* field_ = nullptr;
  JXFieldDesc* desc_ = nullptr;
  std::int32_t value_ = 0;
  const JXXHandlerEntry* handler_ = nullptr;
};

// A per-field handler: a member operation of the translator. Null means the matching virtual
// operation (GetFieldValue, PutFieldValue, AdjustFieldValue).
using JXXGetHandler = JXStatus (CJXXlate::*)(CJXXField* handle, std::string& text);
using JXXPutHandler = JXStatus (CJXXlate::*)(CJXXField* handle, const char* value);
using JXXAdjustHandler = JXStatus (CJXXlate::*)(CJXXField* handle, const char* value,
                                                std::optional<std::string>& newText);

// One entry of a handler table, which ends at an entry whose name is null.
struct JXXHandlerEntry {
  const char* name;
  JXXGetHandler get;
  JXXPutHandler put;
  JXXAdjustHandler adjust;
};

// A list of field handles over field descriptors: its own descriptors, or a view over
// descriptors that belong to someone else (a view cannot change its size).
class CJXXList {
 public:
  CJXXList() = default;
  CJXXList(const CJXXList&) = delete;
  CJXXList& operator=(const CJXXList&) = delete;
  ~CJXXList() { Destroy(); }

  void Destroy();
  JXStatus Attach(JXFieldDesc* descriptors, std::int32_t count);  // 0 or 4003
  JXStatus Copy(const CJXXList& other);                           // 0 or 4003
  std::int32_t GetCount() const { return count_; }
  JXStatus SetCount(std::int32_t count);  // 0, or 4003 (also for a view)
  CJXXField* GetAt(std::int32_t index);   // null outside 0 to count-1
  bool IsView() const { return view_; }

 private:
  void InitEntry(std::int32_t index);

  std::int32_t capacity_ = 0;
  std::int32_t count_ = 0;
  std::vector<CJXXField> handles_;
  std::vector<JXFieldDesc> own_;
  bool view_ = false;
};

// The translator's configuration file, NAME.CFG, read and written as a private profile.
class CJXXConfig {
 public:
  virtual ~CJXXConfig() = default;

  void SetPath(const char* directory, const char* name);
  int ReadInt(const char* section, const char* key, int* value) const;                  // 1/0
  int ReadString(const char* section, const char* key, char* buffer, int* size) const;  // 1/0
  int WriteInt(const char* section, const char* key, unsigned value) const;             // 1/0
  int WriteString(const char* section, const char* key, const char* text) const;        // 1/0
  const char* Path() const { return path_; }

 private:
  void Flush() const;

  char path_[MAX_PATH] = {};
  std::int32_t flush_ = 0;  // 1 on Windows 9x platforms
};

// A profile entry handed out by CJXXProfAcc: an integer and three texts.
struct JXXProfileEntry {
  std::int32_t value = 0;
  std::string texts[3];
};

// Reads the engine's profile object; one static instance serves every caller.
class CJXXProfAcc {
 public:
  virtual ~CJXXProfAcc() = default;

  static CJXXProfAcc& Instance();
  void Bind(const CJXXProfile* profile);

  // Each answers 4190 without a profile.
  JXStatus GetProfileId(std::int32_t* id) const;
  JXStatus GetItemIds(std::vector<std::int32_t>& ids);
  JXStatus GetItems(std::int32_t id, std::vector<JXXProfileEntry>& entries) const;
  JXStatus GetItem(std::int32_t id, JXXProfileEntry& entry) const;
  bool IsEnabled(std::int32_t id) const;

 private:
  const JXProfileItem* FirstItem(std::int32_t id) const;

  const CJXXProfile* profile_ = nullptr;
  bool firstMirrorsSecond_ = false;
};

class CJXXlate {
 public:
  explicit CJXXlate(CJXXSdkData* owner);
  CJXXlate(const CJXXlate&) = delete;
  CJXXlate& operator=(const CJXXlate&) = delete;

  virtual ~CJXXlate();  // 0
  // `lineBreak` (3 bytes) may receive the application's line break, at most 2 characters.
  virtual JXStatus Open(std::int32_t callKind, std::int32_t category, std::int32_t subtype,
                        char* lineBreak) = 0;  // 1
  virtual JXStatus Close() = 0;                // 2
  virtual JXStatus BeginExport(std::int32_t* recordCount, std::int32_t* syncKind,
                               std::int32_t since) = 0;                     // 3
  virtual JXStatus EndExport(JXStatus runResult) = 0;                       // 4
  virtual JXStatus BeginImport() = 0;                                       // 5
  virtual JXStatus EndImport(JXStatus runResult, std::int32_t* stamp) = 0;  // 6
  // 3001 skips the record, 4006 ends the records.
  virtual JXStatus ReadNextRecord(std::int32_t* recordKind, std::string& id, std::string& name) = 0;  // 7
  virtual JXStatus EndReadRecord() = 0;                                                               // 8
  // uniqueId and recordId are the state's id texts (kJxIdTextSize bytes each); CommitWrite of an
  // added record leaves the new record's unique id in uniqueId, for the engine.
  virtual JXStatus PrepareWrite(std::int16_t action, char* uniqueId, char* recordId) = 0;  // 9
  virtual JXStatus CommitWrite(std::int16_t action, char* uniqueId, char* recordId) = 0;   // 10
  virtual JXStatus RemoveRecord(const char* uniqueId, const char* recordId) = 0;           // 11
  virtual JXStatus GetFieldValue(CJXXField* handle, std::string& text) = 0;                // 12
  virtual JXStatus PutFieldValue(CJXXField* handle, const char* value) = 0;                // 13
  virtual JXStatus GotoRecord(std::int32_t* recordKind, const char* id);                   // 14
  // Non-zero when the application stores the rule itself.
  virtual JXStatus CanStoreRepeat(const JXRepeatRule* rule);  // 15
  virtual JXStatus PutRepeat(const JXRepeatRule* rule);       // 16
  virtual JXStatus GetRepeat(JXRepeatRule* rule);             // 17
  virtual JXStatus RecordAccepted(const char* uniqueId);      // 18
  virtual JXStatus AdjustFieldValue(CJXXField* handle, const char* value,
                                    std::optional<std::string>& newText);                             // 19
  virtual JXStatus AdjustRepeat(RepeatRule* rule);                                                    // 20
  virtual JXStatus AdjustExclusions(std::int32_t* days, std::int32_t* count, std::int32_t capacity);  // 21
  // *session starts at 0; the value that the engine handed over is GetSessionValue().
  virtual JXStatus BeginSession(void** session);                                                     // 22
  virtual JXStatus EndSession(void* session);                                                        // 23
  virtual JXStatus UpdateFields(CJXXList* input, CJXXList* output);                                  // 24
  virtual JXStatus BeforePutRecord();                                                                // 25
  virtual JXStatus AfterPutRecord();                                                                 // 26
  virtual JXStatus BeginOrderedWrite(std::int32_t recordCount);                                      // 27
  virtual JXStatus QueueRecord(std::int32_t recordNumber, std::uint32_t outcome);                    // 28
  virtual JXStatus StartReplay();                                                                    // 29
  virtual JXStatus NextQueued(std::int32_t* recordNumber);                                           // 30
  virtual JXStatus EndOrderedWrite();                                                                // 31
  virtual JXStatus GetVersion(const std::int32_t** version);                                         // 32
  virtual JXStatus WhatFolders(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);  // 33
  virtual JXStatus GetNews(std::int32_t stamp);                                                      // 34
  virtual JXStatus DeleteAll();                                                                      // 35
  // Called with every translator failure that the glue reports; may change the code and write
  // texts (each kJxErrorTextSize characters at most) into the two outputs, either of them null.
  virtual JXStatus FilterError(JXStatus code, char* text1, char* text2);  // 36
  virtual JXStatus Reserved37();                                          // 37
  virtual JXStatus Reserved38();                                          // 38
  virtual JXStatus Reserved39();                                          // 39
  virtual JXStatus Reserved40();                                          // 40

  // Services.
  int BindFieldNames(const JXXHandlerEntry* table);
  void UseRecordIdFile();
  std::int32_t GetFieldCount() const;
  CJXXField* GetFieldHandle(std::int32_t index) const;
  JXStatus GetField(const char* name, std::string& text);
  std::int32_t FieldChanged(const char* name);
  std::int32_t GetCategory() const;
  std::int32_t GetSubType() const;
  const char* GetApplicationName() const;
  std::int32_t GetFieldMapId() const;
  const char* GetFormName() const;
  const char* GetEnginePath() const;
  void LogMessage(int message, const char* first, const char* second) const;
  int GetConfigDir(char* buffer, int size) const;
  int GetDataDir(char* buffer, int size) const;
  void GetHistoryFile(char* path, std::int32_t* applicationId,
                      std::int32_t* category) const;  // path: MAX_PATH
  CJXXConfig& GetConfig();
  CJXXProfAcc& GetProfileAccess() const;
  bool IsSynchronize() const;
  JXStatus Yield() const;

  JXEnvContext* Context() const;
  JXTransState* State() const;
  CJXXSdkData* Owner() const { return owner_; }
  std::int32_t GetSessionValue() const;

 protected:
  std::int32_t callKind_;

 private:
  CJXXSdkData* owner_;
  std::vector<char> fieldBuffer_;  // values read outside the write pass
  mutable char appName_[10] = {};
  mutable char formName_[26] = {};
  mutable char enginePath_[MAX_PATH] = {};
  std::int32_t reserved_ = 0;
  CJXXConfig config_;
  std::int32_t version_[3] = {};
};
