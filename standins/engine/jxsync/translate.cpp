#include "translate.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "base/replace_file.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "history.h"
#include "phone_side.h"
#include "repeats.h"

namespace tess::jxsync {
namespace {

// Progress codes and phases the front end's callback understands.
constexpr int kProgressPhase = 3;
constexpr int kProgressStatusText = 14;
constexpr int kProgressRange = 15;
constexpr int kProgressWriteRange = 19;
constexpr int kProgressStep = 20;
constexpr int kProgressPoll = 22;
constexpr int kPhaseReadPhone = 10;
constexpr int kPhaseReadApplication = 20;
constexpr int kPhaseWritePhone = 30;
constexpr int kPhaseWriteApplication = 40;

struct ErrorTextRow {
  int code;
  const char* text;
};
constexpr ErrorTextRow kErrorTexts[] = {
    {kErrorNoSession, "The synchronization engine was not initialized."},
    {kErrorNoEntries, "No applications configured for synchronization."},
    {kErrorPhoneRead, "The records could not be read from the phone."},
    {kErrorPhoneWrite,
     "Not every record could be written to the phone. The next synchronization tries again."},
    {kErrorApplication, "The records of the other application could not be read or written."},
    {kErrorPlugIn, "The translator of the other application could not be loaded."},
    {kErrorFieldMap, "The field map between the phone and the other application is missing from tables.vrb."},
    {kErrorUnknownApplication, "The configured application is not supported."},
    {kErrorLogIn, "Cannot connect to the phone. Check the connection and try again."},
    {kJxCancelled, "The synchronization was cancelled."},
};

class SessionLog {
 public:
  explicit SessionLog(HANDLE file) : file_(file) {}
  void line(const std::string& text) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    const std::string l = text + "\r\n";
    DWORD written = 0;
    WriteFile(file_, l.data(), static_cast<DWORD>(l.size()), &written, nullptr);
  }

 private:
  HANDLE file_;
};

std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The history of an entry is tied to its application, section and data file, so that a
// changed configuration never judges records against pairs of another file.
std::filesystem::path historyPath(const RunContext& run, const Application& app, const Entry& entry) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : lower(entry.dataFile)) hash = (hash ^ c) * 16777619u;
  return std::filesystem::path(run.settings.dataFolder) /
         formatString("history-%s-%d-%08x.json", app.shortName, entry.sectionType, hash);
}

std::vector<HistoryPair> loadHistory(const std::filesystem::path& path, SessionLog& log,
                                     std::uint32_t* phoneStamp) {
  *phoneStamp = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (auto pairs = historyFromJson(text, phoneStamp)) return *pairs;
  // Kept aside, not written over: without history equal records are still paired, not doubled.
  std::error_code ignored;
  std::filesystem::rename(path, path.string() + ".damaged", ignored);
  log.line("The history " + path.filename().string() + " is damaged; it was set aside.");
  return {};
}

bool saveHistory(const std::filesystem::path& path, const std::vector<HistoryPair>& pairs,
                 std::uint32_t phoneStamp) {
  return !replaceFileWhole(path, historyToJson(pairs, phoneStamp));
}

// The phone keeps one set of change marks per section, and a run that reads only what changed
// takes them. They tell an entry what changed since its own last run only while no other entry
// has taken them since: this file names, for each section, the history of the entry that took
// them last.
std::filesystem::path marksPath(const RunContext& run) {
  return std::filesystem::path(run.settings.dataFolder) / "phone-marks.json";
}

nlohmann::json loadMarks(const RunContext& run) {
  std::ifstream in(marksPath(run), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = nlohmann::json::parse(text, nullptr, false);
  return json.is_object() ? json : nlohmann::json::object();
}

// Whether this entry took the section's marks last; the entry takes them now. False when that
// could not be recorded.
bool takeMarks(const RunContext& run, int sectionType, const std::string& owner, bool* tookLast) {
  auto marks = loadMarks(run);
  const std::string key = std::to_string(sectionType);
  *tookLast = marks.contains(key) && marks[key].is_string() && marks[key].get<std::string>() == owner;
  if (*tookLast) return true;
  marks[key] = owner;
  return !replaceFileWhole(marksPath(run), marks.dump(1));
}

// Letters and digits only: what survives the phone's cleansing of a value.
std::string essence(const std::string& value) {
  std::string out;
  for (const unsigned char c : value)
    if (std::isalnum(c) || c >= 0x80) out += static_cast<char>(c);
  return out;
}

// An appointment's day number from its date (YYYYMMDD, what may follow is the time).
std::optional<std::int32_t> dayOf(const std::string& date) {
  if (date.size() < 8) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(date[static_cast<std::size_t>(i)]))) return std::nullopt;
  return dayNumber(
      {std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)), std::stoi(date.substr(6, 2))});
}

std::int32_t today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return dayNumber({now.wYear, now.wMonth, now.wDay}).value_or(0);
}

// The most single occurrences a repeating record is written as.
constexpr int kMostOccurrences = 50;
// Stands in the comparison for the single occurrences that replace a repeating record on one
// side; never a record's own id on either side.
constexpr char kOccurrencesId[] = "\x1eoccurrences of ";

std::vector<RoleField> roleFields(const std::vector<EngineMap::Field>& fields) {
  std::vector<RoleField> roles;
  roles.reserve(fields.size());
  for (const auto& f : fields) roles.push_back({f.name, f.code});
  return roles;
}

std::string fieldOf(const Fields& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

// A pair made or kept by this run's writes; `retry` when a repeating record's occurrences were
// only partly written, so that the next run writes them again in full.
struct Written {
  HistoryPair pair;
  bool retry = false;
};

template <typename Record>
const Record* findRecord(const std::vector<Record>& records, const std::string& id) {
  for (const auto& r : records)
    if (r.id == id) return &r;
  return nullptr;
}

class Section {
 public:
  Section(RunContext& run, const Entry& entry, const Application& app, SessionLog& log)
      : run_(run), entry_(entry), app_(app), log_(log) {}

  int run() {
    JXStatus status = kJxOk;
    const MapSides sides{app_.id, app_.sectionOf(entry_.sectionType), kPhoneApplication,
                         phoneSectionOf(entry_.sectionType)};
    map_ = EngineMap::load(run_.tablesFolder, sides, &status);
    if (!map_) return fail(kErrorFieldMap, formatString("no field map (%d)", status));

    PcApplication pcApp{app_.name,   app_.shortName,
                        app_.plugIn, app_.alternatePlugIn,
                        app_.id,     app_.sectionOf(entry_.sectionType)};
    pc_ = std::make_unique<PcSide>(run_.settings, pcApp, entry_.dataFile, entry_.sectionType, *map_);
    setDateRange();
    if (const JXStatus opened = pc_->open(); opened != kJxOk)
      return fail(opened == kJxInterfaceNotLoaded ? kErrorPlugIn : opened, "the translator did not start");

    const auto historyFile = historyPath(run_, app_, entry_);
    std::uint32_t lastStamp = 0;
    auto history = loadHistory(historyFile, log_, &lastStamp);
    chooseStamps(historyFile, history, lastStamp);

    // An import replaces the phone's section: the connector's first session of the run finds
    // the front end's import flag and has the phone erase the section, so the read finds it
    // empty. The flag is then cleared, so that the writes and the read-back that follow leave
    // what the import put there.
    std::vector<PhoneEntry> phone;
    std::optional<PcReading> pc;
    // The history stands in for what a read of the phone's changes does not list.
    const int read =
        readBoth(&phone, &pc, phoneStamp_ ? phoneRecordsOf(history) : std::vector<PhoneRecord>{});
    if (entry_.mode == kModeImport) clearImportFlag();
    if (read != 0) return read;
    const std::vector<PhoneRecord> firstReading = pc->phone;

    auto judged = judgedPairs(std::move(history), *pc);
    if (entry_.mode != kModeImport) gatherOccurrences(judged, *pc);
    SectionInput input{pc->phone,
                       pc->pc,
                       std::move(judged),
                       {true, true},
                       {true, pc->fullListing || app_.alwaysFullListing},
                       entry_.mode == kModeImport,
                       [this](const Fields& p, const Fields& c) { return same(p, c); }};
    const auto plan = reconcile(input);
    if (!plan) return fail(kErrorApplication, "nothing was compared");

    progress(kProgressPhase, kPhaseWritePhone);
    progress(kProgressStatusText, 0);
    std::vector<Written> next;
    const int phoneResult = writePhone(*plan, input, &next);
    if (cancelled()) return fail(kJxCancelled, "cancelled");
    progress(kProgressPhase, kPhaseWriteApplication);
    progress(kProgressStatusText, 0);
    const int pcResult = writePc(*plan, input, &next);
    for (const auto& k : plan->kept) {
      const auto family = occurrences_.find(k.phoneId) != occurrences_.end() ? occurrences_.find(k.phoneId)
                                                                             : occurrences_.find(k.pcId);
      if (family != occurrences_.end())
        asBefore_.push_back(family->second);
      else
        next.push_back({{k.phoneId, k.pcId, {}, {}}});
    }

    // The history holds what the sides hold now, read back after any write.
    if (!plan->empty()) {
      if (const int reread = readBoth(&phone, &pc, firstReading); reread != 0)
        return phoneResult ? phoneResult : (pcResult ? pcResult : reread);
    }
    // Only a run that left both sides in step lets the next one read just the phone's changes.
    const std::uint32_t keptStamp = phoneResult == 0 && pcResult == 0 && stampHeld_ ? phoneStamp_ : 0;
    if (!saveHistory(historyFile, nextHistory(next, *pc), keptStamp))
      log_.line("The history could not be written.");
    log_.line(formatString("%s: %zu written to the phone, %zu written to %s, %zu in step.",
                           sectionName(entry_.sectionType), plan->phone.size(), plan->pc.size(), app_.name,
                           plan->kept.size()));
    return phoneResult ? phoneResult : pcResult;
  }

 private:
  // Appointments are taken in from the entry's first range word of days before today to its
  // second of days after it (a word of 0 leaves that end open); the third is not used.
  void setDateRange() {
    if (entry_.sectionType != phone::kEngineAppointments || (!entry_.range[0] && !entry_.range[1])) return;
    const std::int32_t now = today();
    firstDay_ = entry_.range[0] ? now - entry_.range[0] : 0;
    lastDay_ = entry_.range[1] ? now + entry_.range[1] : 0;
    pc_->setDateRange(firstDay_, lastDay_);
    for (const auto& f : map_->phoneFields())
      if (f.name == "StartDate") pcDateField_ = f.partner;
  }

  // A record without a readable date is always taken in; a repeating one when it falls on a
  // day of the range.
  bool inRange(const Fields& record, const std::string& dateField) const {
    if (const auto rule = ruleOf(record)) return occursWithin(*rule, firstDay_, lastDay_, today());
    const auto day = dayOf(fieldOf(record, dateField));
    return !day || ((firstDay_ == 0 || *day >= firstDay_) && (lastDay_ == 0 || *day <= lastDay_));
  }

  // Records outside the date range are neither handed over nor judged.
  // The phone has taken the records it listed: one that is not judged now (it lies outside the
  // range) would not be listed again, so the next run reads every record.
  void dropOutOfRange(std::vector<PhoneEntry>* phone) {
    outsidePhone_.clear();
    listedPhone_.clear();
    for (const auto& e : *phone) listedPhone_.insert(e.id);
    if (!firstDay_ && !lastDay_) return;
    std::vector<PhoneEntry> inside;
    for (auto& e : *phone)
      if (inRange(e.fields, "StartDate"))
        inside.push_back(std::move(e));
      else
        outsidePhone_.insert(e.id);
    if (!outsidePhone_.empty()) stampHeld_ = false;
    *phone = std::move(inside);
  }
  void dropOutOfRange(PcReading* pc) {
    outsidePc_.clear();
    if ((!firstDay_ && !lastDay_) || pcDateField_.empty()) return;
    std::vector<PcRecord> inside;
    for (auto& r : pc->pc)
      if (inRange(r.fields, pcDateField_))
        inside.push_back(std::move(r));
      else
        outsidePc_.insert(r.id);
    pc->pc = std::move(inside);
  }

  // A pair one of whose records lies outside the date range stays as it was, and its other
  // record is not judged either: it is neither deleted nor taken for a new one.
  std::vector<HistoryPair> judgedPairs(std::vector<HistoryPair> history, PcReading& pc) {
    std::vector<HistoryPair> judged;
    std::set<std::string> phoneIds, pcIds;
    for (auto& pair : history) {
      if (outsidePhone_.count(pair.phoneId) || outsidePc_.count(pair.pcId)) {
        phoneIds.insert(pair.phoneId);
        pcIds.insert(pair.pcId);
        for (const auto& o : pair.phoneOccurrences) phoneIds.insert(o.id);
        for (const auto& o : pair.pcOccurrences) pcIds.insert(o.id);
        asBefore_.push_back(std::move(pair));
      } else {
        judged.push_back(std::move(pair));
      }
    }
    if (phoneIds.empty()) return judged;
    for (const auto& id : phoneIds)
      if (listedPhone_.count(id)) stampHeld_ = false;
    std::erase_if(pc.phone, [&](const PhoneRecord& r) { return phoneIds.count(r.id) != 0; });
    std::erase_if(pc.pc, [&](const PcRecord& r) { return pcIds.count(r.id) != 0; });
    return judged;
  }

  // A repeating record written as single occurrences on the other side is compared as one
  // record: the occurrences that are as they were written stand in for it, and it stands there
  // unchanged (deleting occurrences never deletes the rule). An occurrence changed on its side
  // stands on its own from then on; one deleted there is let go.
  void gatherOccurrences(std::vector<HistoryPair>& history, PcReading& reading) {
    for (auto& pair : history) {
      if (pair.occurrences == HistoryPair::kOnPhone) {
        pair.phoneId = kOccurrencesId + pair.pcId;
        pair.phoneOccurrences = stillInStep(pair.phoneOccurrences, reading.phone, outsidePhone_);
        reading.phone.push_back({pair.phoneId, pair.phone});
        occurrences_[pair.phoneId] = pair;
      } else if (pair.occurrences == HistoryPair::kOnPc) {
        pair.pcId = kOccurrencesId + pair.phoneId;
        pair.pcOccurrences = stillInStep(pair.pcOccurrences, reading.pc, outsidePc_);
        for (const auto& o : pair.pcOccurrences) consumedPc_.push_back(o.id);
        reading.pc.push_back({pair.pcId, pair.pc, false});
        occurrences_[pair.pcId] = pair;
      }
    }
  }

  template <typename Record>
  static std::vector<Record> stillInStep(const std::vector<Record>& occurrences, std::vector<Record>& records,
                                         const std::set<std::string>& outside) {
    std::vector<Record> kept;
    for (const auto& o : occurrences) {
      if (outside.count(o.id)) {
        kept.push_back(o);
        continue;
      }
      const auto found =
          std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == o.id; });
      if (found == records.end()) continue;
      bool asWritten = changedFields(o.fields, found->fields).empty();
      if constexpr (std::is_same_v<Record, PcRecord>) asWritten = asWritten || found->unchanged;
      if (!asWritten) continue;
      kept.push_back(o);
      records.erase(found);
    }
    return kept;
  }

  // The pairs the sides now hold. Pairs written or in step take what the sides hold now; a
  // pair whose write was not made stays as the last run knew it, so that the next run tries again.
  std::vector<HistoryPair> nextHistory(const std::vector<Written>& written, const PcReading& now) const {
    std::vector<HistoryPair> history;
    std::set<std::string> phoneIds, pcIds;
    const auto take = [&](HistoryPair pair) {
      if (pair.occurrences == HistoryPair::kOnPhone) pair.phoneId.clear();
      if (pair.occurrences == HistoryPair::kOnPc) pair.pcId.clear();
      if (phoneIds.count(pair.phoneId) || pcIds.count(pair.pcId)) return;
      if (!pair.phoneId.empty()) phoneIds.insert(pair.phoneId);
      if (!pair.pcId.empty()) pcIds.insert(pair.pcId);
      history.push_back(std::move(pair));
    };
    for (const auto& [pair, retry] : written) {
      const auto* p = findRecord(now.phone, pair.phoneId);
      const auto* c = findRecord(now.pc, pair.pcId);
      if (pair.occurrences == HistoryPair::kOnPhone && c) {
        HistoryPair family{{}, pair.pcId, {}, c->unchanged ? pair.pc : c->fields, HistoryPair::kOnPhone,
                           {}, {}};
        if (retry) family.pc.clear();
        family.phone = family.pc;
        for (const auto& o : pair.phoneOccurrences)
          if (const auto* found = findRecord(now.phone, o.id)) family.phoneOccurrences.push_back(*found);
        take(family);
      } else if (pair.occurrences == HistoryPair::kOnPc && p) {
        HistoryPair family{pair.phoneId, {}, p->fields, p->fields, HistoryPair::kOnPc, {}, {}};
        if (retry) family.phone.clear();
        for (const auto& o : pair.pcOccurrences)
          if (const auto* found = findRecord(now.pc, o.id))
            family.pcOccurrences.push_back({found->id, found->fields});
        take(family);
      } else if (pair.occurrences == HistoryPair::kNone && p && c) {
        take({pair.phoneId, pair.pcId, p->fields, c->unchanged ? pair.pc : c->fields});
      }
    }
    for (const auto& pair : asBefore_) take(pair);
    return history;
  }

  static bool touchesRule(const std::vector<std::string>& changed) {
    return std::any_of(changed.begin(), changed.end(), isRepeatField);
  }

  // The change that writes a PC record to the phone, with its occurrences for a rule the phone
  // may not hold.
  PhoneChange phoneChange(PhoneChange::Kind kind, const std::string& id, const PhoneWrite& w) const {
    PhoneChange change{kind, id, toPhone(w.pc), toPhoneNames(w.changed)};
    change.rule = ruleOf(w.pc);
    change.ruleChanged = touchesRule(w.changed);
    if (change.rule)
      change.occurrences = singleOccurrences(change.fields, *change.rule, phoneRoles(), firstDay_, lastDay_,
                                             today(), kMostOccurrences);
    return change;
  }

  PcWrite pcWrite(PcWrite::Kind kind, const std::string& id, const PcWrite& w) const {
    PcWrite write = w;
    write.kind = kind;
    write.pcId = id;
    if (const auto rule = ruleOf(w.fields))
      write.occurrences =
          singleOccurrences(w.fields, *rule, pcRoles(), firstDay_, lastDay_, today(), kMostOccurrences);
    return write;
  }

  DateRoles phoneRoles() const {
    return dateRolesOf(roleFields(map_->phoneFields()), entry_.sectionType == phone::kEngineToDos);
  }
  DateRoles pcRoles() const {
    return dateRolesOf(roleFields(map_->pcFields()), entry_.sectionType == phone::kEngineToDos);
  }

  void clearImportFlag() const {
    const char* name = entry_.sectionType == 3
                           ? "ImportFlag_Contacts"
                           : (entry_.sectionType == 4 ? "ImportFlag_ToDos" : "ImportFlag_Appts");
    const DWORD off = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, kConnectionKey, name, REG_DWORD, &off, sizeof off);
  }
  bool cancelled() const { return run_.settings.cancelled && *run_.settings.cancelled; }

  void progress(int code, int value) {
    if (run_.settings.progress)
      run_.settings.progress(
          code, static_cast<int>(reinterpret_cast<std::intptr_t>(run_.settings.engineWindow)), value);
  }

  int fail(int code, const std::string& why) {
    log_.line(
        formatString("%s with %s: %s (%d).", sectionName(entry_.sectionType), app_.name, why.c_str(), code));
    return code;
  }

  // `known`: what the phone held when it was last read whole or completed, standing in for the
  // records that a read of the phone's changes does not list.
  int readBoth(std::vector<PhoneEntry>* phone, std::optional<PcReading>* pc,
               const std::vector<PhoneRecord>& known) {
    progress(kProgressPhase, kPhaseReadPhone);
    progress(kProgressStatusText, 0);
    // The poll lets the front end pass on the user's Cancel between the phone's records.
    auto read = PhoneSide(entry_.sectionType).read(phoneStamp_, fresh_, [this] {
      progress(kProgressPoll, 0);
      return cancelled();
    });
    if (cancelled()) return fail(kJxCancelled, "cancelled");
    if (!read) return fail(kErrorPhoneRead, "the phone could not be read");
    // The read-back after the writes then takes only what they changed.
    phoneStamp_ = read->stamp;
    if (read->stamp == 0) stampHeld_ = false;
    *phone = std::move(read->entries);
    dropOutOfRange(phone);
    progress(kProgressPhase, kPhaseReadApplication);
    progress(kProgressStatusText, 0);
    JXStatus status = kJxOk;
    *pc = pc_->read(*phone, &status);
    if (!*pc)
      return fail(status == kJxCancelled ? kJxCancelled : kErrorApplication,
                  formatString("%s could not be read (%d)", app_.name, status));
    if (read->changesOnly) completeListing(**pc, *phone, read->deleted, known);
    dropOutOfRange(&**pc);
    return 0;
  }

  // A stamp of the phone's, and which entry took its marks last, say whether this run may read
  // only what changed. The stamp in the history is given up before the phone is read, so that a
  // run that ends early leaves the next one to read every record.
  void chooseStamps(const std::filesystem::path& historyFile, const std::vector<HistoryPair>& history,
                    std::uint32_t lastStamp) {
    fresh_ = run_.freshStamp == lastStamp ? lastStamp + 1 : run_.freshStamp;
    bool tookLast = false;
    if (!takeMarks(run_, entry_.sectionType, historyFile.filename().string(), &tookLast)) {
      log_.line("The phone's change marks could not be claimed; every record is read.");
      fresh_ = 0;
    }
    phoneStamp_ = tookLast && entry_.mode != kModeImport ? lastStamp : 0;
    if (lastStamp != 0 && !saveHistory(historyFile, history, 0)) phoneStamp_ = fresh_ = 0;
  }

  // The phone's records as the history keeps them: the single occurrences in place of a PC
  // record written there as such.
  static std::vector<PhoneRecord> phoneRecordsOf(const std::vector<HistoryPair>& history) {
    std::vector<PhoneRecord> records;
    for (const auto& pair : history) {
      if (pair.occurrences == HistoryPair::kOnPhone)
        records.insert(records.end(), pair.phoneOccurrences.begin(), pair.phoneOccurrences.end());
      else
        records.push_back({pair.phoneId, pair.phone});
    }
    return records;
  }

  // The records a read of changes did not list are as they were: each one is taken from what
  // the phone last held, unless it was listed as deleted or now lies outside the date range.
  void completeListing(PcReading& reading, const std::vector<PhoneEntry>& entries,
                       const std::set<std::string>& deleted, const std::vector<PhoneRecord>& known) {
    std::set<std::string> listed = deleted;
    for (const auto& e : entries) listed.insert(e.id);
    for (const auto& record : known) {
      if (record.id.empty() || !listed.insert(record.id).second) continue;
      if (!pcDateField_.empty() && !inRange(record.fields, pcDateField_))
        outsidePhone_.insert(record.id);
      else
        reading.phone.push_back(record);
    }
  }

  // A PC record's values in the phone's field names: the map's partners, value for value.
  Fields toPhone(const Fields& pc) const {
    Fields phone;
    for (const auto& f : map_->phoneFields())
      if (!f.partner.empty()) {
        const auto found = pc.find(f.partner);
        phone[f.name] = found == pc.end() ? std::string() : found->second;
      }
    return phone;
  }

  std::vector<std::string> toPhoneNames(const std::vector<std::string>& pcNames) const {
    std::vector<std::string> names;
    for (const auto& f : map_->phoneFields())
      for (const auto& n : pcNames)
        if (f.partner == n) names.push_back(f.name);
    return names;
  }

  // Whether a phone record and a PC record without history are one entry: every mapped field
  // that both hold agrees (a value the phone holds cut short agrees with the PC's whole one).
  // A field empty on either side (a false flag or a zero reads as empty) says nothing.
  bool same(const Fields& phone, const Fields& pc) const {
    const auto valueOf = [](const Fields& f, const std::string& name) {
      const auto found = f.find(name);
      const std::string v = found == f.end() ? std::string() : found->second;
      return v == "0" ? std::string() : v;
    };
    int agreed = 0;
    for (const auto& f : map_->pcFields()) {
      if (f.partner.empty()) continue;
      std::int32_t limit = 0;
      for (const auto& p : map_->phoneFields())
        if (p.name == f.partner) limit = p.maxLength;
      const std::string raw = valueOf(phone, f.name);
      const std::string a = essence(raw);
      const std::string b = essence(valueOf(pc, f.name));
      if (a.empty() || b.empty()) continue;
      const bool cut =
          limit > 0 && static_cast<std::int32_t>(raw.size()) >= limit && b.compare(0, a.size(), a) == 0;
      if (a != b && !cut) return false;
      ++agreed;
    }
    return agreed > 0;
  }

  // Each write becomes one change, or for the occurrences of a repeating record the deletes of
  // them all and (unless it is a delete) the add of the record that replaces them.
  int writePhone(const Plan& plan, const SectionInput& input, std::vector<Written>* next) {
    std::vector<PhoneChange> changes;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // per write: its first change, how many
    for (const auto& w : plan.phone) {
      const std::size_t first = changes.size();
      if (const auto family = occurrences_.find(w.phoneId); family != occurrences_.end()) {
        for (const auto& o : family->second.phoneOccurrences)
          changes.push_back({PhoneChange::kDelete, o.id, {}, {}});
        if (w.kind != PhoneWrite::kDelete) changes.push_back(phoneChange(PhoneChange::kAdd, {}, w));
      } else if (w.kind == PhoneWrite::kDelete) {
        changes.push_back({PhoneChange::kDelete, w.phoneId, {}, {}});
      } else {
        changes.push_back(
            phoneChange(w.kind == PhoneWrite::kAdd ? PhoneChange::kAdd : PhoneChange::kUpdate, w.phoneId, w));
      }
      spans.emplace_back(first, changes.size() - first);
    }
    progress(kProgressWriteRange, static_cast<int>(plan.phone.size()));
    if (changes.empty()) return 0;
    const auto results = PhoneSide(entry_.sectionType).apply(changes, phoneStamp_ ? phoneStamp_ : fresh_);
    if (!phoneStamp_) stampHeld_ = false;
    int failed = 0;
    for (std::size_t i = 0; i < plan.phone.size(); ++i) {
      const auto& w = plan.phone[i];
      const auto [first, count] = spans[i];
      bool done = results && first + count <= results->size();
      for (std::size_t k = first; done && k < first + count; ++k) done = (*results)[k].done;
      const PhoneChangeResult* last =
          results && count && first + count <= results->size() ? &(*results)[first + count - 1] : nullptr;
      progress(kProgressStep, 0);
      if (w.kind != PhoneWrite::kDelete && last && last->asOccurrences &&
          (done || !last->occurrenceIds.empty())) {
        HistoryPair family{{}, w.pcId, {}, {}, HistoryPair::kOnPhone, {}, {}};
        for (const auto& id : last->occurrenceIds) family.phoneOccurrences.push_back({id, {}});
        next->push_back({family, !done});
      }
      if (!done) {
        ++failed;
        keepOld(input, w.phoneId, w.pcId);
        continue;
      }
      if (w.kind != PhoneWrite::kDelete && !last->asOccurrences)
        next->push_back({{last->id, w.pcId, {}, {}}});
    }
    if (failed) log_.line(formatString("%d records were not written to the phone.", failed));
    return failed ? kErrorPhoneWrite : 0;
  }

  int writePc(const Plan& plan, const SectionInput& input, std::vector<Written>* next) {
    std::vector<PcWrite> writes;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const auto& w : plan.pc) {
      const std::size_t first = writes.size();
      if (const auto family = occurrences_.find(w.pcId); family != occurrences_.end()) {
        for (const auto& o : family->second.pcOccurrences)
          writes.push_back({PcWrite::kDelete, o.id, {}, {}, {}});
        if (w.kind != PcWrite::kDelete) writes.push_back(pcWrite(PcWrite::kAdd, {}, w));
      } else {
        writes.push_back(w.kind == PcWrite::kDelete ? w : pcWrite(w.kind, w.pcId, w));
      }
      spans.emplace_back(first, writes.size() - first);
    }
    std::set<std::string> written;
    for (const auto& w : plan.pc) written.insert(w.pcId);
    std::vector<std::string> acknowledge = consumedPc_;
    for (const auto& r : input.pc)
      if (!written.count(r.id) && !occurrences_.count(r.id)) acknowledge.push_back(r.id);
    progress(kProgressRange, static_cast<int>(plan.pc.size()));
    if (writes.empty() && acknowledge.empty()) return 0;
    JXStatus status = kJxOk;
    const auto results = pc_->write(writes, acknowledge, &status);
    int failed = 0;
    for (std::size_t i = 0; i < plan.pc.size(); ++i) {
      const auto& w = plan.pc[i];
      const auto [first, count] = spans[i];
      bool done = results && first + count <= results->size();
      for (std::size_t k = first; done && k < first + count; ++k) done = (*results)[k].done;
      const PcWriteResult* last =
          results && count && first + count <= results->size() ? &(*results)[first + count - 1] : nullptr;
      if (w.kind != PcWrite::kDelete && last && last->asOccurrences &&
          (done || !last->occurrenceIds.empty())) {
        HistoryPair family{w.phoneId, {}, {}, {}, HistoryPair::kOnPc, {}, {}};
        for (const auto& id : last->occurrenceIds) family.pcOccurrences.push_back({id, {}});
        next->push_back({family, !done});
      }
      if (!done) {
        ++failed;
        keepOld(input, w.phoneId, w.pcId);
        continue;
      }
      if (w.kind != PcWrite::kDelete && !last->asOccurrences)
        next->push_back({{w.phoneId, last->id, {}, {}}});
    }
    if (failed) log_.line(formatString("%d records were not written to %s.", failed, app_.name));
    return status != kJxOk ? status : (failed ? kErrorApplication : 0);
  }

  // A write that was not made leaves the pair as the last run knew it, so the next run tries again.
  void keepOld(const SectionInput& input, const std::string& phoneId, const std::string& pcId) {
    for (const auto& h : input.history)
      if ((!phoneId.empty() && h.phoneId == phoneId) || (!pcId.empty() && h.pcId == pcId))
        asBefore_.push_back(h);
  }

  RunContext& run_;
  const Entry& entry_;
  const Application& app_;
  SessionLog& log_;
  std::unique_ptr<EngineMap> map_;
  std::unique_ptr<PcSide> pc_;
  std::vector<HistoryPair> asBefore_;
  std::int32_t firstDay_ = 0, lastDay_ = 0;  // the appointments' date range, 0 open
  std::string pcDateField_;                  // the PC's partner of the phone's date
  std::set<std::string> outsidePhone_, outsidePc_;
  // The pairs of repeating records and their occurrences, by the id that stands for these.
  std::map<std::string, HistoryPair> occurrences_;
  std::vector<std::string> consumedPc_;  // the PC's occurrences that stand in for a record
  // The phone's stamps: the one it holds as far as this run knows, which its changes are read
  // from (0: read every record), and the one a section read whole is taken under. `stampHeld_`
  // turns false when the phone may hold another.
  std::uint32_t phoneStamp_ = 0, fresh_ = 0;
  bool stampHeld_ = true;
  std::set<std::string> listedPhone_;  // the records the last read listed
};

}  // namespace

int translate(RunContext& run, const std::vector<Entry>& entries) {
  SessionLog log(run.settings.sessionLog);
  log.line("-------- Synchronization started --------");
  run.freshStamp = static_cast<std::uint32_t>(std::max<std::time_t>(1, std::time(nullptr)));
  int result = 0;
  int active = 0;
  for (const auto& entry : entries) {
    if (entry.mode == kModeOff) continue;
    ++active;
    if (active == 1 && !PhoneSide::logIn()) {
      log.line("The phone did not answer.");
      return kErrorLogIn;
    }
    const Application* app = findApplication(entry.application);
    const int r = app ? Section(run, entry, *app, log).run() : kErrorUnknownApplication;
    if (r != 0 && result == 0) result = r;
    if (run.settings.cancelled && *run.settings.cancelled) {
      result = kJxCancelled;
      break;
    }
  }
  if (active == 0) result = kErrorNoEntries;
  log.line(formatString("-------- Synchronization ended (%d) --------", result));
  return result;
}

std::string errorText(int code) {
  for (const auto& row : kErrorTexts)
    if (row.code == code) return row.text;
  return {};
}

}  // namespace tess::jxsync
