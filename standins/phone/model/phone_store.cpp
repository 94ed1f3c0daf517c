// The phone's JSON store: read at start, written whole to a temporary file and moved over the
// old one after every change, so that a crash leaves either the old or the new store.
//
//   { "dbId", "userId", "nextRecordId", "memorySize", "recordLimit", "wasted",
//     "switches": { "full", "busy", "abort", "alarms" },
//     "contacts" | "todos" | "appointments": { "stamp", "categories": [{ "id", "name" }],
//         "records": [{ "id", "mark", "fields": [{ "id", "kind", "type"?, "number"?, "text"? }] }] },
//     "transactions": [{ "session", "class", "record"?, "fields": [{ "id", "remove"?, ... }] }] }
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "phone_model.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace phone {

namespace {

using nlohmann::json;

const char* sectionName(RecordClass cls) {
  switch (cls) {
    case kContacts:
      return "contacts";
    case kToDos:
      return "todos";
    case kAppointments:
      return "appointments";
  }
  return "";
}

constexpr const char* kKindNames[] = {"byte", "number16", "number32", "boolean",
                                      "date", "time",     "text",     "bytes"};

json valueToJson(std::uint8_t fieldId, const FieldValue& value) {
  json j = {{"id", fieldId}, {"kind", kKindNames[value.kind]}};
  if (value.dataType) j["type"] = *value.dataType;
  if (value.kind == FieldValue::kText) {
    j["text"] = value.data;
  } else if (value.kind == FieldValue::kBytes) {
    j["bytes"] = std::vector<std::uint8_t>(value.data.begin(), value.data.end());
  } else {
    j["number"] = value.number;
  }
  return j;
}

FieldValue valueFromJson(const json& j) {
  FieldValue value;
  const auto kind = j.at("kind").get<std::string>();
  for (std::size_t k = 0; k < std::size(kKindNames); ++k)
    if (kind == kKindNames[k]) value.kind = static_cast<FieldValue::Kind>(k);
  if (j.contains("type")) value.dataType = j["type"].get<std::uint8_t>();
  if (value.kind == FieldValue::kText) {
    value.data = j.at("text").get<std::string>();
  } else if (value.kind == FieldValue::kBytes) {
    const auto bytes = j.at("bytes").get<std::vector<std::uint8_t>>();
    value.data.assign(bytes.begin(), bytes.end());
  } else {
    value.number = j.value("number", 0u);
  }
  return value;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(_WIN32)
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return !error;
#endif
}

}  // namespace

bool PhoneModel::save() {
  if (damaged_ || file_.empty()) return !damaged_;
  json root = {{"dbId", dbId_},
               {"userId", userId_},
               {"nextRecordId", nextRecordId_},
               {"memorySize", memorySize_},
               {"recordLimit", recordLimit_},
               {"wasted", wasted_},
               {"switches",
                {{"full", switches_.full},
                 {"busy", switches_.busy},
                 {"abort", switches_.abort},
                 {"alarms", switches_.alarms}}}};
  for (const auto& [cls, s] : sections_) {
    json records = json::array(), categories = json::array();
    for (const auto& [id, record] : s.records) {
      json fields = json::array();
      for (const auto& [fieldId, value] : record.fields) fields.push_back(valueToJson(fieldId, value));
      records.push_back({{"id", id}, {"mark", record.mark}, {"fields", fields}});
    }
    for (const auto& [id, name] : s.categories) categories.push_back({{"id", id}, {"name", name}});
    root[sectionName(cls)] = {{"stamp", s.stamp}, {"categories", categories}, {"records", records}};
  }
  json transactions = json::array();
  for (const auto& [session, t] : transactions_) {
    json fields = json::array();
    for (const auto& [fieldId, value] : t.fields)
      fields.push_back(value ? valueToJson(fieldId, *value) : json{{"id", fieldId}, {"remove", true}});
    json entry = {{"session", session}, {"class", sessions_.at(session)}, {"fields", fields}};
    if (t.recordId) entry["record"] = *t.recordId;
    transactions.push_back(entry);
  }
  root["transactions"] = transactions;

  auto temporary = file_;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << root.dump(1);
    if (!out.flush()) return false;
  }
  return replaceFile(temporary, file_);
}

void PhoneModel::load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // a new phone
  try {
    const json root = json::parse(in);
    dbId_ = root.value("dbId", 0u);
    userId_ = root.value("userId", 0u);
    nextRecordId_ = root.value("nextRecordId", 1u);
    memorySize_ = root.value("memorySize", memorySize_);
    recordLimit_ = root.value("recordLimit", recordLimit_);
    wasted_ = root.value("wasted", 0u);
    if (root.contains("switches")) {
      const auto& s = root["switches"];
      switches_ = {s.value("full", false), s.value("busy", false), s.value("abort", false),
                   s.value("alarms", 0)};
    }
    for (auto& [cls, s] : sections_) {
      if (!root.contains(sectionName(cls))) continue;
      const auto& j = root[sectionName(cls)];
      s.stamp = j.value("stamp", 0u);
      for (const auto& c : j.value("categories", json::array()))
        s.categories[c.at("id").get<std::uint8_t>()] = c.at("name").get<std::string>();
      for (const auto& r : j.value("records", json::array())) {
        Record record;
        record.mark = static_cast<ChangeMark>(r.value("mark", 0));
        for (const auto& f : r.value("fields", json::array()))
          record.fields[f.at("id").get<std::uint8_t>()] = valueFromJson(f);
        const auto id = r.at("id").get<std::uint32_t>();
        s.records[id] = std::move(record);
        nextRecordId_ = std::max(nextRecordId_, id + 1);
      }
    }
    for (const auto& t : root.value("transactions", json::array())) {
      const auto session = t.at("session").get<std::uint8_t>();
      sessions_[session] = static_cast<RecordClass>(t.at("class").get<int>());
      Transaction transaction;
      if (t.contains("record")) transaction.recordId = t["record"].get<std::uint32_t>();
      for (const auto& f : t.value("fields", json::array()))
        transaction.fields[f.at("id").get<std::uint8_t>()] =
            f.value("remove", false) ? std::nullopt : std::optional<FieldValue>(valueFromJson(f));
      transactions_[session] = std::move(transaction);
    }
  } catch (const json::exception&) {
    damaged_ = true;
  }
}

}  // namespace phone
