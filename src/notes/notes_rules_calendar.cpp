// Special item rules of calendar entries: alarms, appointment types, start and end, duration,
// free-time and confidential flags, categories and rooms.
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "notes/notes_rules_common.h"
#include "notes/notes_xlate.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/leading_number.h"
#include "notes/session/notes_status.h"
#include "sdk/support/dates.h"

namespace tess::notes {
namespace {

constexpr std::int32_t kEndOfDay = 23 * 3600 + 59 * 60;  // 23:59
constexpr std::int32_t kLastSecond = kEndOfDay + 1;      // 23:59:01
constexpr std::int32_t kFirstSecond = 1;                 // 00:00:01
constexpr std::int32_t kHour = 3600;

bool isNonzero(const char* value) { return value && leadingNumber(value) != 0; }

}  // namespace

// Rule 1: the alarm switch.
JXStatus C_LotusNotes_Xlate::getAlarm(CJXXField*, std::string& text) {
  text = "0";
  if (!access_.HasItem("$Alarm")) return kJxOk;
  fields_.EnableGroup(kGroupAlarm);
  const std::string value = noteText("$Alarm", kLetterNumber);
  if (value != "0") text = "1";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putAlarm(CJXXField* handle, const char* value) {
  if (!isNonzero(value)) {
    fields_.DisableGroup(kGroupAlarm);
    return kJxOk;
  }
  fields_.EnableGroup(kGroupAlarm);
  return PutFieldValue(handle, "1");
}

// Rule 2: the alarm moment, from "$AlarmTime", or from "StartDate" and "$AlarmOffset".
bool C_LotusNotes_Xlate::alarmMoment(LNDatetime& moment) {
  if (!access_.HasItem("$Alarm")) return false;
  if (access_.HasItem("$AlarmTime")) return readDatetime(*this, "$AlarmTime", moment);
  if (!access_.HasItem("$AlarmOffset") || !readDatetime(*this, "StartDate", moment)) return false;
  if (!moment.HasDate() || !moment.HasTime()) return false;
  const long minutes = leadingNumber(noteText("$AlarmOffset", kLetterNumber));
  moment = LNDatetime::FromInstant(moment.Instant() + static_cast<long long>(minutes) * 6000,
                                   moment.GetTimeZone(), moment.GetIsDST());
  return true;
}

JXStatus C_LotusNotes_Xlate::getAlarmDate(CJXXField*, std::string& text) {
  LNDatetime moment;
  text = alarmMoment(moment) ? DatetimeToDateText(moment) : "";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getAlarmTime(CJXXField*, std::string& text) {
  LNDatetime moment;
  text = alarmMoment(moment) ? DatetimeToTimeText(moment) : "";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putAlarmDate(CJXXField* handle, const char* value) {
  if (!access_.HasItem("$Alarm") || !JXIsValidDate(value)) return kJxOk;
  alarmDay_ = JXDateTextToDayNum(value);
  if (!creating() && FieldChanged(handle->GetName()) == 0) return kJxOk;
  markWritten(fields_, "$AlarmDate");
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putAlarmTime(CJXXField* handle, const char* value) {
  if (alarmDay_ < 0 || !JXIsValidTime(value)) return kJxOk;
  if (!wasWritten(fields_, "$AlarmDate") && FieldChanged(handle->GetName()) == 0 && !creating()) return kJxOk;
  const JXStatus written =
      overrideWrite(handle, datetimeText(alarmDay_, JXTimeTextToSeconds(value), false).c_str());
  if (access_.HasItem("$AlarmOffset")) access_.deleteField("$AlarmOffset");
  return written;
}

JXStatus C_LotusNotes_Xlate::adjustAlarmDescription(CJXXField*, const char* value,
                                                    std::optional<std::string>& text) {
  std::string alarm;
  GetField("$Alarm", alarm);
  if (leadingNumber(alarm) == 0) {
    text = "";
  } else if (!value || !*value) {
    text = noteText("Subject");
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putAlarmDescription(CJXXField* handle, const char* value) {
  std::optional<std::string> adjusted;
  adjustAlarmDescription(handle, value, adjusted);
  return overrideWrite(handle, adjusted ? adjusted->c_str() : value);
}

JXStatus C_LotusNotes_Xlate::putBusyPriority(CJXXField* handle, const char*) {
  const std::string type = appointmentType();
  return overrideWrite(handle, type == "1" || type == "4" ? "2" : "1");
}

JXStatus C_LotusNotes_Xlate::putViewIcon(CJXXField* handle, const char*) {
  static constexpr struct {
    const char* type;
    const char* icon;
  } kIcons[] = {{"1", "63"}, {"2", "9"}, {"3", "158"}, {"4", "10"}};
  const std::string type = appointmentType();
  const char* icon = "160";
  for (const auto& row : kIcons)
    if (type == row.type) icon = row.icon;
  return overrideWrite(handle, icon);
}

// Rule 3: the type follows whether the entry has a start time.
JXStatus C_LotusNotes_Xlate::putAppointmentType(CJXXField* handle, const char*) {
  const std::string type = appointmentType();
  if (startTime_ < 0) {
    if (type == "0" || type == "3" || type == "4" || type.empty()) return overrideWrite(handle, "2");
    return kJxOk;
  }
  if (type == "2" || type == "1" || (type == "4" && endTime_ != startTime_))
    return overrideWrite(handle, "0");
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getFlagOne(CJXXField* handle, std::string& text) {
  if (const JXStatus read = ordinaryGet(handle, text); read != kJxOk) return read;
  text = text == "1" ? "1" : "0";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putBookFreeTime(CJXXField* handle, const char* value) {
  return PutFieldValue(handle, isNonzero(value) ? "1" : "");
}

JXStatus C_LotusNotes_Xlate::adjustBookFreeTime(CJXXField*, const char* value,
                                                std::optional<std::string>& text) {
  text = isNonzero(value) ? "1" : "";
  return kJxOk;
}

// Rule 8: a not-confidential entry is public.
JXStatus C_LotusNotes_Xlate::putOrgConfidential(CJXXField* handle, const char* value) {
  const bool confidential = isNonzero(value);
  if (const JXStatus put = PutFieldValue(handle, confidential ? "1" : ""); put != kJxOk) return put;
  if (!confidential && value && *value && !access_.HasItem("$PublicAccess")) {
    C_LotusNotes_FieldTable row = fields_;
    const bool known = row.Find("$PublicAccess");
    if (access_.CreateField("$PublicAccess", "1", known ? row.Row().type : kTypeText,
                            known ? row.Row().itemFlags : kItemSummary) != kJxOk)
      return kJxCannotWriteRecord;
    if (known) row.Row().written = 1;
  } else if (confidential && access_.HasItem("$PublicAccess")) {
    return access_.deleteField("$PublicAccess");
  }
  return kJxOk;
}

// Rule 4: the start.
JXStatus C_LotusNotes_Xlate::putCalendarDate(CJXXField*, const char* value) {
  ResetRuleValues();
  if (JXIsValidDate(value)) {
    startDay_ = JXDateTextToDayNum(value);
    markWritten(fields_, "CalendarDate");
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::adjustCalendarDate(CJXXField*, const char* value, std::optional<std::string>&) {
  ResetRuleValues();
  if (JXIsValidDate(value)) startDay_ = JXDateTextToDayNum(value);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getCalendarDateTime(CJXXField* handle, std::string& text) {
  const std::string type = appointmentType();
  if (type == "0" || type == "3" || type == "4") return ordinaryGet(handle, text);
  text.clear();
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putCalendarDateTime(CJXXField* handle, const char* value) {
  if (JXIsValidTime(value)) startTime_ = JXTimeTextToSeconds(value);
  if (startDay_ < 0) return kJxOk;
  return overrideWrite(handle,
                       datetimeText(startDay_, startTime_ < 0 ? kFirstSecond : startTime_, false).c_str());
}

JXStatus C_LotusNotes_Xlate::adjustCalendarDateTime(CJXXField*, const char* value,
                                                    std::optional<std::string>&) {
  if (JXIsValidTime(value)) startTime_ = JXTimeTextToSeconds(value);
  return kJxOk;
}

// Rule 5: the end.
JXStatus C_LotusNotes_Xlate::getEndDate(CJXXField* handle, std::string& text) {
  const std::string type = appointmentType();
  if (type == "0" || type == "3" || type == "4") return ordinaryGet(handle, text);
  text.clear();
  LNDatetime start;
  if (type == "2" && readDatetime(*this, "CalendarDateTime", start)) text = DatetimeToDateText(start);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putEndDate(CJXXField*, const char* value) {
  if (JXIsValidDate(value)) {
    endDay_ = JXDateTextToDayNum(value);
    markWritten(fields_, "EndDate");
  }
  if (endDay_ < startDay_ && (appointmentType() == "2" || startTime_ < 0)) {
    endDay_ = startDay_;
    markWritten(fields_, "EndDate");
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::adjustEndDate(CJXXField*, const char* value, std::optional<std::string>& text) {
  if (!JXIsValidDate(value)) return kJxOk;
  const std::int32_t day = JXDateTextToDayNum(value);
  if (startTime_ < 0 && day == startDay_) {
    text = "";
  } else if (startTime_ >= 0 && day != startDay_ && startDay_ >= 0) {
    char date[kJxDateTextSize] = {};
    text = JXDayNumToText(startDay_, date);
    endTime_ = kEndOfDay;
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getEndDateTime(CJXXField* handle, std::string& text) {
  const std::string type = appointmentType();
  if (type == "0" || type == "2" || type == "3") return ordinaryGet(handle, text);
  text.clear();
  LNDatetime start;
  if (type == "4" && readDatetime(*this, "CalendarDateTime", start)) text = DatetimeToTimeText(start);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putEndDateTime(CJXXField* handle, const char* value) {
  if (JXIsValidTime(value)) endTime_ = JXTimeTextToSeconds(value);
  if (startDay_ < 0) return kJxOk;
  const bool toDo = GetCategory() == kCategoryToDo;
  const std::string text =
      endTime_ >= 0 ? datetimeText(startDay_, endTime_, false) : datetimeText(startDay_, kLastSecond, toDo);
  return overrideWrite(handle, text.c_str());
}

JXStatus C_LotusNotes_Xlate::adjustEndDateTime(CJXXField*, const char* value,
                                               std::optional<std::string>& text) {
  char time[kJxTimeTextSize] = {};
  if (JXIsValidTime(value)) {
    if (endTime_ >= 0) text = JXSecondsToText(endTime_, time);
  } else if (startTime_ >= 0) {
    text = JXSecondsToText(std::min(startTime_ + kHour, kEndOfDay), time);
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putDuration(CJXXField* handle, const char*) {
  if (appointmentType() != "2" || endDay_ < 0 || startDay_ < 0) return kJxOk;
  return PutFieldValue(handle, std::to_string(endDay_ - startDay_ + 1).c_str());
}

JXStatus C_LotusNotes_Xlate::getCategories(CJXXField* handle, std::string& text) {
  std::string value;
  if (const JXStatus read = ordinaryGet(handle, value); read != kJxOk) return read;
  text.clear();
  for (const char c : value) text += c == '\n' ? std::string(", ") : std::string(1, c);
  text += ',';
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putCategories(CJXXField* handle, const char* value) {
  std::string text = value ? value : "";
  const auto last = text.find_last_not_of(' ');
  if (last != std::string::npos && text[last] == ',') text.resize(last);
  return PutFieldValue(handle, text.c_str());
}

JXStatus C_LotusNotes_Xlate::putRoomFlag(CJXXField* handle, const char*) {
  if (appointmentType() != "3" || noteText("Room").empty()) return kJxOk;
  return overrideWrite(handle, "1");
}

JXStatus C_LotusNotes_Xlate::putRoomToReserve(CJXXField* handle, const char*) {
  if (appointmentType() != "3") return kJxOk;
  const std::string room = noteText("Room");
  if (room.empty()) return kJxOk;
  return overrideWrite(handle, room.c_str());
}

}  // namespace tess::notes
