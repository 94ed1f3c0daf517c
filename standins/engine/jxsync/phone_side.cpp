/*
 * Turns the connector's numbered labels into named fields on reading and back into labels on
 * writing. Each read or apply opens its own Connection, which holds the connector and the services
 * objects until the call returns. A read lists records between BeginExport and EndExport, then may
 * run an empty import to acknowledge them. An apply runs one import, in which a change becomes a
 * deletion, a written record or a row of single occurrences. Appointments take extra steps both
 * ways, because their alarm and repeat rule have another form in the engine's fields.
 */
#include "phone_side.h"

#include <objbase.h>
#include <wrl/client.h>

#include <cstring>

#include "base/calendar.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "idl/connector.h"
#include "repeats.h"
#include "standins/engine/services/engine_objects.h"
#include "store_exchange.h"

namespace tess::jxsync {
namespace {

using Microsoft::WRL::ComPtr;
using standins::replaceAll;

// Reading swaps the phone's two-character break for this one byte, and writeRecord swaps it back
// before cleansing. Both directions must use the same pair, or values of several lines would come
// back altered.
constexpr char kLineBreakMark = '\x1f';
constexpr char kPhoneLineBreak[] = "\r\n";
// One byte of the buffer is kept for the closing zero, so up to 255 characters of an identifier
// fit.
constexpr int kIdSize = 256;
// BeginExport receives slow as the starting value and may change it. Read treats the listing as
// changes only when it finds fast there and was given a stamp.
constexpr int kSyncSlow = 0;  // the connector's sync modes
constexpr int kSyncFast = 1;

// The connector's labels of each section and the phone's field names for them. Labels the
// phone's field lists do not name are read and written as they are, so nothing of them is lost.
struct LabelRow {
  // A label has a meaning only within its section: 0 is LastName in section 3, DueDate in 4 and
  // StartDate in 0.
  int recordType;
  int label;
  const char* name;
};
// Appointment labels 4 and 5 are also tested by number in fieldNames and writeRecord, so
// renumbering AlarmDate or AlarmTime means changing those places too.
constexpr LabelRow kLabels[] = {
    {3, 0, "LastName"},      {3, 1, "FirstName"},   {3, 2, "Company"},      {3, 3, "JobTitle"},
    {3, 4, "Note"},          {3, 5, "Category"},    {3, 6, "Private"},      {3, 7, "WorkNumber"},
    {3, 8, "MainNumber"},    {3, 9, "FaxNumber"},   {3, 10, "OtherNumber"}, {3, 11, "PagerNumber"},
    {3, 12, "MobileNumber"}, {3, 13, "HomeNumber"}, {3, 14, "Email1"},      {3, 15, "Email2"},
    {3, 16, "Address"},      {3, 17, "City"},       {3, 18, "State"},       {3, 19, "Zip"},
    {3, 20, "Country"},      {3, 21, "Custom1"},    {3, 22, "Custom2"},     {3, 23, "Custom3"},
    {3, 24, "Custom4"},      {4, 0, "DueDate"},     {4, 1, "Completed"},    {4, 2, "AlarmFlag"},
    {4, 3, "AlarmDate"},     {4, 4, "AlarmTime"},   {4, 5, "Description"},  {4, 6, "Private"},
    {4, 7, "Category"},      {4, 8, "Priority"},    {4, 9, "ContactID"},    {4, 10, "PhoneNumber"},
    {0, 0, "StartDate"},     {0, 1, "StartTime"},   {0, 2, "EndTime"},      {0, 3, "AlarmFlag"},
    {0, 4, "AlarmDate"},     {0, 5, "AlarmTime"},   {0, 6, "Description"},  {0, 7, "Private"},
    {0, 8, "EventType"},     {0, 9, "ContactID"},   {0, 10, "PhoneNumber"}, {0, 11, "Location"},
};

// An appointment on the phone has one date and an alarm at a date and time; the field lists
// give it an end date and an alarm lead in minutes, which the engine works out.
constexpr char kEndDate[] = "EndDate";
// Has no row in kLabels, as is true of the end date, so the connector is not sent it.
// alarmFromLead has to turn it into AlarmDate and AlarmTime before the values are collected by
// label.
constexpr char kAlarmLead[] = "AlarmLead";

// Keeps the table's order, on which writeRecord relies to pair values with labels. A section that
// is not in the table gives an empty list.
std::vector<LabelRow> labelsOf(int recordType) {
  std::vector<LabelRow> rows;
  for (const auto& row : kLabels)
    if (row.recordType == recordType) rows.push_back(row);
  return rows;
}

// A missing field and an empty one look alike here, so writeRecord sends an empty string for each
// label the record does not name.
std::string value(const Fields& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

// Takes the date as YYYYMMDD and the time as HHMM: "20240305" and "0930" split into 2024, 3, 5 and
// 9, 30. A wrong length, text that std::stoi rejects or a date the calendar refuses gives nothing,
// which callers take as no usable time.
std::optional<std::int64_t> minutesOf(const std::string& date, const std::string& time) {
  if (date.size() != 8 || time.size() != 4) return std::nullopt;
  try {
    const Date d{std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)), std::stoi(date.substr(6, 2))};
    const TimeOfDay t{std::stoi(time.substr(0, 2)), std::stoi(time.substr(2, 2)), 0};
    const auto seconds = secondsSince1970(d, t);
    if (!seconds) return std::nullopt;
    return *seconds / 60;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Phone values of an appointment into the field lists' form, and back.
void addDerivedFields(Fields& f) {
  // The one date the phone has serves as start and end. The absolute alarm fields go, so that the
  // record carries the names fieldNames lists.
  f[kEndDate] = value(f, "StartDate");
  f.erase("AlarmDate");
  f.erase("AlarmTime");
}

// Reads from the raw values because addDerivedFields has already erased the alarm's date and time
// from the entry. A start at 0930 with an alarm at 0915 the same day gives a lead of "15". With
// the flag not "1", a time missing or the alarm after the start, no lead is set.
void addAppointmentAlarm(Fields& phone, const Fields& raw) {
  if (value(raw, "AlarmFlag") != "1") return;
  const auto start = minutesOf(value(raw, "StartDate"), value(raw, "StartTime"));
  const auto alarm = minutesOf(value(raw, "AlarmDate"), value(raw, "AlarmTime"));
  if (start && alarm && *start >= *alarm) phone[kAlarmLead] = std::to_string(*start - *alarm);
}

// Both engine-side fields are erased before the first test, so they are gone on the early returns
// as well. Without a set flag, a lead and a valid start, the alarm's date and time are left as the
// record has them.
void alarmFromLead(Fields& f) {
  const std::string lead = value(f, kAlarmLead);
  f.erase(kAlarmLead);
  f.erase(kEndDate);
  if (value(f, "AlarmFlag") != "1" || lead.empty()) return;
  const auto start = minutesOf(value(f, "StartDate"), value(f, "StartTime"));
  if (!start) return;
  std::int64_t minutes = 0;
  try {
    minutes = std::stoll(lead);
  } catch (const std::exception&) {
    return;
  }
  // Subtracting on the count since 1970 instead of on the clock lets the alarm cross midnight: a
  // start on 20240301 at 0010 with a lead of 30 gives 20240229 at 2340.
  const auto alarm = fromSecondsSince1970((*start - minutes) * 60);
  if (!alarm) return;
  // Sized for eight and four digits plus the closing zero. snprintf cuts longer output instead of
  // writing past the end.
  char date[9], time[5];
  std::snprintf(date, sizeof date, "%04d%02d%02d", alarm->first.year, alarm->first.month, alarm->first.day);
  std::snprintf(time, sizeof time, "%02d%02d", alarm->second.hour, alarm->second.minute);
  f["AlarmDate"] = date;
  f["AlarmTime"] = time;
}

// The engine's repeat object for a rule, and back. Its types are the rule's; a weekly repeat
// on one weekday travels as one on chosen weekdays, and the first day of each pattern is Sunday.
void toRepeat(const sdk::Recurrence& rule, engine::Repeat& repeat) {
  repeat.type = rule.type;
  repeat.startDate = rule.start;
  repeat.endDate = rule.stop;
  repeat.frequency = rule.frequency;
  repeat.dayOfMonth = rule.dayOfPeriod;
  repeat.month = rule.month;
  repeat.dayOfWeek = rule.weekday;
  repeat.weekOfMonth = rule.week;
  // These loops run over the length of the receiving patterns, as those in fromRepeat do, so the
  // patterns of the two types have to agree in size.
  for (std::size_t i = 0; i < repeat.dayPattern.size(); ++i) repeat.dayPattern[i] = rule.days[i];
  for (std::size_t i = 0; i < repeat.weekPattern.size(); ++i) repeat.weekPattern[i] = rule.weeks[i];
  for (std::size_t i = 0; i < repeat.monthPattern.size(); ++i) repeat.monthPattern[i] = rule.months[i];
  // Weekday 4 sets index 3 alone, because weekdays count from 1 and the pattern from 0. The
  // pattern is cleared first so that no day copied above stays set. A weekly rule with a weekday
  // outside 1 to 7 keeps its type and pattern.
  if (rule.type == sdk::kRepeatWeekly && rule.weekday >= 1 && rule.weekday <= 7) {
    repeat.type = sdk::kRepeatWeeklyOnDays;
    repeat.dayPattern = {};
    repeat.dayPattern[static_cast<std::size_t>(rule.weekday - 1)] = 1;
  }
  repeat.exclusions.assign(rule.exclusions.begin(), rule.exclusions.end());
}

// Narrows the engine's numbers to the rule's field sizes and reduces pattern entries to 0 or 1.
// The rewriting of a one-weekday rule is not undone: it comes back as weekly on chosen days.
sdk::Recurrence fromRepeat(const engine::Repeat& repeat) {
  sdk::Recurrence rule;
  rule.type = static_cast<std::int16_t>(repeat.type);
  rule.start = static_cast<std::int32_t>(repeat.startDate);
  rule.stop = static_cast<std::int32_t>(repeat.endDate);
  rule.frequency = static_cast<std::int16_t>(repeat.frequency);
  rule.dayOfPeriod = static_cast<std::int16_t>(repeat.dayOfMonth);
  rule.month = static_cast<std::int16_t>(repeat.month);
  rule.weekday = static_cast<std::int16_t>(repeat.dayOfWeek);
  rule.week = static_cast<std::int16_t>(repeat.weekOfMonth);
  for (std::size_t i = 0; i < rule.days.size(); ++i) rule.days[i] = repeat.dayPattern[i] ? 1 : 0;
  for (std::size_t i = 0; i < rule.weeks.size(); ++i) rule.weeks[i] = repeat.weekPattern[i] ? 1 : 0;
  for (std::size_t i = 0; i < rule.months.size(); ++i) rule.months[i] = repeat.monthPattern[i] ? 1 : 0;
  return rule;
}

// One connector session on the section: created, initialised, and cleaned up at the end.
class Connection {
 public:
  explicit Connection(int recordType) : recordType_(recordType) {}
  // After a failed Initialize, open has already dropped the connector, so Cleanup is not called on
  // it.
  ~Connection() {
    if (connector_) connector_->Cleanup();
  }

  // Has to return true before the arrow operator or a field method is used, since connector_ is
  // null until then. COM must already be initialised on the calling thread, or CoCreateInstance
  // fails.
  bool open() {
    if (FAILED(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                                reinterpret_cast<void**>(manager_.GetAddressOf()))))
      return false;
    // Attach takes the pointer over without adding a reference, which an assignment to the ComPtr
    // would do.
    session_.Attach(com::make<engine::SessionServices>());
    unsigned long handle = 0;
    manager_->BeginSession(&handle, session_.Get());
    if (manager_->GetConnector(IID_IConnector, recordType_, 0, connector_.GetAddressOf()) != S_OK)
      return false;
    services_.Attach(com::make<engine::ConnectorServices>());
    services_->setRecordType(recordType_);
    services_->section = recordType_;
    unsigned char* lineTerm = nullptr;
    if (connector_->Initialize(services_.Get(), &lineTerm) != S_OK) {
      connector_.Reset();
      return false;
    }
    return true;
  }

  IConnector* operator->() { return connector_.Get(); }
  engine::ConnectorServices& services() { return *services_.Get(); }

  // The text is copied at once, so it outlasts the connector's own buffer. A null value becomes an
  // empty string, and *out is set even when the call fails, so the result code has to be checked.
  HRESULT readField(int label, std::string* out) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(std::to_string(label)));
    unsigned char* v = nullptr;
    const HRESULT hr = connector_->ReadField(field.Get(), &v);
    *out = v ? reinterpret_cast<char*>(v) : "";
    return hr;
  }

  // Takes the value by copy because WriteField wants a pointer to writable characters; the
  // caller's string stays untouched.
  HRESULT writeField(int label, std::string v) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(std::to_string(label)));
    return connector_->WriteField(field.Get(), v.data());
  }

  // Puts the question with a Repeat of its own and writes nothing. A failed call counts as no, and
  // apply then falls back to single occurrences.
  bool canPut(const sdk::Recurrence& rule) {
    ComPtr<engine::Repeat> repeat;
    repeat.Attach(com::make<engine::Repeat>());
    toRepeat(rule, *repeat.Get());
    char can = 0;
    return connector_->CanPutRepeat(repeat.Get(), &can) == S_OK && can != 0;
  }

  HRESULT putRepeat(const sdk::Recurrence& rule) {
    ComPtr<engine::Repeat> repeat;
    repeat.Attach(com::make<engine::Repeat>());
    toRepeat(rule, *repeat.Get());
    return connector_->PutRepeat(repeat.Get());
  }

  // The current read record's rule, when it repeats.
  std::optional<sdk::Recurrence> readRepeat() {
    ComPtr<engine::Repeat> repeat;
    repeat.Attach(com::make<engine::Repeat>());
    if (connector_->GetRepeat(repeat.Get()) != S_OK || repeat->type == sdk::kRepeatNone) return std::nullopt;
    return fromRepeat(*repeat.Get());
  }

  // The value the connector would rather have the phone hold, or the value itself.
  std::string cleansed(int label, std::string v) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(std::to_string(label)));
    unsigned char* replaced = nullptr;
    connector_->CleanseField(field.Get(), v.data(), &replaced);
    return replaced ? std::string(reinterpret_cast<char*>(replaced)) : v;
  }

 private:
  int recordType_;
  // Members are released in reverse order: the connector first, then the services and session
  // objects it may still use, and the manager last.
  ComPtr<IConnectorManager> manager_;
  ComPtr<engine::SessionServices> session_;
  ComPtr<engine::ConnectorServices> services_;
  ComPtr<IConnector> connector_;
};

}  // namespace

bool PhoneSide::logIn() {
  ComPtr<IConnectorManager> manager;
  if (FAILED(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                              reinterpret_cast<void**>(manager.GetAddressOf()))))
    return false;
  ComPtr<IQueryFields> fields;
  if (manager->GetQueryFields(IID_IQueryFields, phone::kEngineContacts, 0, fields.GetAddressOf()) != S_OK)
    return false;
  ComPtr<engine::QueryFieldsServices> services;
  services.Attach(com::make<engine::QueryFieldsServices>());
  services->queryType = phone::kQueryConnection;
  const bool ok =
      fields->Initialize(services.Get()) == S_OK && fields->UpdateFields(nullptr, nullptr) == S_OK;
  // The outcome is stored first, so that Cleanup runs after a failure too. UpdateFields is not
  // tried when Initialize fails.
  fields->Cleanup();
  return ok;
}

// For appointments, the twelve labels lose AlarmDate and AlarmTime and gain the end date and the
// alarm lead, which again makes twelve names.
std::vector<std::string> PhoneSide::fieldNames(int recordType) {
  std::vector<std::string> names;
  for (const auto& row : labelsOf(recordType))
    if (!(recordType == phone::kEngineAppointments && (row.label == 4 || row.label == 5)))
      names.push_back(row.name);
  if (recordType == phone::kEngineAppointments) {
    names.push_back(kEndDate);
    names.push_back(kAlarmLead);
  }
  return names;
}

std::optional<PhoneReading> PhoneSide::read(std::uint32_t since, std::uint32_t fresh,
                                            const std::function<bool()>& stop) {
  Connection c(recordType_);
  if (!c.open()) return std::nullopt;
  long count = 0;
  int mode = kSyncSlow;
  if (c->BeginExport(&count, &mode, static_cast<long>(since)) != S_OK) return std::nullopt;
  PhoneReading reading;
  // Both conditions count: with no stamp given, the listing is taken as complete even if the
  // connector answers fast.
  reading.changesOnly = since != 0 && mode == kSyncFast;
  std::vector<PhoneEntry>& entries = reading.entries;
  for (;;) {
    if (stop()) {
      c->EndExport(-1);
      return std::nullopt;
    }
    int status = 0;
    unsigned char* unique = nullptr;
    unsigned char* id = nullptr;
    const HRESULT hr = c->BeginReadRecord(&status, &unique, &id);
    if (hr == phone::kEndOfRecords) break;
    // One bad record abandons the whole read. A shortened list must not pass for a full one,
    // because reconcile takes a record missing from a full listing as deleted.
    if (hr != S_OK || !id) {
      c->EndExport(-1);
      return std::nullopt;
    }
    PhoneEntry entry{reinterpret_cast<char*>(id), {}};  // valid until the next call
    Fields raw;
    for (const auto& row : labelsOf(recordType_)) {
      std::string v;
      if (c.readField(row.label, &v) != S_OK) {
        c->EndExport(-1);
        return std::nullopt;
      }
      raw[row.name] = replaceAll(v, kPhoneLineBreak, std::string(1, kLineBreakMark));
    }
    // The rule belongs to the record being read, so it is fetched before EndReadRecord closes that
    // record.
    const auto rule = recordType_ == phone::kEngineAppointments ? c.readRepeat() : std::nullopt;
    c->EndReadRecord();
    entry.fields = raw;
    if (rule) putRule(entry.fields, *rule);
    if (recordType_ == phone::kEngineAppointments) {
      addDerivedFields(entry.fields);
      addAppointmentAlarm(entry.fields, raw);
    }
    if (status == phone::JXSDK_DELETED)
      reading.deleted.insert(entry.id);
    else
      entries.push_back(std::move(entry));
  }
  c->EndExport(0);
  // An import with nothing to write ends the phone's synchronisation: the records read are
  // marked as taken and the phone keeps the stamp.
  const std::uint32_t stamp = reading.changesOnly ? since : fresh;
  // With `since` 700 and only changes listed the stamp is 700; after a full listing it is `fresh`.
  // A copy is passed because EndImport takes a pointer to it. If this import fails, the reading is
  // still returned, with its stamp left at 0.
  long ended = static_cast<long>(stamp);
  if (stamp != 0 && c->BeginImport() == S_OK && c->EndImport(0, &ended) == S_OK) reading.stamp = stamp;
  return reading;
}

namespace {

// Writes one record: its values cleansed for the phone, then (for an update) only the fields
// that changed, then its rule when it has one or lost one.
PhoneChangeResult writeRecord(Connection& c, int recordType, PhoneChange::Kind kind, const std::string& id,
                              Fields f, const std::vector<std::string>& changed,
                              const std::optional<sdk::Recurrence>& rule, bool ruleChanged) {
  const auto rows = labelsOf(recordType);
  // Works on the function's own copy of the fields, and has to come before the values are gathered
  // by label, or the new alarm would not be among them.
  if (recordType == phone::kEngineAppointments) alarmFromLead(f);
  for (auto& [name, v] : f) v = replaceAll(v, std::string(1, kLineBreakMark), kPhoneLineBreak);

  // All values are cleansed before BeginWriteRecord opens the record. values[i] belongs to rows[i]
  // from here on.
  c->BeginCleanseRecord();
  std::vector<std::string> values;
  values.reserve(rows.size());
  for (const auto& row : rows) values.push_back(c.cleansed(row.label, value(f, row.name)));
  c->EndCleanseRecord();

  const int status = kind == PhoneChange::kAdd ? phone::JXSDK_ADD_REC : phone::JXSDK_UPDATE_REC;
  // The set lives in the services object for the whole session, so labels from the previous update
  // must be cleared. For an add it stays empty.
  c.services().changedLabels.clear();
  // The phone stores the alarm as a point in time, so moving the start also moves it: with a lead
  // of 15, a start going from 0930 to 1030 takes the alarm from 0915 to 1015. Labels 4 and 5 are
  // therefore marked for a changed start as well as a changed lead.
  if (kind == PhoneChange::kUpdate)
    for (const auto& row : rows)
      for (const auto& name : changed)
        if (name == row.name || (recordType == phone::kEngineAppointments &&
                                 (name == kAlarmLead || name == "StartDate" || name == "StartTime") &&
                                 (row.label == 4 || row.label == 5)))
          c.services().changedLabels.insert(std::to_string(row.label));
  // One buffer carries the identifier in and out: the old one for an update, empty for an add, and
  // afterwards whatever the connector left there. It starts zeroed, so the copied text stays
  // terminated.
  unsigned char written[kIdSize] = {};
  std::strncpy(reinterpret_cast<char*>(written), id.c_str(), kIdSize - 1);
  bool ok =
      c->BeginWriteRecord(status, reinterpret_cast<char*>(written), reinterpret_cast<char*>(written)) == S_OK;
  // Passes each label's value, changed or not; changedLabels tells the connector which ones count.
  // The first failure ends the loop and also skips PutRepeat and EndWriteRecord.
  for (std::size_t i = 0; ok && i < rows.size(); ++i) ok = c.writeField(rows[i].label, values[i]) == S_OK;
  // A rule is sent with each write of a repeating record, even if unchanged. One that was taken
  // away is sent as an empty Recurrence.
  if (ok && (rule || ruleChanged)) ok = c.putRepeat(rule.value_or(sdk::Recurrence{})) == S_OK;
  ok = ok && c->EndWriteRecord(status, kIdSize, written, written) == S_OK;
  return {ok, reinterpret_cast<char*>(written), false, {}};
}

// A rule the phone cannot hold is written as its single occurrences, in place of the record.
PhoneChangeResult writeOccurrences(Connection& c, int recordType, const PhoneChange& change) {
  PhoneChangeResult result{true, {}, true, {}};
  // The old record goes first. If it cannot be deleted, no occurrence is written, so the phone
  // does not hold both forms.
  if (change.kind == PhoneChange::kUpdate) {
    std::string id = change.id;
    result.done = c->DeleteRecord(id.data(), id.data()) == S_OK;
  }
  for (const auto& occurrence : change.occurrences) {
    // Stops at the first failure but keeps the identifiers gathered so far: if the second of three
    // fails, done is false and one id is returned.
    if (!result.done) break;
    const auto one = writeRecord(c, recordType, PhoneChange::kAdd, {}, occurrence, {}, std::nullopt, false);
    result.done = one.done;
    if (one.done) result.occurrenceIds.push_back(one.id);
  }
  return result;
}

}  // namespace

// Results match the changes by position, and a change that fails does not stop those after it. If
// EndImport fails, the results are dropped and the caller gets nothing.
std::optional<std::vector<PhoneChangeResult>> PhoneSide::apply(const std::vector<PhoneChange>& changes,
                                                               std::uint32_t stamp) {
  Connection c(recordType_);
  if (!c.open()) return std::nullopt;
  if (c->BeginImport() != S_OK) return std::nullopt;
  std::vector<PhoneChangeResult> results;
  for (const auto& change : changes) {
    // Deletion is tested first, so a rule on such a change is ignored. The identifier is copied
    // because DeleteRecord takes writable characters.
    if (change.kind == PhoneChange::kDelete) {
      std::string id = change.id;
      results.push_back({c->DeleteRecord(id.data(), id.data()) == S_OK, {}, false, {}});
    } else if (change.rule && !c.canPut(*change.rule)) {
      results.push_back(writeOccurrences(c, recordType_, change));
    } else {
      results.push_back(writeRecord(c, recordType_, change.kind, change.id, change.fields, change.changed,
                                    change.rule, change.ruleChanged));
    }
  }
  long ended = static_cast<long>(stamp);
  if (c->EndImport(0, &ended) != S_OK) return std::nullopt;
  return results;
}

}  // namespace tess::jxsync
