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

#include "plugin_harness.h"
#include "plugin_kinds.h"
#include "sdk/driver/jxtif_stubs.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

using namespace harness;

class Plugin : public ::testing::Test {
 public:
  void SetUp() override {
    run_ =
        std::make_unique<PluginRun>(tess::test::binDir(), (tess::test::testDir() / "organizer.or3").string());
    ASSERT_TRUE(run_->loaded());
  }
  void TearDown() override { run_.reset(); }

  std::vector<std::string> importRecords(std::int16_t category, std::int16_t subtype,
                                         const std::vector<Field>& fields,
                                         const std::vector<std::pair<std::uint32_t, Values>>& records,
                                         std::int16_t days = 1) {
    std::vector<std::string> ids;
    EXPECT_EQ(run_->importRecords(category, subtype, fields, records, ids, days), kJxOk);
    return ids;
  }
  std::vector<Values> exportRecords(std::int16_t category, std::int16_t subtype,
                                    const std::vector<Field>& fields) {
    std::vector<Values> records;
    const JXStatus status = run_->exportRecords(category, subtype, fields, records);
    EXPECT_TRUE(status == kJxOk || status == kJxNoSourceRecords) << status;
    return records;
  }

  std::unique_ptr<PluginRun> run_;
};

TEST_F(Plugin, ExportsTheStubsAtTheirOrdinals) {
  for (const auto& stub : kJXTifStubs) {
    const FARPROC byName = GetProcAddress(run_->plugin(), stub.decoratedName);
    EXPECT_TRUE(byName) << stub.decoratedName;
    EXPECT_EQ(GetProcAddress(run_->plugin(), MAKEINTRESOURCEA(stub.exportOrdinal)), byName)
        << stub.decoratedName;
  }
  const struct {
    const char* name;
    int ordinal;
  } entries[] = {{"JXExport", 1}, {"JXImport", 2}, {"JXBeginSession", 3}, {"JXEndSession", 4}};
  for (const auto& [name, ordinal] : entries)
    EXPECT_EQ(GetProcAddress(run_->plugin(), MAKEINTRESOURCEA(ordinal)), GetProcAddress(run_->plugin(), name))
        << name;
}

TEST_F(Plugin, SessionsBeginAndEnd) {
  void* none = nullptr;
  EXPECT_EQ(run_->end()(&none), kJxOk);
  EXPECT_EQ(run_->end()(nullptr), kJxOk);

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
  EXPECT_EQ(run_->begin()(&request, &session), kJxOrganizerRunning);
  EXPECT_EQ(session, nullptr);
  request.firstAppId = 134;
  EXPECT_EQ(run_->begin()(&request, &session), kJxOk);
  EXPECT_EQ(run_->end()(&session), kJxOk);
  DestroyWindow(running);
}

void expectValues(const Values& got, const Values& wanted, const char* section) {
  for (const auto& [name, value] : wanted) {
    const auto found = got.find(name);
    ASSERT_NE(found, got.end()) << section << " " << name;
    EXPECT_EQ(found->second, value) << section << " " << name;
  }
}

TEST_F(Plugin, EveryKindIsWrittenReadBackChangedReplacedAndDeleted) {
  ASSERT_EQ(run_->beginSession(), kJxOk);
  for (const auto& k : kindRuns()) {
    auto ids = importRecords(k.category, k.subtype, k.fields, {{kAdd, k.record}}, k.days);
    ASSERT_EQ(ids.size(), 1u) << k.section;
    ASSERT_FALSE(ids[0].empty()) << k.section << ": the engine keeps the new record's id";
    auto read = exportRecords(k.category, k.subtype, k.fields);
    ASSERT_EQ(read.size(), 1u) << k.section;
    expectValues(read[0], k.record, k.section);
    EXPECT_EQ(read[0]["_UniqueID"], ids[0]) << k.section;

    const Values changed = k.changed();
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
  EXPECT_NE(tess::test::readFile(run_->path()).find("Byron"), std::string::npos);
  ASSERT_EQ(exportRecords(kContacts, 0, fields).size(), 1u);
}

TEST_F(Plugin, ANewFileComesFromTheTemplateOfItsRelease) {
  const std::vector<Field> fields = {{"Last Name"}};
  const std::string old = "the user's old file";
  tess::test::writeFile(run_->path(), old);
  run_->wantNewFile(true);
  std::vector<std::string> ids;

  // Organizer kept in Notes has no file of its own to prepare: the file is left alone.
  ASSERT_EQ(run_->beginSession(135), kJxOk);
  run_->importRecords(kContacts, 0, fields, {{kAdd, {{"Last Name", "Byron"}}}}, ids);
  run_->endSession();
  EXPECT_EQ(tess::test::readFile(run_->path()), old);

  ASSERT_EQ(run_->beginSession(134), kJxOk);
  EXPECT_EQ(run_->importRecords(kContacts, 0, fields, {{kAdd, {{"Last Name", "Byron"}}}}, ids), kJxOk);
  run_->endSession();
  const std::string made = tess::test::readFile(run_->path());
  EXPECT_NE(made.find("\"release\": 4"), std::string::npos) << made.substr(0, 200);
  EXPECT_NE(made.find("Byron"), std::string::npos);
}

}  // namespace
}  // namespace tess::organizer::test
