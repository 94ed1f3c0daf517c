// Special item rules of to-dos (dates, due and assignment states, importance) and the subject.
#include <cstdlib>
#include <string>

#include "base/bounded_text.h"
#include "notes/notes_rules_common.h"
#include "notes/notes_xlate.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/leading_number.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "sdk/support/dates.h"

namespace tess::notes {
namespace {

constexpr std::size_t kRepeatParentPrefix = 34;  // "Do Not Delete - Repeat parent for "

std::int32_t today() {
  const LNDatetime now = notesGlobal()->session().GetCurrentDatetime();
  return DatetimeToDayNumber(now);
}

std::string messageText(int number) {
  char text[256] = {};
  ::LoadStringA(pluginModuleHandle(), static_cast<UINT>(number), text, sizeof text);
  return text;
}

}  // namespace

// Rule 6: to-do dates become date-time items, or empty text items.
JXStatus C_LotusNotes_Xlate::putStartDateTime(CJXXField* handle, const char* value) {
  if (GetCategory() != kCategoryToDo) return PutFieldValue(handle, value);
  ResetRuleValues();
  if (JXIsValidDate(value)) startDay_ = JXDateTextToDayNum(value);
  const JXStatus written = putToDoDate(handle, value);
  if (written != kJxOk) return written;
  if (access_.HasItem("CalendarDateTime") && wasWritten(fields_, "StartDateTime") && startDay_ < 0)
    return access_.deleteField("CalendarDateTime");
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putDueDateTime(CJXXField* handle, const char* value) {
  if (GetCategory() != kCategoryToDo) return PutFieldValue(handle, value);
  const JXStatus written = putToDoDate(handle, value);
  if (written != kJxOk) return written;
  if (access_.HasItem("CalendarDateTime") && FieldChanged(handle->GetName()) != 0 && startDay_ < 0) {
    if (!value || !*value) return access_.deleteField("CalendarDateTime");
    LNDatetime date;
    DatetimeFromDateText(value, date);
    return access_.PutField("CalendarDateTime", JXIsValidDate(value) ? date.GetText().str().c_str() : "");
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putToDoDate(CJXXField* handle, const char* value) {
  const bool date = JXIsValidDate(value);
  const LNITEMTYPE wanted = date ? kTypeDatetime : kTypeText;
  const char* name = handle->GetName();
  if (access_.GetItemType(name) == wanted) return PutFieldValue(handle, date ? value : "");
  if (!fields_.Find(name)) return JXUTErrS(kSourceMap, __LINE__, name, kJxFlagNoWrite);
  ItemRow& row = fields_.Row();
  if (access_.HasItem(name)) access_.deleteField(name);
  std::string text;
  if (date) {
    LNDatetime value_;
    DatetimeFromDateText(value, value_);
    text = value_.GetText().str();
  }
  if (access_.CreateField(name, text.c_str(), wanted, row.itemFlags) != kJxOk) return kJxCannotWriteRecord;
  row.written = 1;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getDueState(CJXXField* handle, std::string& text) {
  if (const JXStatus read = ordinaryGet(handle, text); read != kJxOk) return read;
  text = text == "9" ? "1" : "0";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putDueState(CJXXField* handle, const char* value) {
  std::string state;
  if (value && leadingNumber(value) != 0) {
    fields_.EnableGroup(kGroupCompleted);
    state = "9";
  } else {
    state = "1";
    LNDatetime due, start;
    if (access_.GetItemType("DueDateTime") == kTypeDatetime && readDatetime(*this, "DueDateTime", due) &&
        due.HasDate() && today() > DatetimeToDayNumber(due))
      state = "0";
    if (state == "1" && access_.GetItemType("StartDateTime") == kTypeDatetime &&
        readDatetime(*this, "StartDateTime", start) && start.HasDate() &&
        today() < DatetimeToDayNumber(start))
      state = "2";
    fields_.DisableGroup(kGroupCompleted);
  }
  if (!access_.HasItem("DUESTATE")) return PutFieldValue(handle, state.c_str());
  if (noteText("DUESTATE", kLetterNumber) == state) return kJxOk;
  return overrideWrite(handle, state.c_str());
}

// Rule 7. A completed task that was assigned to the user tells its sender, through the mail store.
JXStatus C_LotusNotes_Xlate::putAssignState(CJXXField* handle, const char*) {
  const bool done = noteText("DUESTATE", kLetterNumber) == "9";
  const bool tell =
      done && noteText("ASSIGNSTATE") == "2" && noteText("Form") == "Task" && access_.HasItem("From");
  const std::string sender = tell ? noteText("From") : std::string();
  const JXStatus written = overrideWrite(handle, done ? "9" : "0");
  if (tell && written == kJxOk)
    if (const JXStatus sent = SendCompletionNotice(access_, sender); sent != kJxOk)
      JXUTErrL(kSourceMap, __LINE__, sent, kJxOk);
  return written;
}

// Rule 9: the engine counts importance from 0.
JXStatus C_LotusNotes_Xlate::getImportance(CJXXField* handle, std::string& text) {
  const char* value = nullptr;
  text.clear();
  if (access_.HasItem("Importance") &&
      access_.GetField("Importance", &value, static_cast<char>(handle->GetType()), 0) != kJxOk)
    return JXUTErr(kSourceMap, 290, kJxCannotReadRecord, kJxCannotReadRecord);
  std::string read = value ? value : "";
  if (GetCategory() == kCategoryEmail) {
    if (read.empty()) read = "2";
    const auto n = leadingNumber(read);
    text = n >= 1 && n <= 4 ? std::to_string(n - 1) : read;
    return kJxOk;
  }
  if (read == "99" || read.empty()) return kJxOk;
  text = std::to_string(leadingNumber(read) - 1);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putImportance(CJXXField* handle, const char* value) {
  const std::string text = value ? value : "";
  if (GetCategory() == kCategoryEmail) {
    if (text.empty() || leadingNumber(text) == 1) return kJxOk;
    return PutFieldValue(handle, std::to_string(leadingNumber(text) + 1).c_str());
  }
  if (text.empty()) return PutFieldValue(handle, "99");
  return PutFieldValue(handle, std::to_string(leadingNumber(text) + 1).c_str());
}

JXStatus C_LotusNotes_Xlate::adjustImportance(CJXXField*, const char* value,
                                              std::optional<std::string>& text) {
  if (value && *value && leadingNumber(value) > 2) text = "2";
  return kJxOk;
}

// Rule 10: repeat parents carry a prefix in their subject; mail reports carry one for the engine.
JXStatus C_LotusNotes_Xlate::getSubject(CJXXField* handle, std::string& text) {
  if (const JXStatus read = ordinaryGet(handle, text); read != kJxOk) return read;
  if (GetCategory() != kCategoryEmail) {
    if (access_.HasItem("RepeatUnit"))
      text = text.size() > kRepeatParentPrefix ? text.substr(kRepeatParentPrefix) : "";
    return kJxOk;
  }
  const std::string form = noteText("Form");
  if (form == "NonDelivery Report") text = messageText(kJxMsgDeliveryFailure) + text;
  if (form == "Return Receipt") text = messageText(kJxMsgReceived) + text;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putSubject(CJXXField* handle, const char* value) {
  if (GetCategory() != kCategoryEmail) return PutFieldValue(handle, value);
  const std::string form = noteText("Form");
  const int prefixNumber = form == "NonDelivery Report" ? kJxMsgDeliveryFailure
                           : form == "Return Receipt"   ? kJxMsgReceived
                                                        : 0;
  if (!prefixNumber) return PutFieldValue(handle, value);
  const std::string text = value ? value : "";
  std::string prefix = messageText(prefixNumber);
  for (int cut = 0; cut < 3 && !prefix.empty(); ++cut, prefix.pop_back())
    if (text.compare(0, prefix.size(), prefix) == 0)
      return PutFieldValue(handle, text.substr(prefix.size()).c_str());
  return kJxOk;
}

}  // namespace tess::notes
