// OrgFile: one Organizer file as one translation (one data category in one direction) reads
// and writes it: opening the file and choosing the sections of the wanted kind, reading
// records field by field, and writing, changing, replacing and deleting them.
//
// It works on the engine context and the Organizer file library alone; the plug-in's data
// class hands the driver's slots on to it. Engine field values pass as text, in the SDK's
// date and time forms. Every failure is reported once, where it arises, and passed up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "contracts/organizer_fields.h"
#include "contracts/orgapi.h"
#include "organizer/api/org_api_library.h"
#include "organizer/api/org_file_access.h"
#include "organizer/file/org_session.h"
#include "organizer/values/alarm_times.h"
#include "organizer/values/pending_values.h"
#include "organizer/values/planner_keys.h"

namespace tess::organizer {

// Codes of the translator layer that the Organizer file gives.
inline constexpr JXStatus kOrgRepeatFannedOut = 4081;   // the repeat cannot be stored: fan it out
inline constexpr JXStatus kOrgEngineCallFailed = 4088;  // an engine call failed
inline constexpr JXStatus kOrgChangeCheckFailed = 4093;

// Write actions (the driver's sAction).
enum OrgWriteAction : std::int16_t {
  kActionReplace = 0,  // add a new record in place of the one with the given unique id
  kActionAdd = 3,
  kActionChange = 4,
  kActionAccepted = 8,
  kActionDelete = 9,
};

// Open modes of a translation.
enum OrgOpenMode : int { kOpenForReading = 1, kOpenForWriting = 2 };

// A field of the engine's record: its engine name and its type letter.
struct OrgFieldRef {
  std::string_view name;
  char letter = 'A';
};

class OrgFile {
 public:
  // The most characters of a value handed to the engine; longer notes are cut with warning 4010.
  static constexpr std::size_t kMaxValueText = 31999;

  explicit OrgFile(JXEnvContext* ctx);
  ~OrgFile();
  OrgFile(const OrgFile&) = delete;
  OrgFile& operator=(const OrgFile&) = delete;

  // The session's API, initialised once per session; nothing to import sets Open and Close idle.
  JXStatus Init(JXEnvContext* ctx);
  // Copies the empty-file template over the context's data file.
  JXStatus PrepareFile(JXEnvContext* ctx);
  JXStatus Open(JXEnvContext* ctx, int mode);
  JXStatus Close(JXEnvContext* ctx);

  // Adds the records of every listed section to `count`.
  JXStatus CountRecords(JXEnvContext* ctx, std::int32_t& count);
  // The next record of the listed sections; 4006 at the end.
  JXStatus ReadNextRecord(JXEnvContext* ctx);
  // 1 (no write) for a record dated before 1900, which is marked RANGE.
  JXStatus EndRead(JXEnvContext* ctx);

  JXStatus GetField(JXEnvContext* ctx, const OrgFieldRef& field, std::string& value);
  // `action` is the driver's action for the record being written.
  JXStatus PutField(JXEnvContext* ctx, std::int16_t action, const OrgFieldRef& field, std::string value);

  JXStatus BeginWrite(JXEnvContext* ctx, std::int16_t action, std::int32_t index);
  // Writes the gathered record; `uniqueIdOut` receives the unique id text the engine keeps for
  // a new record (empty when it keeps the one it had).
  JXStatus EndWrite(JXEnvContext* ctx, std::int16_t action, std::int32_t index, std::string& uniqueIdOut);
  JXStatus DeleteRecord(JXEnvContext* ctx, std::string_view uniqueIdText);

  JXStatus CanStoreRepeat(const JXRepeatRule& rule) const;
  JXStatus PutRepeat(JXEnvContext* ctx, std::int16_t action, const JXRepeatRule& rule);
  JXStatus GetRepeat(JXEnvContext* ctx, JXRepeatRule& rule, bool& hasRepeat);

  std::string GetRecordID() const;
  void SetRecordID(std::string_view text);
  JXStatus GetUniqueID(std::string& text);
  void SetUniqueID(std::string_view text);
  static std::string ExportCoded(std::string_view text);
  static std::string ImportCoded(std::string_view text);

  // Values on their way to the engine, and from it (PutField calls the second).
  void AdjustOutgoingField(JXEnvContext* ctx, std::string_view name, std::string& value);
  void AdjustIncomingField(JXEnvContext* ctx, std::string_view name, std::string& value);

  // A note in RTF for the plain text `value`: 4003 when the resource library lacks its texts.
  JXStatus TextToRtf(JXEnvContext* ctx, std::string_view field, std::string& value);

  std::int32_t sectionKind() const { return kind_; }
  bool resourcesLoaded() const { return resources_ != nullptr; }

 private:
  struct Block;

  // Open and sections (org_file.cpp).
  JXStatus OpenFile(JXEnvContext* ctx, std::int32_t mode);
  JXStatus ListSections(JXEnvContext* ctx);
  JXStatus NextSection();
  void closeSection(orgapi::OrgHandle& section);
  void releaseRecord(orgapi::OrgHandle& record);
  bool notesBased() const;
  std::string resourceString(int id, std::size_t limit = 1023) const;
  orgapi::OrgHandle fileHandle() const;

  // Fields (org_file_fields.cpp).
  std::int32_t FindField(std::string_view name) const;
  const FieldEntry* entry(std::int32_t index) const;
  const void* stored(orgapi::OrgHandle record, std::int32_t id) const;
  // A field's type in the current section's table, or in `section` when given; 0 when unknown.
  std::int32_t storedType(std::int32_t id, orgapi::OrgHandle section = 0) const;
  // A number by the field's type (storedType); nothing when either cannot be read.
  std::optional<std::uint32_t> storedNumber(orgapi::OrgHandle record, std::int32_t id,
                                            orgapi::OrgHandle section = 0) const;
  std::optional<orgapi::OrgDateTime> storedDateTime(orgapi::OrgHandle record, std::int32_t id) const;
  std::string storedText(orgapi::OrgHandle record, std::int32_t id) const;
  JXStatus tableValue(JXEnvContext* ctx, const FieldEntry& e, const OrgFieldRef& field, std::string& value);
  JXStatus virtualValue(std::int32_t code, std::string& value);
  std::optional<DateAndTime> alarmMoment() const;
  JXStatus putVirtual(std::int32_t code, const std::string& value);
  JXStatus putTable(JXEnvContext* ctx, const FieldEntry& e, const OrgFieldRef& field, std::string& value);
  void dumpNote(const char* title, std::string_view text) const;
  void adjustPlannerField(JXEnvContext* ctx, std::string_view name, std::string& value) const;
  JXStatus fitForEngine(JXEnvContext* ctx, const OrgFieldRef& field, std::string& value) const;

  // Writes (org_file_write.cpp).
  JXStatus writeRecord(JXEnvContext* ctx, std::int16_t action, std::int32_t index);
  JXStatus createRecord(JXEnvContext* ctx, std::int16_t action, Block& block);
  void settleToDoDays(JXEnvContext* ctx, std::int16_t action);
  void completePlannerChange();
  JXStatus deleteByKey(const orgapi::OrgUniqueKey& key);
  JXStatus UpdateRecordFields(std::int16_t action, const orgapi::OrgUniqueKey& key, std::int32_t alarmField);
  JXStatus storePending(orgapi::OrgHandle record, PendingEntry& pending);
  JXStatus storeTimes(std::int16_t action, orgapi::OrgHandle record);
  JXStatus SetAlarm(std::int16_t action, orgapi::OrgHandle record, std::int32_t alarmField);
  JXStatus readUniqueId(orgapi::OrgHandle record);
  // Takes out the record a failed write made; the write's own failure stands.
  void discardNew(const orgapi::OrgUniqueKey& key);
  // Stores a value of a record being written (its type looked up in the current section's table,
  // or in `typeSection`); 4147 when the store fails. A change first keeps the value it replaces.
  JXStatus putValue(orgapi::OrgHandle record, std::int32_t field, std::int32_t length, const void* value,
                    orgapi::OrgHandle typeSection = 0);
  // Puts back every value of `record` that the change replaced, newest first.
  void putBack(orgapi::OrgHandle record);

  JXEnvContext* ctx_;
  const OrgApiLibrary* api_;
  HMODULE resources_ = nullptr;
  std::string alarmSoundDefault_;
  bool repeating_ = false;
  bool untimed_ = false;  // the engine emptied a Calendar entry's time
  std::int32_t alarmFieldsGiven_ = 0;
  PendingValues pending_;
  std::uint32_t recordId_ = 0;
  std::int32_t kind_ = kNoSection;
  std::uint32_t toDoStatus_ = 999;
  orgapi::OrgHandle alarmRecord_ = 0;
  orgapi::OrgHandle currentRecord_ = 0;
  orgapi::OrgHandle reminderSection_ = 0;
  orgapi::OrgHandle currentSection_ = 0;
  std::int32_t endOffsetMinutes_ = -1;
  std::int32_t startSeconds_ = -1;
  std::int32_t endSeconds_ = -1;  // an end time given without a start time
  std::int32_t toDoStartDay_ = -1;
  std::int32_t toDoDueDay_ = -1;
  orgapi::OrgUniqueKey uniqueId_{0, 0};
  std::optional<PlannerKeys> plannerKeys_;
  std::vector<FieldEntry> fields_;
  std::vector<std::string> sections_;
  std::string notesFileName_;  // the file opened for a Notes-based Organizer
  int verbosity_ = 0;
  OrgSession* session_ = nullptr;
  bool nothingToImport_ = false;
  bool endDateDiffers_ = false;
  std::int32_t sectionsOpened_ = 0;
  std::int32_t sectionRecords_ = 0;  // the records the current section says it holds
  std::int32_t readInSection_ = 0;   // the records read from it so far
  std::optional<std::string> wantedSection_;

  // A value that a change replaced, as the store takes it back.
  struct Replaced {
    orgapi::OrgHandle record = 0;
    std::int32_t field = 0;
    std::int32_t length = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Replaced> replaced_;
  bool keepReplaced_ = false;
};

}  // namespace tess::organizer
