// Special item rules of mail items: address lists, postmarks, read marks, bodies and receipts.
// The address conversion of mail belongs to the email store; other categories keep these items
// as plain items.
#include <string>

#include "base/bounded_text.h"
#include "notes/address/address_list.h"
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

constexpr int kFirstPostedYear = 1904;

bool isPostmarkDate(CJXXField* handle) { return std::string_view(handle->GetName()) == "PostmarkDate"; }

}  // namespace

// Rule 11: mail address lists travel as the engine's comma text and are stored as Notes name
// lists.
JXStatus C_LotusNotes_Xlate::getAddressList(CJXXField* handle, std::string& text) {
  if (GetCategory() != kCategoryEmail) return ordinaryGet(handle, text);
  text.clear();
  const char* list = nullptr;
  if (!access_.HasItem(handle->GetName())) return kJxOk;
  if (const JXStatus read = access_.GetField(handle->GetName(), &list, kLetterAddressList, 0); read != kJxOk)
    return read;
  if (!*list) return kJxOk;
  text = engineAddresses(list);
  traceIf(kTraceReads,
          formatString("LNTrace: Get field data: Label = %s, Data = %.50s", handle->GetName(), text.c_str()));
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putAddressList(CJXXField* handle, const char* value) {
  if (GetCategory() != kCategoryEmail || !value || !*value) return PutFieldValue(handle, value);
  return PutFieldValue(handle, notesAddresses(value).c_str());
}

JXStatus C_LotusNotes_Xlate::adjustAddressList(CJXXField* handle, const char* value,
                                               std::optional<std::string>& text) {
  if (GetCategory() != kCategoryEmail) return kJxOk;
  const std::string_view name = handle->GetName();
  if (value && *value) {
    text = adjustedAddresses(value);
    return kJxOk;
  }
  if (name == "From") {
    const C_LotusNotes_Global* global = notesGlobal();
    const bool owner = global && global->serverMode && !access_.email.folderRequest().inbox;
    const std::string sender = owner ? notesIni().Owner : global ? global->session().GetUserName().str() : "";
    text = engineAddresses(sender + std::string(kNotesListSeparator));
  } else if (name == "SendTo") {
    std::string copyTo;
    GetField("CopyTo", copyTo);
    text = copyTo.empty() ? mailMessage(kJxMsgNoRecipients) : copyTo;
  }
  return kJxOk;
}

// Rule 12: the postmark is kept until commit, where it becomes "PostedDate".
JXStatus C_LotusNotes_Xlate::getPostmark(CJXXField* handle, std::string& text) {
  text.clear();
  const char* item = access_.HasItem("PostedDate")       ? "PostedDate"
                     : access_.HasItem("TempPostedDate") ? "TempPostedDate"
                                                         : nullptr;
  if (!item) return kJxOk;
  text = noteText(item, isPostmarkDate(handle) ? kLetterDate : kLetterTime);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putPostmark(CJXXField* handle, const char* value) {
  if (!value || !*value) return kJxOk;
  if (isPostmarkDate(handle)) {
    DatetimeFromDateText(value, posted_);
    postedDateSet_ = 1;
  } else {
    DatetimeFromTimeText(value, posted_);
    postedTimeSet_ = 1;
  }
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::adjustPostmark(CJXXField* handle, const char* value,
                                            std::optional<std::string>& text) {
  const bool hasValue = value && *value;
  const auto takeNow = [this] {
    posted_ = notesGlobal()->session().GetCurrentDatetime();
    postedDateSet_ = postedTimeSet_ = 1;
  };
  if (isPostmarkDate(handle)) {
    if (hasValue) return kJxOk;
    if (!postedDateSet_) takeNow();
    text = DatetimeToDateText(posted_);
    return kJxOk;
  }
  if (hasValue && (!postedTimeSet_ || JXTimeTextToSeconds(value) >= 1 || std::string_view(value).size() > 4))
    return kJxOk;
  if (!postedTimeSet_) takeNow();
  text = DatetimeToTimeText(posted_);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::PostedDateAtCommit() {
  const LNDatetime now = notesGlobal()->session().GetCurrentDatetime();
  int month = 0, day = 0, year = 0;
  if (posted_.HasDate()) posted_.GetDate(&month, &day, &year);
  if (!postedDateSet_ || year < kFirstPostedYear) {
    now.GetDate(&month, &day, &year);
    posted_.SetDate(month, day, year);
    postedTimeSet_ = 0;
  }
  if (!postedTimeSet_) {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    now.GetTime(&hour, &minute, &second, &hundredths);
    posted_.SetTime(hour, minute, second, 0);
  }
  const bool temporary = writeAction_ == kJxWriteChange && !access_.HasItem("PostedDate");
  const char* item = temporary ? "TempPostedDate" : "PostedDate";
  C_LotusNotes_FieldTable row = fields_;
  const bool known = row.Find(item);
  return putText(item, posted_.GetText().str(), known ? row.Row().type : kTypeDatetime,
                 known ? row.Row().itemFlags : kItemSummary);
}

JXStatus C_LotusNotes_Xlate::getMessageRead(CJXXField*, std::string& text) {
  const NOTEID id = access_.HasCurrentNote() ? access_.CurrentNote().GetNoteID() : 0;
  text = access_.unreadList.Contains(id) ? "0" : "1";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putMessageRead(CJXXField*, const char* value) {
  readFlag_ = value && leadingNumber(value) != 0;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getBody(CJXXField* handle, std::string& text) {
  if (const JXStatus read = ordinaryGet(handle, text); read != kJxOk) return read;
  if (GetCategory() == kCategoryEmail && notifyFlag_) text = AppendAttachmentNames(access_, text);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putBody(CJXXField* handle, const char* value) {
  if (GetCategory() != kCategoryEmail) return PutFieldValue(handle, value);
  return PutFieldValue(handle, StripAttachmentNames(access_, value ? value : "").c_str());
}

JXStatus C_LotusNotes_Xlate::getReturnReceipt(CJXXField*, std::string& text) {
  text = noteText("ReturnReceipt") == "1" ? "1" : "0";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putReturnReceipt(CJXXField* handle, const char* value) {
  if (std::string_view(value ? value : "") == "1") return PutFieldValue(handle, "1");
  return access_.HasItem("ReturnReceipt") ? access_.deleteField("ReturnReceipt") : kJxOk;
}

JXStatus C_LotusNotes_Xlate::adjustReceiptFlag(CJXXField*, const char* value,
                                               std::optional<std::string>& text) {
  if (!value || !*value) text = "0";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::getDeliveryReport(CJXXField*, std::string& text) {
  text = noteText("DeliveryReport") == "C" ? "1" : "0";
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::putDeliveryReport(CJXXField* handle, const char* value) {
  if (std::string_view(value ? value : "") == "1") return PutFieldValue(handle, "C");
  return access_.HasItem("DeliveryReport") ? access_.deleteField("DeliveryReport") : kJxOk;
}

}  // namespace tess::notes
