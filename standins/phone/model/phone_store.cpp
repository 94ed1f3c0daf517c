// The phone's JSON store: read at start and replaced whole when written, so that a crash leaves
// either the old or the new store. The journal beside it holds
// one line for each record changed since, in the order of the changes:
//
//   { "class", "id", "record": { "mark", "fields" } | null, "nextRecordId", "wasted" }
//
// Each line gives the record's whole state, so replaying a line that the store already holds
// (a crash between moving the new store in and removing the journal) changes nothing. A last
// line cut short was never acknowledged and is left out.
//
//   { "dbId", "userId", "nextRecordId", "memorySize", "recordLimit", "wasted",
//     "switches": { "full", "busy", "abort", "alarms" },
//     "contacts" | "todos" | "appointments": { "stamp", "categories": [{ "id", "name" }],
//         "records": [{ "id", "mark", "fields": [{ "id", "kind", "type"?, "number"?, "text"? }] }] },
//     "transactions": [{ "session", "class", "record"?, "fields": [{ "id", "remove"?, ... }] }] }
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "base/replace_file.h"
#include "phone_model.h"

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

json recordToJson(const Record& record) {
  json fields = json::array();
  for (const auto& [fieldId, value] : record.fields) fields.push_back(valueToJson(fieldId, value));
  return {{"mark", record.mark}, {"fields", fields}};
}

Record recordFromJson(const json& j) {
  Record record;
  record.mark = static_cast<ChangeMark>(j.value("mark", 0));
  for (const auto& f : j.value("fields", json::array()))
    record.fields[f.at("id").get<std::uint8_t>()] = valueFromJson(f);
  return record;
}

}  // namespace

bool PhoneModel::journal(RecordClass cls, std::uint32_t recordId) {
  if (damaged_ || journal_.empty()) return !damaged_;
  const auto& records = section(cls).records;
  const auto it = records.find(recordId);
  const json line = {{"class", cls},
                     {"id", recordId},
                     {"record", it == records.end() ? json(nullptr) : recordToJson(it->second)},
                     {"nextRecordId", nextRecordId_},
                     {"wasted", wasted_}};
  std::ofstream out(journal_, std::ios::binary | std::ios::app);
  out << line.dump() << '\n';
  return static_cast<bool>(out.flush());
}

bool PhoneModel::replayJournal() {
  std::ifstream in(journal_, std::ios::binary);
  std::string text;
  bool cutShort = false;  // a line that did not parse; only the last one may be so
  while (std::getline(in, text)) {
    if (text.empty()) continue;
    if (cutShort) throw std::runtime_error("journal damaged");
    const json line = json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
      cutShort = true;
      continue;
    }
    const auto cls = static_cast<RecordClass>(line.at("class").get<int>());
    if (!sections_.count(cls)) throw std::runtime_error("journal damaged");
    auto& records = sections_.at(cls).records;
    const auto id = line.at("id").get<std::uint32_t>();
    if (line.at("record").is_null())
      records.erase(id);
    else
      records[id] = recordFromJson(line["record"]);
    nextRecordId_ = std::max({nextRecordId_, line.value("nextRecordId", 1u), id + 1});
    wasted_ = line.value("wasted", wasted_);
  }
  return cutShort;
}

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
      json entry = recordToJson(record);
      entry["id"] = id;
      records.push_back(std::move(entry));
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

  if (tess::replaceFileWhole(file_, root.dump(1))) return false;
  std::error_code error;
  std::filesystem::remove(journal_, error);
  return !error;
}

void PhoneModel::load() {
  if (file_.empty()) return;
  try {
    loadStore();
    // A line cut short is folded away at once: lines appended after it would join it.
    if (replayJournal()) save();
  } catch (const std::exception&) {  // the parser's, or a journal line out of place
    damaged_ = true;
  }
}

void PhoneModel::loadStore() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // a new phone
  {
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
        const auto id = r.at("id").get<std::uint32_t>();
        s.records[id] = recordFromJson(r);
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
  }
}

}  // namespace phone
