// The Notes translator's record and field operations.
#include "notes/notes_xlate.h"

#include <clocale>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/bounded_text.h"
#include "base/lazy.h"
#include "notes/notes_map_table.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "sdk/support/dates.h"
#include "sdk/translator/sdk_glue.h"

namespace tess::notes {
namespace {

constexpr char kFolderGroup[] = "_FolderGroup";
constexpr std::int16_t kRuleTypeDuration = 0;

bool serverModeNow() {
  if (const C_LotusNotes_Global* global = notesGlobal()) return global->serverMode;
  return false;
}

// The engine's profile as the email folder map reads it.
class EngineFolderProfile final : public FolderProfile {
 public:
  explicit EngineFolderProfile(CJXXProfAcc& profile) : profile_(profile) {}
  JXStatus profileId(std::int32_t* id) override { return profile_.GetProfileId(id); }
  JXStatus itemIds(std::vector<std::int32_t>* ids) override { return profile_.GetItemIds(*ids); }
  JXStatus item(std::int32_t id, ProfileEntry* entry) override {
    JXXProfileEntry read;
    const JXStatus status = profile_.GetItem(id, read);
    *entry = converted(read);
    return status;
  }
  bool isEnabled(std::int32_t id) override { return profile_.IsEnabled(id); }
  JXStatus items(std::int32_t id, std::vector<ProfileEntry>* entries) override {
    std::vector<JXXProfileEntry> read;
    const JXStatus status = profile_.GetItems(id, read);
    entries->clear();
    for (const auto& entry : read) entries->push_back(converted(entry));
    return status;
  }

 private:
  static ProfileEntry converted(const JXXProfileEntry& e) {
    return {e.value, e.texts[0], e.texts[1], e.texts[2]};
  }
  CJXXProfAcc& profile_;
};

}  // namespace

C_LotusNotes_Xlate::C_LotusNotes_Xlate(CJXXSdkData* owner) : CJXXlate(owner) {
  SetFolderRequest(access_, 0, 0, 0);
  // The mail folder scan gives the engine control between runs of notes.
  access_.email.SetYield([this] { return Yield(); });
  result_.reserve(256);
}

C_LotusNotes_Xlate::~C_LotusNotes_Xlate() = default;

NotesConfig C_LotusNotes_Xlate::notesConfig() { return NotesConfig(GetConfig().Path()); }

JXStatus C_LotusNotes_Xlate::selectTable() {
  if (!fields_.Select(GetFieldMapId(), GetCategory(), GetSubType()))
    return JXUTErr(kSourcePlugin, __LINE__, GetCategory(), kJxCannotAccessDatabaseApp);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::Open(std::int32_t callKind, std::int32_t category, std::int32_t,
                                  char* lineBreak) {
  BindFieldNames(kNotesMapTable);
  if (category == kCategoryEmail && callKind != kJxCallKindGetNews) {
    if (const JXStatus loaded = LoadFolderMap(); loaded != kJxOk) return loaded;
  } else if (!serverModeNow()) {
    UseRecordIdFile();
  }
  if (lineBreak) copyText({lineBreak, 3}, "\n");
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::Close() { return kJxOk; }

JXStatus C_LotusNotes_Xlate::BeginExport(std::int32_t* recordCount, std::int32_t* syncKind,
                                         std::int32_t since) {
  if (const JXStatus selected = selectTable(); selected != kJxOk) return selected;
  C_LotusNotes_Global* global = notesGlobal();
  if (!global) return JXUTErrS(kSourcePlugin, __LINE__, "No Notes session", kJxLogonFailed);
  if (const JXStatus opened =
          access_.OpenCategory(GetFieldMapId(), GetCategory(), GetSubType(), &folderMap_, kOpenExport);
      opened != kJxOk) {
    LogMessage(opened, nullptr, nullptr);
    return opened;
  }
  if (GetCategory() == kCategoryEmail) {
    global->sinceTime = access_.ReadSyncStamp(since);
    global->emailEngineStamp = since;
  } else {
    global->sinceTime = since;
    global->emailEngineStamp = 0;
  }
  if (access_.SetSyncMode(syncKind) != kJxOk)
    return JXUTErr(kSourcePlugin, __LINE__, kJxCannotInitApi, kJxCannotInitApi);
  global->syncKind = *syncKind;

  if (*syncKind == kSyncRepaired && !IsSynchronize()) return kJxOk;
  LNDatetime lastModified;
  if (access_.GetDataLastModified(&lastModified) == kJxOk) {
    const auto stamp = static_cast<std::int32_t>(DatetimeToTimeValue(lastModified));
    global->dataStamp = stamp;
    if (global->sinceTime == stamp || global->sinceTime == stamp + 1) global->dataStamp = stamp + 1;
  }
  if (const JXStatus counted = access_.GetRecordCount(recordCount, GetFormName(), &folderMap_, this);
      counted != kJxOk)
    return JXUTErr(kSourcePlugin, __LINE__, counted, kJxCannotReadRecord);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::EndExport(JXStatus) { return access_.Close(notesConfig()); }

JXStatus C_LotusNotes_Xlate::BeginImport() {
  if (const JXStatus selected = selectTable(); selected != kJxOk) return selected;
  if (!notesGlobal()) return JXUTErrS(kSourcePlugin, __LINE__, "No Notes session", kJxLogonFailed);
  if (const JXStatus opened =
          access_.OpenCategory(GetFieldMapId(), GetCategory(), GetSubType(), &folderMap_, kOpenImport);
      opened != kJxOk) {
    LogMessage(opened, nullptr, nullptr);
    return JXUTErr(kSourcePlugin, __LINE__, opened, kJxImportCannotOpen);
  }
  return StartEmailImport(access_);
}

JXStatus C_LotusNotes_Xlate::EndImport(JXStatus, std::int32_t* stamp) {
  C_LotusNotes_Global* global = notesGlobal();
  if (stamp && global)
    *stamp = GetCategory() == kCategoryEmail ? access_.WriteSyncStamp() : global->dataStamp;
  if (const JXStatus closed = access_.Close(notesConfig()); closed != kJxOk) return closed;
  return EndEmailImport(access_);
}

JXStatus C_LotusNotes_Xlate::ReadNextRecord(std::int32_t* recordKind, std::string& id, std::string&) {
  noCurrentNote_ = 0;
  JXStatus result = kJxOk;
  for (;;) {
    result = access_.GetNextRecord(recordKind);
    if (const std::int32_t reason = access_.SkipReason()) {
      LogMessage(reason, notesGlobal() ? notesGlobal()->traceLine.c_str() : "", nullptr);
      access_.ClearSkipReason();
    }
    if (result != kRecordSkip) break;
  }
  if (result == kJxEndOfFile || (result == kJxOk && *recordKind == kRecordDeleted)) noCurrentNote_ = 1;
  if (result == kJxEndOfFile || result == kRecordGone) return result;
  if (result != kJxOk) return kJxCannotReadRecord;
  const char* text = nullptr;
  if (access_.GetRecordID(&text) != kJxOk) return kJxCannotReadRecord;
  id = text;
  fields_.Reset();
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::EndReadRecord() {
  if (access_.ReadFailed())
    return JXUTErrS(kSourcePlugin, __LINE__, "an item of the record could not be read", kJxCannotReadRecord);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::GotoRecord(std::int32_t* recordKind, const char* id) {
  const JXStatus found = access_.FindRecord(id);
  if (found == kRecordDeleted) {
    *recordKind = kRecordDeleted;
    return kRecordGone;
  }
  if (found != kJxOk) return kJxCannotReadRecord;
  fields_.Reset();
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::PrepareWrite(std::int16_t action, char* uniqueId, char*) {
  composePending_ = 1;
  postedDateSet_ = postedTimeSet_ = 0;
  writeAction_ = action;
  access_.ClearWriteFailed();
  // Each record starts without a folder request: one that an earlier record left must not file,
  // move or send this one.
  SetFolderRequest(access_, 0, 0, 0);
  ResetRuleValues();
  JXStatus result = kJxOk;
  switch (action) {
    case kJxWriteReplace:
    case kJxWriteAdd:
      result = access_.CreateRecord();
      break;
    case kJxWriteChange:
      result = access_.FindRecord(uniqueId);
      break;
    case kJxWriteLocated:
      fields_.Reset();
      ClearRecipientList(access_);
      return kJxFlagNoWrite;
    default:
      fields_.Reset();
      ClearRecipientList(access_);
      return kJxOk;
  }
  if (result > kJxLastSoftFlag) return kJxCannotWriteRecord;
  fields_.Reset();
  ClearRecipientList(access_);
  return result;
}

JXStatus C_LotusNotes_Xlate::CommitWrite(std::int16_t action, char* uniqueId, char* recordId) {
  if (composePending_) ComposeAll();
  if (access_.WriteFailed())
    return JXUTErrS(kSourcePlugin, __LINE__, "an item of the record could not be written",
                    kJxCannotWriteRecord);
  JXStatus result = kJxOk;
  const auto takeId = [uniqueId](const std::string& id) {
    if (uniqueId) copyText({uniqueId, kJxIdTextSize}, id.substr(0, kJxMaxRecordText));
  };
  std::string newId;
  // The read mark belongs to the note written, not to the one a replacing write deletes.
  NOTEID written = 0;
  switch (action) {
    case kJxWriteReplace: {
      const std::string replaced = uniqueId ? uniqueId : "";
      if (access_.CommitRecord(&newId) != kJxOk) return kJxCannotWriteRecord;
      written = access_.CurrentNote().GetNoteID();
      if (!replaced.empty()) result = RemoveRecord(replaced.c_str(), recordId);
      takeId(newId);
      break;
    }
    case kJxWriteAdd:
      if (access_.CommitRecord(&newId) != kJxOk) return kJxCannotWriteRecord;
      takeId(newId);
      break;
    case kJxWriteChange:
      result = access_.PutRecord();
      break;
    default:
      break;
  }
  if (result > kJxLastSoftFlag) return kJxCannotWriteRecord;
  return SetMessageReadFlag(access_, readFlag_, written);
}

JXStatus C_LotusNotes_Xlate::RemoveRecord(const char* uniqueId, const char*) {
  return access_.DeleteRecord(uniqueId) != kJxOk ? kJxCannotWriteRecord : kJxOk;
}

JXStatus C_LotusNotes_Xlate::ordinaryGet(CJXXField* handle, std::string& text) {
  text.clear();
  if (!fields_.Find(handle->GetName()))
    return JXUTErrS(kSourcePlugin, __LINE__, handle->GetName(), kJxFlagNoWrite);
  C_LotusNotes_FieldTable row = fields_;
  if (row.FlagTest(kRowDerived)) {
    const char* first = row.FirstPart();
    if (!first || !row.Find(first))
      return JXUTErrS(kSourcePlugin, __LINE__, handle->GetName(), kJxFlagNoWrite);
  }
  if (!row.GroupEnabled() || !access_.HasItem(row.Row().name)) return kJxOk;
  const char* value = nullptr;
  if (access_.GetField(row.Row().name, &value, static_cast<char>(handle->GetType()), 0) != kJxOk)
    return JXUTErrS(kSourcePlugin, __LINE__, handle->GetName(), kJxFlagNoWrite);
  text = value;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::GetFieldValue(CJXXField* handle, std::string& text) {
  if (std::strcmp(handle->GetName(), kFolderGroup) == 0) {
    text = GetCurrentEntryFolderText(access_);
    return kJxOk;
  }
  return ordinaryGet(handle, text);
}

JXStatus C_LotusNotes_Xlate::PutFieldValue(CJXXField* handle, const char* value) {
  const char* name = handle->GetName();
  const std::string text = value ? value : "";
  if (std::strcmp(name, kFolderGroup) == 0) {
    bool matched = false;
    const bool unchanged = writeAction_ != kJxWriteAdd && FieldChanged(name) == 0;
    const NOTEID current = access_.HasCurrentNote() ? access_.CurrentNote().GetNoteID() : 0;
    const JXStatus put = access_.email.PutFolderGroup(text, unchanged, folderMap_, current, &matched);
    // An empty value asks for no folder, and the record is still written: the record write ends
    // at a field that answers 1, and the note made for it would never be saved.
    if (matched) return put == kJxFlagNoWrite ? kJxOk : put;
  }
  if (!itemWriteOverride_ && writeAction_ == kJxWriteChange && FieldChanged(name) == 0) return kJxOk;
  if (!fields_.Find(name)) return JXUTErrS(kSourcePlugin, __LINE__, name, kJxFlagNoWrite);
  ItemRow& row = fields_.Row();
  if (row.flags & kGroupOptional) {
    if (text.empty()) {
      if (access_.HasItem(row.name)) access_.deleteField(row.name);
      row.flags &= ~kRowInclude;
      return kJxOk;
    }
    row.flags |= kRowInclude;
  }
  if ((row.flags & kRowDerived) || !fields_.GroupEnabled()) return kJxOk;
  std::string written = text;
  const int letter = handle->GetType();
  if (letter == kLetterDate && JXIsValidDate(text.c_str())) {
    LNDatetime date;
    DatetimeFromDateText(text.c_str(), date);
    written = date.GetText().str();
  } else if (letter == kLetterTime && JXIsValidTime(text.c_str())) {
    LNDatetime time;
    DatetimeFromTimeText(text.c_str(), time);
    written = time.GetText().str();
  }
  const JXStatus put = access_.HasItem(row.name)
                           ? access_.PutField(row.name, written.c_str())
                           : access_.CreateField(row.name, written.c_str(), row.type, row.itemFlags);
  if (put != kJxOk) return kJxCannotWriteRecord;
  row.written = 1;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::CanStoreRepeat(const JXRepeatRule* rule) {
  return rule && rule->basic.type == kRuleTypeDuration ? 1 : 0;
}

JXStatus C_LotusNotes_Xlate::PutRepeat(const JXRepeatRule* rule) {
  if (rule && rule->basic.type == kRuleTypeDuration) access_.PutDurationRepeat(&rule->basic);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::GetRepeat(JXRepeatRule* rule) {
  if (noCurrentNote_ || !access_.HasItem("AppointmentType")) return kJxOk;
  const char* type = nullptr;
  const JXStatus read = access_.GetField("AppointmentType", &type, kLetterNumber, 0);
  // An all-day entry without "Duration" keeps the rule as it is: the read's result stands.
  if (read == kJxOk && type[0] == '2') access_.GetDurationRepeat(&rule->basic);
  return read;
}

JXStatus C_LotusNotes_Xlate::UpdateFields(CJXXList* input, CJXXList* output) {
  // The labels go back as they came: the list is only copied.
  if (const JXStatus copied = output->Copy(*input); copied != kJxOk)
    return JXUTErr(kSourcePlugin, __LINE__, copied, copied);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::BeforePutRecord() {
  postedDateSet_ = postedTimeSet_ = 0;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::BeginSession(void** session) {
  SessionFolders folders;
  char buffer[MAX_PATH + 1] = {};
  if (GetConfigDir(buffer, MAX_PATH)) folders.configDir = buffer;
  char data[MAX_PATH] = {};
  if (GetDataDir(data, MAX_PATH - 1)) folders.dataDir = data;
  return BeginNotesSession(this, folders, session);
}

JXStatus C_LotusNotes_Xlate::EndSession(void*) { return EndNotesSession(); }

JXStatus C_LotusNotes_Xlate::WhatFolders(std::intptr_t listFlag, std::intptr_t category,
                                         std::intptr_t folderFlags, std::intptr_t memory) {
  const bool begunHere = !notesSessionBegun();
  if (begunHere)
    if (const JXStatus begun = BeginSession(nullptr); begun != kJxOk)
      return JXUTErr(kSourcePlugin, __LINE__, begun, begun);
  const JXStatus result = WhatFoldersOfMail(access_, listFlag, category, folderFlags, memory);
  if (begunHere) EndSession(nullptr);
  return result;
}

JXStatus C_LotusNotes_Xlate::GetNews(std::int32_t stamp) {
  char path[MAX_PATH] = {};
  std::int32_t fieldMapId = 0, category = 0;
  GetHistoryFile(path, &fieldMapId, &category);
  Open(kJxCallKindGetNews, category, 0, nullptr);
  C_LotusNotes_Global* global = notesGlobal();
  if (!global) return JXUTErrS(kSourcePlugin, __LINE__, "No Notes session", kJxLogonFailed);
  if (const JXStatus opened = access_.OpenCategory(fieldMapId, category, 0, &folderMap_, kOpenNews);
      opened != kJxOk) {
    if (opened == kJxCannotAccessDatabaseApp) return kJxCategoryNotSupported;
    LogMessage(opened, nullptr, nullptr);
    return JXUTErr(kSourcePlugin, __LINE__, opened, opened);
  }
  if (category == kCategoryEmail) {
    global->sinceTime = access_.ReadSyncStamp(stamp);
    global->emailEngineStamp = stamp;
  } else {
    global->sinceTime = stamp;
    global->emailEngineStamp = 0;
  }
  std::int32_t kind = 0;
  if (access_.SetSyncMode(&kind) != kJxOk) return kJxCannotInitApi;
  if (kind == kSyncRepaired) return kJxSlowSyncNeeded;
  LNDatetime lastModified;
  access_.GetDataLastModified(&lastModified);
  const auto changed = static_cast<std::int32_t>(DatetimeToTimeValue(lastModified));
  access_.Close(notesConfig());
  return global->sinceTime < changed ? kJxDatabaseChanged : kJxNothingNew;
}

JXStatus C_LotusNotes_Xlate::LoadFolderMap() {
  char path[MAX_PATH] = {};
  std::int32_t fieldMapId = 0, category = 0;
  GetHistoryFile(path, &fieldMapId, &category);
  EngineFolderProfile profile(GetProfileAccess());
  return ::tess::notes::LoadFolderMap(profile, folderMap_, notifyFlag_);
}

void C_LotusNotes_Xlate::ResetRuleValues() { startDay_ = startTime_ = endDay_ = endTime_ = alarmDay_ = -1; }

}  // namespace tess::notes

namespace tess::notes {

namespace {
// The ANSI code page's locale, set once for each load of the plug-in.
struct AnsiLocale {
  bool set = std::setlocale(LC_ALL, ".ACP") != nullptr;
};
tess::Lazy<AnsiLocale> g_ansiLocale;
}  // namespace

CJXXlate* CreateNotesTranslator(CJXXSdkData* owner) {
  g_ansiLocale.get();
  try {
    return std::make_unique<C_LotusNotes_Xlate>(owner).release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tess::notes
