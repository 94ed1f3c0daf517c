// A PC application and its plug-in in one small DLL, for whole runs of the engine: its records
// are a JSON file (the context's data file) of {"records": [{"id", "category", "fields"}],
// "next": n, "writes": n}, and "failRead": true makes its export fail, "refuse": [ids] its
// writes of those records. It holds any repeat rule (_repBasic and _repExcl, kept in hex); a
// record without a category is a contact. It speaks the plug-in protocol as the engine drives it: export in
// mode 20 (the phone's records mapped in phase 600, then its own, announced as a full listing), import in
// mode 40 (every write in phase 602).
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/jx_context.h"
#include "sdk/fields/field_map.h"
#include "store_exchange.h"

namespace {

using tess::standins::fromHex;
using tess::standins::replaceAll;
using tess::standins::toHex;
using Word = std::intptr_t;
// Stands for a line break in values exchanged with the engine. The store file holds "\r\n"
// instead, so text is converted on the way in and out.
constexpr char kLineBreakMark = '\x1f';
// Bits of the outcome that the engine gives for each record on import; they are tested as a mask.
constexpr std::uint32_t kAdd = 0x2, kDelete = 0x4, kChange = 0x10;
constexpr int kContacts = 3;
// These fields hold raw bytes and are not taken from the field map, so export and import both copy
// them under their own names.
constexpr const char* kRuleFields[] = {"_repBasic", "_repExcl"};

// JXTIF32 operations by ordinal.
enum : int {
  kAccept = 1,
  kFeatureSet = 12,
  kGetAndCopy = 14,
  kGetField = 15,
  kGetOutcome = 18,
  kHowMany = 21,
  kInitRecord = 25,
  kNextRecord = 28,
  kPutField = 30,
  kPutRecord = 32,
  kReadNext = 33,
  kReadRecord = 34,
  kReject = 37,
  kStartPhase = 42,
};

// Calls one operation of the interface library. Each argument is widened to a pointer-sized
// integer, so numbers and pointers alike take one slot and the function type can be built from the
// argument list. An ordinal that is not exported gives -717 instead of a call through null.
template <typename... Args>
JXStatus tif(JXEnvContext* c, int ordinal, Args... args) {
  HMODULE library = c->interfaceLibrary;
  using Fn = JXStatus(__stdcall*)(JXEnvContext*, decltype(Word(args))...);
  const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(library, reinterpret_cast<const char*>(static_cast<Word>(ordinal)))));
  return fn ? fn(c, Word(args)...) : -717;
}

// A missing file, broken JSON or anything but an object gives an empty store whose first new id
// will be C1. The last argument of parse turns exceptions off, so bad text yields a value that is
// no object.
nlohmann::json load(const JXEnvContext* c) {
  std::ifstream in(c->dataFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) json = {{"records", nlohmann::json::array()}, {"next", 1}, {"writes", 0}};
  return json;
}

// Replaces the whole file. Only the last step of an import calls it, so an export leaves the store
// as it was.
void save(const JXEnvContext* c, const nlohmann::json& json) {
  std::ofstream out(c->dataFile, std::ios::binary | std::ios::trunc);
  out << json.dump(2);
}

const JXEngineFieldMap* mapOf(const JXEnvContext* c) {
  return static_cast<const JXEngineFieldMap*>(c->engineFieldMap);
}

// The PC's fields (the first array) with their phone partners.
template <typename F>
void forEachMapped(const JXEnvContext* c, F f) {
  const JXEngineFieldMap* m = mapOf(c);
  for (int i = 0; i < m->block.sourceCount; ++i) {
    const JXFieldMapEntry& e = m->block.source[i];
    const std::int16_t mapped = e.mapped;
    // mapped is an index into the target array; a negative or too large one means the field has no
    // phone partner and is passed over.
    if (mapped < 0 || mapped >= m->block.targetCount) continue;
    f(std::string(e.name), std::string(m->block.target[mapped].name));
  }
}

// Suits text only: the result ends at the first zero byte. A failed read looks the same as an
// empty value.
std::string engineValue(JXEnvContext* c, const std::string& name) {
  char buffer[4096] = {};
  std::int32_t length = sizeof buffer;
  if (tif(c, kGetAndCopy, name.c_str(), 1, &length, buffer) != 0) return {};
  return buffer;
}

// Keeps the length the library reports, so a repeat rule with zero bytes in it comes through
// whole. The bytes are copied into a string at once, and a failed read gives an empty one.
std::string storeValue(JXEnvContext* c, const std::string& name) {
  const char* value = nullptr;
  std::int32_t length = 0;
  if (tif(c, kGetField, name.c_str(), 1, &length, &value) != 0 || !value) return {};
  return std::string(value, static_cast<std::size_t>(length));
}

// Rewrites each of the phone's records under the PC's field names, then prepares the listing of
// the PC's own. failRead returns before any of this, and since JXExport moves the phase on only
// after a 0, the phase stays at its start.
JXStatus exportStart(JXEnvContext* c, nlohmann::json& db) {
  if (db.value("failRead", false)) return 4005;
  tif(c, kStartPhase, 32);
  std::int32_t count = 0;
  tif(c, kHowMany, &count);
  while (tif(c, kReadNext) == 0) {
    forEachMapped(c, [&](const std::string& pc, const std::string& phone) {
      const std::string v = replaceAll(engineValue(c, phone), std::string(1, kLineBreakMark), "\r\n");
      tif(c, kPutField, pc.c_str(), v.c_str(), static_cast<std::int32_t>(v.size()));
    });
    for (const char* rule : kRuleFields) {
      const std::string v = storeValue(c, rule);
      if (!v.empty()) tif(c, kPutField, rule, v.c_str(), static_cast<std::int32_t>(v.size()));
    }
    tif(c, kPutRecord);
  }
  tif(c, kStartPhase, 36);
  // Announces the listing as full, so that a record absent from it can be taken as deleted.
  tif(c, kFeatureSet, 0, 1);
  // exportNext uses this as its position in the records array, so it has to start at 0.
  c->recordsProcessed = 0;
  return 0;
}

bool inCategory(const JXEnvContext* c, const nlohmann::json& record) {
  return record.value("category", kContacts) == c->category;
}

bool isRuleField(const std::string& name) { return name == kRuleFields[0] || name == kRuleFields[1]; }

// Delivers one record per call. recordsProcessed is the index to go on from, not the number
// delivered: with categories 3, 0, 3 and section 3, the first call delivers record 0 and leaves 1,
// the second skips to record 2 and leaves 3, and the third finds nothing and sets the finish
// phase.
JXStatus exportNext(JXEnvContext* c, nlohmann::json& db) {
  const auto& records = db["records"];
  auto at = static_cast<std::size_t>(c->recordsProcessed);
  while (at < records.size() && !inCategory(c, records[at])) ++at;
  if (at >= records.size()) {
    c->phase = kJxPhaseFinish;
    return 0;
  }
  const auto& r = records[at];
  tif(c, kInitRecord);
  for (const auto& [name, value] : r["fields"].items()) {
    std::string v = replaceAll(value.get<std::string>(), "\r\n", std::string(1, kLineBreakMark));
    // A rule is stored as hex, so its text form is dropped here and the decoded bytes are used;
    // text that is not hex gives an empty value.
    if (isRuleField(name)) v = fromHex(value.get<std::string>()).value_or("");
    tif(c, kPutField, name.c_str(), v.c_str(), static_cast<std::int32_t>(v.size()));
  }
  const std::string id = r["id"];
  // The id travels with the record, so that importAll can find the record again when the engine
  // sends a write for it.
  tif(c, kPutField, "_UniqueID", id.c_str(), static_cast<std::int32_t>(id.size()));
  tif(c, kPutRecord);
  c->recordsProcessed = static_cast<std::int32_t>(at + 1);
  return 0;
}

// Carries out the engine's decisions one record at a time and answers each with accept or reject.
// The changes are made to db in memory; JXImport saves them afterwards.
void importAll(JXEnvContext* c, nlohmann::json& db) {
  auto& records = db["records"];
  const auto refused = db.value("refuse", nlohmann::json::array());
  for (JXStatus r = tif(c, kReadRecord); r == 0; r = tif(c, kNextRecord)) {
    std::int32_t outcome = 0;
    tif(c, kGetOutcome, &outcome);
    const std::string id = storeValue(c, "_UniqueID");
    // Tested before anything is changed, so a refused record leaves both the store and the writes
    // counter as they were.
    if (std::find(refused.begin(), refused.end(), id) != refused.end()) {
      tif(c, kReject, 4019);
      continue;
    }
    auto found = std::find_if(records.begin(), records.end(), [&](const auto& x) { return x["id"] == id; });
    if (outcome & kDelete) {
      // A record that is already gone counts as deleted, so the write is accepted all the same.
      if (found != records.end()) records.erase(found);
      db["writes"] = db.value("writes", 0) + 1;
      tif(c, kAccept, id.c_str());
      continue;
    }
    // Without one of the three bits there is nothing to write: the record is accepted without an
    // id, and the writes counter stays put.
    if (!(outcome & (kAdd | kChange))) {
      tif(c, kAccept, nullptr);
      continue;
    }
    // Starting from the stored fields keeps those that the map does not cover; an added record
    // starts empty.
    nlohmann::json fields = found != records.end() ? (*found)["fields"] : nlohmann::json::object();
    forEachMapped(c, [&](const std::string& pc, const std::string&) {
      const std::string v = replaceAll(storeValue(c, pc), std::string(1, kLineBreakMark), "\r\n");
      // An empty value removes the field, so the store holds no empty ones from the map.
      if (v.empty())
        fields.erase(pc);
      else
        fields[pc] = v;
    });
    for (const char* rule : kRuleFields) {
      const std::string v = storeValue(c, rule);
      if (v.empty())
        fields.erase(rule);
      else
        fields[rule] = toHex(v);
    }
    std::string newId = id;
    if (outcome & kAdd) {
      // next only counts up, so the id of a deleted record is not given out again.
      newId = "C" + std::to_string(db.value("next", 1));
      db["next"] = db.value("next", 1) + 1;
      // push_back may move the array and make found invalid, so found must not be used after this.
      records.push_back({{"id", newId}, {"category", c->category}, {"fields", fields}});
    } else if (found != records.end()) {
      (*found)["fields"] = fields;
    }
    db["writes"] = db.value("writes", 0) + 1;
    // Reports the id the record now has, which for an added one is the new "C" number and not the
    // id that came in.
    tif(c, kAccept, newId.c_str());
  }
}

}  // namespace

extern "C" {

JXStatus __stdcall JXBeginSession(void*, void** session) {
  *session = nullptr;
  return 0;
}

JXStatus __stdcall JXEndSession(void**) { return 0; }

// The engine calls this repeatedly with the same context, and the phase says which step is due.
// The file is loaded anew each time, so everything carried from one call to the next lies in the
// context.
JXStatus __stdcall JXExport(JXEnvContext* c) {
  auto db = load(c);
  switch (c->phase) {
    case kJxPhaseStart: {
      const JXStatus r = exportStart(c, db);
      if (r == 0) c->phase = kJxPhaseRecords;
      return r;
    }
    case kJxPhaseRecords:
      return exportNext(c, db);
    default:
      return 0;
  }
}

// The first two calls only move the phase on. All writing happens in the last one, and a nonzero
// translatorResult skips it, leaving the file untouched.
JXStatus __stdcall JXImport(JXEnvContext* c) {
  auto db = load(c);
  switch (c->phase) {
    case kJxPhaseStart:
      c->phase = kJxPhaseRecords;
      return 0;
    case kJxPhaseRecords:
      c->phase = kJxPhaseFinish;
      return 0;
    default:
      if (c->translatorResult == 0) {
        importAll(c, db);
        save(c, db);
      }
      return 0;
  }
}

}  // extern "C"
