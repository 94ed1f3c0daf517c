// Opening the database of a category, the error report, the kind of synchronisation and the
// email sync stamps of the state file.
#include <cstring>
#include <ctime>
#include <string>

#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/leading_number.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "notes/store/notes_access.h"
#include "notes/store/notes_ids.h"

namespace tess::notes {
namespace {

constexpr char kAddressForm[] = "Person";
constexpr char kBusinessCard[] = "Business Card";
constexpr char kCompaniesView[] = "Companies";

// Notes statuses of a failed open that have a translator status of their own.
constexpr struct {
  LNSTATUS notes;
  JXStatus result;
} kOpenFailures[] = {
    {259, kJxDatabaseMissing},      {582, kJxInsufficientRights}, {2051, kJxNoPathToServer},
    {2055, kJxServerNotResponding}, {5928, kJxCancelled},         {6007, kJxNotesPasswordRequired},
    {6408, kJxNotesBadPassword},
};

bool serverMode() { return notesGlobal() && notesGlobal()->serverMode; }

std::string stampText(std::int32_t value) {
  if (value == 0) return "ZERO";
  const std::time_t time = value;
  char text[32] = {};
  if (ctime_s(text, sizeof text, &time) != 0) return formatString("%ld ()", static_cast<long>(value));
  return formatString("%ld (%.24s)", static_cast<long>(value), text);
}

}  // namespace

ThrowAllErrorsGuard::ThrowAllErrorsGuard() : before_(LNGetThrowAllErrors()) {
  if (!before_) LNSetThrowAllErrors(1);
}

ThrowAllErrorsGuard::~ThrowAllErrorsGuard() {
  if (LNGetThrowAllErrors() != before_) LNSetThrowAllErrors(before_);
}

C_LotusNotes_Access::C_LotusNotes_Access() { Reset(true); }

C_LotusNotes_Access::~C_LotusNotes_Access() {
  LNSetThrowAllErrors(0);
  if (!note_.IsNull()) note_.Close();
  if (database_.IsOpen()) database_.Close();
}

void C_LotusNotes_Access::Reset(bool full) {
  category_ = -1;
  subtype_ = 0;
  count_ = 0;
  index_ = 0;
  recordId_.clear();
  skipReason_ = 0;
  email.ResetSendFlag();
  email.clearFoldersRepaired();
  restart_ = 1;
  plainPerson_ = 1;
  found_.RemoveAll();
  email.ClearEntries();
  if (full) syncKind_ = kSyncUnset;
}

void C_LotusNotes_Access::ReportNotesError(const char* operation, LNSTATUS status) {
  char text[512] = {};
  const std::size_t used = std::strlen(operation);
  if (used < sizeof text) LNGetErrorMessageText(status, text, static_cast<int>(sizeof text - used));
  JXUTTrace0(formatString("%s%s (error #%d)", operation, text, static_cast<int>(status)).c_str());
}

JXStatus C_LotusNotes_Access::openDatabase(const char* path, const char* server) {
  email.clearFoldersRepaired();
  C_LotusNotes_Global* global = notesGlobal();
  if (!global || !notesSessionPointer())
    return JXUTErr(kSourceApi, 2941, kJxCannotOpenDatabase, kJxCannotOpenDatabase);
  try {
    ThrowAllErrorsGuard guard;
    if (database_.IsOpen()) database_.Close();
    database_ = LNDatabase();
    const LNSTATUS got = path ? global->session().GetDatabase(path, &database_, server ? server : "")
                              : global->session().GetMailDatabase(&database_);
    if (got != LNNOERROR) return JXUTErr(kSourceApi, 2941, static_cast<JXStatus>(got), kJxCannotOpenDatabase);
    if (const LNSTATUS opened = database_.Open(); opened != LNNOERROR)
      return JXUTErr(kSourceApi, 2947, static_cast<JXStatus>(opened), kJxCannotOpenDatabase);
    if (global->verbosity & kTraceDatabase) {
      std::uint32_t low = 0, high = 0;
      database_.GetDatabaseID(&low, &high);
      JXUTTrace0(("LNTrace: DatabaseID = " + C_DatabaseId::FromBinary(low, high).text).c_str());
    }
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("openDatabase( ) Error - ", status);
    if (status == LNERR_INVALID_ARGUMENT)
      return JXUTErr(kSourceApi, 2963, static_cast<JXStatus>(status), kJxCannotOpenDatabase);
    JXUTErr(kSourceApi, 2968, static_cast<JXStatus>(status), kJxCannotOpenDatabase);
    if (status < 0x10000)
      for (const auto& [notes, result] : kOpenFailures)
        if (notes == status) return JXUTErr(kSourceApi, 2968, result, result);
    return kJxCannotOpenDatabase;
  } catch (...) {
    return JXUTErrS(kSourceApi, 3009, "Terminal Error in OpenDatabase", kJxCannotOpenDatabase);
  }
}

int C_LotusNotes_Access::LoadServerMailSettings() {
  const C_LotusNotes_Ini& ini = notesIni();
  if (ini.MailFile.empty() || ini.Owner.empty()) {
    JXUTErrS(kSourceApi, 2779, "Unable to retrieve MailFile or DBOwner from jxx_lnts.cfg",
             kJxDatabaseFileMissing);
    return 0;
  }
  notesGlobal()->mailFile = ini.MailFile;
  notesGlobal()->owner = ini.Owner;
  return 1;
}

JXStatus C_LotusNotes_Access::OpenCategory(int fieldMapId, int category, int subtype, FolderMap* folders,
                                           int mode) {
  if (!serverMode() && category != category_ && database_.IsOpen()) {
    if (!note_.IsNull()) note_.Close();
    database_.Close();
  }
  Reset(false);
  category_ = category;
  subtype_ = subtype;
  C_LotusNotes_Global* global = notesGlobal();
  if (!global)
    return JXUTErrS(kSourceApi, 300, "Globals not allocated in OpenCategory", kJxFieldListInconsistent);
  if (global->serverMode && global->mailFile.empty() && !LoadServerMailSettings())
    return JXUTErrS(kSourceApi, 305, notesIni().MailFile.c_str(), kJxDatabaseFileMissing);

  switch (category) {
    case kCategoryCalendar:
    case kCategoryToDo:
    case kCategoryEmail:
      return OpenMailDatabase(folders, mode);
    case kCategoryAddress:
      return SetRecordType(fieldMapId);
    case kCategoryJournal:
      return openDatabase(notesIni().JournalDatabase.c_str(), nullptr);
    default:
      return JXUTErr(kSourceApi, 349, category, kJxCannotAccessDatabaseApp);
  }
}

JXStatus C_LotusNotes_Access::OpenMailDatabase(FolderMap* folders, int mode) {
  C_LotusNotes_Global* global = notesGlobal();
  if (!global->serverMode) {
    if (const JXStatus opened = openDatabase(nullptr, nullptr); opened != kJxOk) return opened;
  } else if (global->m_MailDB.IsOpen()) {
    database_ = global->m_MailDB;
  } else {
    if (const JXStatus opened = openDatabase(global->mailFile.c_str(), notesIni().ServerName.c_str());
        opened != kJxOk)
      return opened;
    global->m_MailDB = database_;
  }
  if (category_ == kCategoryCalendar || category_ == kCategoryToDo) {
    std::uint32_t low = 0, high = 0;
    try {
      ThrowAllErrorsGuard guard;
      database_.GetDatabaseID(&low, &high);
    } catch (LNSTATUS status) {
      ReportNotesError("openDatabase( ) Error - ", status);
      return kJxCannotOpenDatabase;
    }
    notesIni().CurrentMailDBID = C_DatabaseId::FromBinary(low, high).text;
  }
  if (category_ != kCategoryEmail) return kJxOk;

  if (mode == kOpenExport || mode == kOpenImport)
    if (const JXStatus verified = VerifyEmailFolders(*this, folders); verified != kJxOk) return verified;
  if (mode != kOpenExport) return kJxOk;
  try {
    ThrowAllErrorsGuard guard;
    const LNString user =
        global->serverMode ? LNString(notesIni().CanonicalName) : global->session().GetUserName();
    try {
      database_.GetUnreadList(user, &unreadList, 1);
    } catch (LNSTATUS status) {
      if (status != LNERR_NO_UNREAD_LIST) throw;
      unreadList.RemoveAll();
      return kJxOk;
    }
    database_.UpdateUnreadList(user);
  } catch (LNSTATUS status) {
    return JXUTErrS(kSourceApi, 3094, "Cannot read UNREAD list", kJxCannotInitApi);
  }
  return kJxOk;
}

bool C_LotusNotes_Access::HasCompaniesView() {
  try {
    ThrowAllErrorsGuard guard;
    LNViewFolder view;
    database_.GetViewFolder(kCompaniesView, &view);
    view.Open();
    char name[64] = {};
    ::LoadStringA(pluginModuleHandle(), kJxMsgCompanies, name, sizeof name);
    return view.GetName().str() == name;
  } catch (LNSTATUS) {
    return false;
  }
}

JXStatus C_LotusNotes_Access::SetRecordType(int fieldMapId) {
  const C_LotusNotes_Ini& ini = notesIni();
  C_LotusNotes_Global* global = notesGlobal();
  if (global->serverMode) {
    if (ini.AddressBookName.empty() || ini.AddressBookServerName.empty()) {
      JXUTTrace0(
          formatString("Address Book Database Name Is BLANK for %s; Address Boook Section Not Synchronized",
                       global->dataDir.c_str())
              .c_str());
      return kJxCannotAccessDatabaseApp;
    }
    if (const JXStatus opened = openDatabase(ini.AddressBookName.c_str(), ini.AddressBookServerName.c_str());
        opened != kJxOk)
      return opened;
  } else {
    if (const JXStatus opened = openDatabase(ini.NamesDatabase.c_str(), nullptr); opened != kJxOk)
      return opened;
    const bool companies = HasCompaniesView();
    if (companies && fieldMapId != kAddressBook129)
      return JXUTErr(kSourceApi, 3140, fieldMapId, kJxAddressBookNeeds129);
    if (!companies && fieldMapId == kAddressBook129)
      return JXUTErr(kSourceApi, 3145, fieldMapId, kJxAddressBookRefuses129);
  }

  LNForm form;
  try {
    ThrowAllErrorsGuard guard;
    database_.GetForm(kAddressForm, &form);
  } catch (LNSTATUS status) {
    ReportNotesError("C_LotusNotes_Access::SetRecordType: Got error on GetForm", status);
    return kJxOk;
  }
  try {
    ThrowAllErrorsGuard guard;
    form.Open(0);
  } catch (LNSTATUS status) {
    return JXUTErr(kSourceApi, 3177, static_cast<JXStatus>(status), static_cast<JXStatus>(status));
  }
  traceIf(kTraceIds, "SetRecordType(): Address form name '" + form.GetName().str() + "'");
  std::string alias = form.GetAlias().str().substr(0, 255);
  if (!alias.empty()) {
    alias = alias.substr(alias.find_last_of('|') == std::string::npos ? 0 : alias.find_last_of('|') + 1);
    traceIf(kTraceIds, "SetRecordType(): last alias = '" + alias + "'");
  }
  plainPerson_ = alias != kBusinessCard;
  return kJxOk;
}

JXStatus C_LotusNotes_Access::Close(const NotesConfig& config) {
  const bool server = serverMode();
  if (!server) {
    LNSetThrowAllErrors(0);
    if (!note_.IsNull()) note_.Close();
    note_ = LNDocument();
    if (database_.IsOpen()) database_.Close();
  }
  return C_LotusNotes_Ini::Finalize(config, server, category_);
}

JXStatus C_LotusNotes_Access::SetSyncMode(std::int32_t* kind) {
  C_LotusNotes_Global* global = notesGlobal();
  const C_LotusNotes_Ini& ini = notesIni();
  const int fastOrSlow = global && global->sinceTime != 0 ? kSyncFast : kSyncSlow;
  bool changed = false;
  switch (category_) {
    case kCategoryCalendar:
    case kCategoryToDo:
      changed = ini.CurrentMailDBID != ini.PreviousMailDBID;
      break;
    case kCategoryAddress:
      changed = serverMode() ? ini.AddressBookPrevServerName != ini.AddressBookServerName ||
                                   ini.AddressBookPrevName != ini.AddressBookName
                             : ini.NamesDatabase != ini.PreviousNamesDB;
      break;
    case kCategoryJournal:
      changed = ini.JournalDatabase != ini.PreviousJournalDB;
      break;
    case kCategoryEmail:
      changed = email.foldersRepaired();
      email.clearFoldersRepaired();
      break;
    default:
      return JXUTErrS(kSourceApi, 463, "In SetSyncMode: invalid record type.", kJxCannotComplete);
  }
  if (!changed) {
    syncKind_ = fastOrSlow;
    *kind = fastOrSlow;
    return kJxOk;
  }
  // A database other than the last one is read whole: notes changed since a stamp of another
  // database say nothing about which of its notes exist.
  syncKind_ = category_ == kCategoryEmail ? kSyncRepaired : kSyncSlow;
  *kind = kSyncRepaired;
  return kJxOk;
}

JXStatus C_LotusNotes_Access::GetCreatedTime(LNDatetime* out) {
  try {
    ThrowAllErrorsGuard guard;
    if (note_.IsNull()) return kJxCannotReadRecord;
    note_.GetCreated(out);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("GetCreatedTime( ) Error - ", status);
    return kJxCannotReadRecord;
  }
}

JXStatus C_LotusNotes_Access::GetDataLastModified(LNDatetime* out) {
  try {
    ThrowAllErrorsGuard guard;
    database_.GetDataLastModified(out);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("GetDataLastModified( ) Error - ", status);
    return kJxCannotReadRecord;
  }
}

std::int32_t C_LotusNotes_Access::ReadSyncStamp(std::int32_t engineStamp) {
  const ProfileFile state(notesGlobal()->stateFile);
  const auto number = [&](const char* key) {
    return static_cast<std::int32_t>(leadingNumber(state.read("Email", key, "0")));
  };
  if (engineStamp == number("SyncStamp")) return number("DataStamp");
  if (engineStamp == number("SyncStampBackup")) {
    const std::string syncBackup = state.read("Email", "SyncStampBackup", "");
    const std::string dataBackup = state.read("Email", "DataStampBackup", "");
    state.write("Email", "SyncStamp", syncBackup);
    state.write("Email", "DataStamp", dataBackup);
    return number("DataStamp");
  }
  return 0;
}

std::int32_t C_LotusNotes_Access::WriteSyncStamp() {
  C_LotusNotes_Global* global = notesGlobal();
  const ProfileFile state(global->stateFile);
  state.write("Email", "SyncStampBackup", state.read("Email", "SyncStamp", ""));
  state.write("Email", "DataStampBackup", state.read("Email", "DataStamp", ""));
  const auto syncStamp = static_cast<std::int32_t>(DatetimeToTimeValue(global->sessionStart));
  state.write("Email", "DataStamp", stampText(global->dataStamp));
  state.write("Email", "SyncStamp", stampText(syncStamp));
  return syncStamp;
}

}  // namespace tess::notes
