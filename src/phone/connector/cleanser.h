// The connector's cleansing of one record before the engine writes it: each field value is
// offered in turn and handed back changed when the phone could not keep it as it is. Later
// fields' rules use what earlier ones saved (event date and time, alarm flag).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "idl/data_api.h"

struct FieldTableEntry;

namespace tess::connector {

class Cleanser {
 public:
  static constexpr std::size_t kOutputSize = 2049;

  // Clears the whole state for a new record of `recordType`.
  void beginRecord(int recordType);
  // Clears the flags at the end of a record.
  void endRecord();
  // Clears the saved texts and alarm flags before a record is written.
  void beginWrite();

  // Cleanses one field by its engine label. Returns the replacement (which lives in this object
  // until the next call) or null when the value stays as it is.
  const char* cleanse(std::string_view label, const char* value, IFWNXlatorDataApi* dataApi);

  // For a to-do's WriteField: what the cleansing of those fields would have saved.
  void saveToDoDueDate(std::string_view value);
  void saveAlarmDate(std::string_view value) { alarmDate_ = std::string(value.substr(0, kSavedTextSize)); }
  // The alarm time to write in place of an empty one, if the alarm rule moves it.
  const char* alarmTimeFor(std::string_view alarmTime);

  int recordType() const { return recordType_; }
  void setOtherApplicationIsNotes(bool notes) { notesAlarmsOff_ = notes; }

 private:
  static constexpr std::size_t kSavedTextSize = 20;

  const char* replace(std::string_view text);
  const char* stringRule(const FieldTableEntry& row, const char* value, const char* replaced);
  const char* sectionRule(const FieldTableEntry& row, const char* value, const char* replaced);
  const char* categoryRule(const char* value, const char* replaced);

  int recordType_ = -1;
  std::array<char, kOutputSize> output_{};
  bool cleansed_ = false;
  std::string eventDate_;
  std::string eventTime_;
  std::string alarmDate_;
  std::string cleansedStartTime_;
  bool alarmFlag_ = false;
  bool alarmGiven_ = false;
  bool notesAlarmsOff_ = false;
};

}  // namespace tess::connector
