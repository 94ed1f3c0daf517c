// Exports of a synchronisation through the plug-in's JXExport: the application's records reach
// the engine with their unique ids and deltas in every sync kind, the engine's records are
// sanitised first, and the record-id file carries ids from one synchronisation to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "plugin_fixture.h"
#include "support/test_env.h"

using namespace tess::test;

namespace {

constexpr std::int32_t kSyncChanges = 1, kSyncDelta = 2, kSyncResync = 3, kSyncNoUid = 4;
// The states of an application's record. In the tests below they reach the engine as _Delta: added
// as "A", deleted as "D", changed as "C". An unchanged record is left out or goes by its id alone,
// except in a full listing, where it is an "A".
constexpr std::int32_t kAdded = 0, kDeleted = 2, kChanged = 3, kUnchanged = 4;

// The note is built from the subject, so "Dentist" carries "note of Dentist". Even a deleted
// record gets its full text here, which lets the tests see that its subject does not reach the
// engine.
AppRecord appRecord(const std::string& id, std::int32_t kind, const std::string& subject) {
  AppRecord r;
  r.id = id;
  r.kind = kind;
  r.fields = {{"Subject", subject}, {"Note", "note of " + subject}, {"Start", "20240105"}};
  return r;
}

// at throws for an index with no record, so the test fails there and does not read outside the
// list.
const Fields& putRecord(int index) {
  return world().engine.records.at(static_cast<std::size_t>(index)).fields;
}

// A record-id file with these ids and states.
void writeRecordIdFile(const std::string& path,
                       std::initializer_list<std::pair<std::string, std::uint32_t>> items) {
  // The explicit length keeps the zero byte; without it the string would end just before it.
  std::string bytes("JXSTATE200\0", 11);  // the magic and its zero byte
  // Low byte first, whatever the machine's own order: 2 becomes 02 00 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // After the magic come the count, a zero word and then for each item its length, the id without
  // a closing zero, and its state. The single item {"a2", 1} makes 11 + 4 + 4 + 4 + 2 + 4 = 29
  // bytes.
  u32(static_cast<std::uint32_t>(items.size()));
  u32(0);
  for (const auto& [id, state] : items) {
    u32(static_cast<std::uint32_t>(id.size()));
    bytes += id;
    u32(state);
  }
  // The result is ignored, so a folder that is already there does no harm. Only the last level of
  // the path is created.
  CreateDirectoryA(path.substr(0, path.find_last_of('\\')).c_str(), nullptr);
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(Export, AFullSynchronisationDeliversEveryRecordAfterSanitisingTheEngines) {
  TestRun run;
  world().app.records = {appRecord("a1", 1, "Dentist"), appRecord("a2", 1, "Rent")};
  world().engine.records = {engineRecord({{"Subject", "Phone todo"}, {"Note", "one\x1ftwo"}})};
  ASSERT_EQ(run.run(), kJxOk);

  auto& engine = world().engine;
  // One record was there and two are added. Sanitising has to write its record back in place, at
  // index 0, or there would be four.
  ASSERT_EQ(engine.records.size(), 3u);
  // The engine's own record went through the application's field map: its line break is the
  // application's now.
  EXPECT_EQ(putRecord(0).at("Note"), "one\r\ntwo");
  EXPECT_EQ(putRecord(1).at("Subject"), "Dentist");
  EXPECT_EQ(putRecord(1).at("_UniqueID"), "a1");
  EXPECT_EQ(putRecord(1).at("_Delta"), "A");
  EXPECT_EQ(putRecord(2).at("Subject"), "Rent");
  EXPECT_EQ(putRecord(2).at("Start"), "20240105");
  EXPECT_TRUE(engine.called("Phase 32"));
  EXPECT_TRUE(engine.called("Sanitised"));
  EXPECT_TRUE(engine.called("FeatureSet 0 1")) << "a full listing is announced";
  EXPECT_TRUE(world().app.called("EndExport 0"));
  EXPECT_TRUE(world().app.called("Close"));
}

TEST(Export, NoSanitisingWhenTheContextSaysSo) {
  TestRun run;
  run.ctx().moreFlags = kJxMoreNoSanitising;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  world().engine.records = {engineRecord({{"Note", "one\x1ftwo"}})};
  ASSERT_EQ(run.run(), kJxOk);
  EXPECT_FALSE(world().engine.called("Phase 32"));
  EXPECT_EQ(putRecord(0).at("Note"), "one\x1ftwo");
}

TEST(Export, AnApplicationWithoutRecordsEndsWithNoSourceRecords) {
  TestRun run;
  EXPECT_EQ(run.run(), kJxNoSourceRecords);
  EXPECT_TRUE(world().app.called("Close")) << "the close still ends the translator";
}

// What reaches the engine of each record kind, by the sync kind the translator answers.
TEST(Export, EachSyncKindDeliversItsRecords) {
  const struct {
    std::int32_t syncKind;
    std::vector<std::string> subjects;  // of the records put, in order
    std::vector<std::string> deltas;
  } cases[] = {
      // A full listing: deleted records are left out, every other one is a plain add.
      {0, {"new", "changed", "same"}, {"A", "A", "A"}},
      // Changes only: the unchanged record is not written.
      {kSyncChanges, {"new", "00000000", "changed"}, {"A", "D", "C"}},
      // Delta: the unchanged record goes by its unique id alone.
      {kSyncDelta, {"new", "00000000", "changed", ""}, {"A", "D", "C", ""}},
  };
  for (const auto& [syncKind, subjects, deltas] : cases) {
    // The world is filled in after TestRun is made, and each case counts only its own records, so
    // nothing may carry over from the case before.
    TestRun run;
    world().app.syncKindAnswer = syncKind;
    world().app.records = {appRecord("n", kAdded, "new"), appRecord("d", kDeleted, "gone"),
                           appRecord("c", kChanged, "changed"), appRecord("s", kUnchanged, "same")};
    ASSERT_EQ(run.run(), kJxOk) << syncKind;
    const auto& records = world().engine.records;
    ASSERT_EQ(records.size(), subjects.size()) << syncKind;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Fields& f = records[i].fields;
      // A field that was not put compares as empty; at alone would throw, for example on the
      // unchanged record that carries no subject.
      EXPECT_EQ(f.count("Subject") ? f.at("Subject") : "", subjects[i]) << syncKind << " #" << i;
      EXPECT_EQ(f.count("_Delta") ? f.at("_Delta") : "", deltas[i]) << syncKind << " #" << i;
    }
    if (syncKind == kSyncDelta) {
      const Fields& byId = records.back().fields;
      // Comparing the whole map also shows that nothing else was put, not even _Delta.
      EXPECT_EQ(byId, (Fields{{"_UniqueID", "s"}}));
    }
    EXPECT_EQ(world().engine.called("FeatureSet 0 1"), syncKind != kSyncChanges) << syncKind;
  }
}

TEST(Export, AResyncRequestEndsTheRunUnlessItSynchronises) {
  TestRun run;
  world().app.syncKindAnswer = kSyncResync;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  // With session mode 1 the request ends the run. The second run keeps the fixture's own mode and
  // goes on to deliver its record.
  run.ctx().sessionMode = 1;
  EXPECT_EQ(run.run(), kJxResyncRequested);
  EXPECT_TRUE(world().engine.records.empty());

  TestRun synchronising;
  world().app.syncKindAnswer = kSyncResync;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  EXPECT_EQ(synchronising.run(), kJxOk);
  EXPECT_EQ(world().engine.records.size(), 1u);

  TestRun obsolete;
  world().app.syncKindAnswer = kSyncNoUid;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  EXPECT_EQ(obsolete.run(), kJxCannotComplete);
}

TEST(Export, TheRecordIdFileIsReplayedAfterTheTranslatorsRecords) {
  TestRun run;
  run.ctx().optionFlags = kJxOptionSyncStamps2;
  run.ctx().syncStampSince = 1000;
  world().app.useRecordIdFile = true;
  world().app.records = {appRecord("a1", kChanged, "Dentist"), appRecord("a7", 1, "Rent")};
  world().app.records[1].listed = false;  // found only through the replay
  world().app.syncKindAnswer = kSyncChanges;
  // "a7" was reported before and not yet taken by the engine; "gone" was deleted since.
  writeRecordIdFile(run.recordIdFile(), {{"gone", 2}, {"a7", 0}});
  ASSERT_EQ(run.run(), kJxOk);

  const auto& records = world().engine.records;
  ASSERT_GE(records.size(), 3u);
  // The walk's record comes first. The order within the replay is left open, which is why the
  // other two are searched for by id.
  EXPECT_EQ(records[0].fields.at("_UniqueID"), "a1");
  EXPECT_EQ(records[0].fields.at("_Delta"), "C");
  const Fields* gone = nullptr;
  const Fields* rent = nullptr;
  for (const auto& r : records) {
    if (r.fields.count("_UniqueID") && r.fields.at("_UniqueID") == "gone") gone = &r.fields;
    if (r.fields.count("_UniqueID") && r.fields.at("_UniqueID") == "a7") rent = &r.fields;
  }
  ASSERT_TRUE(gone && rent);
  // State 2 in the file leads to a delete although the application has no such record; "a7", with
  // state 0, is fetched by its id through Goto.
  EXPECT_EQ(gone->at("_Delta"), "D");
  EXPECT_EQ(gone->at("Subject"), "00000000") << "a deleted record's key fields";
  EXPECT_TRUE(world().app.called("Goto a7"));
  // Every id reported in this run is kept for the next one.
  const std::string file = readFile(run.recordIdFile());
  EXPECT_NE(file.find("gone"), std::string::npos);
  EXPECT_NE(file.find("a1"), std::string::npos);
}

TEST(Export, ARecordTheWalkHandedOverIsNotReplayedAgain) {
  TestRun run;
  run.ctx().optionFlags = kJxOptionSyncStamps2;
  run.ctx().syncStampSince = 1000;
  world().app.useRecordIdFile = true;
  world().app.records = {appRecord("a1", kChanged, "Dentist"), appRecord("a2", 1, "Rent")};
  world().app.records[1].listed = false;
  world().app.syncKindAnswer = kSyncChanges;
  // Both were reported before and not yet taken; "a1" has changed since and is walked again.
  writeRecordIdFile(run.recordIdFile(), {{"a1", 0}, {"a2", 0}});
  ASSERT_EQ(run.run(), kJxOk);

  // Keeps each id's deltas in order of arrival, so a second delivery shows as a longer list. An id
  // that never came gives an empty list and fails the comparison.
  std::map<std::string, std::vector<std::string>> deltas;
  for (const auto& r : world().engine.records)
    if (r.fields.count("_UniqueID")) deltas[r.fields.at("_UniqueID")].push_back(r.fields.at("_Delta"));
  EXPECT_EQ(deltas["a1"], std::vector<std::string>{"C"}) << "handed over once, as the walk found it";
  EXPECT_EQ(deltas["a2"], std::vector<std::string>{"A"});
  EXPECT_NE(readFile(run.recordIdFile()).find("a1"), std::string::npos) << "it still awaits the engine";
}

TEST(Export, ReplayOnlyReadsTheRecordIdFileAlone) {
  TestRun run;
  run.ctx().optionFlags = kJxOptionSyncStamps2;
  run.ctx().syncStampSince = 1000;
  run.ctx().replayOnly = 1;
  world().app.useRecordIdFile = true;
  world().app.records = {appRecord("a1", 1, "Dentist"), appRecord("a2", 1, "Rent")};
  // The application lists both records, but the file names only "a2", so "a1" must not reach the
  // engine.
  writeRecordIdFile(run.recordIdFile(), {{"a2", 1}});
  ASSERT_EQ(run.run(), kJxOk);
  ASSERT_EQ(world().engine.records.size(), 1u);
  EXPECT_EQ(putRecord(0).at("_UniqueID"), "a2");
}

TEST(Export, ADamagedRecordIdFileIsDroppedAndTheRunGoesOn) {
  TestRun run;
  run.ctx().optionFlags = kJxOptionSyncStamps2;
  run.ctx().syncStampSince = 1000;
  world().app.useRecordIdFile = true;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  CreateDirectoryA(run.recordIdFile().substr(0, run.recordIdFile().find_last_of('\\')).c_str(), nullptr);
  // The magic is intact, but the count after it is 0x7FFFFFFF, or 2147483647 items, and nothing
  // follows the zero word: 11 + 4 + 4 = 19 bytes in all. The length is given explicitly because
  // the text contains zero bytes.
  std::ofstream(run.recordIdFile(), std::ios::binary)
      << std::string("JXSTATE200\0\xff\xff\xff\x7f\0\0\0\0", 19);
  ASSERT_EQ(run.run(), kJxOk);
  EXPECT_EQ(world().engine.records.size(), 1u);
  EXPECT_NE(readFile(testDir() / "OtTrace.log").find("TestXlate4-0.jxs"), std::string::npos);
  const std::string file = readFile(run.recordIdFile());
  EXPECT_NE(file.find("a1"), std::string::npos) << "rewritten with this run's ids";
}

TEST(Export, AFileWithAPasswordAsksForItUntilItOpens) {
  TestRun run;
  world().app.password = "sesame";
  world().app.records = {appRecord("a1", 1, "Dentist")};
  {
    // The block ends the answerer before the unattended run, so it takes no part there. One prompt
    // means that the first answer opened the file and was not asked for again.
    PasswordAnswerer answerer("sesame");
    ASSERT_EQ(run.run(), kJxOk);
    EXPECT_EQ(answerer.prompts(), 1);
  }
  EXPECT_STREQ(run.ctx().filePassword, "sesame");
  EXPECT_EQ(world().engine.records.size(), 1u);

  TestRun unattended;
  unattended.ctx().optionFlags = kJxOptionUnattended;
  world().app.password = "sesame";
  world().app.records = {appRecord("a1", 1, "Dentist")};
  EXPECT_EQ(unattended.run(), kJxCancelled) << "no prompt without a user";
}

TEST(Export, AWeeklyRuleOverSeveralDaysBecomesChosenWeekdaysUnlessItWouldMoveThem) {
  const struct {
    std::int16_t frequency, weekday, duration;
    std::int16_t type;  // as the engine gets it
  } cases[] = {
      {1, 6, 3, 12},  // Friday to Sunday, every week: the three weekdays
      {2, 3, 2, 12},  // Tuesday and Wednesday every other week: no wrap
      {2, 6, 3, 2},   // Friday to Sunday every other week: left as it is
  };
  // Weekdays count from 1 for Sunday, so Friday is 6, and three days from Friday run over the end
  // of the week into Sunday. Every week this makes no difference, but every other week a chosen
  // Sunday could fall into a different week from its Friday, so that rule keeps type 2.
  for (const auto& c : cases) {
    TestRun run;
    AppRecord record = appRecord("a1", 1, "Class");
    record.hasRule = true;
    record.rule.basic.type = 2;
    record.rule.basic.start = 45000;
    record.rule.basic.stop = -1;
    record.rule.basic.frequency = c.frequency;
    record.rule.basic.weekday = c.weekday;
    record.rule.basic.duration = c.duration;
    world().app.records = {record};
    ASSERT_EQ(run.run(), kJxOk);
    ASSERT_EQ(world().engine.records.size(), 1u);
    const std::string bytes = putRecord(0).at("_repBasic");
    // Checked before the copy, which would otherwise read past the end of a shorter value.
    ASSERT_EQ(bytes.size(), sizeof(RepeatRule));
    RepeatRule rule;
    std::memcpy(&rule, bytes.data(), sizeof rule);
    EXPECT_EQ(rule.type, c.type) << c.frequency << " " << c.weekday;
    if (c.type == 12) {
      EXPECT_EQ(rule.duration, 1);
      int chosen = 0;
      for (int d = 0; d < 7; ++d) chosen += rule.days[d] != 0;
      EXPECT_EQ(chosen, c.duration);
      // The marks in days count from 0 for Sunday: Friday, weekday 6, is at (6 - 1) % 7 = 5.
      EXPECT_NE(rule.days[(c.weekday - 1) % 7], 0);
    }
  }
}

TEST(Export, ATranslatorFailureIsFilteredAndEndsTheRunWithoutARecordIdFile) {
  TestRun run;
  world().app.useRecordIdFile = true;
  world().app.records = {appRecord("a1", 1, "Dentist"), appRecord("a2", 1, "Rent")};
  // The failure strikes at one field of the first record. Neither the part already read nor the
  // second record may reach the engine.
  world().app.failures["Get Note"] = kJxNoAccessToData;
  world().app.filterTo = kJxCannotReadRecord;
  EXPECT_EQ(run.run(), kJxCannotReadRecord);
  // The filter hears the translator's own error, kJxNoAccessToData, as 4005. What it makes of it,
  // kJxCannotReadRecord, becomes the run's result and is the 4018 handed to EndExport.
  EXPECT_TRUE(world().app.called("FilterError 4005"));
  EXPECT_STREQ(run.errorText1, "filtered 4005");
  EXPECT_TRUE(world().engine.records.empty());
  EXPECT_TRUE(world().app.called("EndExport 4018")) << "the translator hears the run's result";
  // INVALID_FILE_ATTRIBUTES is the answer for a file that is not there: the failed run must not
  // leave ids for the next one.
  EXPECT_EQ(GetFileAttributesA(run.recordIdFile().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Export, AReconcilingExportReadsTheApplicationOnlyWhenItsSourceAsksToBeRead) {
  for (const bool readInReconcile : {false, true}) {
    TestRun run;
    run.ctx().transferMode = kJxTransferExport10;
    run.ctx().reconcile = 8;
    world().app.readInReconcile = readInReconcile;
    world().app.records = {appRecord("a1", 1, "Dentist")};
    // Without the source's request the record is not read, and the run ends like one with an empty
    // application.
    EXPECT_EQ(run.run(), readInReconcile ? kJxOk : kJxNoSourceRecords) << readInReconcile;
    EXPECT_EQ(world().engine.records.size(), readInReconcile ? 1u : 0u) << readInReconcile;
  }
}

TEST(Export, TheTranslatorFindsItsFoldersByTheContextsSwitches) {
  TestRun run;
  world().app.reportPaths = true;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  // The two sides get different numbers so that the History line shows which one was chosen: 22
  // and 2 in mode 20, 11 and 1 in mode 10.
  run.ctx().firstAppId = 11;
  run.ctx().secondAppId = 22;
  run.ctx().firstSectionId = 1;
  run.ctx().secondSectionId = 2;
  const std::string work = testDir().string() + "\\";
  const std::string name(run.ctx().translatorName);
  ASSERT_EQ(run.run(), kJxOk);
  EXPECT_TRUE(world().app.called("ConfigDir " + work));
  EXPECT_TRUE(world().app.called("DataDir " + work + name + "\\"));
  EXPECT_TRUE(world().app.called("History " + work + "jxsync.psf 22 2"))
      << "an export in mode 20: the second side";
  EXPECT_TRUE(world().app.called("Config " + work + "MEMO.CFG"));

  // With the translator's .CFG folder, named as the disk has it.
  TestRun inFolder;
  world().app.reportPaths = true;
  world().app.records = {appRecord("a1", 1, "Dentist")};
  inFolder.ctx().tablesInConfigDir = 1;
  inFolder.ctx().transferMode = kJxTransferExport10;
  inFolder.ctx().firstAppId = 11;
  inFolder.ctx().firstSectionId = 1;
  // The folder is spelled on disk with "Run" and a lower-case .cfg, and the paths expected below
  // use that spelling. It has to exist before the run, which looks for it there.
  const std::string onDisk = "Run" + name.substr(3) + ".cfg";
  CreateDirectoryA((work + onDisk).c_str(), nullptr);
  ASSERT_EQ(inFolder.run(), kJxOk);
  EXPECT_TRUE(world().app.called("ConfigDir " + work + onDisk + "\\"));
  EXPECT_TRUE(world().app.called("History " + work + onDisk + "\\jxsync.psf 11 1"))
      << "mode 10: the first side";
}
