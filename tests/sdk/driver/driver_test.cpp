// The export and import drivers, driven as the engine drives them, through a small test
// translator plug-in: to and from the intermediate file and the JXTIF32 stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_map.h"
#include "sdk/fields/field_values.h"
#include "sdk/filter/filter_file_support.h"
#include "sdk/filter/filter_test_support.h"
#include "sdk/filter/user_filter.h"
#include "sdk/support/dates.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

using tess::test::binDir;
using tess::test::readFile;
using tess::test::testDir;

namespace {

using Entry = JXStatus(__stdcall*)(JXEnvContext*);

// Loads the translator and finds its entry points. Members are initialised in the order they are
// declared, so module must stay ahead of the two entries that use it. Windows loads a DLL once per
// process and counts the references, so two Plugin objects alive in one test share the same
// records and call list.
struct Plugin {
  HMODULE module = LoadLibraryA((binDir() / "driver_plugin" / "TestTranslator.dll").string().c_str());
  // The step through void (*)() lets the pointer from GetProcAddress be cast to an unrelated
  // function type without a compiler warning about mismatched function types.
  Entry exportEntry =
      reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, "JXExport")));
  Entry importEntry =
      reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, "JXImport")));
  // Looks the name up on each call. F must match the exported function's real signature, since the
  // cast hides any mismatch from the compiler.
  template <typename F>
  F fn(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  void reset() { fn<void (*)()>("TTReset")(); }
  // Takes one record as name=value pairs parted by |. Names that start with ! set something about
  // the record instead of a field, such as !flags=4 or !warn=Name.
  void add(const std::string& fields) { fn<void (*)(const char*)>("TTAddRecord")(fields.c_str()); }
  void importFields(const char* names) { fn<void (*)(const char*)>("TTSetImportFields")(names); }
  void notReady(int times) { fn<void (*)(int)>("TTSetNotReady")(times); }
  // Serves the exports that fill a buffer with text, such as TTCalls and TTImported. The buffer
  // starts as zeros, and the returned string ends at the first zero byte.
  std::string text(const char* name) {
    char buffer[8192] = {};
    fn<int (*)(char*, int)>(name)(buffer, sizeof buffer);
    return buffer;
  }
  ~Plugin() { FreeLibrary(module); }
};

// Makes a field-map entry that stands alone: -1 in next and previous means no neighbour, and the
// EngineRun constructor links the entries afterwards. The mapped argument is the index of the
// matching entry on the other side.
JXFieldMapEntry entry(const char* name, char type, std::uint32_t flags, std::int16_t mapped) {
  JXFieldMapEntry e;
  std::memset(&e, 0, sizeof e);
  tess::copyText(e.name, name);
  tess::copyText(e.label, name);
  e.part = 1;
  e.type = type;
  e.maxLength = 64;
  e.flags = flags;
  e.mapped = mapped;
  e.next = e.previous = -1;
  e.unused = -1;
  return e;
}

// The engine's side of a run: the context, the field-map record (Name, the key; Date, the
// date-range field; Note; the same names on both sides), the session log and the engine modules.
struct EngineRun {
  std::unique_ptr<JXEnvContext> context = std::make_unique<JXEnvContext>();
  std::unique_ptr<JXEngineFieldMap> map = std::make_unique<JXEngineFieldMap>();
  JXFieldMapEntry source[3], target[3];
  HMODULE jxtif = LoadLibraryA((binDir() / "JXTIF32.DLL").string().c_str());
  HMODULE messages = LoadLibraryA((binDir() / "JXENGMSG.DLL").string().c_str());
  HANDLE log = INVALID_HANDLE_VALUE;
  Plugin plugin;

  // Sets up a context that is ready for phase 600. Making a second EngineRun in a test resets the
  // shared plug-in, so the calls and texts of the first run must be read before the second is
  // made. The appointment tests pass category 0.
  explicit EngineRun(std::uint8_t mode, std::int16_t category = 3) {
    std::memset(context.get(), 0, sizeof *context);
    std::memset(map.get(), 0, sizeof *map);
    const std::uint32_t flags[] = {kJxFieldKey | kJxFieldFilterReadable, kJxFieldDateRange,
                                   kJxFieldJoinWithLineBreak};
    const char* names[] = {"Name", "Date", "Note"};
    const char types[] = {kJxTypeText, kJxTypeDate, kJxTypeText};
    for (std::int16_t i = 0; i < 3; ++i) {
      source[i] = entry(names[i], types[i], flags[i], i);
      target[i] = entry(names[i], types[i], flags[i], i);
      // Chains the entries 0, 1, 2 by index on both sides. The last one keeps the -1 from entry()
      // as the end of the list.
      if (i > 0) source[i - 1].next = target[i - 1].next = i;
    }
    JXContextMapBlock& block = map->block;
    block.sourceCount = block.targetCount = 3;
    // The key and date-range indexes start at -1, so at this point the fields are marked only by
    // their flags and types in the entries.
    block.dateRangeField = block.sourceKeyField = block.targetKeyField = -1;
    block.sourceHead = block.targetHead = 0;
    // The block points into this object's own arrays, so an EngineRun must stay where it was made.
    // Its unique_ptr members already rule out copying.
    block.source = source;
    block.target = target;
    JXEnvContext& c = *context;
    c.version = 30;
    c.engineFieldMap = map.get();
    c.transferMode = mode;
    // An import has callKind 0 and an export 1. The intermediate mode serves both directions and
    // starts as an export here, until runImport changes it.
    c.callKind = mode == kJxTransferImport30 || mode == kJxTransferImport40 ? 0 : 1;
    c.category = category;
    c.fieldListSide = 1;
    // -1 selects no user filter. Filters count from 0, as the filter test shows.
    c.userFilterId = -1;
    c.interfaceLibrary = jxtif;
    c.messageModule = messages;
    c.engineInterfaceOpen = mode != kJxTransferIntermediate;
    c.optionDirOn = 1;
    tess::copyText(c.optionDir, testDir().string() + "\\");
    // Runs in the same test share this path, which is how an import finds what an earlier export
    // wrote. Tests that need a separate file put another path in the context before running.
    tess::copyText(c.intermediatePath, (testDir() / "run.jxi").string());
    // Only the path is set. The file does not exist unless the test writes it, and that decides
    // whether an import calls prepare.
    tess::copyText(c.dataFile, (testDir() / "app.dat").string());
    tess::copyText(c.firstAppName, "Organizer");
    tess::copyText(c.secondAppName, "Phone");
    tess::copyText(c.exportingAppShortName, "ORG");
    c.existingFile = 1;
    plugin.reset();
    openLog(GENERIC_WRITE);
  }
  // The body runs before the members are destroyed, so the log and both engine modules are
  // released before the plug-in.
  ~EngineRun() {
    CloseHandle(log);
    FreeLibrary(messages);
    FreeLibrary(jxtif);
  }
  // Replaces the log handle, closing the earlier one first. OPEN_ALWAYS keeps the content of an
  // existing file, and the share flags let sessionLog() read it by path while the driver still
  // holds the handle. Passing GENERIC_READ gives the driver a handle on which every write fails.
  void openLog(DWORD access) {
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
    log = CreateFileA((testDir() / "session.log").string().c_str(), access,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    context->sessionLogFile = log;
    context->sessionLogOn = 1;
  }
  JXEnvContext* get() { return context.get(); }
  // Runs every phase from 600 to the end of 602, as the engine does: the first failure ends it.
  JXStatus run(Entry entry, int maxSteps = 200) {
    context->phase = kJxPhaseStart;
    for (int i = 0; i < maxSteps; ++i) {
      // The phase is taken before the call because the entry moves context->phase on. The run is
      // over when the call that was made with the finish phase succeeds.
      const std::int16_t phase = context->phase;
      const JXStatus status = entry(get());
      if (status != kJxOk) return status;
      if (phase == kJxPhaseFinish) return kJxOk;
    }
    // A driver that never reaches the finish gives -1 after maxSteps calls, so the test fails
    // instead of hanging.
    return -1;
  }
  JXStatus runExport() { return run(plugin.exportEntry); }
  JXStatus runImport() {
    // An engine export turns into the matching engine import. Other modes stay as they are,
    // because the intermediate mode is the same for reading and writing.
    context->transferMode =
        context->transferMode == kJxTransferExport20 ? kJxTransferImport30 : context->transferMode;
    context->callKind = 0;
    return run(plugin.importEntry);
  }
  std::string sessionLog() {
    FlushFileBuffers(log);
    return readFile(testDir() / "session.log");
  }
  // Asks the JXTIF32 module for its record count, passing the address of count as a JXWord. The
  // records outlast a single EngineRun, so a test that makes several runs should compare with the
  // count taken before.
  std::int32_t engineRecords() {
    std::int32_t count = 0;
    JXTIFHowManyRecords(get(), reinterpret_cast<JXWord>(&count));
    return count;
  }
};

}  // namespace

TEST(Drivers, RecordsGoThroughTheIntermediateFileAndComeBack) {
  EngineRun out(kJxTransferIntermediate);
  // The line break inside the note checks that a value of several lines survives the intermediate
  // file.
  out.plugin.add("Name=Ann Lee|Note=one\r\ntwo");
  out.plugin.add("Name=Bob|Note=x");
  out.plugin.add("Name=Cy");
  ASSERT_EQ(out.runExport(), kJxOk);
  const std::int32_t processed = out.context->recordsProcessed;
  EXPECT_EQ(processed, 3);
  const std::string log = out.sessionLog();
  EXPECT_NE(log.find("Exporting Organizer records for Phone"), std::string::npos) << log;
  EXPECT_NE(log.find("Read: Ann Lee\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("3 records exported."), std::string::npos) << log;
  // Three records take four gets, because the last get is the one that finds the end.
  EXPECT_EQ(out.plugin.text("TTCalls"), "create open get get get get close ");

  EngineRun in(kJxTransferIntermediate);
  in.plugin.importFields("Name=|Note=");
  ASSERT_EQ(in.runImport(), kJxOk);
  // Cy was exported without a note, and the import leaves the field out instead of passing an
  // empty one.
  EXPECT_EQ(in.plugin.text("TTImported"), "Name=Ann Lee;Note=one\r\ntwo;\nName=Bob;Note=x;\nName=Cy;\n");
  EXPECT_EQ(in.plugin.text("TTCalls"), "create prepare open put put put close ")
      << "a missing data file is prepared";
  EXPECT_NE(in.sessionLog().find("Creating a new Organizer file for Phone"), std::string::npos);
  const std::int32_t changed = in.context->importChanges;
  EXPECT_EQ(changed, 3);
}

namespace {

// Returns 0 for a text that is not a date, so a mistyped date in a test would silently mean 1
// January 1900.
std::int32_t day(const char* yyyymmdd) { return JXDateTextToDayNum(yyyymmdd); }

}  // namespace

TEST(Drivers, AppointmentsOutsideTheRangeStayBehindAndTheRangeNarrowsToTheDatesSeen) {
  EngineRun out(kJxTransferIntermediate, 0);
  // The two dates outside lie one day beyond each end of the range, which pins down both borders.
  out.context->rangeStart = day("20240101");
  out.context->rangeEnd = day("20241231");
  out.plugin.add("Name=in|Date=20240105");
  out.plugin.add("Name=before|Date=20231231");
  out.plugin.add("Name=after|Date=20250101");
  out.plugin.add("Name=undated|Date=soon");
  ASSERT_EQ(out.runExport(), kJxOk);
  const std::int32_t dropped = out.context->droppedByRange;
  EXPECT_EQ(dropped, 2);
  const std::string log = out.sessionLog();
  EXPECT_NE(log.find("Outside the date range: before"), std::string::npos) << log;
  EXPECT_NE(log.find("Outside the date range: after"), std::string::npos) << log;
  // The export writes the narrowed range back to the context. Only one of the records it kept has
  // a usable date, so start and end both become 5 January 2024.
  const std::int32_t start = out.context->rangeStart, end = out.context->rangeEnd;
  EXPECT_EQ(start, day("20240105"));
  EXPECT_EQ(end, day("20240105"));

  EngineRun in(kJxTransferIntermediate, 0);
  in.plugin.importFields("Name=");
  ASSERT_EQ(in.runImport(), kJxOk);
  EXPECT_EQ(in.plugin.text("TTImported"), "Name=in;\nName=undated;\n")
      << "a date that is not one keeps its record";
}

TEST(Drivers, TheEngineGetsTheWantedSubtypeAndGivesItBack) {
  EngineRun out(kJxTransferExport20);
  out.context->fieldListSide = 1;
  // The export passes on only records whose _subType equals this value, so B with subtype 1 is
  // dropped and two of the three reach the engine.
  out.context->wantedSubtype = 2;
  out.plugin.add("Name=A|_subType=2");
  out.plugin.add("Name=B|_subType=1");
  out.plugin.add("Name=C|_subType=2");
  ASSERT_EQ(out.runExport(), kJxOk);
  EXPECT_EQ(out.engineRecords(), 2);
  EXPECT_NE(out.sessionLog().find("Filtered out: B"), std::string::npos);
  const std::string engineLog = readFile(testDir() / "jxtif32.log");
  EXPECT_NE(engineLog.find("SKIP_WRITE - FILTER"), std::string::npos) << engineLog;
  EXPECT_NE(engineLog.find("END OF FILE"), std::string::npos) << engineLog;

  // This run never sees the plug-in's export records, since its constructor reset them. A and C
  // come from what the first run left with the engine.
  EngineRun in(kJxTransferImport30);
  in.plugin.importFields("Name=");
  ASSERT_EQ(in.runImport(), kJxOk);
  EXPECT_EQ(in.plugin.text("TTImported"), "Name=A;\nName=C;\n");
}

TEST(Drivers, ModeFortyReadsNoRecordAndOnlyOpensAndCloses) {
  // With the data file in place no prepare call is due, unlike in the import from the intermediate
  // file above.
  tess::test::writeFile(testDir() / "app.dat", "kept");
  EngineRun in(kJxTransferImport40);
  in.context->sessionMode = 2;
  // A record is on offer, so the missing get in the call list means the driver did not ask for it.
  in.plugin.add("Name=never read");
  ASSERT_EQ(in.runImport(), kJxOk);
  EXPECT_EQ(in.plugin.text("TTCalls"), "create open close ");
  const std::int32_t processed = in.context->recordsProcessed;
  EXPECT_EQ(processed, 0);
}

// An export without records succeeds and leaves an intermediate file with none in it. An import
// that finds no records fails with kJxNoSourceRecords, except in session mode 2, where it ends
// normally.
TEST(Drivers, NoRecords) {
  EngineRun out(kJxTransferIntermediate);
  ASSERT_EQ(out.runExport(), kJxOk);
  EXPECT_NE(out.sessionLog().find("0 records exported."), std::string::npos);
  EXPECT_EQ(out.plugin.text("TTCalls"), "create open get close ");

  EngineRun emptyTable(kJxTransferIntermediate);
  EXPECT_EQ(emptyTable.runImport(), kJxNoSourceRecords);

  EngineRun emptyEngine(kJxTransferImport30);
  EXPECT_EQ(emptyEngine.runImport(), kJxNoSourceRecords);
  EngineRun inSession(kJxTransferImport30);
  inSession.context->sessionMode = 2;
  EXPECT_EQ(inSession.runImport(), kJxOk) << "a session goes on without records";
}

TEST(Drivers, HeapLoggingInTheOptionFileLogsTheRunsMemory) {
  // The option file must exist before the run. It is found through optionDir, which the
  // constructor points at the test directory.
  tess::test::writeFile(testDir() / "jxoptcfg.cfg", "[jxwin]\r\nHeapLogging=1\r\n");
  EngineRun out(kJxTransferIntermediate);
  out.plugin.add("Name=A");
  ASSERT_EQ(out.runExport(), kJxOk);
  const std::string log = readFile(testDir() / "OtTrace.log");
  EXPECT_NE(log.find("****** Logging memory for [ORG]"), std::string::npos) << log;
  EXPECT_NE(log.find("[ORG]       Alloc  "), std::string::npos) << log;
  EXPECT_NE(log.find("[ORG]       Free   "), std::string::npos) << log;
}

TEST(Drivers, AnApplicationThatIsNotReadyIsCreatedAgainInTheNextPhase600) {
  EngineRun out(kJxTransferIntermediate);
  out.plugin.notReady(1);
  out.plugin.add("Name=A");
  // The entry is called directly here because run() would give back the failure without a chance
  // to look at the context between the two attempts.
  out.context->phase = kJxPhaseStart;
  EXPECT_EQ(out.plugin.exportEntry(out.get()), kJxCannotStartApplication);
  const std::int16_t phase = out.context->phase;
  EXPECT_EQ(phase, kJxPhaseStart);
  // What opening the source made is dropped, to be made again by the next phase 600.
  const std::int16_t listed = out.context->fieldListCount;
  EXPECT_EQ(listed, 0);
  const char* valueBuffer = out.context->valueBuffer;
  EXPECT_EQ(valueBuffer, nullptr);
  EXPECT_EQ(out.run(out.plugin.exportEntry), kJxOk);
  // The first create and open belong to the failed attempt. The second pair shows that the
  // application is made anew and not merely opened again.
  EXPECT_EQ(out.plugin.text("TTCalls"), "create open create open get get close ");
}

namespace {

std::vector<std::int32_t> gCodes;
// Counts the polls still to be answered before one is cancelled; -1 means that no poll is
// cancelled. It is shared by the tests, so a test that uses progress() has to set it first.
int gPollsBeforeCancel = -1;

JXStatus __stdcall progress(std::int32_t code, std::int32_t a, std::int32_t) {
  // Folds a record's number into its code, so the order of events and the record count can be
  // checked in one list: record 2 is noted as 1002.
  gCodes.push_back(code == kJxProgressRecord ? 1000 + a : code);
  // With a start value of 2 the first two polls pass and the third is cancelled. The decrement
  // then leaves -1, so later polls, such as those of the finish, pass again.
  if (code == kJxProgressPoll && gPollsBeforeCancel >= 0 && gPollsBeforeCancel-- == 0) return kJxCancelled;
  return kJxOk;
}

}  // namespace

TEST(Drivers, ACancelledRunClosesOnceWithoutWriting) {
  EngineRun out(kJxTransferExport20);
  out.context->progress = progress;
  gPollsBeforeCancel = 2;
  for (const char* name : {"Name=A", "Name=B", "Name=C", "Name=D"})
    out.plugin.add(name + std::string("|_subType=0"));
  // The third poll comes after two gets, so A and B have been read while C and D have not.
  EXPECT_EQ(out.runExport(), kJxCancelled);
  // The engine keeps the code as the run's result and asks for the finish once.
  out.context->translatorResult = kJxCancelled;
  out.context->phase = kJxPhaseFinish;
  // The finish succeeds even though the run was cancelled. The close is marked unwritten, and
  // exportStarted goes back to 0.
  EXPECT_EQ(out.plugin.exportEntry(out.get()), kJxOk);
  EXPECT_EQ(out.plugin.text("TTCalls"), "create open get get close (unwritten) ");
  const std::uint8_t started = out.context->exportStarted;
  EXPECT_EQ(started, 0);

  EngineRun switched(kJxTransferIntermediate);
  switched.context->cancel = 1;
  switched.context->phase = kJxPhaseStart;
  EXPECT_EQ(switched.plugin.exportEntry(switched.get()), kJxCancelled);
  // The cancel switch is still 1 for this call. Only the version has changed, from 30 to 26, so
  // that alone explains the different result.
  switched.context->version = 26;
  EXPECT_EQ(switched.plugin.exportEntry(switched.get()), kJxOk) << "no cancel switch before version 27";
}

TEST(Drivers, ProgressGoesToTheEngineCallbackInOrder) {
  EngineRun out(kJxTransferIntermediate);
  out.context->progress = progress;
  // Both globals may hold values from an earlier test in the same process, so they are reset
  // before the run.
  gCodes.clear();
  gPollsBeforeCancel = -1;
  out.plugin.add("Name=A");
  out.plugin.add("Name=B");
  ASSERT_EQ(out.runExport(), kJxOk);
  // 1001 and 1002 are the two records as progress() notes them. A poll comes before each of them,
  // and one more follows the finish.
  const std::vector<std::int32_t> expected = {kJxProgressStart,
                                              kJxProgressTransferStart,
                                              kJxProgressReadStart,
                                              kJxProgressPoll,
                                              1001,
                                              kJxProgressPoll,
                                              1002,
                                              kJxProgressPoll,
                                              kJxProgressPoll,
                                              kJxProgressFinish,
                                              kJxProgressPoll};
  EXPECT_EQ(gCodes, expected);
}

TEST(Drivers, WarningsAndSoftFlagsShapeTheSessionLog) {
  // Without options A, C and D are logged and B is not, because of its flag 4. With
  // kJxOptionWarningsOnly1 only A remains, as it is the one record with a warning.
  const struct {
    std::uint32_t options;
    std::vector<std::string> lines, absent;
  } cases[] = {
      {0, {"Read: A\r\n    value cut to fit: Name\r\n", "Read: C\r\n", "Read: D\r\n"}, {"Read: B"}},
      {kJxOptionWarningsOnly1,
       {"Read: A\r\n    value cut to fit: Name\r\n"},
       {"Read: B", "Read: C", "Read: D"}},
  };
  for (const auto& c : cases) {
    EngineRun out(kJxTransferIntermediate);
    out.context->optionFlags = c.options;
    out.plugin.add("Name=A|!warn=Name");
    out.plugin.add("Name=B|!flags=4");
    out.plugin.add("Name=C|!flags=1");
    out.plugin.add("Name=D");
    ASSERT_EQ(out.runExport(), kJxOk);
    const std::string log = out.sessionLog();
    for (const auto& line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << line << " in " << log;
    for (const auto& line : c.absent) EXPECT_EQ(log.find(line), std::string::npos) << line << " in " << log;
    // The warning is counted in both cases, whatever the options let into the log.
    const std::int32_t changed = out.context->changedValueWarnings;
    EXPECT_EQ(changed, 1);
    DeleteFileA((testDir() / "session.log").string().c_str());
  }
  EngineRun in(kJxTransferIntermediate);
  in.plugin.importFields("Name=");
  ASSERT_EQ(in.runImport(), kJxOk);
  // Flag 4 affects only the log line, so B is still imported. C has flag 1: its reading was
  // logged, but the record does not arrive.
  EXPECT_EQ(in.plugin.text("TTImported"), "Name=A;\nName=B;\nName=D;\n") << "flag 1 keeps a record out";
}

TEST(Drivers, ARepeatingAppointmentIsFannedOutIntoItsOccurrencesInTheRange) {
  // The repeat pattern carries its first day as a day number in decimal text, 45290 for 1 January
  // 2024, a Monday.
  const std::string monday = std::to_string(day("20240101"));
  EngineRun out(kJxTransferIntermediate, 0);
  out.plugin.add("Name=Weekly|Date=20240101|_repBasic=" + monday);
  ASSERT_EQ(out.runExport(), kJxOk);

  EngineRun in(kJxTransferIntermediate, 0);
  // The range runs from 1 to 21 January, so a weekly Monday falls on the 1st, 8th and 15th. The
  // next one, on the 22nd, lies one day outside.
  in.context->rangeStart = in.context->repeatRangeStart = day("20240101");
  in.context->rangeEnd = in.context->repeatRangeEnd = day("20240121");
  in.plugin.importFields("Name=|Date=");
  ASSERT_EQ(in.runImport(), kJxOk);
  EXPECT_EQ(
      in.plugin.text("TTImported"),
      "fan:Name=Weekly;Date=20240101;\nfan:Name=Weekly;Date=20240108;\nfan:Name=Weekly;Date=20240115;\n");
  const std::string log = in.sessionLog();
  EXPECT_NE(log.find("Fanned out: Weekly"), std::string::npos) << log;
  std::size_t lines = 0;
  // Each search starts one character after the last hit, so every line is counted once and the
  // loop ends when nothing more is found.
  for (auto at = log.find("occurrence written"); at != std::string::npos;
       at = log.find("occurrence written", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << "a line after each occurrence but the last: " << log;
  const JXRecordAction action = in.context->recordAction;
  EXPECT_EQ(action, kJxActionFan);
}

TEST(Drivers, ASessionLogThatCannotBeWrittenAsksOrFails) {
  // The same failure takes two ways. An unattended run returns kJxDiskFull without showing a box,
  // while an attended one asks first, and the Cancel answer becomes kJxCancelled.
  for (const bool unattended : {true, false}) {
    EngineRun out(kJxTransferIntermediate);
    tess::copyText(out.context->intermediatePath, (testDir() / (unattended ? "a.jxi" : "b.jxi")).string());
    // Replaces the writable handle from the constructor with a read-only one, so the first write
    // to the session log fails.
    out.openLog(GENERIC_READ);
    if (unattended) out.context->optionFlags = kJxOptionUnattended;
    // The answer is set before the run, since the box comes up inside runExport and nobody is
    // there to click it.
    tess::test::setMessageBoxAnswer(IDCANCEL);
    tess::test::clearSeenMessageBoxes();
    EXPECT_EQ(out.runExport(), unattended ? kJxDiskFull : kJxCancelled);
    const auto boxes = tess::test::seenMessageBoxes();
    ASSERT_EQ(boxes.size(), unattended ? 0u : 1u);
    if (!unattended) {
      EXPECT_NE(boxes[0].text.find("cannot be written"), std::string::npos) << boxes[0].text;
    }
  }
}

TEST(Drivers, TheUserFilterKeepsTheRecordsItAccepts) {
  // The filter accepts records whose Name is Bob. The comparison ignores case, so bob passes too
  // and only Ann is dropped.
  tess::sdk::writeFilterFile({tess::sdk::record403("Bobs", tess::sdk::testing::textIs("Name", "Bob"))});
  EngineRun out(kJxTransferExport20);
  CJXFilter filter{};
  filter.compilable = 1;
  tess::copyText(filter.path, tess::sdk::filterFile());
  out.context->filter = &filter;
  // Both the filter pointer and its index must be set, since the constructor leaves the index at
  // -1.
  out.context->userFilterId = 0;
  for (const char* name : {"Name=Bob", "Name=Ann", "Name=bob"})
    out.plugin.add(name + std::string("|_subType=0"));
  ASSERT_EQ(out.runExport(), kJxOk);
  EXPECT_EQ(out.engineRecords(), 2);
  const std::int32_t filtered = out.context->droppedByFilter;
  EXPECT_EQ(filtered, 1);
  EXPECT_NE(out.sessionLog().find("Filtered out: Ann"), std::string::npos);
  EXPECT_EQ(filter.compiled, nullptr) << "the filter is freed at the finish";

  EngineRun session(kJxTransferExport20);
  session.context->sessionMode = 2;
  session.context->filter = &filter;
  session.context->userFilterId = 0;
  session.plugin.add("Name=Ann|_subType=0");
  // The engine still holds the records of the first run, so the check is for one more than before
  // and not for a total of one.
  const std::int32_t before = session.engineRecords();
  ASSERT_EQ(session.runExport(), kJxOk);
  EXPECT_EQ(session.engineRecords(), before + 1) << "a synchronisation session keeps what the filter rejects";
}

namespace {

std::vector<std::pair<UINT, LPARAM>> gMeter;

LRESULT CALLBACK meterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Notes only the two meter messages, so window creation and other traffic do not disturb the
  // comparison. Every message still goes on to the default procedure.
  if (message == kJxMeterStep || message == kJxMeterSetRange) gMeter.emplace_back(message, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST(Drivers, WithoutACallbackProgressGoesToTheEnginesWindowsAndTheirCancel) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA meterClass{};
  meterClass.lpfnWndProc = meterProc;
  meterClass.hInstance = instance;
  meterClass.lpszClassName = "TessTestMeter";
  RegisterClassA(&meterClass);
  const HWND meter =
      CreateWindowA("TessTestMeter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  const HWND dialog =
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  // For a child window the menu argument carries the control id, by which the driver can find the
  // text in the dialog. The initial text makes it visible that the run replaced it.
  const HWND text =
      CreateWindowA("STATIC", "before", WS_CHILD, 0, 0, 10, 10, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kJxProgressTextControl)), instance, nullptr);
  ASSERT_TRUE(meter && dialog && text);

  EngineRun out(kJxTransferIntermediate);
  out.context->progressMeter = meter;
  out.context->progressDialog = dialog;
  out.context->expectedRecords = 2;
  out.plugin.add("Name=A");
  out.plugin.add("Name=B");
  ASSERT_EQ(out.runExport(), kJxOk);
  // Two expected records give a range of 4, twice their number, and the export moves the meter one
  // step for each record.
  const std::vector<std::pair<UINT, LPARAM>> expected = {
      {kJxMeterSetRange, 4}, {kJxMeterStep, 0}, {kJxMeterStep, 0}};
  EXPECT_EQ(gMeter, expected);
  const std::int32_t range = out.context->meterRange;
  EXPECT_EQ(range, 4);
  // Starts with a text of its own, so the check cannot pass merely because GetWindowTextA left the
  // buffer untouched.
  char shown[16] = "x";
  GetWindowTextA(text, shown, sizeof shown);
  EXPECT_STREQ(shown, "") << "this build has no progress texts of its own";

  EngineRun cancelled(kJxTransferIntermediate);
  tess::copyText(cancelled.context->intermediatePath, (testDir() / "cancelled.jxi").string());
  cancelled.context->progressDialog = dialog;
  // The message is posted before the run and waits in this thread's queue until the driver looks
  // at its messages, as if the user had pressed Cancel at the start.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(cancelled.runExport(), kJxCancelled);
  DestroyWindow(dialog);
  DestroyWindow(meter);
}

TEST(Drivers, TheRecordBufferGrowsInStepsUpToItsLimit) {
  const std::string long1(20000, 'a'), long2(20000, 'b');
  EngineRun out(kJxTransferIntermediate);
  out.plugin.add("Name=Long|Note=" + long1);
  ASSERT_EQ(out.runExport(), kJxOk);

  EngineRun in(kJxTransferIntermediate);
  // Only Name is imported, but the whole record with its long note still has to fit the buffer
  // when it is read.
  in.plugin.importFields("Name=");
  ASSERT_EQ(in.runImport(), kJxOk) << "a record of 20000 bytes is read after two steps";
  EXPECT_EQ(in.plugin.text("TTImported"), "Name=Long;\n");

  EngineRun tooLarge(kJxTransferIntermediate);
  tess::copyText(tooLarge.context->intermediatePath, (testDir() / "large.jxi").string());
  // Two values of 20000 bytes make a record of more than 40000, which is over the limit. The
  // export already refuses it, so no import is needed to see the failure.
  tooLarge.plugin.add("Name=Large|Note=" + long1 + "|Date=" + long2);
  EXPECT_EQ(tooLarge.runExport(), kJxRecordTooLarge);
}
