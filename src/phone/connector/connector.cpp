/*
 * Carries the engine's calls to the phone's data object and translates its answers into results
 * the engine understands. Initialize gathers the engine's services and starts the data object; an
 * export or import then opens a synchronisation, records pass one at a time between their begin
 * and end calls, and EndImport or Cleanup shuts the session down. The data object can signal
 * failure with a success code, so calls that matter are compared with S_OK and not just tested
 * with FAILED. Cleansing goes through one Cleanser, whose saved dates the to-do write path uses as
 * well.
 */
#include "phone/connector/connector.h"

#include <cstring>

#include "base/bounded_text.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "phone/connector/module.h"
#include "phone/connector/repeat_check.h"
#include "phone/connector/resources.h"
#include "phone/data/field_rows.h"

namespace tess::connector {
namespace {

using Microsoft::WRL::ComPtr;

constexpr char kSourceName[] = "Connector.cpp";
constexpr int kConnectorLevel = 4;
constexpr int kRepeatMessageSize = 400;
constexpr int kMaxExclusionQuery = 64;
constexpr std::size_t kMaxUniqueId = 255;
constexpr int kMaxSavedDate = 20;

// To-do labels that WriteField treats specially.
constexpr int kToDoDueDateLabel = 0;
// These are label numbers, not the phone field IDs that the cleanser switches on: label 2 is the
// alarm flag, while to-do field ID 2 is the alarm date.
constexpr int kToDoAlarmFlagLabel = 2;
constexpr int kToDoAlarmDateLabel = 3;
constexpr int kToDoAlarmTimeLabel = 4;
constexpr char kAlarmFlagLabel[] = "2";

// Fetches a service as IUnknown and then queries it for the wanted interface. A call that succeeds
// without giving an object becomes E_NOINTERFACE, so success means that `out` is set.
template <typename T>
HRESULT serviceOf(IServices* services, ComPtr<T>& out) {
  out.Reset();
  if (!services) return E_POINTER;
  ComPtr<IUnknown> unknown;
  HRESULT hr = services->GetInterface(__uuidof(T), unknown.GetAddressOf());
  if (FAILED(hr)) return hr;
  if (!unknown) return E_NOINTERFACE;
  return unknown.As(&out);
}

const char* exportStatusName(int status) {
  switch (status) {
    case phone::JXSDK_ADDED:
      return "JXSDK_ADDED";
    case phone::JXSDK_DELETED:
      return "JXSDK_DELETED";
    case phone::JXSDK_UNKNOWN:
      return "JXSDK_UNKNOWN";
    default:
      return "Not defined";
  }
}

const char* importStatusName(int status) {
  switch (status) {
    case phone::JXSDK_REPLACE_REC:
      return "JXSDK_REPLACE_REC";
    case phone::JXSDK_ADD_REC:
      return "JXSDK_ADD_REC";
    case phone::JXSDK_UPDATE_REC:
      return "JXSDK_UPDATE_REC";
    case phone::JXSDK_NO_ACTION:
      return "JXSDK_NO_ACTION";
    default:
      return "Not defined";
  }
}

// Returns a copy, empty when there is no label, because the data object's calls take a writable
// char pointer.
std::string labelOf(IField* field) {
  unsigned char* label = nullptr;
  if (!field || FAILED(field->GetLabel(&label)) || !label) return {};
  return reinterpret_cast<const char*>(label);
}

// The low 16 bits hold the code: 0x80070005 gives 5.
int engineCodeOf(HRESULT hr) { return static_cast<int>(hr & 0xFFFF); }

// A result that tells the engine the call failed: the data object answers 1 for some failures.
HRESULT failureOf(HRESULT hr) { return FAILED(hr) ? hr : phone::kGeneralFailure; }

}  // namespace

Connector::Connector() {
  openLog();
  emulator_ = KX9_IsUseEmulator() != FALSE;
}

Connector::~Connector() { releaseAll(); }

// Logs first, so the error is recorded even without a report service. With one, the engine gets
// that service's answer, which need not equal `hr`.
HRESULT Connector::report(int line, int engineCode, HRESULT hr) {
  FWNLog_Printf(kLogError, "Connector : error %d, result 0x%08lX at line %d", engineCode,
                static_cast<unsigned long>(hr), line);
  if (!errorReport_) return hr;
  return errorReport_->ReportError(kSourceName, line, engineCode, hr);
}

// Only drops references and ends no synchronisation; Cleanup does that before it calls this. The
// data object goes first, while the utility service it was started with is still held here.
void Connector::releaseAll() {
  if (dataApi_) {
    FWNLog_Printf(kLogInfo, "Connector : Begin FWNApi->Release()");
    dataApi_.Reset();
    FWNLog_Printf(kLogInfo, "Connector : End FWNApi->Release()");
  }
  recordTypeInfo_.Reset();
  typeServices_.Reset();
  sectionInfo_.Reset();
  messageReport_.Reset();
  errorReport_.Reset();
  utility_.Reset();
  fieldServices_.Reset();
  services_.Reset();
}

// Asked again at the start of each export and import, because the write and repeat rules depend on
// the current type.
HRESULT Connector::refreshRecordType() {
  if (!recordTypeInfo_) return E_FAIL;
  return recordTypeInfo_->GetRecordType(&recordType_);
}

// Section, type and utility services are required. Record type information must be in place before
// the data object starts, since StartUp takes the record type.
HRESULT Connector::Initialize(IConnectorServices* services, unsigned char** lineTerm) {
  if (!services) return E_POINTER;
  // A second Initialize without a Cleanup first closes the running session, so the data object is
  // not dropped while still started.
  if (started_ && dataApi_) Cleanup();
  releaseAll();
  services_ = services;
  HRESULT hr = serviceOf(services, sectionInfo_);
  if (SUCCEEDED(hr)) hr = serviceOf(services, typeServices_);
  if (SUCCEEDED(hr)) hr = serviceOf(services, utility_);
  if (FAILED(hr)) return hr;
  // The two report services are optional: their results are ignored, and each use checks the
  // pointer first.
  serviceOf(utility_.Get(), errorReport_);
  serviceOf(utility_.Get(), messageReport_);

  int section = 0;
  int subType = 0;
  sectionInfo_->GetSection(&section);
  sectionInfo_->GetSubType(&subType);
  hr = typeServices_->GetRecordTypeInfo(section, subType, recordTypeInfo_.GetAddressOf());
  if (FAILED(hr) || !recordTypeInfo_)
    return report(__LINE__, phone::kEngineGeneralError, FAILED(hr) ? hr : E_FAIL);

  hr = CoCreateInstance(CLSID_FWNXlatorDataApi, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorDataApi,
                        reinterpret_cast<void**>(dataApi_.GetAddressOf()));
  if (FAILED(hr)) {
    showLoadFailure(IDS_DATAAPI_LOAD_FAILED);
    return report(__LINE__, phone::kEngineGeneralError, hr);
  }
  char* command = nullptr;
  sectionInfo_->GetCommand(&command);
  sectionInfo_->SetConnectorLevel(kConnectorLevel);
  refreshRecordType();
  hr = dataApi_->StartUp(command, utility_.Get(), recordType_);
  // From here on a failure leaves started_ false, so Cleanup will not send an end or a shutdown to
  // a data object that never started.
  if (hr != S_OK) return report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  started_ = true;
  // The engine gets a pointer into this object's own buffer, valid only as long as the connector
  // lives.
  if (lineTerm) *lineTerm = reinterpret_cast<unsigned char*>(lineTerm_.data());
  return S_OK;
}

// Each step runs even if the one before failed; errors are reported but the engine still gets
// S_OK, as the references are released in any case. After EndImport started_ is already false, so
// the session is not shut down twice.
HRESULT Connector::Cleanup() {
  if (started_ && dataApi_) {
    HRESULT hr = dataApi_->SyncEndSynchro(0);
    if (hr != S_OK) report(__LINE__, engineCodeOf(hr), hr);
    hr = dataApi_->ShutDown(0);
    if (hr != S_OK) report(__LINE__, engineCodeOf(hr), hr);
  }
  started_ = false;
  releaseAll();
  return S_OK;
}

// The steps build on each other: record type, then the mode for the last stamp, then the start of
// the synchronisation, then the count. The mode is passed by address to both middle calls, so
// either may change what the engine sees.
HRESULT Connector::BeginExport(long* recordCount, int* syncMode, long lastSyncStamp) {
  if (!dataApi_ || !recordCount || !syncMode) return report(__LINE__, phone::kEngineGeneralError, E_POINTER);
  refreshRecordType();
  HRESULT hr = dataApi_->SetRecordType(recordType_, nullptr, 0);
  if (hr != S_OK) return report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  hr = dataApi_->SetSyncMode(static_cast<unsigned long>(lastSyncStamp), syncMode);
  if (hr != S_OK) return report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  hr = dataApi_->SyncBeginSynchro(0, syncMode);
  if (hr != S_OK) return report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  hr = dataApi_->GetRecordCount(recordCount);
  if (hr != S_OK) return report(__LINE__, phone::kEngineReadError, failureOf(hr));
  return S_OK;
}

// Only a result of -1 aborts. The session stays started, so that an import can follow or Cleanup
// can close it.
HRESULT Connector::EndExport(int result) {
  if (result == -1 && dataApi_) dataApi_->Abort();
  return S_OK;
}

HRESULT Connector::BeginImport() {
  if (!dataApi_) return report(__LINE__, phone::kEngineGeneralError, E_POINTER);
  refreshRecordType();
  HRESULT hr = dataApi_->SetRecordType(recordType_, nullptr, 1);
  if (hr != S_OK) report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  hr = dataApi_->SyncBeginSynchro(1, nullptr);
  if (hr != S_OK) return report(__LINE__, phone::kEngineGeneralError, failureOf(hr));
  // Set again so that Cleanup closes the session if the engine never reaches EndImport.
  started_ = true;
  return S_OK;
}

// A result of -1 aborts and skips both closing calls. Otherwise the synchronisation ends first and
// the shutdown follows, even when the end failed.
HRESULT Connector::EndImport(int result, long* newSyncStamp) {
  if (!dataApi_) return S_OK;
  if (result == -1) {
    dataApi_->Abort();
    started_ = false;
    return S_OK;
  }
  long stamp = newSyncStamp ? *newSyncStamp : 0;
  char stampText[32] = {};
  GetLocalTimeStringFromUTCSeconds(static_cast<unsigned long>(stamp), stampText);
  FWNLog_Printf(kLogSummary, "EndImport() nResult %d NewSyncStamp %ld \"%s\"", result, stamp, stampText);

  HRESULT outcome = S_OK;
  const HRESULT ended = dataApi_->SyncEndSynchro(stamp);
  if (ended != S_OK) {
    // The phone did not take every change: keep no new stamp, so the next run compares all.
    outcome = report(__LINE__, engineCodeOf(failureOf(ended)), failureOf(ended));
    stamp = 0;
  }
  const HRESULT shut = dataApi_->ShutDown(static_cast<unsigned long>(stamp));
  started_ = false;
  // The first failure is the one the engine hears of; a later one from the shutdown does not
  // replace it.
  if (shut != S_OK && outcome == S_OK)
    outcome = report(__LINE__, engineCodeOf(failureOf(shut)), failureOf(shut));
  return outcome;
}

// Moves to the next record and hands out its ID. Both ID pointers refer to the same text, which
// the data object supplies and this class does not copy.
HRESULT Connector::BeginReadRecord(int* exportStatus, unsigned char** uniqueId, unsigned char** recordId) {
  if (uniqueId) *uniqueId = nullptr;
  if (!dataApi_ || !exportStatus || !recordId) return report(__LINE__, phone::kEngineReadError, E_POINTER);
  HRESULT hr = dataApi_->GetNextRecord(exportStatus);
  const int code = engineCodeOf(hr);
  // The end of the records and a skipped record are normal steps of the engine's loop, so they
  // pass through unreported and with their code intact.
  if (hr != S_OK && (code == phone::kEngineCodeEndOfRecords || code == phone::kEngineCodeSkippedRecord))
    return hr;
  if (FAILED(hr)) return report(__LINE__, phone::kEngineReadError, hr);
  // A success code other than S_OK would look like a good read to the engine, so it is turned into
  // a real failure.
  if (hr != S_OK) return report(__LINE__, phone::kEngineReadError, phone::kReadFailed);
  char* id = nullptr;
  hr = dataApi_->GetRecordID(&id);
  if (hr != S_OK || !id)
    return report(__LINE__, phone::kEngineReadError, FAILED(hr) ? hr : phone::kReadFailed);
  *recordId = reinterpret_cast<unsigned char*>(id);
  if (uniqueId) *uniqueId = reinterpret_cast<unsigned char*>(id);
  FWNLog_Printf(kLogInfo, "BeginReadRecord() Exp Status %s RecordID %s", exportStatusName(*exportStatus), id);
  return S_OK;
}

HRESULT Connector::EndReadRecord() { return S_OK; }

HRESULT Connector::BeginWriteRecord(int importStatus, LPSTR uniqueId, LPSTR) {
  // Drops dates and flags left from cleansing or from the previous record, which would otherwise
  // shift this record's to-do alarm.
  cleanser_.beginWrite();
  alarmFlagWritten_ = false;
  // Kept for WriteField, which may skip unchanged fields only in an update.
  importStatus_ = importStatus;
  FWNLog_Printf(kLogInfo, "BeginWriteRecord() Imp Status %s RecordID %s", importStatusName(importStatus),
                uniqueId ? uniqueId : "");
  if (!dataApi_) return report(__LINE__, phone::kEngineWriteError, E_POINTER);
  HRESULT hr = S_OK;
  switch (importStatus) {
    case phone::JXSDK_REPLACE_REC:
    case phone::JXSDK_ADD_REC:
      hr = dataApi_->CreateRecord();
      break;
    case phone::JXSDK_UPDATE_REC:
      // An update needs the ID of an existing record; without one there is nothing to find.
      if (!uniqueId || !*uniqueId) return report(__LINE__, phone::kEngineWriteError, phone::kWriteFailed);
      hr = dataApi_->FindRecord(uniqueId);
      break;
    // S_FALSE sets this case apart from a record that was opened for writing.
    case phone::JXSDK_NO_ACTION:
      return S_FALSE;
    default:
      return S_OK;
  }
  if (hr == S_OK) return S_OK;
  // Soft results of the record calls (1 to 7) leave the record to the engine; anything else fails.
  if (!FAILED(hr) && engineCodeOf(hr) <= 7)
    return report(__LINE__, phone::kEngineWriteError, phone::kWriteFailed);
  return report(__LINE__, phone::kEngineWriteError, failureOf(hr));
}

// Stores the record that BeginWriteRecord opened and WriteField filled. For a replaced record
// `uniqueId` works both ways: it brings the old ID in and takes the new one out.
HRESULT Connector::EndWriteRecord(int importStatus, int uniqueSize, unsigned char* uniqueId,
                                  unsigned char* recordId) {
  if (!dataApi_) return report(__LINE__, phone::kEngineWriteError, E_POINTER);
  FWNLog_Printf(kLogInfo, "EndWriteRecord() Imp Status %d Size %d RecordID %s", importStatus, uniqueSize,
                uniqueId ? reinterpret_cast<const char*>(uniqueId) : "");
  // Writes at most 256 characters including the terminator, or fewer if the engine's buffer is
  // smaller. Without a buffer the new ID is not passed on.
  const auto giveNewId = [&](const char* id) {
    if (!uniqueId || uniqueSize <= 0) return;
    const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(uniqueSize), kMaxUniqueId + 1);
    copyText({reinterpret_cast<char*>(uniqueId), room}, id);
  };
  switch (importStatus) {
    case phone::JXSDK_REPLACE_REC: {
      char* newId = nullptr;
      HRESULT hr = dataApi_->AddRecord(&newId);
      // S_OK without an ID counts as a failure too; failureOf then supplies the general failure
      // code.
      if (hr != S_OK || !newId) return failureOf(hr);
      // The new record is on the phone; only then does the old one go.
      const std::string created = newId;
      // Must run before giveNewId, which overwrites the old ID in the same buffer. If the deletion
      // fails, the engine still receives the new ID, because that record already exists, together
      // with the deletion's result.
      hr = DeleteRecord(reinterpret_cast<LPSTR>(uniqueId), reinterpret_cast<LPSTR>(recordId));
      giveNewId(created.c_str());
      return hr;
    }
    case phone::JXSDK_ADD_REC: {
      char* newId = nullptr;
      const HRESULT hr = dataApi_->AddRecord(&newId);
      if (hr != S_OK || !newId) return failureOf(hr);
      giveNewId(newId);
      return S_OK;
    }
    case phone::JXSDK_UPDATE_REC: {
      const HRESULT hr = dataApi_->PutRecord();
      return hr == S_OK ? S_OK : failureOf(hr);
    }
    default:
      return S_OK;
  }
}

// An empty ID is refused here, so the data object is never asked to delete a record without a
// name.
HRESULT Connector::DeleteRecord(LPSTR uniqueId, LPSTR) {
  if (!dataApi_ || !uniqueId || !*uniqueId)
    return report(__LINE__, phone::kEngineWriteError, phone::kWriteFailed);
  const HRESULT hr = dataApi_->DeleteRecord(uniqueId);
  return hr == S_OK ? S_OK : report(__LINE__, phone::kEngineWriteError, failureOf(hr));
}

// The returned text is the data object's own; nothing is copied here.
HRESULT Connector::ReadField(IField* field, unsigned char** value) {
  if (!dataApi_ || !value) return report(__LINE__, phone::kEngineReadError, E_POINTER);
  std::string label = labelOf(field);
  char* text = nullptr;
  const HRESULT hr = dataApi_->GetField(label.data(), &text);
  if (hr != S_OK) return report(__LINE__, phone::kEngineReadError, failureOf(hr));
  *value = reinterpret_cast<unsigned char*>(text);
  return S_OK;
}

// Does for to-dos what cleansing would have done, since beginWrite cleared those saved texts. It
// may point `value` at `replacement`, which the caller owns so that the text outlives this call.
HRESULT Connector::writeToDoField(int label, LPSTR& value, std::string& replacement) {
  switch (label) {
    case kToDoDueDateLabel:
      cleanser_.saveToDoDueDate(value ? std::string_view(value).substr(0, kMaxSavedDate)
                                      : std::string_view());
      break;
    case kToDoAlarmFlagLabel:
      // Only the presence of a value counts here, not whether it is "1" or "0".
      alarmFlagWritten_ = value != nullptr;
      break;
    case kToDoAlarmDateLabel:
      cleanser_.saveAlarmDate(value ? value : "");
      break;
    case kToDoAlarmTimeLabel:
      // A time that was given is written as it stands; only an empty one needs the steps below.
      if (value && *value) break;
      // No flag came with this record, so the alarm is switched on before its time is written.
      // This relies on the engine sending the flag field ahead of the time.
      if (!alarmFlagWritten_) {
        char flag[] = "1";
        std::string alarmFlagLabel = kAlarmFlagLabel;
        const HRESULT hr = dataApi_->PutField(alarmFlagLabel.data(), flag);
        if (hr != S_OK) return report(__LINE__, phone::kEngineWriteError, failureOf(hr));
      }
      if (const char* moved = cleanser_.alarmTimeFor("")) {
        replacement = moved;
        value = replacement.data();
      }
      break;
    default:
      break;
  }
  return S_OK;
}

// Finds out whether the field changed, lets the to-do rules see the value, and then sends or skips
// it.
HRESULT Connector::WriteField(IField* field, LPSTR value) {
  if (!dataApi_) return report(__LINE__, phone::kEngineWriteError, E_POINTER);
  std::string label = labelOf(field);
  const auto labelValue = phone_data::labelNumber(label.c_str());
  if (!labelValue) return report(__LINE__, phone::kEngineWriteError, phone::kWriteFailed);

  // A replaced record starts blank on the phone, so it needs every field, as an added one does.
  bool changed = true;
  if (importStatus_ == phone::JXSDK_UPDATE_REC && sectionInfo_) {
    int engineChanged = 1;
    // If the engine cannot say, the field counts as changed: an extra write costs less than a lost
    // change.
    if (SUCCEEDED(sectionInfo_->IsFieldChanged(label.data(), &engineChanged))) changed = engineChanged != 0;
  }
  std::string replacement;
  // Comes before the check for unchanged fields on purpose: a due date that is not sent is still
  // needed to work out the alarm time.
  if (recordType_ == phone::kEngineToDos) {
    const HRESULT hr = writeToDoField(*labelValue, value, replacement);
    if (hr != S_OK) return hr;
  }
  if (!changed) {
    // An unchanged field is sent only when its row asks to be written always.
    const auto found = phone_data::rowByLabel(phone::phoneSectionOf(recordType_), label.c_str());
    if (!found || found->row->alwaysWrite == 0) return S_OK;
  }
  char empty[] = "";
  // A null value is sent as empty text, so the data object gets a valid pointer.
  const HRESULT hr = dataApi_->PutField(label.data(), value ? value : empty);
  return hr == S_OK ? S_OK : report(__LINE__, phone::kEngineWriteError, failureOf(hr));
}

HRESULT Connector::BeginReadRecordByID(int*, LPSTR) { return phone::kNotSupported; }

// Gathers what the engine tells about a repeat and lets canPutRepeat decide. The answer is 0 until
// proven otherwise, and a refusal is not an error, so the result stays S_OK.
HRESULT Connector::CanPutRepeat(IRepeat* repeat, char* canPut) {
  if (!canPut) return E_POINTER;
  *canPut = 0;
  if (!repeat) return S_OK;
  RepeatToPut candidate;
  candidate.recordType = recordType_;
  // Goes in as the largest number of dates asked for and comes back as the number of exclusions.
  int size = kMaxExclusionQuery;
  long* dates = nullptr;
  if (SUCCEEDED(repeat->GetExclusionDates(&size, &dates))) candidate.exclusionCount = size;
  // Without a repeat type nothing can be judged, so the answer stays 0. The other details may be
  // missing; the candidate then keeps its default for them.
  if (FAILED(repeat->GetRepeatType(&candidate.repeatType))) return S_OK;
  long start = 0;
  if (SUCCEEDED(repeat->GetStartDate(&start))) candidate.startDay = static_cast<std::int32_t>(start);
  long days[7] = {};
  if (SUCCEEDED(repeat->GetDayPattern(days))) {
    std::array<std::int32_t, 7> pattern{};
    for (int i = 0; i < 7; ++i) pattern[i] = static_cast<std::int32_t>(days[i]);
    candidate.dayPattern = pattern;
  }
  int frequency = 0;
  if (SUCCEEDED(repeat->GetFrequency(&frequency))) candidate.frequency = frequency;
  *canPut = canPutRepeat(candidate) ? 1 : 0;
  return S_OK;
}

HRESULT Connector::PutRepeat(IRepeat* repeat) {
  if (dataApi_ && repeat) dataApi_->PutRepeatInfo(repeat);
  return S_OK;
}

HRESULT Connector::GetRepeat(IRepeat* repeat) {
  if (!dataApi_ || !repeat) return S_OK;
  char message[kRepeatMessageSize] = {};
  // The data object takes the address of a pointer, so it gets a local one and the parameter keeps
  // its value.
  IRepeat* target = repeat;
  dataApi_->GetRepeatInfo(&target, message);
  // Ends the text by force, so that a message filling the whole buffer can still be read as a
  // string.
  message[kRepeatMessageSize - 1] = '\0';
  if (message[0] && messageReport_) messageReport_->ReportMessage(kSourceName, __LINE__, message);
  return S_OK;
}

HRESULT Connector::CommitRecord(LPSTR uniqueId) {
  if (!dataApi_) return report(__LINE__, phone::kEngineWriteError, E_POINTER);
  const HRESULT hr = dataApi_->CommitRecord(uniqueId);
  return hr == S_OK ? S_OK : report(__LINE__, phone::kEngineWriteError, failureOf(hr));
}

HRESULT Connector::BeginCleanseRecord() {
  int section = 0;
  if (sectionInfo_) sectionInfo_->GetSection(&section);
  // Must come before the Notes setting below, because beginRecord resets it. The type comes from
  // the section service, not from recordType_, so cleansing does not depend on an export or import
  // having begun.
  cleanser_.beginRecord(section);
  char other[101] = {};
  // Stays false when the registry value cannot be read, which leaves to-do alarms on.
  cleanser_.setOtherApplicationIsNotes(
      RegHKCU_GetStringValue(kConnectionKey, "OtherApplication", other, sizeof other) &&
      std::strcmp(other, phone::kNotesApplication) == 0);
  return S_OK;
}

HRESULT Connector::EndCleanseRecord() {
  cleanser_.endRecord();
  return S_OK;
}

// `newValue` is left untouched when the value can stay. A replacement lives in the cleanser's
// buffer, so the engine must take it before the next field. Without a data object only the local
// rules apply.
HRESULT Connector::CleanseField(IField* field, LPSTR value, unsigned char** newValue) {
  const std::string label = labelOf(field);
  const char* replaced = cleanser_.cleanse(label, value, dataApi_.Get());
  if (replaced && newValue) *newValue = reinterpret_cast<unsigned char*>(const_cast<char*>(replaced));
  FWNLog_Printf(kLogDetail, "Cleanse(\"%s\") %s\n", label.c_str(), replaced ? replaced : "");
  return S_OK;
}

// Repeats and exclusions are accepted as they are here; CanPutRepeat is where a repeat can be
// refused. The sorting calls below need no work either.
HRESULT Connector::CleanseRepeat(IRepeat*) { return S_OK; }
HRESULT Connector::CleanseExclusions(long*, int*, int) { return S_OK; }
HRESULT Connector::BeginSortPassOne(long) { return S_OK; }
HRESULT Connector::UnloadRecordPassOne(long, long) { return S_OK; }
HRESULT Connector::BeginSortPassTwo() { return S_OK; }
HRESULT Connector::UnloadRecordPassTwo(long*) { return S_OK; }
HRESULT Connector::EndSortedUnload() { return S_OK; }

// Entry for the field query, which starts no data object. The services are kept for UpdateFields,
// and the utility service is wanted only for error reports, so a failure to get it is ignored.
HRESULT Connector::Initialize(IQueryFieldsServices* services) {
  fieldServices_ = services;
  if (!services) return S_OK;
  if (SUCCEEDED(serviceOf(services, utility_))) serviceOf(utility_.Get(), errorReport_);
  return S_OK;
}

// Changes neither field list; the call serves as the moment to check the phone connection. A query
// of another type, or one whose type service is unavailable, ends at once with S_OK.
HRESULT Connector::UpdateFields(IFieldList*, IFieldList*) {
  ComPtr<IQueryFieldsInfo> info;
  if (FAILED(serviceOf(fieldServices_.Get(), info))) return S_OK;
  int queryType = 0;
  info->GetQueryType(&queryType);
  if (queryType != phone::kQueryConnection) return S_OK;

  ComPtr<IFWNXlatorConnect> connection;
  HRESULT hr =
      CoCreateInstance(phone::kConnectClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                       __uuidof(IFWNXlatorConnect), reinterpret_cast<void**>(connection.GetAddressOf()));
  // The user has been shown the failure already, so the engine is not given a second error.
  if (FAILED(hr)) {
    showLoadFailure(IDS_CONNECT_LOAD_FAILED);
    return S_OK;
  }
  hr = connection->SetMode(1);
  if (FAILED(hr)) return hr;
  long status = 0;
  hr = connection->CheckConnection(&status, 0);
  if (FAILED(hr)) return hr;
  // A status other than 0 opens the connection window. Only a failed call is passed on as an
  // error, here and in the two calls above.
  if (status != 0) {
    hr = connection->SetPrompt(0);
    if (SUCCEEDED(hr)) hr = connection->ShowConnection();
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace tess::connector
