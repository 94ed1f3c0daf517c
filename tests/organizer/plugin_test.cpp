// The built jxxorg32.dll through its exports, as the engine drives it: the export table, the
// session exports, and whole imports (the engine's records written into Organizer) and exports
// (Organizer's records handed to the engine) for every section kind, over orgapi32.dll and a
// double of the engine's interface library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_session.h"
#include "organizer/values/field_names.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_map.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

using EntryFn = JXStatus(__stdcall*)(JXEnvContext*);
using BeginFn = JXStatus(__stdcall*)(JXBeginSessionRequest*, void**);
using EndFn = JXStatus(__stdcall*)(void**);

constexpr std::uint32_t kAdd = 0x2, kChange = 0x10, kReplace = 0x8, kDelete = 0x4;

struct Field {
  std::string name;
  char letter = 'A';
};
using Values = std::map<std::string, std::string>;

// The engine's rule of a record that does not repeat: its start day, lasting `days`.
std::string singleRule(const Values& values, std::int16_t days) {
  RepeatRule rule{};
  rule.frequency = 1;
  rule.duration = days;
  rule.stop = -1;
  if (const auto start = values.find("StartDateTime"); start != values.end() && start->second.size() == 8) {
    const int year = std::stoi(start->second.substr(0, 4)), month = std::stoi(start->second.substr(4, 2)),
              day = std::stoi(start->second.substr(6, 2));
    rule.start = dayNumber({year, month, day}).value_or(0);
  }
  return std::string(reinterpret_cast<const char*>(&rule), sizeof rule);
}

JXFieldMapEntry mapEntry(const std::string& name, char letter, std::uint32_t flags, std::int16_t mapped) {
  JXFieldMapEntry e;
  std::memset(&e, 0, sizeof e);
  copyText(e.name, name);
  copyText(e.label, name);
  e.part = 1;
  e.type = letter;
  e.maxLength = letter == 'Y' ? 4096 : 32000;
  e.flags = flags;
  e.unused = -1;
  e.next = e.previous = -1;
  e.mapped = mapped;
  return e;
}

// Both sides of a run's field map with the same field names: the application's first, the
// phone's second, each in a chain by name, the internal fields as extra entries.
struct FieldMap {
  std::vector<JXFieldMapEntry> pc, phone;
  JXEngineFieldMap record{};

  FieldMap(const std::vector<Field>& fields, bool repeats) {
    std::vector<Field> sorted = fields;
    std::sort(sorted.begin(), sorted.end(), [](const Field& a, const Field& b) { return a.name < b.name; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const auto index = static_cast<std::int16_t>(i);
      const std::uint32_t flags = i == 0 ? kJxFieldKey : 0;
      pc.push_back(mapEntry(sorted[i].name, sorted[i].letter, flags, index));
      phone.push_back(mapEntry(sorted[i].name, sorted[i].letter, flags, index));
    }
    for (auto* side : {&pc, &phone})
      for (std::size_t i = 0; i + 1 < side->size(); ++i) {
        (*side)[i].next = static_cast<std::int16_t>(i + 1);
        (*side)[i + 1].previous = static_cast<std::int16_t>(i);
      }
    std::vector<Field> internal = {{"_UniqueID", 'A'}};
    if (repeats) internal.insert(internal.end(), {{"_repBasic", 'Y'}, {"_repExcl", 'Y'}});
    for (const auto& f : internal) {
      pc.push_back(mapEntry(f.name, f.letter, kJxFieldInternal, -1));
      phone.push_back(mapEntry(f.name, f.letter, kJxFieldInternal, -1));
    }
    record.extraCount = static_cast<std::int16_t>(internal.size());
    record.block.sourceCount = record.block.targetCount = static_cast<std::int16_t>(sorted.size());
    record.block.sourceHead = record.block.targetHead = 0;
    record.block.dateRangeField = record.block.sourceKeyField = record.block.targetKeyField = -1;
    record.block.source = pc.data();
    record.block.target = phone.data();
  }
};

class Plugin : public ::testing::Test {
 public:
  void SetUp() override {
    plugin_ = LoadLibraryA((tess::test::binDir() / "jxxorg32.dll").string().c_str());
    engine_ = LoadLibraryA((tess::test::binDir() / "org_test_engine.dll").string().c_str());
    ASSERT_TRUE(plugin_ && engine_);
    exportEntry_ = reinterpret_cast<EntryFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXExport")));
    importEntry_ = reinterpret_cast<EntryFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXImport")));
    begin_ = reinterpret_cast<BeginFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXBeginSession")));
    end_ = reinterpret_cast<EndFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXEndSession")));
    ASSERT_TRUE(exportEntry_ && importEntry_ && begin_ && end_);
    engineCall<void(__stdcall*)()>("TestEngineReset")();
    path_ = (tess::test::testDir() / "organizer.or3").string();
    std::filesystem::copy_file(tess::test::binDir() / "orgfil32.jx", path_,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    if (session_) end_(&session_);
    if (plugin_) FreeLibrary(plugin_);
    if (engine_) FreeLibrary(engine_);
  }

  template <typename Fn>
  Fn engineCall(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(engine_, name)));
  }

  // The engine's session for the synchronisation: begun once, ended by the test's end.
  void beginSession() {
    JXBeginSessionRequest request{};
    ASSERT_EQ(begin_(&request, &session_), kJxOk);
  }

  std::unique_ptr<JXEnvContext> context(std::int16_t category, std::int16_t subtype, const FieldMap& map) {
    auto ctx = std::make_unique<JXEnvContext>();
    ctx->version = 30;
    ctx->sessionMode = 2;
    ctx->userFilterId = -1;
    ctx->engineInterfaceOpen = 1;
    ctx->existingFile = 1;
    ctx->optionFlags = kJxOptionNoSubtypeField | kJxOptionSubtypeFilterOff;
    ctx->category = category;
    ctx->subtypeOrFolder = subtype;
    ctx->interfaceLibrary = engine_;
    ctx->engineFieldMap = const_cast<JXEngineFieldMap*>(&map.record);
    ctx->session = session_;
    ctx->phase = kJxPhaseStart;
    copyText(ctx->dataFile, path_);
    return ctx;
  }

  // Runs the phases of one translation to the end; the first failure, else the finish's result.
  static JXStatus run(EntryFn entry, JXEnvContext* ctx) {
    for (int step = 0; step < 100000; ++step) {
      const std::int16_t phase = ctx->phase;
      const JXStatus status = entry(ctx);
      if (phase == kJxPhaseFinish) return status;
      if (status != kJxOk && !(status > 0 && status <= kJxLastSoftFlag)) return status;
    }
    return -1;
  }

  // The engine's records written into Organizer: the unique ids the engine got back.
  std::vector<std::string> importRecords(std::int16_t category, std::int16_t subtype,
                                         const std::vector<Field>& fields,
                                         const std::vector<std::pair<std::uint32_t, Values>>& records,
                                         std::int16_t days = 1, JXStatus* result = nullptr) {
    engineCall<void(__stdcall*)()>("TestEngineReset")();
    const bool repeats = category == kAppointments || category == kToDos;
    for (const auto& [outcome, values] : records) {
      engineCall<void(__stdcall*)(std::uint32_t)>("TestEngineAddRecord")(outcome);
      Values all = values;
      if (repeats) all["_repBasic"] = singleRule(values, days);
      for (const auto& [name, value] : all)
        engineCall<void(__stdcall*)(const char*, const char*, std::int32_t)>("TestEngineSetValue")(
            name.c_str(), value.data(), static_cast<std::int32_t>(value.size()));
    }
    FieldMap map(fields, repeats);
    auto ctx = context(category, subtype, map);
    ctx->callKind = 0;
    ctx->transferMode = kJxTransferImport40;
    ctx->fieldListSide = 0;
    const JXStatus status = run(importEntry_, ctx.get());
    if (result)
      *result = status;
    else
      EXPECT_EQ(status, kJxOk);
    std::vector<std::string> ids;
    char id[256] = {};
    for (std::int32_t i = 0; engineCall<std::int32_t(__stdcall*)(std::int32_t, char*, std::int32_t)>(
                                 "TestEngineAccepted")(i, id, sizeof id) >= 0;
         ++i)
      ids.push_back(id);
    return ids;
  }

  // Organizer's records handed to the engine, with their unique ids as "_UniqueID".
  std::vector<Values> exportRecords(std::int16_t category, std::int16_t subtype,
                                    const std::vector<Field>& fields) {
    engineCall<void(__stdcall*)()>("TestEngineReset")();
    FieldMap map(fields, category == kAppointments || category == kToDos);
    auto ctx = context(category, subtype, map);
    ctx->callKind = 1;
    ctx->transferMode = kJxTransferExport20;
    ctx->fieldListSide = 1;
    const JXStatus status = run(exportEntry_, ctx.get());
    EXPECT_TRUE(status == kJxOk || status == kJxNoSourceRecords) << status;
    std::vector<Values> out;
    const auto count = engineCall<std::int32_t(__stdcall*)()>("TestEngineHandedOver")();
    auto value = engineCall<std::int32_t(__stdcall*)(std::int32_t, const char*, char*, std::int32_t)>(
        "TestEngineHandedOverValue");
    for (std::int32_t i = 0; i < count; ++i) {
      Values r;
      std::vector<Field> all = fields;
      all.push_back({"_UniqueID", 'A'});
      for (const auto& f : all) {
        char text[1024] = {};
        if (value(i, f.name.c_str(), text, sizeof text) >= 0) r[f.name] = text;
      }
      out.push_back(r);
    }
    return out;
  }

  HMODULE plugin_ = nullptr;
  HMODULE engine_ = nullptr;
  EntryFn exportEntry_ = nullptr;
  EntryFn importEntry_ = nullptr;
  BeginFn begin_ = nullptr;
  EndFn end_ = nullptr;
  void* session_ = nullptr;
  std::string path_;
};

TEST_F(Plugin, ExportsTheStubsAtTheirOrdinals) {
  for (const auto& stub : kJXTifStubs) {
    const FARPROC byName = GetProcAddress(plugin_, stub.decoratedName);
    EXPECT_TRUE(byName) << stub.decoratedName;
    EXPECT_EQ(GetProcAddress(plugin_, MAKEINTRESOURCEA(stub.exportOrdinal)), byName) << stub.decoratedName;
  }
  const struct {
    const char* name;
    int ordinal;
  } entries[] = {{"JXExport", 1}, {"JXImport", 2}, {"JXBeginSession", 3}, {"JXEndSession", 4}};
  for (const auto& [name, ordinal] : entries)
    EXPECT_EQ(GetProcAddress(plugin_, MAKEINTRESOURCEA(ordinal)), GetProcAddress(plugin_, name)) << name;
}

TEST_F(Plugin, SessionsBeginAndEnd) {
  void* none = nullptr;
  EXPECT_EQ(end_(&none), kJxOk);
  EXPECT_EQ(end_(nullptr), kJxOk);

  // The Organizer that keeps its data in Notes must not run while its file is synchronised.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TzBook";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND running = CreateWindowA("TzBook", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(running);
  JXBeginSessionRequest request{};
  request.firstAppId = 135;
  void* session = nullptr;
  EXPECT_EQ(begin_(&request, &session), kJxOrganizerRunning);
  EXPECT_EQ(session, nullptr);
  request.firstAppId = 134;
  EXPECT_EQ(begin_(&request, &session), kJxOk);
  EXPECT_EQ(end_(&session), kJxOk);
  DestroyWindow(running);
}

struct KindRun {
  const char* section;
  std::int16_t category, subtype;
  std::vector<Field> fields;
  Values record, change;
  std::int16_t days = 1;  // how long the engine's rule says the entry lasts
};

std::vector<KindRun> kindRuns() {
  return {
      {"Calendar",
       kAppointments,
       0,
       {{"Subject"}, {"StartDateTime", 'D'}, {"Time", 'T'}, {"EndTime", 'T'}, {"Location"}, {"Notes"}},
       {{"Subject", "Review"},
        {"StartDateTime", "20240315"},
        {"Time", "0930"},
        {"EndTime", "1045"},
        {"Location", "Room 4"},
        {"Notes", "Bring the {draft}"}},
       {{"Location", "Room 9"}}},
      {"To Do",
       kToDos,
       0,
       {{"Subject"}, {"StartDateTime", 'D'}, {"EndDateTime", 'D'}, {"Priority", 'N'}},
       {{"Subject", "Call the bank"},
        {"StartDateTime", "20240301"},
        {"EndDateTime", "20240305"},
        {"Priority", "1"}},
       {{"Priority", "3"}}},
      {"Address",
       kContacts,
       0,
       {{"First Name"}, {"Last Name"}, {"Company"}, {"Phone"}, {"E-mail"}},
       {{"First Name", "Ada"},
        {"Last Name", "Byron"},
        {"Company", "Engines"},
        {"Phone", "(20) 7946 x12"},
        {"E-mail", "ada@example.org"}},
       {{"Company", "Analytical Engines"}}},
      {"Calls",
       kToDos,
       kCallsSubtype,
       {{"Subject"}, {"StartDateTime", 'D'}, {"Last Name"}, {"Phone"}},
       {{"Subject", "Supplier"},
        {"StartDateTime", "20240410"},
        {"Last Name", "Smith"},
        {"Phone", "555 0101"}},
       {{"Phone", "555 0102"}}},
      {"Planner",
       kAppointments,
       kPlannerSubtype,
       {{"Subject"}, {"StartDateTime", 'D'}, {"EndDateTime", 'D'}},
       {{"Subject", "Vacation"}, {"StartDateTime", "20240701"}, {"EndDateTime", "20240710"}},
       {{"Subject", "Holiday"}},
       10},
      {"Notepad",
       kJournal,
       0,
       {{"Title"}, {"Text"}},
       {{"Title", "Ideas"}, {"Text", "Braces {} stay"}},
       {{"Title", "More ideas"}}},
      {"Anniversary",
       kAppointments,
       kAnniversarySubtype,
       {{"Subject"}, {"StartDateTime", 'D'}},
       {{"Subject", "Wedding"}, {"StartDateTime", "19990612"}},
       {{"Subject", "Our wedding"}}},
  };
}

void expectValues(const Values& got, const Values& wanted, const char* section) {
  for (const auto& [name, value] : wanted) {
    const auto found = got.find(name);
    ASSERT_NE(found, got.end()) << section << " " << name;
    EXPECT_EQ(found->second, value) << section << " " << name;
  }
}

TEST_F(Plugin, EveryKindIsWrittenReadBackChangedReplacedAndDeleted) {
  beginSession();
  for (const auto& k : kindRuns()) {
    auto ids = importRecords(k.category, k.subtype, k.fields, {{kAdd, k.record}}, k.days);
    ASSERT_EQ(ids.size(), 1u) << k.section;
    ASSERT_FALSE(ids[0].empty()) << k.section << ": the engine keeps the new record's id";
    auto read = exportRecords(k.category, k.subtype, k.fields);
    ASSERT_EQ(read.size(), 1u) << k.section;
    expectValues(read[0], k.record, k.section);
    EXPECT_EQ(read[0]["_UniqueID"], ids[0]) << k.section;

    Values changed = k.record;
    for (const auto& [name, value] : k.change) changed[name] = value;
    Values change = changed;
    change["_UniqueID"] = ids[0];
    importRecords(k.category, k.subtype, k.fields, {{kChange, change}}, k.days);
    read = exportRecords(k.category, k.subtype, k.fields);
    ASSERT_EQ(read.size(), 1u) << k.section;
    expectValues(read[0], changed, k.section);

    Values replacement = k.record;
    replacement["_UniqueID"] = read[0]["_UniqueID"];
    ids = importRecords(k.category, k.subtype, k.fields, {{kReplace, replacement}}, k.days);
    ASSERT_EQ(ids.size(), 1u) << k.section;
    EXPECT_NE(ids[0], replacement["_UniqueID"]) << k.section << ": a replacement's new id reaches the engine";
    read = exportRecords(k.category, k.subtype, k.fields);
    ASSERT_EQ(read.size(), 1u) << k.section;
    expectValues(read[0], k.record, k.section);
    EXPECT_EQ(read[0]["_UniqueID"], ids[0]) << k.section;

    importRecords(k.category, k.subtype, k.fields, {{kDelete, {{"_UniqueID", ids[0]}}}});
    EXPECT_TRUE(exportRecords(k.category, k.subtype, k.fields).empty()) << k.section;
  }
}

TEST_F(Plugin, ASessionTheCreateFunctionBeganEndsWithItsTranslation) {
  const std::vector<Field> fields = {{"Last Name"}};
  importRecords(kContacts, 0, fields, {{kAdd, {{"Last Name", "Byron"}}}});
  // The file was closed with the session, so another program may open it now.
  EXPECT_NE(tess::test::readFile(path_).find("Byron"), std::string::npos);
  ASSERT_EQ(exportRecords(kContacts, 0, fields).size(), 1u);
}

}  // namespace
}  // namespace tess::organizer::test
