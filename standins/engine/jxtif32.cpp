// The stand-in for the engine's translator-interface library JXTIF32.DLL: an in-memory record
// store behind the library's 54 ordinals, kept between runs in jxtif32_store.json in the
// current folder. The operations that the system never calls refuse with -1. Setting
// TESS_JXTIF_FAIL to an ordinal makes that operation fail with 4019.
//
// The sync engine jxsync.dll shares the store through the JxEngine* exports: while it holds the
// store, a plug-in reads the records the engine loaded (with their outcomes) and what it puts
// goes to a separate list, with the engine phase it was put in; nothing is kept on disk.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lazy.h"
#include "base/replace_file.h"
#include "contracts/jx_context.h"
#include "store_exchange.h"

namespace {

using tess::standins::fromHex;
using tess::standins::toHex;
using Word = std::intptr_t;
using Record = std::map<std::string, std::string>;

constexpr char kStoreFile[] = "jxtif32_store.json";
constexpr char kLogFile[] = "jxtif32.log";

// The outcome values are single bits: fanOutCurrent tests the change bit with a mask, so 0x12
// would count as a change as well as an add.
constexpr std::uint32_t kOutcomeAdd = 0x2;
constexpr std::uint32_t kOutcomeDelete = 0x4;
constexpr std::uint32_t kOutcomeChange = 0x10;
constexpr char kUniqueIdField[] = "_UniqueID";

// What a plug-in reported back on one record of the engine's list (an occurrence written in
// place of a repeating record counts for that record).
struct Outcome {
  // Holds the record's index in the list as loaded, taken from Store::origin, not its position at
  // the time of the report, which fanning out can shift.
  std::int32_t index = -1;
  bool accepted = false;
  std::string uniqueId;
  std::int32_t code = 0;
  bool occurrence = false;
};

// While the engine holds the store, records, outcomeBits, changed, origin, occurrences and
// isOccurrence are parallel: the same length, with the same index meaning the same record.
// Whatever adds or removes a record must do it in all six. Without the engine only records is
// filled and the other five stay empty, so code that indexes them must check for the engine or
// their size first.
struct Store {
  // Set on the first use without the engine, so that the file is read once; a fresh Store clears
  // it and the file is read again.
  bool loaded = false;
  std::vector<Record> records;
  Record pending;
  bool assembling = false;  // from InitRecord to PutRecord, reads see the record being assembled
  // Zero-based; -1 stands before the first record, so that the next step lands on record 0.
  std::int32_t cursor = -1;
  // Held by the engine:
  bool engine = false;
  std::vector<std::uint32_t> outcomeBits;                     // one per record
  std::vector<std::optional<std::set<std::string>>> changed;  // per record; nothing: every field
  std::vector<std::int32_t> origin;                           // per record: its index as loaded
  std::vector<std::vector<Record>> occurrences;  // per record: written in its place when fanned out
  std::vector<bool> isOccurrence;
  std::vector<std::int32_t> fanned;                      // the loaded records replaced by their occurrences
  std::vector<std::pair<std::int32_t, Record>> written;  // phase, record
  std::vector<Outcome> outcomes;
  std::vector<std::pair<std::intptr_t, std::intptr_t>> features;
  std::vector<std::pair<std::int32_t, std::intptr_t>> fanItems;
  std::int32_t phase = 0;
};

tess::Lazy<Store> g_store;
// Has static lifetime because currentValue returns its address and getField passes its characters
// on to the caller.
const std::string kEmptyValue;

// Every access to the store goes through here, so the file is read at the first need and not while
// the engine holds the store. The loaded flag is set before the reading: a missing or malformed
// file gives an empty store and is not tried again. Parsing is told not to throw, and its
// discarded result fails the is_object test.
Store& store() {
  Store& s = g_store.get();
  if (!s.loaded && !s.engine) {
    s.loaded = true;
    std::ifstream in(kStoreFile);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_object() && json.contains("records") && json["records"].is_array())
      for (const auto& r : json["records"])
        if (r.is_object()) s.records.push_back(r.get<Record>());
  }
  return s;
}

void save() {
  // The call to store() also loads the file if nothing has yet, so saving before any other
  // operation writes the earlier records back instead of an empty list.
  if (store().engine) return;
  nlohmann::json json;
  json["records"] = store().records;
  tess::replaceFileWhole(kStoreFile, json.dump(2));
}

// The exported translator operations ask this first, before they touch the store, so a chosen
// failure leaves the state as it was. The variable is read at each call.
bool failing(int ordinal) {
  const char* fail = std::getenv("TESS_JXTIF_FAIL");
  if (!fail) return false;
  char* end = nullptr;
  const long chosen = std::strtol(fail, &end, 10);
  // With no leading number strtol leaves end at the start and no operation fails; text after a
  // number is ignored, so "12x" chooses ordinal 12.
  return end != fail && chosen == ordinal;
}

JXStatus ok() { return kJxOk; }
JXStatus refuse() { return -1; }

// Sets one field of the pending record, replacing an earlier value of the same name. It works
// without InitRecord too, but reads see the pending record only after that call.
JXStatus putField(const char* name, const char* value, std::int32_t length) {
  if (!name) return kJxCannotGetPutField;
  // The length decides, not a terminating zero: "abc" with length 2 is stored as "ab", and a
  // length of zero or less stores an empty value.
  store().pending[name] = std::string(value ? value : "", static_cast<std::size_t>(length > 0 ? length : 0));
  return kJxOk;
}

// Finishes the pending record and ends assembling, so that reads go back to the record at the
// cursor, which does not move. Success is reported as kJxEngineRecordStored, not kJxOk.
JXStatus putRecord() {
  Store& s = store();
  // Under the engine the record must stay out of records: it has no entries in the parallel lists,
  // and the plug-in would otherwise meet its own output while stepping through its input.
  if (s.engine)
    s.written.emplace_back(s.phase, s.pending);
  else
    s.records.push_back(s.pending);
  // Without this, fields put before the next InitRecord would be added to the ones already stored.
  s.pending.clear();
  s.assembling = false;
  return kJxEngineRecordStored;
}

// Moves the cursor to a zero-based index. With three records 0 to 2 are accepted; 3 answers
// kJxEngineNoMoreRecords and leaves the cursor where it was, so stepping on at the end keeps
// giving the same answer. Assembling ends even when the move fails.
JXStatus gotoRecord(std::int32_t number) {
  Store& s = store();
  s.assembling = false;
  if (number < 0 || static_cast<std::size_t>(number) >= s.records.size()) return kJxEngineNoMoreRecords;
  s.cursor = number;
  return kJxOk;
}

JXStatus readNext() { return gotoRecord(store().cursor + 1); }

// Reading the current record before any step to the next one reads the first.
JXStatus readCurrent() {
  Store& s = store();
  // This holds only under the engine. Otherwise the cursor's -1 is passed on and gotoRecord
  // answers that there are no more records.
  return gotoRecord(s.engine && s.cursor < 0 ? 0 : s.cursor);
}

// Appends a report on the current record for JxEngineDump. Nothing is noted without the engine or
// a current record. Repeated reports are not merged: two calls on one record give two entries in
// the order they came.
void noteOutcome(bool accepted, const char* uniqueId, std::int32_t code) {
  Store& s = store();
  if (!s.engine || s.cursor < 0 || static_cast<std::size_t>(s.cursor) >= s.records.size()) return;
  const auto at = static_cast<std::size_t>(s.cursor);
  // The unique ID is kept only for an accepted record. If loaded record 2 was replaced by three
  // occurrences, reports on each of them all carry index 2 with the occurrence mark set.
  s.outcomes.push_back(
      {s.origin[at], accepted, accepted && uniqueId ? uniqueId : "", code, s.isOccurrence[at]});
}

// The plug-in cannot hold the current record's rule: its single occurrences, which the engine
// made, take its place (a change first deletes the record it changes). The cursor is left so
// that the next step reaches the record that followed.
void fanOutCurrent() {
  // Take records A, B, C with the cursor at 1, where B is a change with two occurrences. The list
  // becomes A, a delete of B, the first occurrence, the second, C. The cursor stays at 1, which is
  // now the delete.
  Store& s = store();
  if (s.cursor < 0 || static_cast<std::size_t>(s.cursor) >= s.records.size()) return;
  const auto at = static_cast<std::size_t>(s.cursor);
  const std::int32_t origin = s.origin[at];
  // The replacements are copied out first because the erasing below destroys the record and the
  // occurrences they are made from.
  std::vector<std::pair<Record, std::uint32_t>> replacing;
  // The delete record carries the unique ID and no other field.
  if (s.outcomeBits[at] & kOutcomeChange)
    replacing.emplace_back(Record{{kUniqueIdField, s.records[at][kUniqueIdField]}}, kOutcomeDelete);
  for (const auto& occurrence : s.occurrences[at]) replacing.emplace_back(occurrence, kOutcomeAdd);
  const auto offset = static_cast<std::ptrdiff_t>(at);
  // All six parallel lists lose the same position here and gain the same positions in the loop
  // below; leaving one out would pair later records with the wrong outcome or origin.
  s.records.erase(s.records.begin() + offset);
  s.outcomeBits.erase(s.outcomeBits.begin() + offset);
  s.changed.erase(s.changed.begin() + offset);
  s.origin.erase(s.origin.begin() + offset);
  s.occurrences.erase(s.occurrences.begin() + offset);
  s.isOccurrence.erase(s.isOccurrence.begin() + offset);
  for (std::size_t i = 0; i < replacing.size(); ++i) {
    // Inserting at a position that grows with i keeps the delete ahead of the occurrences and the
    // occurrences in their given order.
    const auto to = offset + static_cast<std::ptrdiff_t>(i);
    s.records.insert(s.records.begin() + to, replacing[i].first);
    s.outcomeBits.insert(s.outcomeBits.begin() + to, replacing[i].second);
    // No set of names means that FieldChanged answers 1 for every field of a replacement.
    s.changed.insert(s.changed.begin() + to, std::nullopt);
    // All replacements share the loaded index of the record they stand for, which ties their
    // outcomes back to the engine's own list.
    s.origin.insert(s.origin.begin() + to, origin);
    s.occurrences.insert(s.occurrences.begin() + to, std::vector<Record>{});
    // The delete that goes before a change's occurrences is not itself marked as an occurrence.
    s.isOccurrence.insert(s.isOccurrence.begin() + to, replacing[i].second == kOutcomeAdd);
  }
  s.fanned.push_back(origin);
  // With no replacement the following record has moved into this position. Stepping back, say from
  // 1 to 0, makes the next step read position 1 and not skip it; at position 0 the cursor becomes
  // -1.
  if (replacing.empty()) --s.cursor;
}

// Hex keeps values of arbitrary bytes intact: JSON text must be valid Unicode, and the library's
// dump throws on strings that are not UTF-8.
nlohmann::json recordToJson(const Record& record) {
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [name, value] : record) fields[toHex(name)] = toHex(value);
  return fields;
}

// Nothing when a name or value is not hexadecimal text.
std::optional<Record> recordFromJson(const nlohmann::json& fields) {
  Record record;
  for (const auto& [name, value] : fields.items()) {
    const auto n = fromHex(name);
    // A value that is not a string throws here instead of giving nothing; JxEngineLoad handles
    // both cases.
    const auto v = fromHex(value.get<std::string>());
    if (!n || !v) return std::nullopt;
    record[*n] = *v;
  }
  return record;
}

// Finds the value that reads see: in the pending record while one is being assembled, otherwise in
// the record at the cursor. The result points into the store and lasts only until that field or
// record is changed or removed. Null means no such field, no name or no current record.
const std::string* currentValue(const char* name) {
  Store& s = store();
  if (name && s.assembling) {
    const auto found = s.pending.find(name);
    // A field not yet put is reported as missing here even under the engine; the rule of empty
    // values below applies to loaded records only.
    return found == s.pending.end() ? nullptr : &found->second;
  }
  if (!name || s.cursor < 0 || static_cast<std::size_t>(s.cursor) >= s.records.size()) return nullptr;
  const auto& record = s.records[static_cast<std::size_t>(s.cursor)];
  const auto found = record.find(name);
  // Every record of the engine's set holds every field; one it was given no value for is empty.
  if (found == record.end()) return s.engine ? &kEmptyValue : nullptr;
  return &found->second;
}

// A pointer to the engine's copy of the value; with a limit of 0 or more the length is cut to it.
JXStatus getField(const char* name, std::int32_t* length, const char** value, std::int32_t limit) {
  // When nothing is found, the caller's length and pointer are left untouched.
  const std::string* found = currentValue(name);
  if (!found) return kJxCannotGetPutField;
  *value = found->c_str();
  *length = static_cast<std::int32_t>(found->size());
  // Only the reported length is cut; the pointer still leads to the whole value. For ten
  // characters and a limit of 4 the length is 4 and the status kJxValueTruncated. A negative limit
  // never cuts.
  if (limit >= 0 && *length > limit) {
    *length = limit;
    return kJxValueTruncated;
  }
  return kJxOk;
}

// On entry length is the size of the buffer with its terminating zero, on return the full length
// of the value, even when less was copied. "October" with room for 5 gives "Octo", a length of 7
// and kJxValueTruncated; room for 8 takes it whole.
JXStatus getAndCopy(const char* name, std::int32_t* length, char* buffer) {
  const std::string* found = currentValue(name);
  if (!found) return kJxCannotGetPutField;
  const std::int32_t room = *length;
  // Without room for even the terminating zero nothing is written, and the length stays as the
  // caller gave it.
  if (room <= 0) return kJxValueTruncated;
  const auto copied = std::min<std::size_t>(found->size(), static_cast<std::size_t>(room - 1));
  std::memcpy(buffer, found->data(), copied);
  buffer[copied] = '\0';
  *length = static_cast<std::int32_t>(found->size());
  return copied < found->size() ? kJxValueTruncated : kJxOk;
}

JXStatus log(std::int32_t category, std::int32_t level, const char* text) {
  // The file is opened and closed at each call. Failure to open it is not reported.
  std::ofstream out(kLogFile, std::ios::app);
  out << category << ' ' << level << ' ' << (text ? text : "") << "\r\n";
  return kJxOk;
}

}  // namespace

// The argument is a pointer to the zero-terminated unique ID; null is noted as an empty one. The
// answer is kJxOk even when there was no record to note it for.
extern "C" JXStatus __stdcall StandinJXTIFAcceptOutcome(JXEnvContext*, Word a1) {
  if (failing(1)) return kJxCannotWriteRecord;
  noteOutcome(true, reinterpret_cast<const char*>(a1), 0);
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFCloneRecord(JXEnvContext*) {
  if (failing(2)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFClose(JXEnvContext*) {
  if (failing(3)) return kJxCannotWriteRecord;
  // Records put without the engine reach the disk only here and in ExportEnd.
  save();
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFCloseFileInitially(JXEnvContext*) {
  if (failing(4)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFCreate(JXEnvContext*, Word, Word) {
  if (failing(5)) return kJxCannotWriteRecord;
  // Unlike InitRecord this does not begin assembling, so reads still see the record at the cursor.
  store().pending.clear();
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFDefFieldEx(JXEnvContext*, Word, Word, Word, Word, Word, Word,
                                                     Word) {
  if (failing(6)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFDefFieldN(JXEnvContext*, Word, Word) {
  if (failing(7)) return kJxCannotWriteRecord;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFEndLoad(JXEnvContext*) {
  if (failing(8)) return kJxCannotWriteRecord;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFExportEnd(JXEnvContext*) {
  if (failing(9)) return kJxCannotWriteRecord;
  save();
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFExportInit(JXEnvContext*) {
  if (failing(10)) return kJxCannotWriteRecord;
  return ok();
}
// Notes the request for the engine and, for the value 1 alone, replaces the current record by its
// occurrences. Other values are only noted.
extern "C" JXStatus __stdcall StandinJXTIFFanItem(JXEnvContext*, Word a1) {
  if (failing(11)) return kJxCannotWriteRecord;
  Store& s = store();
  if (!s.engine) return ok();
  const bool at = s.cursor >= 0 && static_cast<std::size_t>(s.cursor) < s.records.size();
  // This must come before fanOutCurrent, which changes the list and may move the cursor;
  // afterwards the origin at the cursor could belong to another record. Without a current record
  // the index is -1.
  s.fanItems.emplace_back(at ? s.origin[static_cast<std::size_t>(s.cursor)] : -1, a1);
  if (a1 == 1) fanOutCurrent();
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFFeatureSet(JXEnvContext*, Word a1, Word a2) {
  if (failing(12)) return kJxCannotWriteRecord;
  if (store().engine) store().features.emplace_back(a1, a2);
  return ok();
}
// Answers 1 or 0 rather than a status when the engine has a current record.
extern "C" JXStatus __stdcall StandinJXTIFFieldChanged(JXEnvContext*, Word a1) {
  if (failing(13)) return kJxCannotWriteRecord;
  const Store& s = store();
  if (!s.engine || s.cursor < 0 || static_cast<std::size_t>(s.cursor) >= s.changed.size()) return ok();
  const auto& names = s.changed[static_cast<std::size_t>(s.cursor)];
  const char* name = reinterpret_cast<const char*>(a1);
  // A missing set and an empty one are opposites: missing means every field changed, empty means
  // none did.
  return !names || (name && names->count(name)) ? 1 : 0;
}
extern "C" JXStatus __stdcall StandinJXTIFGetAndCopyField(JXEnvContext*, Word a1, Word, Word a3, Word a4) {
  if (failing(14)) return kJxCannotWriteRecord;
  return getAndCopy(reinterpret_cast<const char*>(a1), reinterpret_cast<std::int32_t*>(a3),
                    reinterpret_cast<char*>(a4));
}
extern "C" JXStatus __stdcall StandinJXTIFGetField(JXEnvContext*, Word a1, Word, Word a3, Word a4) {
  if (failing(15)) return kJxCannotWriteRecord;
  return getField(reinterpret_cast<const char*>(a1), reinterpret_cast<std::int32_t*>(a3),
                  reinterpret_cast<const char**>(a4), -1);
}
extern "C" JXStatus __stdcall StandinJXTIFGetFieldAttributes(JXEnvContext*, Word, Word, Word, Word) {
  if (failing(16)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFGetFieldName(JXEnvContext*, Word, Word) {
  if (failing(17)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFGetOutcome(JXEnvContext*, Word a1) {
  if (failing(18)) return kJxCannotWriteRecord;
  const Store& s = store();
  // outcomeBits is empty without the engine, so the outcome is then 0, as it is before the first
  // record.
  const bool at = s.cursor >= 0 && static_cast<std::size_t>(s.cursor) < s.outcomeBits.size();
  *reinterpret_cast<std::int32_t*>(a1) = at ? static_cast<std::int32_t>(s.outcomeBits[s.cursor]) : 0;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFGotoRecord(JXEnvContext*, Word a1) {
  if (failing(19)) return kJxCannotWriteRecord;
  return gotoRecord(static_cast<std::int32_t>(a1));
}
extern "C" JXStatus __stdcall StandinJXTIFHowManyField(JXEnvContext*, Word) {
  if (failing(20)) return kJxCannotWriteRecord;
  return refuse();
}
// Counts the list as it stands, so the number can change when a record is fanned out. Records put
// under the engine are not included.
extern "C" JXStatus __stdcall StandinJXTIFHowManyRecords(JXEnvContext*, Word a1) {
  if (failing(21)) return kJxCannotWriteRecord;
  *reinterpret_cast<std::int32_t*>(a1) = static_cast<std::int32_t>(store().records.size());
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFImportEnd(JXEnvContext*) {
  if (failing(22)) return kJxCannotWriteRecord;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFImportInit(JXEnvContext*) {
  if (failing(23)) return kJxCannotWriteRecord;
  // Puts the cursor before the first record, so that the first NextRecord or ReadNextRecord reads
  // record 0.
  store().cursor = -1;
  store().assembling = false;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFInit(JXEnvContext*, Word, Word) {
  if (failing(24)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFInitRecord(JXEnvContext*) {
  if (failing(25)) return kJxCannotWriteRecord;
  store().pending.clear();
  // From here reads look at the new record only, until PutRecord, ImportInit or a move of the
  // cursor ends it.
  store().assembling = true;
  return ok();
}
// Answers 1 or 0, not a status. A missing rule and an empty one both count as not recurring, and
// while a record is being assembled it is that record which is asked about.
extern "C" JXStatus __stdcall StandinJXTIFItemIsRecurring(JXEnvContext*) {
  if (failing(26)) return kJxCannotWriteRecord;
  const std::string* rule = currentValue("_repBasic");
  return rule && !rule->empty() ? 1 : 0;
}
extern "C" JXStatus __stdcall StandinJXTIFNewEpoch(Word, const char*, Word, Word) {
  return failing(27) ? kJxCannotWriteRecord : kJxOk;
}
extern "C" JXStatus __stdcall StandinJXTIFNextRecord(JXEnvContext*) {
  if (failing(28)) return kJxCannotWriteRecord;
  return readNext();
}
extern "C" JXStatus __stdcall StandinJXTIFPriorityToDisplay(JXEnvContext*, Word, Word, Word) {
  if (failing(29)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFPutField(JXEnvContext*, Word a1, Word a2, Word a3) {
  if (failing(30)) return kJxCannotWriteRecord;
  return putField(reinterpret_cast<const char*>(a1), reinterpret_cast<const char*>(a2),
                  static_cast<std::int32_t>(a3));
}
extern "C" JXStatus __stdcall StandinJXTIFPutFieldEx(JXEnvContext*, Word a1, Word a2, Word a3, Word, Word) {
  if (failing(31)) return kJxCannotWriteRecord;
  return putField(reinterpret_cast<const char*>(a1), reinterpret_cast<const char*>(a2),
                  static_cast<std::int32_t>(a3));
}
extern "C" JXStatus __stdcall StandinJXTIFPutRecord(JXEnvContext*) {
  if (failing(32)) return kJxCannotWriteRecord;
  return putRecord();
}
extern "C" JXStatus __stdcall StandinJXTIFReadNextRecord(JXEnvContext*) {
  if (failing(33)) return kJxCannotWriteRecord;
  return readNext();
}
extern "C" JXStatus __stdcall StandinJXTIFReadRecord(JXEnvContext*) {
  if (failing(34)) return kJxCannotWriteRecord;
  return readCurrent();
}
extern "C" JXStatus __stdcall StandinJXTIFReadRecordNum(JXEnvContext*, Word) {
  if (failing(35)) return kJxCannotWriteRecord;
  return refuse();
}
// Gives a one-based number, whereas GotoRecord takes a zero-based one: after GotoRecord with 2
// this gives 3. Before the first record it gives 0.
extern "C" JXStatus __stdcall StandinJXTIFRecordNum(JXEnvContext*, Word a1) {
  if (failing(36)) return kJxCannotWriteRecord;
  *reinterpret_cast<std::int32_t*>(a1) = store().cursor + 1;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFRejectOutcome(JXEnvContext*, Word a1) {
  if (failing(37)) return kJxCannotWriteRecord;
  noteOutcome(false, nullptr, static_cast<std::int32_t>(a1));
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFRemoveRecord(JXEnvContext*, Word) {
  if (failing(38)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFReopenFile(JXEnvContext*) {
  if (failing(39)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFSetPositionAboveTopRecord(JXEnvContext*) {
  if (failing(40)) return kJxCannotWriteRecord;
  store().cursor = -1;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFSetReconcile(JXEnvContext*, Word) {
  if (failing(41)) return kJxCannotWriteRecord;
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFStartNextPhase(JXEnvContext*, Word a1) {
  if (failing(42)) return kJxCannotWriteRecord;
  // The phase is stamped on each record at PutRecord, so it must be set before the records that
  // belong to it are put.
  store().phase = static_cast<std::int32_t>(a1);
  return ok();
}
extern "C" JXStatus __stdcall StandinJXTIFSyncFinishUpAndClose(JXEnvContext*) {
  if (failing(43)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFSyncInit(JXEnvContext*, Word, Word) {
  if (failing(44)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFWipeOutHistory(JXEnvContext*) {
  if (failing(45)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFPutSpecialRecord(JXEnvContext*, Word, Word, Word) {
  if (failing(46)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFFindNextRecord(JXEnvContext*, Word, Word, Word) {
  if (failing(47)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFFormatRepeatPattern(JXEnvContext*, Word, Word, Word) {
  if (failing(48)) return kJxCannotWriteRecord;
  return refuse();
}
// The integer behind a5 serves both ways: on entry it is the limit, on return the length. It is
// read into the limit argument by value before getField overwrites it.
extern "C" JXStatus __stdcall StandinJXTIFGetField2(JXEnvContext*, Word a1, Word, Word, Word, Word a5,
                                                    Word a6) {
  if (failing(49)) return kJxCannotWriteRecord;
  return getField(reinterpret_cast<const char*>(a1), reinterpret_cast<std::int32_t*>(a5),
                  reinterpret_cast<const char**>(a6), *reinterpret_cast<std::int32_t*>(a5));
}
extern "C" JXStatus __stdcall StandinJXTIFLog(JXEnvContext*, Word a1, Word a2, Word a3) {
  if (failing(50)) return kJxCannotWriteRecord;
  return log(static_cast<std::int32_t>(a1), static_cast<std::int32_t>(a2), reinterpret_cast<const char*>(a3));
}
extern "C" JXStatus __stdcall StandinJXTIFSkipRecordSet(JXEnvContext*, Word, Word) {
  if (failing(51)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFSyncFinishUpAndCloseButDontCommitNewHistoryFile(JXEnvContext*,
                                                                                          Word) {
  if (failing(52)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFPutTweakedRecord(JXEnvContext*) {
  if (failing(53)) return kJxCannotWriteRecord;
  return refuse();
}
extern "C" JXStatus __stdcall StandinJXTIFPrepareToTweakRecord(JXEnvContext*) {
  if (failing(54)) return kJxCannotWriteRecord;
  return refuse();
}

// The engine's hold on the store. Records cross as JSON with every name and value in hex:
//   load: [{"fields": {name: value}, "outcome": bits, "changed": [names],
//           "occurrences": [{name: value}, ...]}, ...]             (replaces the records)
//   dump: {"written": [{"phase": n, "fields": {...}}], "outcomes": [{"index", "accepted",
//          "uniqueId" (hex), "code", "occurrence"}], "features": [[a, b]],
//          "fanItems": [[index, value]], "fanned": [index, ...]}
extern "C" void __stdcall JxEngineHold(std::int32_t hold) {
  Store& s = store();
  // Taking and releasing the store both start from nothing: unsaved records, the phase and
  // undumped results are dropped. After a release the next access reads the file again.
  s = Store{};
  s.engine = hold != 0;
}

// Returns the number of records loaded, or -1. Text that is not a JSON array is refused before
// anything is touched; a bad entry further on empties the store.
extern "C" std::int32_t __stdcall JxEngineLoad(const char* text) {
  Store& s = store();
  const auto json = nlohmann::json::parse(text ? text : "", nullptr, false);
  if (!json.is_array()) return -1;
  // Remembered because the assignment of a fresh Store below would clear the engine's hold.
  const bool engine = s.engine;
  try {
    // This also drops what was written and reported since the last load, so those results have to
    // be dumped before the next one.
    s = Store{};
    s.engine = engine;
    for (const auto& r : json) {
      auto record = recordFromJson(r.at("fields"));
      if (!record) throw std::invalid_argument("not hexadecimal");
      s.records.push_back(*record);
      s.outcomeBits.push_back(r.value("outcome", 0u));
      std::optional<std::set<std::string>> names;
      // Leaving out "changed" marks every field as changed, while an empty list marks none.
      if (r.contains("changed")) {
        names.emplace();
        for (const auto& n : r.at("changed")) {
          const auto name = fromHex(n.get<std::string>());
          if (!name) throw std::invalid_argument("not hexadecimal");
          names->insert(*name);
        }
      }
      s.changed.push_back(names);
      std::vector<Record> occurrences;
      for (const auto& o : r.value("occurrences", nlohmann::json::array())) {
        auto occurrence = recordFromJson(o);
        if (!occurrence) throw std::invalid_argument("not hexadecimal");
        occurrences.push_back(*occurrence);
      }
      s.occurrences.push_back(std::move(occurrences));
      // The record has already been pushed, so its own index is the size less one.
      s.origin.push_back(static_cast<std::int32_t>(s.records.size() - 1));
      s.isOccurrence.push_back(false);
    }
  } catch (const std::exception&) {
    // An exception can come after a record was added but before its entries in the other lists;
    // emptying everything keeps the lists parallel.
    s = Store{};
    s.engine = engine;
    return -1;
  }
  return static_cast<std::int32_t>(s.records.size());
}

// The length of the text (its zero not counted); copied when it fits `size`.
extern "C" std::int32_t __stdcall JxEngineDump(char* buffer, std::int32_t size) {
  const Store& s = store();
  nlohmann::json json;
  json["written"] = nlohmann::json::array();
  for (const auto& [phase, record] : s.written)
    json["written"].push_back({{"phase", phase}, {"fields", recordToJson(record)}});
  json["outcomes"] = nlohmann::json::array();
  for (const auto& o : s.outcomes)
    json["outcomes"].push_back({{"index", o.index},
                                {"accepted", o.accepted},
                                {"uniqueId", toHex(o.uniqueId)},
                                {"code", o.code},
                                {"occurrence", o.occurrence}});
  // The library writes each pair as an array of two elements.
  json["features"] = s.features;
  json["fanItems"] = s.fanItems;
  json["fanned"] = s.fanned;
  const std::string text = json.dump();
  if (buffer && size > static_cast<std::int32_t>(text.size()))
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<std::int32_t>(text.size());
}
