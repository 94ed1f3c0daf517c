// Import writes: finding, creating, deleting and saving notes.
#include <algorithm>
#include <string>
#include <vector>

#include "notes/rules/datetime_text.h"
#include "notes/rules/item_tables.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "notes/store/notes_access.h"
#include "notes/store/notes_ids.h"

namespace tess::notes {
namespace {

constexpr LNSTATUS kNotesCodeMask = 0x0FFF;
constexpr char kAlarmsFolder[] = "($Alarms)";

std::vector<std::string> textList(const LNNote& note, const char* name) {
  if (!note.HasItem(name)) return {};
  LNItem item;
  note.GetItem(name, &item);
  return item.texts();
}

}  // namespace

JXStatus C_LotusNotes_Access::FindRecord(const char* id) {
  const auto unid = C_UniversalId::FromText(id ? id : "");
  readFailed_ = false;
  if (!unid) return kRecordDeleted;  // no note can have such an id
  try {
    ThrowAllErrorsGuard guard;
    const bool current = !note_.IsNull() && note_.GetUniversalID().str() == unid->text;
    if (!current) {
      if (!note_.IsNull()) note_.Close();
      note_ = LNDocument();
      database_.GetDocument(unid->text, &note_);
      if (note_.IsDeleted()) return kRecordDeleted;
      note_.Open();
      const NOTEID noteId = note_.GetNoteID();
      if (category_ == kCategoryEmail) {
        for (std::size_t i = 0; i < email.entries().size(); ++i)
          if (email.entries()[i].noteId == noteId) index_ = static_cast<std::int32_t>(i + 1);
      } else {
        for (LNINT i = 0; i < found_.GetCount(); ++i)
          if (found_[i].GetNoteID() == noteId) index_ = static_cast<std::int32_t>(i + 1);
      }
    } else if (!note_.IsOpen()) {
      if (note_.IsDeleted()) return kRecordDeleted;
      note_.Open();
    }
    if (note_.IsOpen() && noteIsEncrypted()) return kRecordSkip;
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("FindRecord( ) Error - ", status);
    return (status & kNotesCodeMask) == LNERR_NOTE_NOT_FOUND ? kRecordDeleted : kJxCannotReadRecord;
  }
}

JXStatus C_LotusNotes_Access::CreateRecord() {
  try {
    ThrowAllErrorsGuard guard;
    if (!note_.IsNull()) note_.Close();
    note_ = LNDocument();
    if (category_ == kCategoryEmail)
      database_.CreateDocument(&note_, "Memo");
    else
      database_.CreateDocument(&note_);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("CreateRecord( ) Error - ", status);
    return kJxCannotWriteRecord;
  }
}

// A repeat instance leaves its parent's lists; the parent goes with its last instance. Only a
// parent that lists this instance is touched.
void C_LotusNotes_Access::deleteRepeatInstance() {
  try {
    ThrowAllErrorsGuard guard;
    if (!note_.IsResponse()) return;
    LNDocument parent;
    note_.GetParentDocument(&parent);
    if (parent.IsNull() || parent.IsDeleted()) return;
    parent.Open();
    std::vector<std::string> ids = textList(parent, "RepeatIds");
    const std::string unid = note_.GetUniversalID().str();
    const auto at = std::find(ids.begin(), ids.end(), unid);
    if (at == ids.end()) return;
    const auto position = at - ids.begin();
    ids.erase(at);
    if (ids.empty()) {
      parent.Close();
      database_.DeleteDocument(&parent);
      return;
    }
    parent.CreateItem(LNItem::Text("RepeatIds", ids, kItemSummary), LNITEMOPTION_DELETE_APPEND);
    if (parent.HasItem("RepeatDates")) {
      LNItem dates;
      parent.GetItem("RepeatDates", &dates);
      std::vector<LNDatetime> values = dates.datetimes();
      if (position < static_cast<std::ptrdiff_t>(values.size())) values.erase(values.begin() + position);
      parent.CreateItem(LNItem::Datetimes("RepeatDates", values, dates.GetFlags()),
                        LNITEMOPTION_DELETE_APPEND);
    }
    parent.Save();
  } catch (LNSTATUS) {
    // The instance itself is still deleted below.
  }
}

JXStatus C_LotusNotes_Access::DeleteRecord(const char* id) {
  if (const JXStatus found = FindRecord(id); found != kJxOk) return found;
  if (category_ == kCategoryCalendar) deleteRepeatInstance();
  try {
    ThrowAllErrorsGuard guard;
    const NOTEID noteId = note_.GetNoteID();
    note_.Close();
    database_.DeleteDocument(&note_);
    note_ = LNDocument();
    if (category_ == kCategoryEmail) ReadFlagRemove(*this, noteId);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("DeleteRecord( ) Error - ", status);
    return kJxCannotReadRecord;
  }
}

JXStatus C_LotusNotes_Access::CommitRecord(std::string* id) {
  const C_LotusNotes_Global* global = notesGlobal();
  if (global && global->defaultLogo)
    if (const JXStatus logo = CreateField("Logo", global->defaultLogo->c_str(), kTypeText, kItemSummary);
        logo != kJxOk)
      return kJxCannotWriteRecord;
  if (PutRecord() != kJxOk) return kJxCannotWriteRecord;
  if (category_ == kCategoryEmail) ReadFlagInsertCommitted(*this, note_);
  try {
    ThrowAllErrorsGuard guard;
    if (!note_.IsOpen()) note_.Open();
  } catch (LNSTATUS status) {
    ReportNotesError("CommitRecord( ) Error - ", status);
    return kJxCannotWriteRecord;
  }
  const char* text = nullptr;
  if (const JXStatus got = GetRecordID(&text); got != kJxOk) return kJxCannotWriteRecord;
  *id = text;
  return kJxOk;
}

JXStatus C_LotusNotes_Access::PutRecord() {
  try {
    ThrowAllErrorsGuard guard;
    if (note_.IsOpen()) note_.Save();
    if (category_ == kCategoryCalendar) {
      if (note_.HasItem("$Alarm") && !note_.HasItem("RepeatDates")) {
        LNViewFolder alarms;
        try {
          database_.GetViewFolder(kAlarmsFolder, &alarms);
        } catch (LNSTATUS status) {
          if (status != LNERR_FOLDER_MISSING) throw;
          database_.CreateFolder(kAlarmsFolder, &alarms);
        }
        alarms.Open();
        alarms.AddDocument(note_);
      }
      return kJxOk;
    }
  } catch (LNSTATUS status) {
    ReportNotesError("PutRecord( ) Error - ", status);
    traceIf(kTraceWriteErrors, "LNTrace: PutRecord failed");
    return kJxCannotWriteRecord;
  }
  if (category_ == kCategoryEmail) return EmailPutRecord(*this);
  return kJxOk;
}

}  // namespace tess::notes
