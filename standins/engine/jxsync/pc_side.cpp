/*
 * Runs one PC application's plug-in for one section, with a store library between the two that
 * holds the records. open loads the libraries and must succeed before read or write. Both of these
 * load a JSON array of records into the store, set up a fresh context with fill, step the plug-in
 * with drive and then parse the store's dump. read gets the PC's records and the phone's as the
 * plug-in mapped them; write gets one result per requested write. The destructor ends the session
 * and releases the libraries.
 */
#include "pc_side.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "base/bounded_text.h"
#include "contracts/jx_session.h"
#include "entries.h"
#include "store_exchange.h"

namespace tess::jxsync {
namespace {

using standins::fromHex;
using standins::replaceAll;
using standins::toHex;

constexpr std::int16_t kContextVersion = 30;
constexpr std::int16_t kSessionSynchronise = 2;
constexpr std::int16_t kNoUserFilter = -1;
constexpr std::int16_t kUseExistingFile = 1;
constexpr std::int32_t kPhaseSanitise = 32;
// A bound of 16,777,216 calls, so that a plug-in that never reaches its finish phase cannot hold
// the engine forever.
constexpr int kMaxSteps = 1 << 24;

// Outcomes the engine hands the plug-in with each record to write.
constexpr std::uint32_t kOutcomeAdd = 0x2;
constexpr std::uint32_t kOutcomeDelete = 0x4;
constexpr std::uint32_t kOutcomeChange = 0x10;
constexpr std::uint32_t kOutcomeAcknowledge = 0x200;

constexpr std::intptr_t kFeatureListing = 0, kFeatureFull = 1;
constexpr char kUniqueId[] = "_UniqueID";
constexpr char kRecordId[] = "_RecordID";
constexpr char kDelta[] = "_Delta";
constexpr char kLineBreakMark = '\x1f';

using EntryFn = JXStatus(__stdcall*)(JXEnvContext*);
using BeginSessionFn = JXStatus(__stdcall*)(JXBeginSessionRequest* request, void** session);
using EndSessionFn = JXStatus(__stdcall*)(void** session);
using HoldFn = void(__stdcall*)(std::int32_t);
using LoadFn = std::int32_t(__stdcall*)(const char*);
using DumpFn = std::int32_t(__stdcall*)(char*, std::int32_t);

// Gives null when the module lacks the entry, which is how the optional session entries are
// detected. Nothing checks the signature, so the alias passed as Fn must match the export's
// arguments and calling convention.
template <typename Fn>
Fn entryOf(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Names and values can hold bytes that are not valid UTF-8, on which the JSON library's dump would
// throw. Hex avoids that, at twice the length: "A1" travels as 4131 in its hex digits.
nlohmann::json hexFields(const Fields& fields) {
  nlohmann::json f = nlohmann::json::object();
  for (const auto& [name, value] : fields) f[toHex(name)] = toHex(value);
  return f;
}

// A record of the engine's set; `changed` names the fields a change writes (none given: all).
nlohmann::json storeRecord(const Fields& fields, std::uint32_t outcome,
                           const std::vector<std::string>* changed = nullptr) {
  nlohmann::json record = {{"fields", hexFields(fields)}, {"outcome", outcome}};
  // A null pointer leaves the member out, while an empty list still writes an empty array. The two
  // are different statements to the store.
  if (changed) {
    record["changed"] = nlohmann::json::array();
    for (const auto& name : *changed) record["changed"].push_back(toHex(name));
  }
  return record;
}

// The whole record is refused when one name or value is not a string of valid hex, so no half-read
// record goes further.
std::optional<Fields> fieldsFrom(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Fields fields;
  for (const auto& [name, value] : json.items()) {
    if (!value.is_string()) return std::nullopt;
    auto n = fromHex(name);
    auto v = fromHex(value.get<std::string>());
    if (!n || !v) return std::nullopt;
    fields[*n] = *v;
  }
  return fields;
}

// The SDK appends its file names to the option directory as it stands.
std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// True also for a record with no fields. An empty name does not count as the application's own
// field.
bool onlyEngineFields(const Fields& fields) {
  for (const auto& [name, value] : fields)
    if (!name.empty() && name[0] != '_') return false;
  return true;
}

}  // namespace

// The context record with room for the members past the last one this build names, and the
// empty list of excluded subtypes it points to.
struct PcSide::Context {
  JXEnvContext context;
  std::uint8_t slack[1024];
  std::int16_t noSubtypes[2];
};

PcSide::PcSide(const RunSettings& run, const PcApplication& app, std::string dataFile, int recordType,
               EngineMap& map)
    : run_(run), app_(app), dataFile_(std::move(dataFile)), recordType_(recordType), map_(map) {}

PcSide::~PcSide() {
  if (sessionOpen_) {
    // The session belongs to the plug-in and may use the store, so it is ended while both are
    // still loaded. It is only ended when JXBeginSession succeeded.
    if (auto end = entryOf<EndSessionFn>(plugIn_, "JXEndSession")) end(&session_);
  }
  if (store_) {
    // The hold taken in open is given back before the engine drops its own reference to the store
    // library.
    if (auto hold = entryOf<HoldFn>(store_, "JxEngineHold")) hold(0);
    FreeLibrary(store_);
  }
  if (messages_) FreeLibrary(messages_);
  if (plugIn_) FreeLibrary(plugIn_);
}

JXStatus PcSide::open() {
  const auto load = [&](const std::string& name) {
    // The altered search path makes Windows look for a library's own dependencies in that
    // library's folder and not in the folder of the program. An empty name counts as not loaded,
    // so an application may do without an alternate plug-in.
    return name.empty() ? nullptr
                        : LoadLibraryExA((run_.engineDir + "\\" + name).c_str(), nullptr,
                                         LOAD_WITH_ALTERED_SEARCH_PATH);
  };
  plugIn_ = load(app_.plugIn);
  if (!plugIn_) plugIn_ = load(app_.alternatePlugIn);
  store_ = load("JXTIF32.DLL");
  messages_ = load("JXENGMSG.DLL");
  // The message library is not tested, so a run goes on without it. Whatever was loaded before a
  // failure stays in the members, and the destructor frees it.
  if (!plugIn_ || !store_ || !entryOf<EntryFn>(plugIn_, "JXExport") ||
      !entryOf<EntryFn>(plugIn_, "JXImport") || !entryOf<HoldFn>(store_, "JxEngineHold") ||
      !entryOf<LoadFn>(store_, "JxEngineLoad") || !entryOf<DumpFn>(store_, "JxEngineDump"))
    return kJxInterfaceNotLoaded;
  // The store is put on hold before the plug-in is first called and stays so until the destructor,
  // so that the records loaded here are still there when the plug-in has finished and the dump is
  // taken.
  entryOf<HoldFn>(store_, "JxEngineHold")(1);

  // A plug-in without this entry runs without a session: session_ is then passed on in the context
  // as it stands.
  if (auto begin = entryOf<BeginSessionFn>(plugIn_, "JXBeginSession")) {
    auto request = std::make_unique<JXBeginSessionRequest>();
    std::memset(request.get(), 0, sizeof *request);
    copyText(request->engineDir, run_.engineDir);
    copyText(request->dataFile, dataFile_);
    request->firstAppId = app_.id;
    request->engineWindow = run_.engineWindow;
    request->sessionMode = kSessionSynchronise;
    copyText(request->translatorName, app_.shortName);
    request->errorText1 = errorTexts_[0];
    request->errorText2 = errorTexts_[1];
    request->optionDirOn = 1;
    copyText(request->optionDir, withBackslash(run_.dataFolder));
    const JXStatus began = begin(request.get(), &session_);
    // sessionOpen_ is still false here, so the destructor does not end a session that never began.
    if (began != kJxOk) return began;
    sessionOpen_ = true;
  }
  return kJxOk;
}

// Needs open to have run, because the session and library handles are copied in. The first
// application is the PC's and the second the phone's in both directions; the direction shows in
// callKind, fieldListSide, transferMode and the exporting and importing names. Members not set
// here are zero.
void PcSide::fill(Context& c, bool exporting) {
  std::memset(&c, 0, sizeof c);
  JXEnvContext& x = c.context;
  // The engine's records carry no subtypes, so there is nothing for the subtype filter to do.
  x.runFlags = kJxRunSkipSubtypeFilter;
  copyText(x.engineDir, run_.engineDir);
  copyText(x.dataFile, dataFile_);
  copyText(x.firstAppName, app_.name);
  copyText(x.secondAppName, "Phone");
  copyText(x.progressText, "Phone");
  x.existingFile = kUseExistingFile;
  x.callKind = exporting ? 1 : 0;
  x.category = static_cast<std::int16_t>(recordType_);
  x.engineWindow = run_.engineWindow;
  x.userFilterId = kNoUserFilter;
  x.rangeStart = rangeStart_;
  x.rangeEnd = rangeEnd_;
  x.phase = kJxPhaseStart;
  x.firstAppId = app_.id;
  x.secondAppId = kPhoneApplication;
  x.firstSectionId = app_.section;
  // For contacts the engine's type 3 becomes the phone's section 1, for to-dos 4 becomes 2, and
  // for appointments 0 becomes 3.
  x.secondSectionId = phoneSectionOf(static_cast<std::int16_t>(recordType_));
  copyText(x.lineBreak, "\r\n");
  copyText(x.sessionLogPath, run_.sessionLogPath);
  x.sessionLogFile = run_.sessionLog;
  x.sessionLogOn = run_.sessionLog != INVALID_HANDLE_VALUE ? 1 : 0;
  x.fieldListSide = exporting ? 1 : 0;
  x.messageModule = messages_;
  x.sessionMode = kSessionSynchronise;
  x.progress = run_.progress;
  x.engineInterfaceOpen = 1;
  x.version = kContextVersion;
  x.transferMode = exporting ? kJxTransferExport20 : kJxTransferImport40;
  copyText(x.exportingAppShortName, exporting ? app_.shortName : std::string("Phone"));
  copyText(x.importingAppShortName, exporting ? std::string("Phone") : app_.shortName);
  x.engineFieldMap = map_.record();
  // These point into the same Context, so it must stay at one address while the plug-in runs. That
  // is why read and write keep it on the heap and do not copy it.
  x.excludedSubtypes = c.noSubtypes;
  x.excludedSubtypesAlt = c.noSubtypes;
  x.session = session_;
  copyText(x.translatorName, app_.shortName);
  x.interfaceLibrary = store_;
  x.replayOnly = 0;
  x.optionDirOn = 1;
  copyText(x.optionDir, withBackslash(run_.dataFolder));
}

// Steps the plug-in through its phases. After a failure or a cancel the code becomes the run
// result and the finish phase runs once, so that the plug-in closes without writing.
JXStatus PcSide::drive(Context& c, bool exporting) {
  const auto entry =
      exporting ? entryOf<EntryFn>(plugIn_, "JXExport") : entryOf<EntryFn>(plugIn_, "JXImport");
  JXEnvContext& x = c.context;
  JXStatus failure = kJxOk;
  for (int step = 0; step < kMaxSteps; ++step) {
    // A cancel is ignored once a failure is recorded or the finish phase is next, so the first
    // cause is what gets reported and a plug-in that is about to close is left to do so.
    if (run_.cancelled && *run_.cancelled && failure == kJxOk && x.phase != kJxPhaseFinish) {
      failure = kJxCancelled;
      x.cancel = 1;
      x.translatorResult = static_cast<std::int16_t>(failure);
      x.phase = kJxPhaseFinish;
    }
    // The plug-in moves the phase on inside the call, so the phase that was run must be noted
    // beforehand to tell whether this call was the finish.
    const std::int16_t phase = x.phase;
    const JXStatus r = entry(&x);
    // After an earlier failure the result of the finish call does not matter. If write phase 3
    // fails, the next call is the finish and drive returns the failure of phase 3, even if the
    // finish succeeds.
    if (phase == kJxPhaseFinish) return failure != kJxOk ? failure : r;
    if (r != kJxOk && failure == kJxOk) {
      failure = r;
      x.translatorResult = static_cast<std::int16_t>(r);
      x.phase = kJxPhaseFinish;
    }
  }
  return kJxCancelled;
}

std::optional<PcReading> PcSide::read(const std::vector<PhoneEntry>& phone, JXStatus* status) {
  nlohmann::json records = nlohmann::json::array();
  // The phone's records go in first so that the plug-in can map them to the form the PC
  // application would hold. Outcome 0 marks them as carrying no write request, and the phone's id
  // serves as both identifiers.
  for (const auto& p : phone) {
    Fields f = p.fields;
    f[kUniqueId] = p.id;
    f[kRecordId] = p.id;
    records.push_back(storeRecord(f, 0));
  }
  const std::string text = records.dump();
  if (entryOf<LoadFn>(store_, "JxEngineLoad")(text.c_str()) < 0) {
    *status = kJxNoMemory;
    return std::nullopt;
  }
  auto c = std::make_unique<Context>();
  fill(*c, true);
  *status = drive(*c, true);
  // Having no source records is an empty PC side and not a failure, so it is turned into success.
  if (*status != kJxOk && *status != kJxNoSourceRecords) return std::nullopt;
  *status = kJxOk;

  const auto dump = entryOf<DumpFn>(store_, "JxEngineDump");
  // The first call only asks for the length, and one byte is added for the terminator. Parsing
  // from c_str() then stops at that terminator and not at the end of the buffer.
  std::string out(static_cast<std::size_t>(dump(nullptr, 0)) + 1, '\0');
  dump(out.data(), static_cast<std::int32_t>(out.size()));
  const auto json = nlohmann::json::parse(out.c_str(), nullptr, false);
  if (!json.is_object()) return std::nullopt;

  PcReading reading;
  // Taken from the context after the run and not assumed to be the CR LF that fill put there, so a
  // value set by the plug-in is the one replaced.
  const std::string lineBreak(fixedText(c->context.lineBreak));
  std::size_t next = 0;
  bool complete = true;
  for (const auto& w : json.value("written", nlohmann::json::array())) {
    auto fields = fieldsFrom(w.value("fields", nlohmann::json::object()));
    if (!fields) return std::nullopt;
    if (w.value("phase", 0) == kPhaseSanitise) {
      // Mapped in the order the phone's records were handed over; line breaks are the application's.
      if (next >= phone.size()) return std::nullopt;
      for (auto& [name, value] : *fields)
        value = replaceAll(value, lineBreak, std::string(1, kLineBreakMark));
      // The stored id is dropped because the record is filed under the phone's id. Pairing goes by
      // position: the third sanitised record belongs to phone[2].
      fields->erase(kUniqueId);
      reading.phone.push_back({phone[next++].id, *fields});
      continue;
    }
    const auto id = fields->find(kUniqueId);
    if (id == fields->end() || id->second.empty()) {
      complete = false;  // a record that cannot be named cannot be paired; nothing is deleted
      continue;
    }
    const auto delta = fields->find(kDelta);
    // A record marked as deleted is left out, so what is in reading.pc is what the PC still holds.
    if (delta != fields->end() && delta->second == "D") continue;
    PcRecord record{id->second, *fields, onlyEngineFields(*fields)};
    reading.pc.push_back(record);
  }
  // Fewer mapped records than phone records would leave some without a counterpart, so the reading
  // is refused as a whole.
  if (next != phone.size()) return std::nullopt;
  // The plug-in has to announce the full listing itself, and one unnamed record is enough to
  // withdraw it.
  for (const auto& f : json.value("features", nlohmann::json::array()))
    if (f.is_array() && f.size() == 2 && f[0] == kFeatureListing && f[1] == kFeatureFull)
      reading.fullListing = complete;
  return reading;
}

std::optional<std::vector<PcWriteResult>> PcSide::write(const std::vector<PcWrite>& writes,
                                                        const std::vector<std::string>& acknowledge,
                                                        JXStatus* status) {
  nlohmann::json records = nlohmann::json::array();
  for (const auto& w : writes) {
    Fields f = w.fields;
    // An add carries no id, since the application assigns one. For an update or a delete, pcId
    // overrides an id that came with the fields.
    if (w.kind != PcWrite::kAdd) f[kUniqueId] = w.pcId;
    const std::uint32_t outcome = w.kind == PcWrite::kAdd
                                      ? kOutcomeAdd
                                      : (w.kind == PcWrite::kUpdate ? kOutcomeChange : kOutcomeDelete);
    records.push_back(storeRecord(f, outcome, w.kind == PcWrite::kUpdate ? &w.changed : nullptr));
    if (!w.occurrences.empty()) {
      records.back()["occurrences"] = nlohmann::json::array();
      for (const auto& o : w.occurrences) records.back()["occurrences"].push_back(hexFields(o));
    }
  }
  // Acknowledgements come after the writes, so that a record's index in the store is also its
  // index in `writes`.
  for (const auto& id : acknowledge) records.push_back(storeRecord({{kUniqueId, id}}, kOutcomeAcknowledge));
  const std::string text = records.dump();
  if (entryOf<LoadFn>(store_, "JxEngineLoad")(text.c_str()) < 0) {
    *status = kJxNoMemory;
    return std::nullopt;
  }
  auto c = std::make_unique<Context>();
  fill(*c, false);
  *status = drive(*c, false);

  const auto dump = entryOf<DumpFn>(store_, "JxEngineDump");
  std::string out(static_cast<std::size_t>(dump(nullptr, 0)) + 1, '\0');
  dump(out.data(), static_cast<std::int32_t>(out.size()));
  const auto json = nlohmann::json::parse(out.c_str(), nullptr, false);
  // Sized once and not grown afterwards, because pointers into it are handed out below and turned
  // back into indexes. Results start as not done, so a dump that cannot be read reports no write
  // as made.
  std::vector<PcWriteResult> results(writes.size());
  if (!json.is_object()) return results;
  // With three writes and two acknowledgements, indexes 0 to 2 give a result, while 3 and 4 give
  // null and are skipped, as is an index that is missing or not an integer.
  const auto at = [&](const nlohmann::json& index) -> PcWriteResult* {
    const int i = index.is_number_integer() ? index.get<int>() : -1;
    return i < 0 || static_cast<std::size_t>(i) >= writes.size() ? nullptr
                                                                 : &results[static_cast<std::size_t>(i)];
  };
  // A record fanned out is written when every write made in its place was taken.
  std::vector<bool> refused(writes.size(), false);
  for (const auto& index : json.value("fanned", nlohmann::json::array()))
    if (PcWriteResult* r = at(index)) r->asOccurrences = true;
  for (const auto& o : json.value("outcomes", nlohmann::json::array())) {
    PcWriteResult* r = at(o.value("index", nlohmann::json()));
    if (!r) continue;
    const auto i = static_cast<std::size_t>(r - results.data());
    if (!o.value("accepted", false)) {
      refused[i] = true;
      continue;
    }
    const auto id = fromHex(o.value("uniqueId", std::string()));
    if (o.value("occurrence", false)) {
      // Occurrence ids are gathered even when another occurrence of the same record is refused, so
      // the caller can learn which ones exist.
      if (id && !id->empty()) r->occurrenceIds.push_back(*id);
      continue;
    }
    r->done = true;
    // An update or delete that reports no id keeps the one it was aimed at.
    r->id = id && !id->empty() ? *id : writes[i].pcId;
  }
  // An update fanned out into three, of which one is refused, ends as not done though two ids are
  // listed. An update or delete also needs its own record accepted; an add has only its
  // occurrences to go by.
  for (std::size_t i = 0; i < results.size(); ++i)
    if (results[i].asOccurrences)
      results[i].done = !refused[i] && (writes[i].kind == PcWrite::kAdd || results[i].done);
  return results;
}

}  // namespace tess::jxsync
