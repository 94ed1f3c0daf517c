// The translator of the Notes plug-in: maps the SDK's record and field operations onto the
// database layer, the item table of the category and the special item rules, and composes a
// record's items at commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lncpp.h"
#include "notes/rules/item_tables.h"
#include "notes/session/notes_config.h"
#include "notes/store/folder_map.h"
#include "notes/store/notes_access.h"
#include "sdk/translator/cjx_xlate.h"

namespace tess::notes {

inline constexpr std::size_t kResultLimit = 32000;

// The translator of every export, import and session call; null when memory fails. Sets the C
// locale to the system code page once per process.
CJXXlate* CreateNotesTranslator(CJXXSdkData* owner);

class C_LotusNotes_Xlate : public CJXXlate {
 public:
  explicit C_LotusNotes_Xlate(CJXXSdkData* owner);
  ~C_LotusNotes_Xlate() override;

  JXStatus Open(std::int32_t callKind, std::int32_t category, std::int32_t subtype, char* lineBreak) override;
  JXStatus Close() override;
  JXStatus BeginExport(std::int32_t* recordCount, std::int32_t* syncKind, std::int32_t since) override;
  JXStatus EndExport(JXStatus runResult) override;
  JXStatus BeginImport() override;
  JXStatus EndImport(JXStatus runResult, std::int32_t* stamp) override;
  JXStatus ReadNextRecord(std::int32_t* recordKind, std::string& id, std::string& name) override;
  JXStatus EndReadRecord() override;
  JXStatus PrepareWrite(std::int16_t action, char* uniqueId, char* recordId) override;
  JXStatus CommitWrite(std::int16_t action, char* uniqueId, char* recordId) override;
  JXStatus RemoveRecord(const char* uniqueId, const char* recordId) override;
  JXStatus GetFieldValue(CJXXField* handle, std::string& text) override;
  JXStatus PutFieldValue(CJXXField* handle, const char* value) override;
  JXStatus GotoRecord(std::int32_t* recordKind, const char* id) override;
  JXStatus CanStoreRepeat(const JXRepeatRule* rule) override;
  JXStatus PutRepeat(const JXRepeatRule* rule) override;
  JXStatus GetRepeat(JXRepeatRule* rule) override;
  JXStatus BeginSession(void** session) override;
  JXStatus EndSession(void* session) override;
  JXStatus UpdateFields(CJXXList* input, CJXXList* output) override;
  JXStatus BeforePutRecord() override;
  JXStatus WhatFolders(std::intptr_t listFlag, std::intptr_t category, std::intptr_t folderFlags,
                       std::intptr_t memory) override;
  JXStatus GetNews(std::int32_t stamp) override;

  JXStatus LoadFolderMap();
  void ResetRuleValues();

  // Commit composition.
  JXStatus ComposeAll();
  JXStatus ComposeItem(std::uint32_t includeMask, int composite);

  // Special item handlers.
  JXStatus getAlarm(CJXXField* handle, std::string& text);
  JXStatus putAlarm(CJXXField* handle, const char* value);
  JXStatus getAlarmDate(CJXXField* handle, std::string& text);
  JXStatus putAlarmDate(CJXXField* handle, const char* value);
  JXStatus putAlarmDescription(CJXXField* handle, const char* value);
  JXStatus adjustAlarmDescription(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getAlarmTime(CJXXField* handle, std::string& text);
  JXStatus putAlarmTime(CJXXField* handle, const char* value);
  JXStatus putBusyPriority(CJXXField* handle, const char* value);
  JXStatus putViewIcon(CJXXField* handle, const char* value);
  JXStatus putAppointmentType(CJXXField* handle, const char* value);
  JXStatus putAssignState(CJXXField* handle, const char* value);
  JXStatus getFlagOne(CJXXField* handle, std::string& text);
  JXStatus putBookFreeTime(CJXXField* handle, const char* value);
  JXStatus adjustBookFreeTime(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus putCalendarDate(CJXXField* handle, const char* value);
  JXStatus adjustCalendarDate(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getCalendarDateTime(CJXXField* handle, std::string& text);
  JXStatus putCalendarDateTime(CJXXField* handle, const char* value);
  JXStatus adjustCalendarDateTime(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getCategories(CJXXField* handle, std::string& text);
  JXStatus putCategories(CJXXField* handle, const char* value);
  JXStatus putDueDateTime(CJXXField* handle, const char* value);
  JXStatus getDueState(CJXXField* handle, std::string& text);
  JXStatus putDueState(CJXXField* handle, const char* value);
  JXStatus putDuration(CJXXField* handle, const char* value);
  JXStatus getEndDate(CJXXField* handle, std::string& text);
  JXStatus putEndDate(CJXXField* handle, const char* value);
  JXStatus adjustEndDate(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getEndDateTime(CJXXField* handle, std::string& text);
  JXStatus putEndDateTime(CJXXField* handle, const char* value);
  JXStatus adjustEndDateTime(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getImportance(CJXXField* handle, std::string& text);
  JXStatus putImportance(CJXXField* handle, const char* value);
  JXStatus adjustImportance(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus putOrgConfidential(CJXXField* handle, const char* value);
  JXStatus putStartDateTime(CJXXField* handle, const char* value);
  JXStatus getSubject(CJXXField* handle, std::string& text);
  JXStatus putSubject(CJXXField* handle, const char* value);
  JXStatus getAddressList(CJXXField* handle, std::string& text);
  JXStatus putAddressList(CJXXField* handle, const char* value);
  JXStatus adjustAddressList(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getPostmark(CJXXField* handle, std::string& text);
  JXStatus putPostmark(CJXXField* handle, const char* value);
  JXStatus adjustPostmark(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getMessageRead(CJXXField* handle, std::string& text);
  JXStatus putMessageRead(CJXXField* handle, const char* value);
  JXStatus getBody(CJXXField* handle, std::string& text);
  JXStatus putBody(CJXXField* handle, const char* value);
  JXStatus putRoomFlag(CJXXField* handle, const char* value);
  JXStatus putRoomToReserve(CJXXField* handle, const char* value);
  JXStatus getReturnReceipt(CJXXField* handle, std::string& text);
  JXStatus putReturnReceipt(CJXXField* handle, const char* value);
  JXStatus adjustReceiptFlag(CJXXField* handle, const char* value, std::optional<std::string>& text);
  JXStatus getDeliveryReport(CJXXField* handle, std::string& text);
  JXStatus putDeliveryReport(CJXXField* handle, const char* value);

  // The posted-date step at commit of an email document.
  JXStatus PostedDateAtCommit();

  C_LotusNotes_Access& Access() { return access_; }
  C_LotusNotes_FieldTable& Fields() { return fields_; }
  std::int16_t WriteAction() const { return static_cast<std::int16_t>(writeAction_); }

 private:
  NotesConfig notesConfig();
  bool alarmMoment(LNDatetime& moment);
  JXStatus putToDoDate(CJXXField* handle, const char* value);
  JXStatus selectTable();
  // The ordinary put with the item write override: writes even an unchanged field.
  JXStatus overrideWrite(CJXXField* handle, const char* value);
  JXStatus ordinaryGet(CJXXField* handle, std::string& text);
  std::string noteText(const char* item, char letter = kLetterText);
  std::string appointmentType();
  JXStatus composeTimeRange();
  JXStatus composeDateTime();
  JXStatus composeText();
  JXStatus putText(const char* item, const std::string& text, LNITEMTYPE type, std::uint16_t flags);
  bool creating() const { return writeAction_ == kJxWriteReplace || writeAction_ == kJxWriteAdd; }

  std::int32_t writeAction_ = kJxWriteLocated;
  std::int32_t composePending_ = 1;
  std::int32_t noCurrentNote_ = 0;
  std::int32_t itemWriteOverride_ = 0;
  FolderMap folderMap_;
  std::int32_t readFlag_ = 0;
  std::string result_;
  LNDatetime posted_;
  std::int32_t postedDateSet_ = 0;
  std::int32_t postedTimeSet_ = 0;
  std::int32_t notifyFlag_ = 0;
  std::int32_t startDay_ = -1;
  std::int32_t startTime_ = -1;
  std::int32_t endDay_ = -1;
  std::int32_t endTime_ = -1;
  std::int32_t alarmDay_ = -1;
  C_LotusNotes_Access access_;
  C_LotusNotes_FieldTable fields_;
  LNString notesText_;
  std::string work_;
};

}  // namespace tess::notes
