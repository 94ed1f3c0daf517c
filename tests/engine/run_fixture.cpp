#include "run_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "contracts/jxsync.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "entries.h"
#include "idl/connector.h"
#include "idl/data_api.h"
#include "phone/phone_seed.h"
#include "phone_model.h"
#include "store_exchange.h"
#include "support/test_env.h"
#include "tables_json.h"

namespace tess::test {
namespace {

constexpr std::uint32_t kDbId = 815;
// The ids the engine gives "Lotus Organizer 97", its contacts and appointments in tables.vrb.
constexpr std::int16_t kPc = 133, kPcContacts = 6, kPcAppointments = 1;
constexpr int kAppointmentCategory = 0, kContactCategory = 3;

std::string dateText(std::int32_t day) {
  const Date d = dateFromDayNumber(day).value_or(Date{1900, 1, 1});
  return formatString("%04d%02d%02d", d.year, d.month, d.day);
}

// A day number from the first eight digits of a text such as 20261230 or 2026-12-30.
std::optional<std::int32_t> dayFrom(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    if (c == ' ' || digits.size() == 8) break;
  }
  if (digits.size() != 8) return std::nullopt;
  return dayNumber(
      {std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)), std::stoi(digits.substr(6, 2))});
}

std::string ruleBytes(const sdk::Recurrence& rule) {
  const auto bytes = sdk::encodeRepeatRule(rule);
  return std::string(bytes.begin(), bytes.end());
}

// Takes out of a store's list the record whose id, a text or a number, reads as `id`.
void eraseRecord(nlohmann::json& records, const std::string& id) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    const auto& own = (*it)["id"];
    if ((own.is_string() ? own.get<std::string>() : own.dump()) == id) {
      records.erase(it);
      return;
    }
  }
}

// The double's records: a JSON file of the application's own.
class DoubleStore final : public PcStore, public DoubleSwitches {
 public:
  explicit DoubleStore(std::string path) : path_(std::move(path)) {
    save(nlohmann::json{{"records", nlohmann::json::array()}, {"next", 1}, {"writes", 0}});
  }
  std::string add(const Fields& fields) override {
    auto db = load();
    std::string id = "C" + std::to_string(db["next"].get<int>());
    db["next"] = db["next"].get<int>() + 1;
    db["records"].push_back({{"id", id}, {"fields", fields}});
    save(db);
    return id;
  }
  void change(const std::string& id, const Fields& fields) override {
    auto db = load();
    for (auto& r : db["records"])
      if (r["id"] == id)
        for (const auto& [name, value] : fields) r["fields"][name] = value;
    save(db);
  }
  void remove(const std::string& id) override {
    auto db = load();
    eraseRecord(db["records"], id);
    save(db);
  }
  std::map<std::string, Fields> records() override {
    std::map<std::string, Fields> out;
    const auto db = load();
    for (const auto& r : db["records"])
      if (r.value("category", kContactCategory) == kContactCategory)
        out[r["id"].get<std::string>()] = r["fields"].get<Fields>();
    return out;
  }
  std::string snapshot() override { return readFile(path_); }
  std::optional<std::string> addAppointment(const std::string& subject, std::int32_t day,
                                            const sdk::Recurrence* rule) override {
    auto db = load();
    std::string id = "C" + std::to_string(db["next"].get<int>());
    db["next"] = db["next"].get<int>() + 1;
    nlohmann::json fields = {{"Subject", subject}, {"Date", dateText(day)}, {"EndDate", dateText(day)}};
    if (rule) fields["_repBasic"] = standins::toHex(ruleBytes(*rule));
    db["records"].push_back({{"id", id}, {"category", kAppointmentCategory}, {"fields", fields}});
    save(db);
    return id;
  }
  void changeRule(const std::string& id, const sdk::Recurrence& rule) override {
    auto db = load();
    for (auto& r : db["records"])
      if (r["id"] == id) r["fields"]["_repBasic"] = standins::toHex(ruleBytes(rule));
    save(db);
  }
  void removeAppointment(const std::string& id) override { remove(id); }
  std::multiset<std::string> subjects(int) override { return {}; }
  void renameFirst(int, const std::string&) override {}
  std::multiset<std::int32_t> appointmentDays(const std::string& subject) override {
    std::multiset<std::int32_t> days;
    const auto db = load();
    for (const auto& r : db["records"])
      if (r.value("category", -1) == kAppointmentCategory && r["fields"].value("Subject", "") == subject)
        days.insert(dayFrom(r["fields"].value("Date", "")).value_or(-1));
    return days;
  }
  void failReading(bool fail) override {
    auto db = load();
    db["failRead"] = fail;
    save(db);
  }
  void refuseWrites(const std::string& id) override {
    auto db = load();
    db["refuse"] = id.empty() ? nlohmann::json::array() : nlohmann::json::array({id});
    save(db);
  }

 private:
  nlohmann::json load() { return nlohmann::json::parse(readFile(path_)); }
  void save(const nlohmann::json& db) { writeFile(path_, db.dump(2)); }
  std::string path_;
};

// An Organizer file of the library stand-in: its Address section, edited as the readable
// JSON it is, with the scenarios' field names taken to Organizer's.
class OrganizerStore final : public PcStore {
 public:
  explicit OrganizerStore(std::string path) : path_(std::move(path)) {
    std::filesystem::copy_file(binDir() / "orgfil32.jx", path_,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string add(const Fields& fields) override {
    auto db = load();
    const std::uint32_t id = db["nextRecordId"];
    db["nextRecordId"] = id + 1;
    nlohmann::json record = {{"id", id}, {"__UniqID", {id, db["fileId"]}}};
    for (const auto& [name, value] : fields) record[organizerName(name)] = value;
    address(db).push_back(record);
    save(db);
    return std::to_string(id);
  }
  void change(const std::string& id, const Fields& fields) override {
    auto db = load();
    for (auto& r : address(db))
      if (std::to_string(r["id"].get<std::uint32_t>()) == id)
        for (const auto& [name, value] : fields) r[organizerName(name)] = value;
    save(db);
  }
  void remove(const std::string& id) override {
    auto db = load();
    eraseRecord(address(db), id);
    save(db);
  }
  std::map<std::string, Fields> records() override {
    auto db = load();
    std::map<std::string, Fields> out;
    for (const auto& r : address(db)) {
      Fields f;
      for (const auto& [ours, theirs] : kNames)
        if (r.contains(theirs)) f[ours] = r[theirs].get<std::string>();
      out[std::to_string(r["id"].get<std::uint32_t>())] = f;
    }
    return out;
  }
  std::string snapshot() override {
    auto db = load();
    nlohmann::json records = nlohmann::json::array();
    for (const auto& section : db["sections"]) records.push_back(section["records"]);
    return records.dump();
  }
  // The Calendar holds no repeat rule.
  std::optional<std::string> addAppointment(const std::string&, std::int32_t,
                                            const sdk::Recurrence*) override {
    return std::nullopt;
  }
  void changeRule(const std::string&, const sdk::Recurrence&) override {}
  void removeAppointment(const std::string&) override {}
  std::multiset<std::string> subjects(int sectionType) override {
    std::multiset<std::string> out;
    auto db = load();
    for (const auto& r : section(db, sectionType)) out.insert(r.value("Description", ""));
    return out;
  }
  void renameFirst(int sectionType, const std::string& subject) override {
    auto db = load();
    section(db, sectionType).at(0)["Description"] = subject;
    save(db);
  }
  std::multiset<std::int32_t> appointmentDays(const std::string& subject) override {
    std::multiset<std::int32_t> days;
    auto db = load();
    for (const auto& section : db["sections"])
      if (section["name"] == "Calendar")
        for (const auto& r : section["records"])
          if (r.value("Description", "") == subject) days.insert(startDay(r));
    return days;
  }

 private:
  // A Calendar record's start, kept under the Organizer's field name cut to 15 characters.
  static std::int32_t startDay(const nlohmann::json& record) {
    const auto start = record.find("Date Time - Sta");
    return start != record.end() && start->is_string() ? dayFrom(start->get<std::string>()).value_or(-1) : -1;
  }
  static constexpr std::pair<const char*, const char*> kNames[] = {{"Name", "Last Name"},
                                                                   {"First", "First Name"},
                                                                   {"Notes", "Notes"},
                                                                   {"Spouse", "Spouse"},
                                                                   {"Mobile", "Mobile"}};
  static std::string organizerName(const std::string& ours) {
    for (const auto& [o, theirs] : kNames)
      if (ours == o) return theirs;
    return ours;
  }
  static nlohmann::json& section(nlohmann::json& db, int sectionType) {
    const char* name = sectionType == 4 ? "To Do" : "Calendar";
    for (auto& s : db["sections"])
      if (s["name"] == name) return s["records"];
    throw std::runtime_error("no such section");
  }
  static nlohmann::json& address(nlohmann::json& db) {
    for (auto& section : db["sections"])
      if (section["name"] == "Address") return section["records"];
    throw std::runtime_error("no Address section");
  }
  nlohmann::json load() { return nlohmann::json::parse(readFile(path_)); }
  void save(const nlohmann::json& db) { writeFile(path_, db.dump(1)); }
  std::string path_;
};

// A Notes address book of the stand-in: its Person notes, edited as the JSON they are.
class NotesStore final : public PcStore {
 public:
  explicit NotesStore(std::string path) : path_(std::move(path)) {
    save(nlohmann::json::parse(R"({"id": "00AB00CD11223344", "nextId": 1, "folders": [],
                                    "forms": [{"name": "Person", "alias": "Person"}], "notes": []})"));
    // The mail file holds the calendar and the to-dos.
    std::filesystem::create_directories(std::filesystem::path(mailPath()).parent_path());
    writeFile(mailPath(), R"({"id": "0000A1B200000789", "nextId": 1, "folders": [], "notes": []})");
  }
  std::string add(const Fields& fields) override {
    auto db = load();
    const int id = db["nextId"];
    db["nextId"] = id + 1;
    char unid[33];
    std::snprintf(unid, sizeof unid, "00AB00CD1122334400000001%08X", id);
    nlohmann::json note = nlohmann::json::object();
    note["id"] = id;
    note["unid"] = unid;
    note["created"] = note["modified"] = "2001-03-01 09:00:00.00 0 0";
    note["items"] = nlohmann::json::array();
    note["items"].push_back(item("Form", "Person"));
    for (const auto& [name, value] : fields) note["items"].push_back(item(notesName(name), value));
    db["notes"].push_back(note);
    save(db);
    return std::to_string(id);
  }
  void change(const std::string& id, const Fields& fields) override {
    auto db = load();
    for (auto& n : db["notes"])
      if (std::to_string(n["id"].get<int>()) == id) {
        for (const auto& [name, value] : fields) {
          bool found = false;
          for (auto& i : n["items"])
            if (i["name"] == notesName(name)) {
              i["values"] = nlohmann::json::array();
              i["values"].push_back(value);
              found = true;
            }
          if (!found) n["items"].push_back(item(notesName(name), value));
        }
        n["modified"] = "2030-01-01 09:00:00.00 0 0";
      }
    save(db);
  }
  void remove(const std::string& id) override {
    auto db = load();
    eraseRecord(db["notes"], id);
    save(db);
  }
  std::map<std::string, Fields> records() override {
    std::map<std::string, Fields> out;
    const auto db = load();
    for (const auto& n : db["notes"]) {
      if (n.value("deleted", false)) continue;
      Fields f;
      for (const auto& i : n["items"])
        for (const auto& [ours, theirs] : kNames)
          if (i["name"] == theirs) f[ours] = textOf(i);
      out[std::to_string(n["id"].get<int>())] = f;
    }
    return out;
  }
  std::string snapshot() override {
    return load()["notes"].dump() + nlohmann::json::parse(readFile(mailPath()))["notes"].dump();
  }
  // Notes holds a span of whole days as one all-day event; no other rule.
  std::optional<std::string> addAppointment(const std::string& subject, std::int32_t day,
                                            const sdk::Recurrence* rule) override {
    if (rule && !(rule->type == sdk::kRepeatNone && rule->duration > 1)) return std::nullopt;
    auto db = nlohmann::json::parse(readFile(mailPath()));
    const int id = db["nextId"];
    db["nextId"] = id + 1;
    nlohmann::json note = newNote(id);
    const int days = rule ? rule->duration : 1;
    note["items"].push_back(item("Form", "Appointment"));
    note["items"].push_back(item("Subject", subject));
    note["items"].push_back(item("AppointmentType", rule ? "2" : "0"));
    note["items"].push_back(dates("StartDateTime", day, "09:00:00.00"));
    note["items"].push_back(dates("CalendarDateTime", day, "09:00:00.00"));
    note["items"].push_back(dates("StartDate", day, "09:00:00.00"));
    note["items"].push_back(dates("EndDateTime", day + days - 1, rule ? "23:59:01.00" : "10:00:00.00"));
    note["items"].push_back({{"name", "Duration"}, {"type", "numbers"}, {"flags", 4}, {"values", {days}}});
    db["notes"].push_back(note);
    writeFile(mailPath(), db.dump(1));
    return std::to_string(id);
  }
  void changeRule(const std::string& id, const sdk::Recurrence& rule) override {
    auto db = nlohmann::json::parse(readFile(mailPath()));
    for (auto& n : db["notes"])
      if (std::to_string(n["id"].get<int>()) == id) {
        std::int32_t start = 0;
        for (auto& i : n["items"])
          if (i["name"] == "StartDateTime") start = dayFrom(i["values"][0].get<std::string>()).value_or(0);
        for (auto& i : n["items"]) {
          if (i["name"] == "Duration") i["values"] = {rule.duration};
          if (i["name"] == "EndDateTime") i = dates("EndDateTime", start + rule.duration - 1, "23:59:01.00");
        }
        n["modified"] = "2030-01-01 09:00:00.00 0 0";
      }
    writeFile(mailPath(), db.dump(1));
  }
  void removeAppointment(const std::string& id) override {
    auto db = nlohmann::json::parse(readFile(mailPath()));
    eraseRecord(db["notes"], id);
    writeFile(mailPath(), db.dump(1));
  }
  std::multiset<std::int32_t> appointmentDays(const std::string& subject) override {
    std::multiset<std::int32_t> days;
    const auto db = nlohmann::json::parse(readFile(mailPath()));
    for (const auto& n : db["notes"]) {
      if (n.value("deleted", false)) continue;
      std::string form, title, start;
      for (const auto& i : n["items"]) {
        if (i["name"] == "Form") form = textOf(i);
        if (i["name"] == "Subject") title = textOf(i);
        if (i["name"] == "StartDateTime" && i["values"].is_array() && !i["values"].empty())
          start = i["values"][0].get<std::string>();
      }
      if (form == "Appointment" && title == subject) days.insert(dayFrom(start).value_or(-1));
    }
    return days;
  }
  std::multiset<std::string> subjects(int sectionType) override {
    std::multiset<std::string> out;
    const auto db = nlohmann::json::parse(readFile(mailPath()));
    for (const auto& n : db["notes"])
      if (!n.value("deleted", false) && itemText(n, "Form") == formOf(sectionType))
        out.insert(itemText(n, "Subject"));
    return out;
  }
  void renameFirst(int sectionType, const std::string& subject) override {
    auto db = nlohmann::json::parse(readFile(mailPath()));
    for (auto& n : db["notes"])
      if (!n.value("deleted", false) && itemText(n, "Form") == formOf(sectionType)) {
        for (auto& i : n["items"])
          if (i["name"] == "Subject") i["values"] = {subject};
        n["modified"] = "2030-01-01 09:00:00.00 0 0";
        break;
      }
    writeFile(mailPath(), db.dump(1));
  }

 private:
  static const char* formOf(int sectionType) { return sectionType == 4 ? "Task" : "Appointment"; }
  static std::string itemText(const nlohmann::json& note, const std::string& name) {
    for (const auto& i : note["items"])
      if (i["name"] == name) return textOf(i);
    return {};
  }
  std::string mailPath() const {
    return (std::filesystem::path(path_).parent_path() / "mail" / "jsmith.nsf").string();
  }
  static nlohmann::json newNote(int id) {
    char unid[33];
    std::snprintf(unid, sizeof unid, "00AB00CD1122334400000002%08X", id);
    nlohmann::json note = nlohmann::json::object();
    note["id"] = id;
    note["unid"] = unid;
    note["created"] = note["modified"] = "2001-03-01 09:00:00.00 0 0";
    note["items"] = nlohmann::json::array();
    return note;
  }
  static nlohmann::json dates(const std::string& name, std::int32_t day, const std::string& time) {
    const Date d = dateFromDayNumber(day).value_or(Date{1900, 1, 1});
    nlohmann::json i = {{"name", name}, {"type", "datetimes"}, {"flags", 4}};
    i["values"] = {formatString("%04d-%02d-%02d ", d.year, d.month, d.day) + time + " 0 0"};
    return i;
  }
  static constexpr std::pair<const char*, const char*> kNames[] = {{"Name", "LastName"},
                                                                   {"First", "FirstName"},
                                                                   {"Notes", "Comment"},
                                                                   {"Spouse", "Spouse"},
                                                                   {"Mobile", "CellPhoneNumber"}};
  // A text item's first value, a rich text item's text; any other item's values as their JSON.
  static std::string textOf(const nlohmann::json& item) {
    if (item.contains("text")) return item["text"].get<std::string>();
    if (!item.contains("values")) return {};
    const auto& v = item["values"];
    if (v.is_array() && !v.empty() && v[0].is_string()) return v[0].get<std::string>();
    return v.is_array() && v.empty() ? std::string() : v.dump();
  }
  static std::string notesName(const std::string& ours) {
    for (const auto& [o, theirs] : kNames)
      if (ours == o) return theirs;
    return ours;
  }
  static nlohmann::json item(const std::string& name, const std::string& value) {
    nlohmann::json i = nlohmann::json::object();
    i["name"] = name;
    i["type"] = "text";
    i["flags"] = 4;
    i["values"] = nlohmann::json::array();
    i["values"].push_back(value);
    return i;
  }
  nlohmann::json load() { return nlohmann::json::parse(readFile(path_)); }
  void save(const nlohmann::json& db) { writeFile(path_, db.dump(1)); }
  std::string path_;
};

// The phone's and a PC application's field lists, as the product's tables.vrb holds them.
void writeProductTables(const std::filesystem::path& path, const char* application) {
  standins::TablesModel model;
  for (const char* part : {"phone_tables.json", application}) {
    std::string error;
    const auto m = standins::tablesFromJson(readFile(binDir() / part), &error);
    ASSERT_TRUE(m) << error;
    standins::mergeTables(model, *m);
  }
  const auto bytes = standins::buildTables(model);
  writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// The phone's tables and the PC's contacts, with a map from the PC's list to the phone's.
void writeTables(const std::filesystem::path& path) {
  std::string error;
  auto model = standins::tablesFromJson(readFile(binDir() / "phone_tables.json"), &error);
  ASSERT_TRUE(model) << error;
  model->applications.push_back({kPc, "Test PC", {{kPcContacts, 3, 0}}});
  standins::TablesFieldList contacts{kPc, kPcContacts, 3, "PC contacts", {}};
  contacts.fields = {standins::fieldDesc("Name", 'A', 21020, 1, 80, kJxFieldKey),
                     standins::fieldDesc("First", 'A', 21035, 1, 80),
                     standins::fieldDesc("Notes", 'A', 21250, 1, 2000, kJxFieldJoinWithLineBreak),
                     standins::fieldDesc("Spouse", 'A', 21430, 1, 80),
                     standins::fieldDesc("Mobile", 'A', 21540, 1, 80)};
  const std::int16_t pcList = static_cast<std::int16_t>(model->fieldLists.size());
  model->fieldLists.push_back(contacts);
  // The phone's contacts are the first list: LastName 0, FirstName 1, Note 4, MobileNumber 12.
  model->maps.push_back({pcList, 0, "PC to phone", 0, {0, 1, 4, -1, 12}, 0x80});
  // Appointments: the phone's third list has Description 0, StartDate 1 and EndDate 3.
  model->applications.back().sections.push_back({kPcAppointments, 0, 0});
  standins::TablesFieldList appointments{kPc, kPcAppointments, 0, "PC appointments", {}};
  appointments.fields = {standins::fieldDesc("Subject", 'A', 17230, 1, 80, kJxFieldKey),
                         standins::fieldDesc("Date", 'D', 17020, 1, 8, kJxFieldDateRange | kJxFieldStart),
                         standins::fieldDesc("EndDate", 'D', 17040, 1, 8, kJxFieldEnd)};
  const std::int16_t pcAppointments = static_cast<std::int16_t>(model->fieldLists.size());
  model->fieldLists.push_back(appointments);
  model->maps.push_back({pcAppointments, 2, "PC to phone appointments", 0, {0, 1, 3}, 0x80});
  const auto bytes = standins::buildTables(*model);
  writeFile(path, std::string(bytes.begin(), bytes.end()));
}

template <typename Fn>
Fn ordinal(HMODULE module, ::jxsync::Ordinal n) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(module, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(n)))));
}

}  // namespace

void EngineRun::SetUp() {
  ComTest::SetUp();
  phoneStore_ = (testDir() / "phone.json").string();
  RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - Direct");
  RegHKCU_SetStringValue(kConnectionKey, "PhoneStore", phoneStore_.c_str());
  data_.emplace("FWNApi.dll", CLSID_FWNXlatorDataApi);
  manager_.emplace("FWNXlator.dll", CLSID_ConnectorManager);
  connect_.emplace("FWNXlatorConnect.dll", phone::kConnectClass);
  ASSERT_TRUE(data_->ok() && manager_->ok() && connect_->ok());

  const auto engine = testDir() / "engine";
  std::filesystem::create_directories(engine);
  for (const char* file : {"jxsync.dll", "JXTIF32.DLL", "JXENGMSG.DLL"})
    std::filesystem::copy_file(binDir() / file, engine / file);
  if (organizer) {
    for (const char* file : {"jxxorg32.dll", "jxxorg32res.dll", "orgapi32.dll", "or4_file.jx", "orgfil32.jx"})
      std::filesystem::copy_file(binDir() / file, engine / file);
    writeProductTables(engine / "tables.vrb", "organizer_tables.json");
  } else if (notes) {
    std::filesystem::copy_file(binDir() / "jxx_LNts.fil", engine / "jxx_LNts.fil");
    writeProductTables(engine / "tables.vrb", "notes_tables.json");
    const auto folder = testDir() / "notes";
    std::filesystem::create_directories(folder);
    writeFile(folder / "Notes.ini", "[Notes]\r\nDirectory=" + folder.string() +
                                        "\r\nMailFile=mail\\jsmith.nsf\r\nUserName=CN=John Smith/O=Acme"
                                        "\r\nTimeZone=0\r\nDST=0\r\n");
  } else {
    std::filesystem::copy_file(binDir() / "engine_plugin_double.dll", engine / "jxxorg32.fil");
    writeTables(engine / "tables.vrb");
  }
  engineDir_ = engine.string();
  resetStores();
}

void EngineRun::resetStores() {
  std::filesystem::remove_all(std::filesystem::path(engineDir_) / "JXDATA");
  std::filesystem::remove(phoneStore_);
  pc_.reset();
  double_ = nullptr;
  if (organizer) {
    pc_ = std::make_unique<OrganizerStore>((testDir() / "pc.json").string());
  } else if (notes) {
    pc_ = std::make_unique<NotesStore>((testDir() / "notes" / "names.nsf").string());
    // The plug-in's settings live in the engine's option folder.
    const auto data = std::filesystem::path(engineDir_) / "JXDATA";
    std::filesystem::create_directories(data);
    writeFile(data / "JXX_LNTS.CFG", "[Settings]\r\nNotesINI=" + (testDir() / "notes").string() + "\r\n");
  } else {
    auto store = std::make_unique<DoubleStore>((testDir() / "pc.json").string());
    double_ = store.get();
    pc_ = std::move(store);
  }
  // The phone starts empty but known.
  phone::PhoneModel model(phoneStore_);
  model.setIds(kDbId, 42);
}

void EngineRun::TearDown() {
  pc_.reset();
  double_ = nullptr;
  ComTest::TearDown();
}

int EngineRun::synchronise(bool import) {
  RegHKCU_SetDwordValue(kConnectionKey, "ImportFlag_Contacts", import ? 1 : 0);
  jxsync::Entry contacts;
  contacts.sectionType = phone::kEngineContacts;
  contacts.mode = import ? jxsync::kModeImport : jxsync::kModeSynchronise;
  return run({contacts});
}

int EngineRun::synchronise(const std::vector<std::int16_t>& sections) {
  std::vector<jxsync::Entry> entries;
  for (const auto type : sections) {
    jxsync::Entry e;
    e.sectionType = type;
    e.mode = jxsync::kModeSynchronise;
    entries.push_back(e);
  }
  return run(entries);
}

int EngineRun::run(std::vector<jxsync::Entry> entries) {
  const auto data = std::filesystem::path(engineDir_) / "JXDATA";
  std::filesystem::create_directories(data);
  for (auto& e : entries) {
    e.application = notes ? "Lotus Notes 5.0" : "Lotus Organizer 97";
    e.dataFile = notes ? (testDir() / "notes" / "names.nsf").string() : (testDir() / "pc.json").string();
    if (!dataFile.empty()) e.dataFile = dataFile;
    std::copy(std::begin(range), std::end(range), e.range);
  }
  writeFile(data / "entries.json", jxsync::entriesToJson(entries));

  const HMODULE engine = LoadLibraryA((std::filesystem::path(engineDir_) / "jxsync.dll").string().c_str());
  EXPECT_NE(engine, nullptr);
  if (!engine) return -1;
  const auto init = ordinal<::jxsync::InitializeExFn>(engine, ::jxsync::kInitializeEx);
  const auto translate = ordinal<::jxsync::TranslateFn>(engine, ::jxsync::kTranslate);
  const auto shutDown = ordinal<::jxsync::ShutDownFn>(engine, ::jxsync::kShutDown);
  EXPECT_EQ(init(nullptr, nullptr, "JXDATA", 0), 0);
  if (progress) ordinal<::jxsync::SetProgressCallbackFn>(engine, ::jxsync::kSetProgressCallback)(progress);
  if (beforeTranslate) beforeTranslate(engine);
  const int result = translate("Korvane.log");
  shutDown();
  FreeLibrary(engine);
  return result;
}

void EngineRun::forgetHistory() {
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(engineDir_) / "JXDATA"))
    if (f.path().filename().string().rfind("history-", 0) == 0) std::filesystem::remove(f.path());
}

std::uint32_t EngineRun::phoneAdd(int recordClass, const std::map<std::uint8_t, phone::FieldValue>& fields) {
  return seedRecord(phoneStore_, kDbId, static_cast<phone::RecordClass>(recordClass), fields);
}

std::uint32_t EngineRun::phoneAdd(const std::map<std::uint8_t, std::string>& fields) {
  std::map<std::uint8_t, phone::FieldValue> values;
  for (const auto& [id, v] : fields) values[id] = phoneText(v);
  return seedRecord(phoneStore_, kDbId, phone::kContacts, values);
}

void EngineRun::phoneChange(std::uint32_t id, std::uint8_t field, const std::string& value) {
  phoneChange(phone::kContacts, id, field, phoneText(value));
}

void EngineRun::phoneChange(int recordClass, std::uint32_t id, std::uint8_t field,
                            const phone::FieldValue& value) {
  phone::PhoneModel model(phoneStore_);
  model.openSync(kDbId);
  std::uint8_t session = 0;
  model.openSession(static_cast<phone::RecordClass>(recordClass), true, false, &session);
  model.putField(session, id, field, value);
  std::uint32_t record = 0;
  bool compact = false;
  model.commit(session, &record, &compact);
  model.closeSession(session);
  model.closeSync(std::nullopt);
}

std::uint32_t EngineRun::phoneAppointment(const std::string& subject, std::int32_t day,
                                          std::optional<std::int32_t> stopDay) {
  // Phone appointment fields: 0 date, 5 subject, 7 repeat kind (5 daily), 17 frequency, 18
  // and 19 the first and last day of the repeat.
  const auto date = [](std::int32_t n) {
    const Date d = dateFromDayNumber(n).value_or(Date{1900, 1, 1});
    return phoneNumber(phone::FieldValue::kDate,
                       static_cast<std::uint32_t>((d.year << 16) | (d.month << 8) | d.day));
  };
  std::map<std::uint8_t, phone::FieldValue> fields{{5, phoneText(subject)}, {0, date(day)}};
  if (stopDay) {
    fields[7] = phoneNumber(phone::FieldValue::kByte, 5);
    fields[17] = phoneNumber(phone::FieldValue::kByte, 1);
    fields[18] = date(day);
    fields[19] = date(*stopDay);
  }
  return phoneAdd(phone::kAppointments, fields);
}

std::multiset<std::pair<std::int32_t, int>> EngineRun::phoneAppointments(const std::string& subject) {
  std::multiset<std::pair<std::int32_t, int>> out;
  phone::PhoneModel model(phoneStore_);
  for (const auto& entry : liveRecords(model.section(phone::kAppointments))) {
    const auto& record = entry.second;
    const auto field = [&record](std::uint8_t f) {
      return record.fields.count(f) ? record.fields.at(f) : phone::FieldValue{};
    };
    if (field(5).data != subject) continue;
    const std::uint32_t d = field(0).number;
    const auto day =
        dayNumber({static_cast<int>(d >> 16), static_cast<int>((d >> 8) & 0xff), static_cast<int>(d & 0xff)});
    out.insert({day.value_or(-1), static_cast<int>(field(7).number)});
  }
  return out;
}

void EngineRun::phoneRemove(std::uint32_t id, int recordClass) {
  phone::PhoneModel model(phoneStore_);
  ASSERT_EQ(model.deleteOnHandset(static_cast<phone::RecordClass>(recordClass), id), phone::kReplyOk);
}

std::size_t EngineRun::phoneCount() {
  phone::PhoneModel model(phoneStore_);
  return liveRecords(model.section(phone::kContacts)).size();
}

}  // namespace tess::test
