// Imports of a synchronisation through the plug-in's JXImport: in phase 602 every engine record
// is written into the application by its outcome and accepted or rejected, recurring items are
// fanned out first, and a failure or a cancel stops the writing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/bounded_text.h"
#include "plugin_fixture.h"
#include "support/test_env.h"

using namespace tess::test;

namespace {

constexpr std::uint32_t kAdd = 0x2, kChange = 0x10, kReplace = 0x8, kDelete = 0x4, kAcknowledge = 0x200,
                        kLocate = 0x1;

AppRecord stored(const std::string& id, const std::string& subject) {
  AppRecord r;
  r.id = id;
  r.fields = {{"Subject", subject}};
  return r;
}

std::vector<std::string> subjects() {
  std::vector<std::string> out;
  for (const auto& r : world().app.records) out.push_back(r.id + ":" + r.fields.at("Subject"));
  return out;
}

}  // namespace

TEST(Import, EachOutcomeWritesTheApplicationAndSettlesWithTheEngine) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  world().app.records = {stored("a1", "Old rent"), stored("a2", "Dentist"), stored("a3", "Gym"),
                         stored("a4", "Car"), stored("a5", "Bike")};
  world().engine.records = {
      engineRecord({{"Subject", "New call"}, {"Note", "x"}}, kAdd),
      engineRecord({{"Subject", "Rent"}, {"_UniqueID", "a1"}}, kChange),
      engineRecord({{"Subject", "Dentist at 9"}, {"_UniqueID", "a2"}}, kReplace),
      engineRecord({{"Subject", ""}, {"_UniqueID", "a3"}}, kDelete),
      engineRecord({{"Subject", "Car"}, {"_UniqueID", "a4"}}, kAcknowledge),
      engineRecord({{"Subject", "Bike"}, {"_UniqueID", "a5"}}, kLocate),
      engineRecord({{"Subject", "Both bits"}}, kAdd | kChange),
  };
  ASSERT_EQ(run.run(), kJxOk);

  EXPECT_EQ(subjects(), (std::vector<std::string>{"a1:Rent", "a4:Car", "a5:Bike", "app-1:New call",
                                                  "app-2:Dentist at 9", "app-3:Both bits"}));
  const auto& calls = world().engine.calls;
  const std::vector<std::string> settled(calls.begin() + static_cast<long>(calls.size() - 6), calls.end());
  EXPECT_EQ(world().engine.count("Accept"), 6);
  EXPECT_TRUE(world().engine.called("Accept 0 app-1")) << "an added record's new id goes to the engine";
  EXPECT_TRUE(world().engine.called("Accept 1 a1"));
  EXPECT_TRUE(world().engine.called("Accept 2 app-2"));
  EXPECT_TRUE(world().engine.called("Accept 3 a3"));
  EXPECT_FALSE(world().engine.called("Accept 4 a4")) << "an acknowledgement is neither accepted nor rejected";
  EXPECT_TRUE(world().app.called("Accepted a4"));
  EXPECT_TRUE(world().engine.called("Accept 6 app-3"));
  EXPECT_TRUE(world().app.called("Prepare 3 ")) << "bit 0x2 wins over 0x10";
  EXPECT_TRUE(world().app.called("EndImport 0"));
}

TEST(Import, AnOutcomeWithoutAKnownBitIsRejectedAndEndsTheWriting) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  world().engine.records = {engineRecord({{"Subject", "?"}}, 0x40),
                            engineRecord({{"Subject", "later"}}, kAdd)};
  EXPECT_EQ(run.run(), 4086);
  EXPECT_TRUE(world().engine.called("Reject 0 4086"));
  EXPECT_TRUE(world().app.records.empty()) << "nothing after the failure";
}

TEST(Import, AnUnknownOrOverlongUniqueIdCannotBeLocated) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  world().app.records = {stored("a1", "Rent")};
  world().engine.records = {engineRecord({{"Subject", "x"}, {"_UniqueID", std::string(256, 'u')}}, kChange)};
  EXPECT_EQ(run.run(), 4089);
  EXPECT_TRUE(world().engine.called("Reject 0 4089"));
  EXPECT_EQ(subjects(), std::vector<std::string>{"a1:Rent"});
}

TEST(Import, ATranslatorFailureIsFilteredAndNothingIsWrittenAfterIt) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  world().app.useRecordIdFile = true;
  world().app.failures["CommitWrite"] = kJxCannotWriteRecord;
  world().engine.records = {engineRecord({{"Subject", "one"}}, kAdd),
                            engineRecord({{"Subject", "two"}}, kAdd)};
  EXPECT_EQ(run.run(), kJxCannotWriteRecord);
  EXPECT_TRUE(world().app.called("FilterError 4019"));
  EXPECT_TRUE(world().engine.called("Reject 0 4019"));
  EXPECT_EQ(world().app.count("Prepare"), 1);
  EXPECT_TRUE(world().app.called("EndImport 4019"));
  EXPECT_TRUE(world().app.called("Close"));
  EXPECT_EQ(GetFileAttributesA(run.recordIdFile().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Import, ACancelBetweenRecordsStopsTheWriting) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  world().app.cancelAfterCommit = true;
  world().engine.records = {engineRecord({{"Subject", "one"}}, kAdd),
                            engineRecord({{"Subject", "two"}}, kAdd)};
  EXPECT_EQ(run.run(), kJxCancelled);
  EXPECT_EQ(subjects(), std::vector<std::string>{"app-1:one"});
  EXPECT_EQ(world().engine.count("Accept"), 1);
}

TEST(Import, RecurringItemsAreFannedOutByWhetherTheApplicationStoresRepeats) {
  RepeatRule weekly{};
  weekly.type = 2;
  weekly.start = 45000;
  weekly.stop = -1;
  weekly.frequency = 1;
  weekly.duration = 1;
  weekly.weekday = 3;
  for (const bool stores : {false, true}) {
    TestRun run;
    run.prepare(PluginRun::kImport);
    world().app.storesRepeats = stores;
    world().engine.records = {
        engineRecord({{"Subject", "plain"}}, kAdd),
        engineRecord({{"Subject", "weekly"}, {"_repBasic", ruleBytes(weekly)}}, kAdd, true),
        engineRecord({{"Subject", "deleted"}, {"_repBasic", ruleBytes(weekly)}}, kDelete, true),
    };
    ASSERT_EQ(run.run(), kJxOk);
    EXPECT_TRUE(world().engine.called("Phase 51"));
    EXPECT_EQ(world().engine.count("FanItem"), 1) << "only added or changed recurring items";
    EXPECT_TRUE(world().engine.called(std::string("FanItem 1 ") + (stores ? "0" : "1"))) << stores;
    EXPECT_TRUE(world().engine.called("Phase 52"));
  }
}

TEST(Import, TheRecordChooserCanCancelTheWriteBack) {
  const struct {
    const char* answer;
    JXStatus result;
    int prepares;
  } cases[] = {{"0", kJxOk, 1}, {"2", kJxCancelled, 0}, {"7", 7, 0}};
  for (const auto& [answer, result, prepares] : cases) {
    TestRun run;
    run.prepare(PluginRun::kImport);
    run.ctx().transferMode = kJxTransferImport30;
    run.ctx().sessionMode = 0;
    run.ctx().optionFlags = kJxOptionRecordChooser | kJxOptionNoSanitising;
    world().engine.records = {engineRecord({{"Subject", "one"}}, kAdd)};
    SetEnvironmentVariableA("TESS_CHOOSER_ANSWER", answer);
    EXPECT_EQ(run.run(), result) << answer;
    EXPECT_EQ(world().app.count("Prepare"), prepares) << answer;
  }
  SetEnvironmentVariableA("TESS_CHOOSER_ANSWER", nullptr);
}

TEST(Import, AMissingRecordChooserDoesNotStopTheWriteBack) {
  TestRun run;
  run.prepare(PluginRun::kImport);
  run.ctx().transferMode = kJxTransferImport30;
  run.ctx().sessionMode = 0;
  run.ctx().optionFlags = kJxOptionRecordChooser | kJxOptionNoSanitising;
  tess::copyText(run.ctx().engineDir, testDir().string());
  world().engine.records = {engineRecord({{"Subject", "one"}}, kAdd)};
  EXPECT_EQ(run.run(), kJxOk);
  EXPECT_EQ(world().app.count("Prepare"), 1);
}

TEST(Import, AcceptedIdsLeaveTheRecordIdFile) {
  TestRun exporting;
  exporting.ctx().optionFlags = kJxOptionSyncStamps2;
  world().app.useRecordIdFile = true;
  world().app.records = {stored("a1", "Rent"), stored("a2", "Gym")};
  ASSERT_EQ(exporting.run(), kJxOk);
  ASSERT_NE(readFile(exporting.recordIdFile()).find("a2"), std::string::npos);

  // The same translator's import: the engine takes a1 back as a change and acknowledges a2.
  const auto apps = world().app.records;
  const std::string file = exporting.recordIdFile();
  exporting.prepare(PluginRun::kImport);
  world().engine = WorldEngine{};
  world().engine.records = {engineRecord({{"Subject", "Rent!"}, {"_UniqueID", "a1"}}, kChange),
                            engineRecord({{"Subject", "Gym"}, {"_UniqueID", "a2"}}, kAcknowledge)};
  ASSERT_EQ(exporting.run(), kJxOk);
  EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << "no id is left";
}

TEST(Import, AnUntimedAppointmentLosesOnlyATrailingSubtypeMark) {
  const struct {
    const char* subject;
    const char* stored;
  } cases[] = {
      {"Lunch {1}", "Lunch"},
      {"Pay {100} deposit", "Pay {100} deposit"},
      {"{1}", ""},
      {"Plan {1} first", "Plan {1} first"},
  };
  for (const auto& [subject, expected] : cases) {
    TestRun run;
    run.prepare(PluginRun::kImport);
    run.ctx().category = 0;
    run.ctx().sessionMode = 0;
    run.ctx().transferMode = kJxTransferImport30;
    run.ctx().optionFlags = kJxOptionNoSanitising;
    static const std::uint8_t excluded[] = {1, 0, 1};  // {count 1; subtype 1}
    run.ctx().excludedSubtypesAlt = const_cast<std::uint8_t*>(excluded);
    run.addFlags(2, kJxFieldSubtypeSuffix);
    world().engine.records = {engineRecord({{"Subject", subject}}, kAdd)};
    ASSERT_EQ(run.run(), kJxOk) << subject;
    ASSERT_EQ(world().app.records.size(), 1u);
    EXPECT_EQ(world().app.records[0].fields.at("Subject"), expected) << subject;
  }
}

TEST(Import, AHandlerTableTakesOverItsFieldsBothWays) {
  TestRun exporting;
  world().app.noteHandlers = true;
  world().app.records = {stored("a1", "Rent")};
  world().app.records[0].fields["Note"] = "due";
  ASSERT_EQ(exporting.run(), kJxOk);
  EXPECT_EQ(world().app.boundHandles, 7) << "the number of handles";
  EXPECT_EQ(world().engine.records.at(0).fields.at("Note"), "[due]");

  TestRun importing;
  importing.prepare(PluginRun::kImport);
  world().app.noteHandlers = true;
  world().engine.records = {engineRecord({{"Subject", "Gym"}, {"Note", "at six"}}, kAdd)};
  ASSERT_EQ(importing.run(), kJxOk);
  ASSERT_EQ(world().app.records.size(), 1u);
  EXPECT_EQ(world().app.records[0].fields.at("Note"), "at six (for Gym)")
      << "the later entry, reading the record";
}

// A failing engine call ends the run with its reported code, on either side.
TEST(EngineFailures, EndTheRunAndWriteNothingAfterThem) {
  const struct {
    PluginRun::Kind kind;
    int ordinal;
    JXStatus result;
    const char* what;
  } cases[] = {
      {PluginRun::kExport, 42, 4088, "a phase of the export"},
      {PluginRun::kImport, 18, 4088, "the outcome of a record"},
      {PluginRun::kImport, 1, kJxCannotWriteRecord, "accepting an outcome: the engine's own answer"},
      {PluginRun::kImport, 49, 4088, "a field of the record to write"},
  };
  for (const auto& [kind, ordinal, result, what] : cases) {
    TestRun run;
    run.prepare(kind);
    world().app.records = {stored("a1", "Rent")};
    world().engine.records = {engineRecord({{"Subject", "one"}}, kAdd),
                              engineRecord({{"Subject", "two"}}, kAdd)};
    world().engine.failures[ordinal] = kJxCannotWriteRecord;
    EXPECT_EQ(run.run(), result) << what;
    EXPECT_LE(world().app.count("Commit"), 1) << what;
    EXPECT_TRUE(world().app.called("Close")) << what;
  }
}

TEST(FileImport, PreloadsTheApplicationThenWritesTheEnginesRecordsBack) {
  for (const bool readable : {true, false}) {
    TestRun run;
    run.prepare(PluginRun::kFileExport);
    world().app.records = {stored("f1", "From the file")};
    ASSERT_EQ(run.run(), kJxOk);

    run.prepare(PluginRun::kFileImport);
    world().app = WorldApp{};
    world().app.records = {stored("a1", "Mine")};
    if (!readable) world().app.failures["BeginExport"] = kJxNoAccessToData;
    world().engine = WorldEngine{};
    world().engine.putOutcome = kAcknowledge;
    ASSERT_EQ(run.run(), kJxOk) << readable;
    const auto& engine = world().engine;
    EXPECT_TRUE(engine.called("Create 7")) << "the record layout first";
    // The application's own record is preloaded when it can be read; the file's record follows.
    ASSERT_EQ(engine.records.size(), readable ? 2u : 1u) << readable;
    if (readable) {
      EXPECT_EQ(engine.records.front().fields.at("_UniqueID"), "a1");
    }
    EXPECT_EQ(engine.records.back().fields.at("Subject"), "From the file");
    EXPECT_TRUE(engine.called("SetReconcile 0"));
    EXPECT_TRUE(world().app.called("BeginImport")) << "an unreadable application is still written";
    EXPECT_EQ(world().app.count("Accepted"), readable ? 2 : 1) << readable;
    EXPECT_TRUE(engine.called("Close"));
  }
}

// Outside a synchronisation a repeating record from the file becomes one engine record per
// occurrence while it is read in, unless the application stores the repeat itself.
TEST(FileImport, ARepeatTheApplicationCannotStoreIsFannedOutAsItIsRead) {
  constexpr std::int32_t kJanuary5 = 45294;  // 2024-01-05
  RepeatRule daily{};
  daily.type = 1;
  daily.start = kJanuary5;
  daily.stop = kJanuary5 + 2;
  daily.frequency = 1;
  daily.duration = 1;
  for (const bool stores : {false, true}) {
    TestRun run;
    run.prepare(PluginRun::kFileExport);
    AppRecord gym = stored("r1", "Gym");
    gym.fields["Start"] = "20240105";
    gym.hasRule = true;
    gym.rule.basic = daily;
    world().app.records = {gym};
    ASSERT_EQ(run.run(), kJxOk);

    run.prepare(PluginRun::kFileImport);
    world().app = WorldApp{};
    world().app.storesRepeats = stores;
    world().engine = WorldEngine{};
    world().engine.putOutcome = kAcknowledge;
    ASSERT_EQ(run.run(), kJxOk) << stores;
    std::vector<std::string> starts;
    for (const auto& record : world().engine.records) {
      EXPECT_EQ(record.fields.at("Subject"), "Gym") << stores;
      starts.push_back(record.fields.at("Start"));
    }
    if (stores) {
      EXPECT_EQ(starts, std::vector<std::string>{"20240105"});
      ASSERT_EQ(world().engine.records[0].fields.count("_repBasic"), 1u);
      EXPECT_EQ(world().engine.records[0].fields.at("_repBasic").substr(0, 2), std::string("\1\0", 2))
          << "the rule goes with the one record";
    } else {
      EXPECT_EQ(starts, (std::vector<std::string>{"20240105", "20240106", "20240107"}));
    }
  }
}

// A value that outgrows the first buffer is read again once the buffer has grown, also when the
// data source's limit is not a whole number of growth steps away.
TEST(FileImport, AValueLongerThanTheFirstBufferIsReadWhole) {
  const std::string note(4500, 'n');
  TestRun run;
  run.prepare(PluginRun::kFileExport);
  AppRecord minutes = stored("r1", "Minutes");
  minutes.fields["Note"] = note;
  world().app.records = {minutes};
  ASSERT_EQ(run.run(), kJxOk);

  run.prepare(PluginRun::kFileImport);
  world().app = WorldApp{};
  world().app.valueStep = 3000;
  world().app.valueLimit = 5000;
  world().engine = WorldEngine{};
  world().engine.putOutcome = kAcknowledge;
  ASSERT_EQ(run.run(), kJxOk);
  ASSERT_EQ(world().engine.records.size(), 1u);
  EXPECT_EQ(world().engine.records[0].fields.at("Note"), note);
}
