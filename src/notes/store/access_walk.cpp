// The notes to export: counted once by a selection formula or by modification time, then
// walked one by one with a status for the engine.
#include <string>

#include "base/bounded_text.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "notes/store/notes_access.h"
#include "notes/store/notes_ids.h"

namespace tess::notes {
namespace {

struct FormulaRow {
  const char* form;
  const char* formula;
  const char* cardFormula;  // when the address book's Person form is a business card
};

constexpr FormulaRow kFormulas[] = {
    {"Person", "Form=\"Person\"", "Form=\"Person\"|Form=\"Business Card\""},
    {"Company", "Form=\"Company\"", "Form=\"Company\""},
    {"Appointment", "Form=\"Appointment\"", "Form=\"Appointment\""},
    {"Task", "Form=\"Task\"", "Form=\"Task\""},
    {"JournalEntry", "Form=\"JournalEntry\"|Form=\"CleanSheet\"",
     "Form=\"JournalEntry\"|Form=\"CleanSheet\""},
    {"Memo", "Form=\"Memo\"", "Form=\"Memo\""},
};

const char* defaultForm(int category, int subtype) {
  switch (category) {
    case kCategoryAddress:
      return subtype == 0 ? "Person" : "Company";
    case kCategoryCalendar:
      return "Appointment";
    case kCategoryToDo:
      return "Task";
    case kCategoryJournal:
      return "JournalEntry";
    case kCategoryEmail:
      return "Memo";
    default:
      return nullptr;
  }
}

// Walk steps of the error trace.
constexpr int kStepBeforeNote = 0;
constexpr int kStepNoteTaken = 1;
constexpr int kStepOpened = 2;

}  // namespace

JXStatus C_LotusNotes_Access::GetRecordCount(std::int32_t* count, const char* form, FolderMap* folders,
                                             C_LotusNotes_Xlate* translator) {
  C_LotusNotes_Global* global = notesGlobal();
  *count = 0;
  // No database, or a search that failed, must never look like an empty one: a slow
  // synchronisation would take every record as deleted.
  if (!database_.IsOpen())
    return JXUTErrS(kSourceApi, __LINE__, "GetRecordCount: no database open", kJxCannotReadRecord);
  try {
    ThrowAllErrorsGuard guard;
    LNDatetime since;
    if (syncKind_ == kSyncFast) DatetimeFromTimeValue(global->sinceTime, since);
    // The engine's form names the notes to select; without one the category's own form does.
    const char* wanted = form && *form ? form : defaultForm(category_, subtype_);
    for (const FormulaRow& row : kFormulas)
      if (wanted && std::string_view(wanted) == row.form)
        formula_ = plainPerson_ ? row.formula : row.cardFormula;
    if (global->verbosity & kTraceDatabase) {
      JXUTTrace0(syncKind_ == kSyncFast ? ("LNTrace: Fast SyncDate = " + since.GetText().str()).c_str()
                                        : "LNTrace: Slow Sync");
      JXUTTrace0(("LNTrace: Query string = " + formula_.str()).c_str());
    }
    found_.RemoveAll();
    // A fast email scan reports the notes changed since then, among others.
    if (syncKind_ == kSyncFast) database_.GetModifiedNotes(since, &found_);
    if (category_ == kCategoryEmail) {
      if (const JXStatus scanned = ScanEmailFolders(*this, syncKind_ != kSyncFast, folders, translator);
          scanned != kJxOk)
        return scanned;
    } else if (syncKind_ != kSyncFast) {
      database_.Search(LNFormula(formula_), &found_);
    }
  } catch (LNSTATUS status) {
    ReportNotesError("GetRecordCount( ) Error - ", status);
    return kJxCannotReadRecord;
  }
  count_ =
      category_ == kCategoryEmail ? static_cast<std::int32_t>(email.entries().size()) : found_.GetCount();
  index_ = 0;
  restart_ = 0;
  traceIf(kTraceDatabase, formatString("LNTrace: GetRecordCount ==> count=%d", static_cast<int>(count_)));
  *count = count_;
  return kJxOk;
}

bool C_LotusNotes_Access::noteIsPrivate() { return note_.GetItemText("$KeepPrivate").str() == "1"; }
bool C_LotusNotes_Access::noteIsEncrypted() { return note_.GetItemText("Encrypt").str() == "1"; }

// A note that cannot be read ends the walk with 4018: passed over, it would be missing from the
// listing, and the engine would take it as deleted.
JXStatus C_LotusNotes_Access::GetNextRecord(std::int32_t* status) { return nextRecord(status); }

JXStatus C_LotusNotes_Access::nextRecord(std::int32_t* status) {
  C_LotusNotes_Global* global = notesGlobal();
  if (restart_) index_ = 0, restart_ = 0;
  readFailed_ = false;
  if (index_ >= count_) return kJxEndOfFile;
  int step = kStepBeforeNote;
  const std::int32_t index = index_++;
  try {
    ThrowAllErrorsGuard guard;
    if (!note_.IsNull()) note_.Close();
    bool deleted = false;
    if (category_ == kCategoryEmail) {
      const C_MailEntry& entry = email.entries()[static_cast<std::size_t>(index)];
      LNNote note;
      database_.GetNote(entry.noteId, &note);
      note_ = LNDocument(note);
      deleted = entry.state == kMailGone;
    } else {
      note_ = LNDocument(found_[index]);
    }
    step = kStepNoteTaken;
    if (syncKind_ == kSyncFast && note_.IsDeleted()) {
      deleted = true;
    } else if (!deleted) {
      try {
        note_.Open();
      } catch (LNSTATUS thrown) {
        // A note deleted meanwhile is reported as deleted; any other failure to open it is a
        // failed read, never a deletion.
        if (thrown != LNERR_NOTE_DELETED) throw;
        deleted = true;
      }
    }
    step = kStepOpened;
    const std::string unid = note_.GetUniversalID().str();
    traceIf(kTraceIds,
            formatString("LNTrace: Next ID = %s, iCount = %d", unid.c_str(), static_cast<int>(index)));

    std::int32_t answer = kRecordChanged;
    if (syncKind_ == kSyncRepaired) {
      answer = kJxOk;
    } else if (deleted) {
      answer = kRecordDeleted;
    } else if (syncKind_ == kSyncFast && category_ != kCategoryEmail) {
      LNBOOL matches = 0;
      LNFormula(formula_).Evaluate(note_, &matches);
      if (!matches) return kRecordSkip;
    }
    if (answer != kRecordDeleted) {
      const auto skip = [&](std::int32_t reason, const char* format) {
        skipReason_ = reason;
        global->traceLine = formatString(format, unid.c_str());
        return kRecordSkip;
      };
      switch (category_) {
        case kCategoryCalendar:
          if (!note_.HasItem("CalendarDateTime"))
            answer = kRecordDeleted;
          else if (note_.HasItem("RepeatUnit"))
            return kRecordSkip;
          break;
        case kCategoryToDo:
          if (noteIsPrivate())
            return skip(kSkipPrivate, "Prevent Copy feature enabled on this record (ID = %s )");
          break;
        case kCategoryEmail:
          if (noteIsPrivate())
            return skip(kSkipPrivate, "Prevent Copy feature enabled on this record (ID = %s )");
          if (!IsValidEmailForm(*this)) {
            traceIf(kTraceEmailFilter, "Filtering out non-email item");
            return kRecordSkip;
          }
          break;
        default:
          break;
      }
      if (answer != kRecordDeleted && note_.IsOpen() && noteIsEncrypted())
        return skip(kSkipEncrypted, "encrypted record (ID = %s )");
    }
    traceIf(kTraceWalk, formatString("LNTrace: Next ID = %s, iCount = %d, Status = %d", unid.c_str(),
                                     static_cast<int>(index), static_cast<int>(answer)));
    *status = answer;
    return kJxOk;
  } catch (LNSTATUS thrown) {
    ReportNotesError("GetNextRecord( ) Error - ", thrown);
    const NOTEID id = note_.IsNull() ? 0 : note_.GetNoteID();
    JXUTTrace0(formatString("Error reading record %d of %d, id=%d, step %d", static_cast<int>(index),
                            static_cast<int>(count_), static_cast<int>(id), step)
                   .c_str());
    return kJxCannotReadRecord;
  }
}

JXStatus C_LotusNotes_Access::GetRecordID(const char** id) {
  recordId_.clear();
  *id = recordId_.c_str();
  try {
    ThrowAllErrorsGuard guard;
    const auto unid = C_UniversalId::FromText(note_.GetUniversalID().str());
    if (!unid) return kJxCannotReadRecord;
    recordId_ = unid->text;
    *id = recordId_.c_str();
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("GetRecordID( ) Error - ", status);
    return kJxCannotReadRecord;
  }
}

}  // namespace tess::notes
