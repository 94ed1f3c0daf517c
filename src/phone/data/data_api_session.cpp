// The data access object's life, the synchronisation session and its mode, the change list,
// the end of a run, the aborted state and the phone messages.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/bounded_text.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "phone/data/data_api.h"
#include "phone/data/resources.h"

namespace tess::phone_data {
namespace {

constexpr char kSourceName[] = "FWNDataApi.cpp";
// The path is relative, so the current directory must be the same when writeRecordIdFile() writes
// the file and when markExportedSynced() reads it back.
constexpr char kRecordIdFile[] = ".\\ReadRecId.tmp";
// Entries asked for in the first list call of readChangeData(). If the phone reports 2000 records,
// the second call asks for 2000.
constexpr int kFirstListCapacity = 1500;
constexpr int kMaxListCalls = 1000;  // a phone that never clears "more" cannot hold the run

// Ties a link result to its string resources. A result with no row gets the general error text in
// showErrorDialog().
struct PhoneMessage {
  int linkResult;
  UINT body;
  UINT title;
};

constexpr PhoneMessage kPhoneMessages[] = {
    {kLinkAborted, IDS_ABORTED_BODY, IDS_ABORTED_TITLE},
    {kLinkDisconnected, IDS_DISCONNECT_BODY, IDS_DISCONNECT_TITLE},
    {kLinkMemoryFull, IDS_MEMORY_FULL_BODY, IDS_MEMORY_FULL_TITLE},
    {kLinkNoCarrier, IDS_INCOMPATIBLE_BODY, IDS_INCOMPATIBLE_TITLE},
    {kLinkBusy, IDS_BUSY_BODY, IDS_BUSY_TITLE},
    {kLinkRecordLimit, IDS_RECORD_LIMIT_BODY, IDS_RECORD_LIMIT_TITLE},
};

// Null outside sections 1 to 3. dwordSetting() turns that into 0, so an unknown section counts as
// having no import flag.
const char* importFlagName(int section) {
  switch (section) {
    case 1:
      return "ImportFlag_Contacts";
    case 2:
      return "ImportFlag_ToDos";
    case 3:
      return "ImportFlag_Appts";
    default:
      return nullptr;
  }
}

// Null for another record type; SetSyncMode() then neither reads nor clears a force setting.
const char* forceResyncName(int recordType) {
  switch (recordType) {
    case phone::kEngineAppointments:
      return "Force Resync Appointments";
    case phone::kEngineContacts:
      return "Force Resync Contacts";
    case phone::kEngineToDos:
      return "Force Resync ToDos";
    default:
      return nullptr;
  }
}

const char* modeName(int mode) {
  switch (mode) {
    case kSlow:
      return "Slow";
    case kFast:
      return "Fast";
    case kReSync:
      return "ReSync";
    default:
      return "Unknown";
  }
}

// LoadStringA returns 0 for a missing string, which gives an empty text here. Text longer than 511
// characters is cut to fit the buffer.
std::string loadString(UINT id) {
  char text[512] = {};
  const int length = LoadStringA(com::module(), id, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

DWORD dwordSetting(const char* name) {
  DWORD value = 0;
  if (name) RegHKCU_GetDwordValue(kConnectionKey, name, &value);
  return value;
}

// Nothing means the setting could not be read, which stays distinct from a stored 0. Text that
// does not start with a number also gives 0, because strtol finds nothing to convert.
std::optional<long> decimalSetting(const char* name) {
  char text[21] = {};
  if (!RegHKCU_GetStringValue(kConnectionKey, name, text, sizeof text)) return std::nullopt;
  return std::strtol(text, nullptr, 10);
}

}  // namespace

DataApi::DataApi() {
  char name[] = "DataApi";
  FWNLog_Initialize(name, nullptr, nullptr);
  emulator_ = KX9_IsUseEmulator() != FALSE;
}

DataApi::~DataApi() { FWNLog_Printf(kLogInfo, "FWNApi : Destructor CFWNXlatorDataApi"); }

bool DataApi::importFlagOf(int section) const { return dwordSetting(importFlagName(section)) != 0; }

// Guard at the top of the engine calls: once aborted_ is set they fail before touching the phone.
// ShutDown() and SyncEndSynchro() do not use it, so clean-up still runs after an abort.
bool DataApi::refuseAborted(const char* method) const {
  if (aborted_)
    FWNLog_Printf(kLogError, "%s() : Can not continue as Sync was aborted in the last call", method);
  return aborted_;
}

// Without a reporter the error itself is the answer. With one, the reporter chooses the result and
// may answer success, so callers that must fail cannot rely on this value alone.
HRESULT DataApi::reportError(int line, int engineCode, HRESULT error) {
  if (!reporter_) return error;
  return reporter_->ReportError(kSourceName, line, engineCode, error);
}

// Marks the run aborted and tells the user why. Results without their own row, including 0 for a
// failure that did not come from the link, show the general text.
void DataApi::showErrorDialog(int linkResult) {
  // Set before the early return, so a later failure still aborts the run even though only the
  // first one shows a message box.
  aborted_ = true;
  if (messageShown_) return;
  messageShown_ = true;
  UINT body = IDS_ERROR_BODY;
  UINT title = IDS_ERROR_TITLE;
  for (const PhoneMessage& m : kPhoneMessages)
    if (m.linkResult == linkResult) {
      body = m.body;
      title = m.title;
    }
  const std::string bodyText = loadString(body).substr(0, 256);
  const std::string titleText = loadString(title).substr(0, 32);
  MessageBoxA(GetFocus(), bodyText.c_str(), titleText.c_str(), MB_OK | MB_ICONWARNING);
}

// Ends the run after a failure or a user abort. ShutDown() sees aborted_ and so returns 1, which
// is a success code to FAILED(); callers that need a failure return their own value.
HRESULT DataApi::abortSync(bool endSynchro) {
  aborted_ = true;
  if (endSynchro) SyncEndSynchro(0);
  if (const LinkApi* api = link_.api()) api->SyncAbortSession();
  // Must come before ShutDown(), which reads UserID back and hands it to SyncCloseSession(); an
  // aborted run therefore closes with user 0.
  RegHKCU_SetStringValue(kConnectionKey, "UserID", "0");
  std::error_code ignored;
  std::filesystem::remove(kRecordIdFile, ignored);
  return ShutDown(0);
}

// Opens the link in two stages, the sync session for the stored database ID and then the data
// session for one section. The first failure sets `error` and skips the rest, and the shared tail
// shows the message, reports it and undoes what was opened.
HRESULT DataApi::StartUp(LPSTR, IUtility* utility, int sectionType) {
  int error = 0;
  int linkResult = 0;
  const LinkApi* api = link_.api();
  reporter_.Reset();
  Microsoft::WRL::ComPtr<IUnknown> unknown;
  if (!utility || FAILED(utility->GetInterface(__uuidof(IErrorReport), unknown.GetAddressOf())) || !unknown ||
      FAILED(unknown.As(&reporter_))) {
    error = kErrNoReporter;
  } else if (!api) {
    error = kErrStartUp;
  } else {
    strings_.assign(1024, '\0');
    char dbId[21] = {};
    if (!RegHKCU_GetStringValue(kConnectionKey, "DBID", dbId, sizeof dbId)) {
      FWNLog_Printf(kLogError, "RegHKCU_GetStringValue(DBID) failed");
      error = kErrStartUp;
    } else if ((linkResult = api->SyncOpenSession(std::strtol(dbId, nullptr, 10))) != kLinkOk) {
      FWNLog_Printf(kLogError, "SyncOpenSession(DBID %s) failed with error %d", dbId, linkResult);
      error = kErrStartUp;
    } else {
      // Set as soon as the session is open, so that a failure further down still makes ShutDown()
      // end and close it.
      syncOpen_ = true;
      const int section = phone::phoneSectionOf(sectionType);
      if (section == 0) {
        FWNLog_Printf(kLogError, "GetKX9SectionType() failed");
        error = kErrStartUp;
      } else {
        // With the import flag set, the section is opened with its reset argument at 1, which
        // deletes its records on the phone.
        const bool reset = importFlagOf(section);
        if (reset)
          FWNLog_Printf(
              kLogSummary,
              "######## FWNApi : Import set for setion %d, UDSOpenSession() called to delete all records",
              section);
        // Stored before the open call because ShutDown() passes section_ to the link even when
        // that call fails.
        section_ = section;
        if ((linkResult = api->UDSOpenSession(section, 1, reset ? 1 : 0, &session_)) != kLinkOk) {
          FWNLog_Printf(kLogError, "UDSOpenSession() failed on Section %ld", static_cast<long>(section));
          error = kErrStartUp;
        }
      }
    }
  }
  if (error == 0) return S_OK;

  showErrorDialog(linkResult);
  // A missing reporter is found before any link call, so linkResult is still 0 here and the return
  // below falls back to the general failure.
  HRESULT hr = reporter_ ? reportError(__LINE__, phone::kEngineGeneralError, error) : linkResult;
  abortSync(false);
  // The engine must see a failure, whatever the reporter answers.
  return FAILED(hr) ? hr : phone::kGeneralFailure;
}

// Drops all cached records and unsent changes, then closes the data session before the sync
// session. Link failures are only logged, so one failed step does not keep the later ones from
// running. A second call skips the link, since session_ is 0 and syncOpen_ is false by then.
HRESULT DataApi::ShutDown(unsigned long syncDate) {
  read_.clear();
  changes_.clear();
  pendingUpdates_.clear();
  pendingDeletes_.clear();
  writtenIds_.clear();
  recordsRead_ = false;
  index_ = -1;
  strings_.clear();
  if (const LinkApi* api = link_.api()) {
    if (session_) {
      const int r = api->UDSCloseSession(session_);
      if (r != kLinkOk) FWNLog_Printf(kLogError, "ShutDown() : UDSCloseSession() failed with %d", r);
    }
    session_ = 0;
    if (syncOpen_) {
      const long userId = decimalSetting("UserID").value_or(0);
      int r = api->SyncEndSynchro(section_, syncDate);
      if (r != kLinkOk) FWNLog_Printf(kLogError, "ShutDown() : SyncEndSynchro() failed with %d", r);
      // An abort arrives with date 0, which clears the stored stamp; the next SyncBeginSynchro()
      // then uses the engine's date unchanged.
      RegHKCU_SetDwordValue(kConnectionKey, "LastSyncTimeStamp", syncDate);
      r = api->SyncCloseSession(userId, import_ ? 1 : 0);
      if (r != kLinkOk) FWNLog_Printf(kLogError, "ShutDown() : SyncCloseSession() failed with %d", r);
      syncOpen_ = false;
    }
  }
  beginDone_ = false;
  if (aborted_) {
    FWNLog_Printf(kLogError,
                  "ShutDown() was carried out and was success. But the last call had an error. SyncDate %ld",
                  static_cast<long>(syncDate));
    // The value of S_FALSE: the shutdown was done, but the run before it had failed.
    return 1;
  }
  FWNLog_Printf(kLogSummary, "ShutDown() Success. SyncDate %ld", static_cast<long>(syncDate));
  return S_OK;
}

// An unknown type is reported through the error reporter, yet the call answers S_OK and the
// earlier record type and section stay in force.
HRESULT DataApi::SetRecordType(int recordType, unsigned char*, char) {
  if (refuseAborted("SetRecordType")) return phone::kReadFailed;
  const int section = phone::phoneSectionOf(recordType);
  if (section == 0) {
    FWNLog_Printf(kLogError, "SetRecordType(RecType %d) wrong record type", recordType);
    reportError(__LINE__, phone::kEngineWrongRecordType, kErrRecordType);
    return S_OK;
  }
  recordType_ = recordType;
  section_ = section;
  toDoAlarmsOff_ = false;
  // Alarms are switched off only for section 2, and only when the other application is the notes
  // application; each call works this out afresh.
  if (section == 2) {
    char other[101] = {};
    toDoAlarmsOff_ = RegHKCU_GetStringValue(kConnectionKey, "OtherApplication", other, sizeof other) &&
                     std::strcmp(other, phone::kNotesApplication) == 0;
  }
  return S_OK;
}

// Chooses the mode from the date and the settings. Date 1000 with no flag set gives fast, date 0
// with no flag gives slow, and a force setting or import flag zeroes the date and gives resync.
HRESULT DataApi::SetSyncMode(unsigned long syncDate, int* syncMode) {
  if (refuseAborted("SetSyncMode")) return phone::kReadFailed;
  const char* forceName = forceResyncName(recordType_);
  DWORD force = 0;
  const bool hasForce = forceName && RegHKCU_GetDwordValue(kConnectionKey, forceName, &force);
  // A force request is good for one run: it is cleared as soon as it is read, while an import flag
  // is left as it was.
  if (hasForce) RegHKCU_SetDwordValue(kConnectionKey, forceName, 0);
  bool forced = false;
  if (force != 0) {
    syncDate_ = 0;
    forced = true;
  } else {
    forced = importFlagOf(section_);
    syncDate_ = forced ? 0 : syncDate;
  }
  syncMode_ = syncDate_ != 0 ? kFast : (forced ? kReSync : kSlow);
  FWNLog_Printf(kLogSummary, "SetSyncMode() Date %ld %s", static_cast<long>(syncDate_), modeName(syncMode_));
  if (syncMode) *syncMode = syncMode_;
  return S_OK;
}

// Starts the phone's synchronisation in one direction: a non-zero `import` prepares for writing to
// the phone, zero for reading from it. Reading also loads the change list, so GetRecordCount() has
// its figure once this returns.
HRESULT DataApi::SyncBeginSynchro(long import, int* syncMode) {
  if (refuseAborted("SyncBeginSynchro")) return phone::kGeneralFailure;
  const LinkApi* api = link_.api();
  if (!api) return phone::kGeneralFailure;
  int phoneMode = syncMode_ == kFast ? 1 : 0;
  // Stored before the early return below. A second call that switches from reading to writing thus
  // reuses the phone's open synchronisation, and SyncEndSynchro() still takes the writing path.
  import_ = import != 0;
  if (beginDone_) {
    FWNLog_Printf(kLogInfo, "SyncBeginSynchro() already called in this DLL session. Returning");
    return S_OK;
  }
  DWORD last = 0;
  RegHKCU_GetDwordValue(kConnectionKey, "LastSyncTimeStamp", &last);
  unsigned long stamp = syncDate_;
  // The later of the two stamps wins: with 2000 stored and 1500 from the engine, 2000 is sent. A
  // date of 0 is left alone, or a slow or forced run would lose its full range.
  if (last != 0 && syncDate_ != 0 && syncDate_ < last) {
    FWNLog_Printf(kLogDetail, "SyncBeginSynchro() : LastSyncTimeStamp %lu used in place of %lu",
                  static_cast<unsigned long>(last), syncDate_);
    stamp = last;
  }
  int r = kLinkOk;
  if (import_) {
    pendingUpdates_.clear();
    pendingDeletes_.clear();
    r = api->SyncBeginSynchro(section_, 1, &phoneMode, stamp);
  } else {
    read_.clear();
    recordsRead_ = false;
    index_ = -1;
    // IDs left by another section or an aborted run must never be marked synchronised.
    std::error_code ignored;
    std::filesystem::remove(kRecordIdFile, ignored);
    const int requested = phoneMode;
    r = api->SyncBeginSynchro(section_, 0, &phoneMode, stamp);
    if (r != kLinkOk) {
      FWNLog_Printf(kLogError,
                    "SyncBeginSynchro(TimeStamp = %ld) failed. Calling again with Time stamp of %ld",
                    static_cast<long>(stamp), static_cast<long>(syncDate_));
      // The failed call may have changed phoneMode, so the retry with the engine's own date starts
      // from the mode first asked for.
      phoneMode = requested;
      r = api->SyncBeginSynchro(section_, 0, &phoneMode, syncDate_);
    }
    if (r == kLinkOk && phoneMode != requested) {
      // The phone may overrule the requested mode. syncMode_ has to follow it before
      // readChangeData() runs, because it decides which list is asked for and how its entries are
      // laid out.
      syncMode_ = phoneMode != 0 ? kFast : kReSync;
      if (syncMode) *syncMode = syncMode_;
    }
  }
  if (r != kLinkOk) {
    showErrorDialog(r);
    abortSync(true);
    return phone::kGeneralFailure;
  }
  if (!import_) {
    const int listResult = readChangeData();
    if (listResult != 0) {
      FWNLog_Printf(kLogError, "SyncBeginSynchro() : ReadChangeData() returned error %d", listResult);
      return phone::kGeneralFailure;
    }
  }
  // Set only after the list has been read, so a failed start can be tried again instead of being
  // taken as already begun.
  beginDone_ = true;
  return S_OK;
}

// Fills changes_ from the phone, page by page while `more` is set. A fast run asks for the change
// list, whose entries carry a status; other modes ask for all IDs. Returns 0 or the link's error,
// after aborting the run.
int DataApi::readChangeData() {
  changes_.clear();
  if (importFlagOf(section_)) {
    FWNLog_Printf(kLogInfo, "Import is selected for this section. Faking record count of 0");
    return 0;
  }
  const LinkApi* api = link_.api();
  const bool fast = syncMode_ == kFast;
  // A fast entry is an ID plus a status, a slow one just a 4-byte ID. A first slow request
  // therefore takes the header plus 1500 * 4 = 6000 bytes.
  const std::size_t entrySize = fast ? sizeof(LinkChangeEntry) : sizeof(std::int32_t);
  int capacity = kFirstListCapacity;
  std::vector<std::uint8_t> buffer;
  for (int call = 0; call < kMaxListCalls; ++call) {
    buffer.assign(sizeof(LinkIdListHeader) + static_cast<std::size_t>(capacity) * entrySize, 0);
    LinkIdListHeader header{0, capacity, 0};
    std::memcpy(buffer.data(), &header, sizeof header);
    const int r = fast ? api->UDSSyncGetChangeList(session_, buffer.data())
                       : api->UDSSyncGetAllIDList(session_, buffer.data());
    if (r != kLinkOk) {
      showErrorDialog(r);
      reportError(__LINE__, phone::kEngineGeneralError, r);
      abortSync(true);
      return r;
    }
    std::memcpy(&header, buffer.data(), sizeof header);
    const std::int32_t total = header.total;  // a packed member binds to no reference
    if (total > capacity) {
      // The phone holds more than the buffer took: ask again with room for all of them.
      capacity = total;
      changes_.clear();
      continue;
    }
    // A negative total counts as no entries.
    const int stored = std::max(0, std::min(total, capacity));
    const std::uint8_t* entries = buffer.data() + sizeof header;
    for (int i = 0; i < stored; ++i) {
      LinkChangeEntry entry{};
      std::memcpy(&entry.recordId, entries + i * entrySize, 4);
      // The status byte follows the 4-byte ID. A plain ID list has none, so its entries get 0.
      entry.status = fast ? entries[i * entrySize + 4] : 0;
      changes_.push_back(entry);
    }
    if (!header.more) break;
  }
  FWNLog_Printf(kLogInfo, "ReadChangeData() : %d records", static_cast<int>(changes_.size()));
  for (const LinkChangeEntry& e : changes_)
    FWNLog_Printf(kLogTrace, "ReadChangeData() : ID %ld status %d", static_cast<long>(e.recordId), e.status);
  return 0;
}

// Counts the change list, not the records read, so it is usable before the first GetNextRecord().
// With an import flag set the list is empty and the count is 0.
HRESULT DataApi::GetRecordCount(long* records) {
  if (refuseAborted("GetRecordCount")) return phone::kGeneralFailure;
  recordCount_ = static_cast<long>(changes_.size());
  if (records) *records = recordCount_;
  return S_OK;
}

// The first call reads all records and stands on the first; later calls step on by one. With three
// records the index goes 0, 1, 2, and the fourth call reports the end with the index still at 2.
HRESULT DataApi::GetNextRecord(int* status) {
  if (refuseAborted("GetNextRecord")) return phone::kReadFailed;
  if (!recordsRead_) {
    const int r = readRecords();
    if (r != 0) {
      FWNLog_Printf(kLogError, "GetNextRecord() ReadRecords() failed with error %ld", static_cast<long>(r));
      return phone::kReadFailed;
    }
    // Left false when reading fails, so the next call tries the read again.
    recordsRead_ = true;
    index_ = 0;
    if (read_.empty()) return phone::kEndOfRecords;
  } else if (static_cast<std::size_t>(index_) + 1 >= read_.size()) {
    FWNLog_Printf(kLogInfo, "GetNextRecord() EOF reached at %d", index_);
    return phone::kEndOfRecords;
  } else {
    ++index_;
  }
  const std::int32_t change = read_[static_cast<std::size_t>(index_)].changeStatus();
  // 0 means added, an odd value deleted, and any other even value unknown: 3 gives deleted, 2
  // gives unknown. Comparing with != 0 also catches negative odd values, whose remainder is -1.
  const int value =
      change == 0 ? phone::JXSDK_ADDED : (change % 2 != 0 ? phone::JXSDK_DELETED : phone::JXSDK_UNKNOWN);
  if (status) *status = value;
  return S_OK;
}

// The text belongs to this object, so the caller must copy it: another GetRecordID() or ShutDown()
// replaces strings_ and ends the pointer's life.
HRESULT DataApi::GetRecordID(LPSTR* recordId) {
  if (refuseAborted("GetRecordID")) return phone::kReadFailed;
  if (!recordId) return E_POINTER;
  if (index_ < 0 || static_cast<std::size_t>(index_) >= read_.size()) {
    FWNLog_Printf(kLogError, "GetRecordID() %s. Current record index bad %d. Total records %d", "", index_,
                  static_cast<int>(read_.size()));
    return phone::kEndOfRecords;
  }
  // Type and phone ID are joined without a separator: type 2 with ID 57 gives "257".
  strings_ = formatString("%d%ld", recordType_,
                          static_cast<long>(read_[static_cast<std::size_t>(index_)].recordId()));
  *recordId = strings_.data();
  return S_OK;
}

// Ends one direction. After reading it only drops the records, and beginDone_ stays set so that
// writing can follow in the same synchronisation. After writing it sends the queued deletes and
// updates, then closes the synchronisation on the phone.
HRESULT DataApi::SyncEndSynchro(long newTimeStamp) {
  if (!beginDone_) return S_OK;
  if (!import_) {
    read_.clear();
    recordsRead_ = false;
    return S_OK;
  }
  const LinkApi* api = link_.api();
  bool failed = false;
  deleteRecords();
  // The result of deleteRecords() is not looked at, so aborted_ is what reveals a run that was
  // aborted while deleting.
  if (updateRecords() != 0 || aborted_) {
    reportError(__LINE__, phone::kEngineGeneralError, kErrUpdate);
    failed = true;
  }
  // Records are marked synchronised and the stamp kept only when every change reached the phone.
  if (!failed && newTimeStamp != 0) markExportedSynced();
  if (api) {
    // A failed run ends with stamp 0 on the phone, and the stored LastSyncTimeStamp keeps its old
    // value.
    const int r = api->SyncEndSynchro(section_, failed ? 0 : static_cast<ULONG>(newTimeStamp));
    if (r != kLinkOk) {
      showErrorDialog(r);
      failed = true;
    }
  }
  if (!failed) RegHKCU_SetDwordValue(kConnectionKey, "LastSyncTimeStamp", static_cast<DWORD>(newTimeStamp));
  beginDone_ = false;
  if (failed) {
    FWNLog_Printf(kLogError, "SyncEndSynchro() : Error");
    return phone::kGeneralFailure;
  }
  return S_OK;
}

// Marks the records listed in the ID file as synchronised, leaving out those in writtenIds_. A
// missing file marks nothing, and one refused record is logged without stopping the others.
void DataApi::markExportedSynced() {
  const LinkApi* api = link_.api();
  std::ifstream in(kRecordIdFile, std::ios::binary);
  std::vector<std::int32_t> ids;
  std::int32_t id = 0;
  while (in.read(reinterpret_cast<char*>(&id), sizeof id)) ids.push_back(id);
  // Windows does not delete a file that this stream still holds open, so it is closed before the
  // remove below.
  in.close();
  for (const std::int32_t recordId : ids) {
    if (std::find(writtenIds_.begin(), writtenIds_.end(), recordId) != writtenIds_.end()) continue;
    const int r = api ? api->UDSSetRecordAsSync(session_, recordId) : kLinkFailed;
    if (r != kLinkOk)
      FWNLog_Printf(kLogError,
                    "SyncEndSynchro() : UDSSetRecordAsSync(RecordID = %d) failed with %d, continuing",
                    recordId, r);
  }
  writtenIds_.clear();
  std::error_code ignored;
  std::filesystem::remove(kRecordIdFile, ignored);
}

// Writes the IDs as raw 4-byte values with no header, the form markExportedSynced() reads: three
// records make 12 bytes. An earlier file is overwritten.
void DataApi::writeRecordIdFile() const {
  std::ofstream out(kRecordIdFile, std::ios::binary | std::ios::trunc);
  for (const LinkChangeEntry& e : changes_)
    out.write(reinterpret_cast<const char*>(&e.recordId), sizeof e.recordId);
}

// Skips SyncEndSynchro(), so queued changes are dropped by ShutDown() rather than sent.
HRESULT DataApi::Abort() { return abortSync(false); }

}  // namespace tess::phone_data
