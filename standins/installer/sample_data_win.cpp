#include "sample_data.h"

#include <windows.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "contracts/organizer_fields.h"
#include "contracts/orgapi.h"
#include "entries.h"
#include "org_store.h"
#include "phone_model.h"

namespace fs = std::filesystem;

namespace tess::installer {
namespace {

// ---- the phone ----

// Field numbers of the phone's field tables.
namespace contact {
constexpr std::uint8_t kLastName = 0, kFirstName = 1, kCompany = 2, kCategory = 5, kWorkNumber = 7,
                       kMobileNumber = 12, kEmail = 14;
}
namespace todo {
constexpr std::uint8_t kDueDate = 0, kCompleted = 1, kSubject = 4, kPriority = 7;
}
namespace appointment {
constexpr std::uint8_t kDate = 0, kStartTime = 1, kEndTime = 2, kSubject = 5, kEventType = 7;
}
// The event type of a single appointment (no repeat).
constexpr std::uint32_t kSingleMeeting = 0;

struct PhoneField {
  std::uint8_t id;
  phone::FieldValue value;
};

// Texts and phone numbers alike travel as plain text values.
phone::FieldValue text(std::string content) {
  phone::FieldValue v;
  v.kind = phone::FieldValue::kText;
  v.data = std::move(content);
  return v;
}

phone::FieldValue number(phone::FieldValue::Kind kind, std::uint32_t n) {
  phone::FieldValue v;
  v.kind = kind;
  v.number = n;
  return v;
}

// The phone's dates: day, month, then the year in the upper half; times: hour, minute, second.
phone::FieldValue date(int year, int month, int day) {
  return number(phone::FieldValue::kDate, static_cast<std::uint32_t>(year) << 16 |
                                              static_cast<std::uint32_t>(month) << 8 |
                                              static_cast<std::uint32_t>(day));
}
phone::FieldValue time(int hour, int minute) {
  return number(phone::FieldValue::kTime,
                static_cast<std::uint32_t>(hour) | static_cast<std::uint32_t>(minute) << 8);
}

bool addPhoneRecord(phone::PhoneModel& model, phone::RecordClass cls, const std::vector<PhoneField>& fields) {
  std::uint8_t session = 0;
  if (model.openSession(cls, false, false, &session) != phone::kReplyOk) return false;
  bool done = true;
  for (const auto& [id, value] : fields)
    done = done && model.putField(session, std::nullopt, id, value) == phone::kReplyOk;
  std::uint32_t record = 0;
  bool compact = false;
  done = done && model.commit(session, &record, &compact) == phone::kReplyOk;
  if (!done) model.cancel(session);
  model.closeSession(session);
  return done;
}

bool writePhoneStore(const fs::path& store) {
  phone::PhoneModel model(store);
  if (model.damaged()) return false;
  std::uint8_t business = 0;
  if (model.modifyList(phone::kContacts, std::nullopt, "Business", &business) != phone::kReplyOk)
    return false;
  const std::vector<std::vector<PhoneField>> contacts = {
      {{contact::kLastName, text("Okafor")},
       {contact::kFirstName, text("Adaeze")},
       {contact::kMobileNumber, text("+447700900123")},
       {contact::kEmail, text("adaeze.okafor@example.com")},
       {contact::kCategory, number(phone::FieldValue::kByte, business)}},
      {{contact::kLastName, text("Lindqvist")},
       {contact::kFirstName, text("Sven")},
       {contact::kCompany, text("Nordlys Freight")},
       {contact::kWorkNumber, text("+4631555012")},
       {contact::kCategory, number(phone::FieldValue::kByte, business)}},
      {{contact::kLastName, text("Moreau")},
       {contact::kFirstName, text("Camille")},
       {contact::kMobileNumber, text("+33612345678")},
       {contact::kEmail, text("camille@example.org")}},
  };
  for (const auto& fields : contacts)
    if (!addPhoneRecord(model, phone::kContacts, fields)) return false;

  const std::vector<std::vector<PhoneField>> todos = {
      {{todo::kSubject, text("Renew the van insurance")},
       {todo::kDueDate, date(2027, 1, 15)},
       {todo::kPriority, number(phone::FieldValue::kByte, 1)},
       {todo::kCompleted, number(phone::FieldValue::kBoolean, 0)}},
      {{todo::kSubject, text("Send the quarterly figures")},
       {todo::kDueDate, date(2027, 1, 29)},
       {todo::kPriority, number(phone::FieldValue::kByte, 2)},
       {todo::kCompleted, number(phone::FieldValue::kBoolean, 0)}},
  };
  for (const auto& fields : todos)
    if (!addPhoneRecord(model, phone::kToDos, fields)) return false;

  const std::vector<std::vector<PhoneField>> appointments = {
      {{appointment::kSubject, text("Dentist")},
       {appointment::kDate, date(2027, 1, 12)},
       {appointment::kStartTime, time(9, 30)},
       {appointment::kEndTime, time(10, 15)},
       {appointment::kEventType, number(phone::FieldValue::kByte, kSingleMeeting)}},
      {{appointment::kSubject, text("Depot walk-round with Sven")},
       {appointment::kDate, date(2027, 1, 20)},
       {appointment::kStartTime, time(14, 0)},
       {appointment::kEndTime, time(15, 30)},
       {appointment::kEventType, number(phone::FieldValue::kByte, kSingleMeeting)}},
  };
  for (const auto& fields : appointments)
    if (!addPhoneRecord(model, phone::kAppointments, fields)) return false;
  return true;
}

// Created only when absent; never replaces a file that is there.
bool writeNewFile(const fs::path& path, const std::string& content) {
  UniqueFileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  if (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
      written != content.size()) {
    file.reset();
    DeleteFileW(path.c_str());
    return false;
  }
  return true;
}

// ---- the Organizer file ----

using orgstandin::Section;
using orgstandin::Store;

orgapi::OrgDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
  return {static_cast<std::uint16_t>(year),
          static_cast<std::uint8_t>(month),
          static_cast<std::uint8_t>(day),
          static_cast<std::uint8_t>(hour),
          static_cast<std::uint8_t>(minute),
          0,
          0};
}

struct OrganizerValue {
  std::int32_t field;
  std::string text;  // a text field, when `when` is empty
  std::optional<orgapi::OrgDateTime> when;
  std::optional<std::uint8_t> small;
};

OrganizerValue textValue(std::int32_t field, std::string content) {
  return {field, std::move(content), {}, {}};
}
OrganizerValue timeValue(std::int32_t field, orgapi::OrgDateTime t) { return {field, {}, t, {}}; }
OrganizerValue byteValue(std::int32_t field, std::uint8_t v) { return {field, {}, {}, v}; }

bool addOrganizerRecord(Store& store, std::string_view sectionName,
                        const std::vector<OrganizerValue>& values) {
  Section* section = store.section(sectionName);
  if (!section) return false;
  std::vector<std::pair<std::int32_t, orgstandin::Bytes>> bytes;
  for (const auto& v : values) {
    const auto* field = section->field(v.field);
    if (!field) return false;
    const auto value = v.when ? orgstandin::valueFromCaller(field->type, sizeof *v.when, &*v.when)
                       : v.small
                           ? orgstandin::valueFromCaller(field->type, sizeof *v.small, &*v.small)
                           : orgstandin::valueFromCaller(field->type, orgapi::kTextLength, v.text.c_str());
    if (!value) return false;
    bytes.emplace_back(v.field, *value);
  }
  auto& record = store.create(*section);
  for (auto& [field, value] : bytes) record.values[field] = std::move(value);
  return true;
}

bool writeOrganizerFile(const fs::path& file, const fs::path& templateFile) {
  namespace a = organizer::address_field;
  namespace c = organizer::calendar_field;
  namespace t = organizer::todo_field;
  orgapi::OrgError error{};
  auto store = Store::load(templateFile.string(), error);
  if (!store) return false;
  const bool added =
      addOrganizerRecord(*store, "Address",
                         {textValue(a::kFirstName, "Priya"), textValue(a::kLastName, "Raman"),
                          textValue(a::kCompany, "Raman & Daughters"), textValue(a::kPhone, "+441632960441"),
                          textValue(a::kEmail, "priya@example.net")}) &&
      addOrganizerRecord(*store, "Address",
                         {textValue(a::kFirstName, "Tomasz"), textValue(a::kLastName, "Nowak"),
                          textValue(a::kMobile, "+48601234567"), textValue(a::kCity, "Krakow")}) &&
      addOrganizerRecord(*store, "Address",
                         {textValue(a::kFirstName, "Hana"), textValue(a::kLastName, "Sato"),
                          textValue(a::kJobTitle, "Buyer"), textValue(a::kHomePhone, "+81355501234")}) &&
      addOrganizerRecord(
          *store, "To Do",
          {textValue(t::kDescription, "Order printer toner"), timeValue(t::kStart, at(2027, 1, 11)),
           timeValue(t::kDue, at(2027, 1, 18)), byteValue(t::kPriority, 2)}) &&
      addOrganizerRecord(*store, "To Do",
                         {textValue(t::kDescription, "Book the spring trade fair stand"),
                          timeValue(t::kStart, at(2027, 1, 4)), timeValue(t::kDue, at(2027, 2, 1)),
                          byteValue(t::kPriority, 1)}) &&
      addOrganizerRecord(*store, "Calendar",
                         {textValue(c::kDescription, "Supplier call with Priya"),
                          timeValue(c::kStart, at(2027, 1, 14, 11, 0)),
                          timeValue(c::kEnd, at(2027, 1, 14, 11, 45)), textValue(c::kLocation, "Phone")}) &&
      addOrganizerRecord(
          *store, "Calendar",
          {textValue(c::kDescription, "Team lunch"), timeValue(c::kStart, at(2027, 1, 22, 12, 30)),
           timeValue(c::kEnd, at(2027, 1, 22, 14, 0)), textValue(c::kLocation, "The Anchor")});
  return added && store->save(file.string());
}

bool alreadyThere(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error) || error;  // what cannot be looked at is not overwritten either
}

// ---- the engine and the port ----

// Every section of the sample phone synchronised with the sample Organizer file.
std::string sampleEntries(const fs::path& organizerFile) {
  auto entries = jxsync::defaultEntries();
  for (auto& entry : entries) {
    entry.application = jxsync::kApplications[0].name;
    entry.dataFile = organizerFile.string();
    entry.mode = jxsync::kModeSynchronise;
  }
  return jxsync::entriesToJson(entries);
}

// The connection settings that name the port and the emulated phone's store, and the port's
// value for the emulated phone's records.
constexpr const char kPortValue[] = "Port";
constexpr const char kPhoneStoreValue[] = "PhoneStore";
constexpr const char kEmulatorDirect[] = "Emulator - Direct";

// Sets a connection setting that is not set yet; one that the user has chosen is kept.
bool setUnlessChosen(HKEY key, const char* name, const std::string& value) {
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 1) return true;
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

// The sample phone is the emulated one, with the sample store.
bool chooseEmulatedPhone(const fs::path& store, std::ostream& log) {
  UniqueRegKey key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kConnectionKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, key.put(), nullptr) != ERROR_SUCCESS ||
      !setUnlessChosen(key.get(), kPortValue, kEmulatorDirect) ||
      !setUnlessChosen(key.get(), kPhoneStoreValue, store.string())) {
    log << "cannot choose the emulated phone in the connection settings\n";
    return false;
  }
  return true;
}

}  // namespace

bool addSampleData(const fs::path& target, const fs::path& templates, std::ostream& log) {
  const fs::path folder = target / kSampleFolderName;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    log << "cannot create " << folder.string() << ": " << error.message() << "\n";
    return false;
  }
  bool all = true;
  const fs::path store = folder / kPhoneStoreName;
  if (!alreadyThere(store) && !writePhoneStore(store)) {
    log << "cannot write the sample phone store " << store.string() << "\n";
    all = false;
  }
  const fs::path settings = folder / kPhoneSettingsName;
  if (!alreadyThere(settings) &&
      !writeNewFile(settings, nlohmann::json{{"store", store.string()}}.dump(1) + "\n")) {
    log << "cannot write the phone settings " << settings.string() << "\n";
    all = false;
  }
  const fs::path organizerFile = folder / kOrganizerFileName;
  if (!alreadyThere(organizerFile) && !writeOrganizerFile(organizerFile, templates / "or4_file.jx")) {
    log << "cannot write the sample Organizer file " << organizerFile.string() << "\n";
    all = false;
  }
  const fs::path engineFolder = target / kEngineFolderName;
  const fs::path entries = engineFolder / kEngineEntriesName;
  fs::create_directories(engineFolder, error);
  if (!alreadyThere(entries) && (error || !writeNewFile(entries, sampleEntries(organizerFile)))) {
    log << "cannot write the sample engine entries " << entries.string() << "\n";
    all = false;
  }
  if (!chooseEmulatedPhone(store, log)) all = false;
  log << "sample data in " << folder.string()
      << "; the emulated phone reads it with TESS_PHONE_CONFIG=" << settings.string() << "\n";
  return all;
}

}  // namespace tess::installer
