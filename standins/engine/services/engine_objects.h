// The engine's side of a connector conversation: the services, fields, repeats and reporters
// that the engine hands a connector, as plain objects whose state a caller sets and reads.
// The stand-in engine drives the phone connector through them, and tests do the same.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/com_server.h"
#include "idl/connector.h"
#include "idl/engine_private.h"
#include "idl/engine_services.h"

namespace tess::engine {

// One ReportError call as Reporter stored it, with a null file name turned into an empty string.
struct ReportedError {
  std::string sourceFile;
  int line = 0;
  int engineCode = 0;
  HRESULT hr = S_OK;
};

// IErrorReport and IMessageReport: keeps what was reported; gives the HRESULT back unchanged.
class Reporter final : public com::ComObject<IErrorReport, IMessageReport> {
 public:
  HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ReportError(const char* file, int line, int code, HRESULT hr) override;
  HRESULT STDMETHODCALLTYPE ReportMessage(const char* file, int line, const char* text) override;

  // Both lists grow in the order of the calls and nothing in these classes empties them, so a
  // caller that reuses one object must clear them to tell new reports from old.
  std::vector<ReportedError> errors;
  std::vector<std::string> messages;
};

// IUtility: gives the reporter as IErrorReport and IMessageReport.
class Utility final : public com::ComObject<IUtility> {
 public:
  // Takes a reference of its own, so the reporter outlives the services object's release for as
  // long as a connector holds this utility. The pointer is used at once and must not be null.
  explicit Utility(Reporter* reporter) : reporter_(reporter) { reporter_->AddRef(); }
  ~Utility() override { reporter_->Release(); }
  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, IUnknown** out) override;

 protected:
  void* baseInterface(REFIID iid) override;

 private:
  Reporter* reporter_;
};

// The record type the engine assigns a section (0 appointments, 3 contacts, 4 to-dos).
class RecordTypeInfo final : public com::ComObject<IRecordTypeInfo> {
 public:
  HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecordType(int* type) override;
  // Starts as contacts in the numbering above; ConnectorServices::setRecordType changes it.
  int recordType = 3;
};

// IConnectorSectionInfo, IConnectorTypeServices and IConnectorServices in one object: what the
// engine tells a connector about the section being synchronised.
class ConnectorServices final
    : public com::ComObject<IConnectorServices, IConnectorSectionInfo, IConnectorTypeServices> {
 public:
  ConnectorServices();
  ~ConnectorServices() override;

  // IConnectorServices
  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, IUnknown** out) override;
  // IConnectorSectionInfo
  HRESULT STDMETHODCALLTYPE GetSection(int* section) override;
  HRESULT STDMETHODCALLTYPE GetSubType(int* subType) override;
  HRESULT STDMETHODCALLTYPE GetCommand(char** command) override;
  HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetConnectorLevel(int level) override;
  HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsFieldChanged(char* label, int* changed) override;
  // IConnectorTypeServices
  HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecordTypeInfo(int section, int subType, IRecordTypeInfo** info) override;

  // Changes the one RecordTypeInfo that GetRecordTypeInfo hands out, so a connector already
  // holding it reads the new type on its next GetRecordType call.
  void setRecordType(int type) { recordType_->recordType = type; }
  // Lends the reporter without adding a reference: use it while this services object lives, and do
  // not release it.
  Reporter& reporter() { return *reporter_; }

  int section = 0;
  int subType = 0;
  // GetCommand lends this string's buffer, so assigning a new command can invalidate a pointer
  // that a connector still holds.
  std::string command;
  // Written by the connector through SetConnectorLevel for the caller to read; the other public
  // members here carry data the opposite way.
  int connectorLevel = 0;
  std::set<std::string> changedLabels;  // the fields the engine changed in the current record
  // Outranks changedLabels: when true, IsFieldChanged answers 1 for a label whether or not it is
  // listed.
  bool everyFieldChanged = false;

 protected:
  void* baseInterface(REFIID iid) override;

 private:
  // Must stay declared before utility_. Members are initialised in declaration order, and the
  // constructor passes reporter_ to the new Utility; swapped, it would pass an uninitialised
  // pointer.
  Reporter* reporter_;
  Utility* utility_;
  RecordTypeInfo* recordType_;
};

// IQueryFieldsServices with IQueryFieldsInfo.
class QueryFieldsServices final : public com::ComObject<IQueryFieldsServices, IQueryFieldsInfo> {
 public:
  QueryFieldsServices();
  ~QueryFieldsServices() override;
  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetQueryType(int* type) override;
  int queryType = 3;

 protected:
  void* baseInterface(REFIID iid) override;

 private:
  // The order of these two matters for the same reason as in ConnectorServices.
  Reporter* reporter_;
  Utility* utility_;
};

// ISessionServices with ISessionInfo.
class SessionServices final : public com::ComObject<ISessionServices, ISessionInfo> {
 public:
  HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetSessionValue(long* value) override;
  long sessionValue = 1;
  // Goes up by one for each GetSessionValue call that delivers a value, so a caller can see
  // whether and how often the connector asked.
  int sessionInfoReads = 0;

 protected:
  void* baseInterface(REFIID iid) override;
};

// IField: a field named by its engine label.
class Field final : public com::ComObject<IField> {
 public:
  // The label is fixed from here on by this class, so the pointer that GetLabel lends stays valid
  // for the life of the field.
  explicit Field(std::string label) : label_(std::move(label)) {}
  HRESULT STDMETHODCALLTYPE GetLabel(unsigned char** label) override;

 private:
  std::string label_;
};

// IRepeat: an engine repeat rule. A getter named in `failing` fails with E_FAIL.
class Repeat final : public com::ComObject<IRepeat> {
 public:
  // Each scalar getter passes the name under which `failing` can make it fail, and its setter
  // records the same name through nameOf. With "start" in `failing`, GetStartDate returns E_FAIL,
  // while SetStartDate still stores its value and adds "start" to `setters`. A name changed here
  // must change in nameOf too.
  HRESULT STDMETHODCALLTYPE GetRepeatType(int* v) override { return get("type", v, type); }
  HRESULT STDMETHODCALLTYPE SetRepeatType(int v) override { return set(type, v); }
  HRESULT STDMETHODCALLTYPE GetStartDate(long* v) override { return get("start", v, startDate); }
  HRESULT STDMETHODCALLTYPE SetStartDate(long v) override { return set(startDate, v); }
  HRESULT STDMETHODCALLTYPE GetEndDate(long* v) override { return get("end", v, endDate); }
  HRESULT STDMETHODCALLTYPE SetEndDate(long v) override { return set(endDate, v); }
  HRESULT STDMETHODCALLTYPE GetFrequency(int* v) override { return get("frequency", v, frequency); }
  HRESULT STDMETHODCALLTYPE SetFrequency(int v) override { return set(frequency, v); }
  HRESULT STDMETHODCALLTYPE GetDayOfMonth(int* v) override { return get("dayOfMonth", v, dayOfMonth); }
  HRESULT STDMETHODCALLTYPE SetDayOfMonth(int v) override { return set(dayOfMonth, v); }
  HRESULT STDMETHODCALLTYPE GetMonth(int* v) override { return get("month", v, month); }
  HRESULT STDMETHODCALLTYPE SetMonth(int v) override { return set(month, v); }
  HRESULT STDMETHODCALLTYPE GetDayOfWeek(int* v) override { return get("dayOfWeek", v, dayOfWeek); }
  HRESULT STDMETHODCALLTYPE SetDayOfWeek(int v) override { return set(dayOfWeek, v); }
  HRESULT STDMETHODCALLTYPE GetWeekOfMonth(int* v) override { return get("weekOfMonth", v, weekOfMonth); }
  HRESULT STDMETHODCALLTYPE SetWeekOfMonth(int v) override { return set(weekOfMonth, v); }
  HRESULT STDMETHODCALLTYPE SetDayPattern(long* days) override;
  // Writes one long for each day, so the caller's array needs room for seven.
  HRESULT STDMETHODCALLTYPE GetDayPattern(long* days) override {
    return copyOut("dayPattern", days, dayPattern);
  }
  // The caller's array needs room for twelve longs.
  HRESULT STDMETHODCALLTYPE GetMonthPattern(long* months) override {
    return copyOut("monthPattern", months, monthPattern);
  }
  // The caller's array needs room for five longs.
  HRESULT STDMETHODCALLTYPE GetWeekPattern(long* weeks) override {
    return copyOut("weekPattern", weeks, weekPattern);
  }
  HRESULT STDMETHODCALLTYPE GetExclusionDates(int* size, long** dates) override;

  int type = 0;
  long startDate = 0;
  long endDate = -1;
  int frequency = 1;
  int dayOfMonth = 0;
  int month = 0;
  int dayOfWeek = 0;
  int weekOfMonth = 0;
  // SetDayPattern replaces all seven values at once. The week and month patterns have no setter
  // here, so the caller assigns them directly.
  std::array<long, 7> dayPattern{};
  std::array<long, 5> weekPattern{};
  std::array<long, 12> monthPattern{};
  std::vector<long> exclusions;
  // Matched against the names passed to get and copyOut, such as "end" or "weekPattern"; a string
  // that is not among those has no effect.
  std::set<std::string> failing;
  std::set<std::string> setters;  // the setters called, by the member they set

 private:
  template <typename T>
  HRESULT get(const char* name, T* out, const T& value) {
    if (!out) return E_POINTER;
    // Tested before the copy, so a failing getter leaves the caller's variable as it was.
    if (failing.count(name)) return E_FAIL;
    *out = value;
    return S_OK;
  }
  // Both parameters share T, so the argument must have exactly the member's type; passing a long
  // for an int member does not compile.
  template <typename T>
  HRESULT set(T& member, T value) {
    member = value;
    // Takes the member by reference so that its address can identify it. Storing an unchanged
    // value counts as a call too, and repeated calls leave a single entry.
    setters.insert(nameOf(&member));
    return S_OK;
  }
  template <std::size_t N>
  HRESULT copyOut(const char* name, long* out, const std::array<long, N>& pattern) {
    if (!out) return E_POINTER;
    // As in get, a failure writes nothing, so the caller never sees half a pattern.
    if (failing.count(name)) return E_FAIL;
    std::copy(pattern.begin(), pattern.end(), out);
    return S_OK;
  }
  std::string nameOf(const void* member) const;
};

}  // namespace tess::engine
