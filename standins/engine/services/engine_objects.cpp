/*
 * Answers a connector's COM calls from plain members that the caller fills in beforehand, and
 * keeps what the connector reports or sets for reading afterwards. A connector starts at a
 * services object and asks its GetInterface for narrower interfaces, served by the object itself
 * or by a helper it owns. ConnectorServices and QueryFieldsServices each create a Reporter and a
 * Utility that share it, so errors reported through the utility land in that reporter. Interfaces
 * handed out carry a reference the receiver must release, while GetCommand, GetLabel and
 * GetExclusionDates lend pointers into the object's own storage.
 */
#include "engine_objects.h"

#include <algorithm>

namespace tess::engine {
namespace {

template <typename T>
HRESULT give(T* object, IUnknown** out) {
  // Tested before AddRef, so a refused call leaves the reference count unchanged.
  if (!out) return E_POINTER;
  *out = static_cast<IUnknown*>(object);
  // This reference belongs to the receiver; without it, the receiver's Release would drop one that
  // the services object still counts on.
  object->AddRef();
  return S_OK;
}

}  // namespace

HRESULT Reporter::ReportError(const char* file, int line, int code, HRESULT hr) {
  // A std::string cannot be built from a null pointer, so a null file name is kept as an empty
  // one.
  errors.push_back({file ? file : "", line, code, hr});
  return hr;
}

HRESULT Reporter::ReportMessage(const char*, int, const char* text) {
  messages.emplace_back(text ? text : "");
  return S_OK;
}

HRESULT Utility::GetInterface(REFIID iid, IUnknown** out) {
  if (IsEqualIID(iid, __uuidof(IErrorReport))) return give(static_cast<IErrorReport*>(reporter_), out);
  if (IsEqualIID(iid, __uuidof(IMessageReport))) return give(static_cast<IMessageReport*>(reporter_), out);
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

void* Utility::baseInterface(REFIID iid) {
  // The result travels as void*, so the cast decides which base's address the caller gets.
  return IsEqualIID(iid, __uuidof(IServices)) ? static_cast<IUtility*>(this) : nullptr;
}

HRESULT RecordTypeInfo::GetRecordType(int* type) {
  if (!type) return E_POINTER;
  *type = recordType;
  return S_OK;
}

ConnectorServices::ConnectorServices()
    : reporter_(com::make<Reporter>()),
      utility_(com::make<Utility>(reporter_)),
      recordType_(com::make<RecordTypeInfo>()) {}

// Gives up only this object's own references; a helper that a connector still holds lives on until
// the connector releases it.
ConnectorServices::~ConnectorServices() {
  recordType_->Release();
  utility_->Release();
  reporter_->Release();
}

HRESULT ConnectorServices::GetInterface(REFIID iid, IUnknown** out) {
  if (IsEqualIID(iid, __uuidof(IConnectorSectionInfo)))
    return give(static_cast<IConnectorSectionInfo*>(this), out);
  if (IsEqualIID(iid, __uuidof(IConnectorTypeServices)))
    return give(static_cast<IConnectorTypeServices*>(this), out);
  if (IsEqualIID(iid, __uuidof(IUtility))) return give(static_cast<IUtility*>(utility_), out);
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

void* ConnectorServices::baseInterface(REFIID iid) {
  return IsEqualIID(iid, __uuidof(IServices)) ? static_cast<IConnectorServices*>(this) : nullptr;
}

HRESULT ConnectorServices::GetSection(int* value) {
  if (!value) return E_POINTER;
  *value = section;
  return S_OK;
}

HRESULT ConnectorServices::GetSubType(int* value) {
  if (!value) return E_POINTER;
  *value = subType;
  return S_OK;
}

// Lends the buffer of command itself, not a copy. An empty command gives a pointer to its
// terminator, not null.
HRESULT ConnectorServices::GetCommand(char** value) {
  if (!value) return E_POINTER;
  *value = command.data();
  return S_OK;
}

HRESULT ConnectorServices::SetConnectorLevel(int level) {
  connectorLevel = level;
  return S_OK;
}

// Compares labels by content, exactly and with case; everyFieldChanged answers 1 before the set is
// searched.
HRESULT ConnectorServices::IsFieldChanged(char* label, int* changed) {
  if (!label || !changed) return E_POINTER;
  *changed = everyFieldChanged || changedLabels.count(label) ? 1 : 0;
  return S_OK;
}

// Section and subtype are ignored: each call gives the same object with a new reference.
HRESULT ConnectorServices::GetRecordTypeInfo(int, int, IRecordTypeInfo** info) {
  if (!info) return E_POINTER;
  *info = recordType_;
  recordType_->AddRef();
  return S_OK;
}

QueryFieldsServices::QueryFieldsServices()
    : reporter_(com::make<Reporter>()), utility_(com::make<Utility>(reporter_)) {}

QueryFieldsServices::~QueryFieldsServices() {
  utility_->Release();
  reporter_->Release();
}

HRESULT QueryFieldsServices::GetInterface(REFIID iid, IUnknown** out) {
  if (IsEqualIID(iid, __uuidof(IUtility))) return give(static_cast<IUtility*>(utility_), out);
  if (IsEqualIID(iid, __uuidof(IQueryFieldsInfo))) return give(static_cast<IQueryFieldsInfo*>(this), out);
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

void* QueryFieldsServices::baseInterface(REFIID iid) {
  return IsEqualIID(iid, __uuidof(IServices)) ? static_cast<IQueryFieldsServices*>(this) : nullptr;
}

HRESULT QueryFieldsServices::GetQueryType(int* type) {
  if (!type) return E_POINTER;
  *type = queryType;
  return S_OK;
}

HRESULT SessionServices::GetInterface(REFIID iid, IUnknown** out) {
  if (IsEqualIID(iid, __uuidof(ISessionInfo))) return give(static_cast<ISessionInfo*>(this), out);
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

void* SessionServices::baseInterface(REFIID iid) {
  return IsEqualIID(iid, __uuidof(IServices)) ? static_cast<ISessionServices*>(this) : nullptr;
}

HRESULT SessionServices::GetSessionValue(long* value) {
  if (!value) return E_POINTER;
  // Counted after the null check, so a refused call is not a read.
  ++sessionInfoReads;
  *value = sessionValue;
  return S_OK;
}

HRESULT Field::GetLabel(unsigned char** label) {
  if (!label) return E_POINTER;
  *label = reinterpret_cast<unsigned char*>(label_.data());
  return S_OK;
}

HRESULT Repeat::SetDayPattern(long* days) {
  if (!days) return E_POINTER;
  // Reads seven longs whatever the caller passed, so the array must hold at least that many.
  std::copy(days, days + dayPattern.size(), dayPattern.begin());
  // Recorded by hand because nameOf knows only the scalar members.
  setters.insert("dayPattern");
  return S_OK;
}

// With no exclusions the call still succeeds, giving size 0 and a null pointer. Otherwise the
// pointer is into the vector and goes stale when the vector reallocates.
HRESULT Repeat::GetExclusionDates(int* size, long** dates) {
  if (!size || !dates) return E_POINTER;
  *size = static_cast<int>(exclusions.size());
  *dates = exclusions.empty() ? nullptr : exclusions.data();
  return S_OK;
}

// Finds a member's name by its address, so the table is built on each call from this object's own
// members. SetStartDate passes the address of startDate, which matches the second entry and gives
// "start".
std::string Repeat::nameOf(const void* member) const {
  const struct {
    const void* address;
    const char* name;
  } members[] = {{&type, "type"},           {&startDate, "start"},        {&endDate, "end"},
                 {&frequency, "frequency"}, {&dayOfMonth, "dayOfMonth"},  {&month, "month"},
                 {&dayOfWeek, "dayOfWeek"}, {&weekOfMonth, "weekOfMonth"}};
  for (const auto& [address, name] : members)
    if (address == member) return name;
  return "?";
}

}  // namespace tess::engine
