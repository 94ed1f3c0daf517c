// Helpers of the special item rules, and the translator's ordinary reads and writes that the
// rules build on.
#include "notes/notes_rules_common.h"

#include "notes/notes_xlate.h"
#include "notes/rules/datetime_text.h"

namespace tess::notes {

bool readDatetime(C_LotusNotes_Xlate& xlate, const char* item, LNDatetime& value) {
  C_LotusNotes_Access& access = xlate.Access();
  if (!access.HasItem(item)) return false;
  const char* text = nullptr;
  if (access.GetField(item, &text, kLetterDate, 0) != kJxOk) return false;
  const std::string date = text;
  if (access.GetField(item, &text, kLetterTime, 1) != kJxOk) return false;
  const std::string time = text;
  if (date.empty() && time.empty()) return false;
  value = LNDatetime();
  DatetimeFromDateText(date.c_str(), value);
  DatetimeFromTimeText(time.c_str(), value);
  return true;
}

std::string datetimeText(std::int32_t day, std::int32_t seconds, bool dateOnly) {
  LNDatetime value;
  DatetimeFromDayNumber(day, value);
  if (!dateOnly) {
    if (seconds > 0)
      DatetimeFromSeconds(seconds, value);
    else
      value.SetTime(0, 0, 0, 0);
  }
  return value.GetText().str();
}

void markWritten(const C_LotusNotes_FieldTable& fields, const char* item) {
  C_LotusNotes_FieldTable row = fields;
  if (row.Find(item)) row.Row().written = 1;
}

bool wasWritten(const C_LotusNotes_FieldTable& fields, const char* item) {
  C_LotusNotes_FieldTable row = fields;
  return row.Find(item) && row.Row().written;
}

std::string C_LotusNotes_Xlate::noteText(const char* item, char letter) {
  const char* text = nullptr;
  if (!access_.HasItem(item) || access_.GetField(item, &text, letter, 0) != kJxOk) return {};
  return text;
}

std::string C_LotusNotes_Xlate::appointmentType() { return noteText("AppointmentType"); }

JXStatus C_LotusNotes_Xlate::overrideWrite(CJXXField* handle, const char* value) {
  itemWriteOverride_ = 1;
  const JXStatus result = PutFieldValue(handle, value);
  itemWriteOverride_ = 0;
  return result;
}

JXStatus C_LotusNotes_Xlate::putText(const char* item, const std::string& text, LNITEMTYPE type,
                                     std::uint16_t flags) {
  return access_.HasItem(item) ? access_.PutField(item, text.c_str())
                               : access_.CreateField(item, text.c_str(), type, flags);
}

}  // namespace tess::notes
