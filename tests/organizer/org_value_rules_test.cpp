// The Organizer file's value rules on whole records: alarms, durations, notes, emptied values,
// a second section of a kind, records out of range, to-do dates, multi-values and repeats.

#include <cstring>
#include <filesystem>

#include "contracts/jx_repeat.h"
#include "org_translation_fixture.h"
#include "organizer/values/field_names.h"
#include "sdk/support/option_file.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

// Builds the bytes of a rule for the engine's `_repBasic` value. `start` and `stop` are day
// numbers counted from 1900-01-01 as day 0, and a stop of -1 is passed where no last day is given.
// Members without a parameter stay 0, except the frequency, which is 1.
std::string rule(std::int16_t type, std::int32_t start, std::int32_t stop, std::int16_t duration = 1) {
  RepeatRule r{};
  r.type = type;
  r.start = start;
  r.stop = stop;
  r.frequency = 1;
  r.duration = duration;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class ValueRules : public TranslationTest {
 protected:
  // Hides the base class's `use`, hence the qualified call. It also resets `_repBasic` to a rule
  // of type 0, so a test that needs another rule must set it after calling this.
  void use(std::int16_t category, std::int16_t subtype = 0) {
    TranslationTest::use(category, subtype);
    setEngineValue("_repBasic", rule(0, 0, -1));
  }
  // Wraps section texts, separated by commas, into a whole data file. The file id 7 is also the
  // second number of the `__UniqID` pairs in these tests, and [1, 7] is the id that the engine
  // sees as "1|7".
  static std::string file(const std::string& sections) {
    return R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 7, "sections": [)" + sections +
           "]}";
  }
};

// The alarm is the `Alarm Time` of the linked record moved by `Offset` minutes, back when `Before`
// is set and forward otherwise. 00:10 less 30 minutes is 23:40 on the 14th, 23:55 plus 10 is 00:05
// on the 16th, and 2880 minutes before 09:00 on the 15th is 09:00 on the 13th. `Hidden` turns
// DisplayAlarm to 0 but keeps the date and time.
TEST_F(ValueRules, AlarmsReadFromTheirOwnAlarmRecordAcrossDays) {
  // The second record has no alarm and must not show the first one's.
  useFile(file(R"(
    {"name": "Calendar", "kind": 256, "records": [
      {"id": 1, "__UniqID": [1, 7], "__fAlarm": 1, "alarm": [11, 7], "Date Time - Sta": "2024-03-15 00:10:00"},
      {"id": 2, "__UniqID": [2, 7], "__fAlarm": 1, "alarm": [12, 7], "Date Time - Sta": "2024-03-15 23:55:00"},
      {"id": 3, "__UniqID": [3, 7], "__fAlarm": 1, "alarm": [13, 7], "Date Time - Sta": "2024-03-15 09:00:00"},
      {"id": 4, "__UniqID": [4, 7], "Date Time - Sta": "2024-03-15 09:00:00"}]},
    {"name": "__REMINDER", "kind": 2048, "records": [
      {"id": 11, "__UniqID": [11, 7], "Owner": [1, 7], "Alarm Time": "2024-03-15 00:10:00", "Offset": 30, "Before": 1},
      {"id": 12, "__UniqID": [12, 7], "Owner": [2, 7], "Alarm Time": "2024-03-15 23:55:00", "Offset": 10, "Hidden": 1},
      {"id": 13, "__UniqID": [13, 7], "Owner": [3, 7], "Alarm Time": "2024-03-15 09:00:00", "Offset": 2880, "Before": 1,
       "Message": "Pack"}]})"));
  use(kAppointments);
  // The time is asked for first, as a field map may order it.
  const auto records =
      read({{"AlarmTime", 'T'}, {"AlarmDate", 'D'}, {"DisplayAlarm", 'B'}, {"AlarmMessage", 'A'}});
  ASSERT_EQ(records.size(), 4u);
  const struct {
    const char *date, *time, *shown, *message;
  } expected[] = {{"20240314", "2340", "1", ""},
                  {"20240316", "0005", "0", ""},
                  {"20240313", "0900", "1", "Pack"},
                  {"", "", "0", ""}};
  // Rows are matched by position, which relies on the records of one section being read in file
  // order. The last row shows that an entry without an alarm gives empty texts and "0", not the
  // values of the record read before it.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(records[i].at("AlarmDate"), expected[i].date) << i;
    EXPECT_EQ(records[i].at("AlarmTime"), expected[i].time) << i;
    EXPECT_EQ(records[i].at("DisplayAlarm"), expected[i].shown) << i;
    EXPECT_EQ(records[i].at("AlarmMessage"), expected[i].message) << i;
  }
}

// The alarm is given as a date and time of its own, here 15 hours before the entry starts, and
// must come back unchanged although it falls on another day.
TEST_F(ValueRules, WrittenAlarmReadsBackAsGiven) {
  use(kAppointments);
  const std::string id = write(kActionAdd, {{"Subject", 'A', "Dentist"},
                                            {"StartDateTime", 'D', "20240315"},
                                            {"Time", 'T', "0900"},
                                            {"DisplayAlarm", 'B', "1"},
                                            {"AlarmDate", 'D', "20240314"},
                                            {"AlarmTime", 'T', "1800"},
                                            {"AlarmMessage", 'A', "Tomorrow"}});
  ASSERT_FALSE(id.starts_with("error")) << id;
  reopen();
  auto records = read({{"AlarmDate", 'D'}, {"AlarmTime", 'T'}, {"DisplayAlarm", 'B'}, {"AlarmMessage", 'A'}});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("AlarmDate"), "20240314");
  EXPECT_EQ(records[0].at("AlarmTime"), "1800");
  EXPECT_EQ(records[0].at("DisplayAlarm"), "1");
  EXPECT_EQ(records[0].at("AlarmMessage"), "Tomorrow");

  // A change moves the alarm it has.
  ASSERT_FALSE(write(kActionChange, {{"AlarmTime", 'T', "1930"}}, id).starts_with("error"));
  reopen();
  records = read({{"AlarmDate", 'D'}, {"AlarmTime", 'T'}});
  // Only the time was given in the change, so the date must still be the one written first, and
  // the alarm must not move to the day of the entry.
  EXPECT_EQ(records[0].at("AlarmDate"), "20240314");
  EXPECT_EQ(records[0].at("AlarmTime"), "1930");
}

// From 22:00 to midnight is 120 minutes and from there to 01:30 another 90, so the first entry
// lasts 210. The times alone, without the dates, would put its end before its start.
TEST_F(ValueRules, TimesAndDurations) {
  useFile(file(R"(
    {"name": "Calendar", "kind": 256, "records": [
      {"id": 1, "__UniqID": [1, 7], "Date Time - Sta": "2024-03-15 22:00:00", "Date Time - End": "2024-03-16 01:30:00"},
      {"id": 2, "__UniqID": [2, 7], "Date Time - Sta": "2024-03-15 08:00:00", "Date Time - End": "2024-03-15 08:00:00"}]})"));
  use(kAppointments);
  const auto records = read({{"ItemDuration", 'N'}, {"Time", 'T'}, {"EndDate", 'D'}, {"EndTime", 'T'}});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("ItemDuration"), "210") << "the dates count too";
  EXPECT_EQ(records[0].at("EndDate"), "20240316");
  EXPECT_EQ(records[1].at("Time"), "") << "08:00 to 08:00 is an untimed entry";
}

// An entry may be read with an end on the next day, as in the test above, but one written from a
// start and a duration is held to its day: 23:00 plus 120 minutes would be 01:00, and the end
// becomes 23:55 instead.
TEST_F(ValueRules, NewEntriesWithoutTimesAndEndsPastMidnight) {
  use(kAppointments);
  ASSERT_FALSE(write(kActionAdd, {{"Subject", 'A', "All day"}, {"StartDateTime", 'D', "20240315"}})
                   .starts_with("error"));
  ASSERT_FALSE(write(kActionAdd, {{"Subject", 'A', "Late"},
                                  {"StartDateTime", 'D', "20240315"},
                                  {"Time", 'T', "2300"},
                                  {"ItemDuration", 'N', "120"}})
                   .starts_with("error"));
  reopen();
  const auto records = read({{"Time", 'T'}, {"EndTime", 'T'}, {"EndDate", 'D'}});
  ASSERT_EQ(records.size(), 2u);
  // With no time given, the entry reads as untimed, yet it still has an end: 08:00 on its own day,
  // in line with the 08:00 to 08:00 form of an untimed entry.
  EXPECT_EQ(records[0].at("Time"), "");
  EXPECT_EQ(records[0].at("EndTime"), "0800");
  EXPECT_EQ(records[0].at("EndDate"), "20240315");
  EXPECT_EQ(records[1].at("Time"), "2300");
  EXPECT_EQ(records[1].at("EndTime"), "2355");
}

// An opening brace alone does not make a note RTF; the text must begin with the `\rtf` mark. The
// backslashes are doubled because the raw string is JSON, so the stored note holds `{\rtf1
// Hello\par World}`, whose `\par` is read as a CR LF pair.
TEST_F(ValueRules, NotesAreRtfOnlyWhenTheySayRtf) {
  useFile(file(R"(
    {"name": "Calendar", "kind": 256, "records": [
      {"id": 1, "__UniqID": [1, 7], "Date Time - Sta": "2024-03-15 09:00:00", "Notes": "{braces} stay plain"},
      {"id": 2, "__UniqID": [2, 7], "Date Time - Sta": "2024-03-15 09:00:00", "Notes": "{\\rtf1 Hello\\par World}"}]})"));
  use(kAppointments);
  const auto records = read({{"Notes", 'A'}});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("Notes"), "{braces} stay plain");
  EXPECT_EQ(records[1].at("Notes"), "Hello\r\nWorld");
}

// The dumped lines of the note under `title` in the trace log: the text in double quotes, each
// line without the time that the log puts before it.
std::vector<std::string> dumpOf(const std::string& log, const std::string& title) {
  std::vector<std::string> lines;
  bool inDump = false;
  // Takes only lines that end in CR LF; an unfinished last line is left out.
  for (std::size_t at = 0, end = 0; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = log.substr(at, end - at);
    // The time prefix is looked for only at the start of a line, with its ": " at position 12 or
    // less. A ": " further along belongs to the text and stays.
    if (const auto stamp = line.find(": "); stamp != std::string::npos && stamp < 13)
      line.erase(0, stamp + 2);
    // The order of these three steps matters. The title is tested last, so its own line is not
    // collected, and the empty line is tested first, so it ends the dump without being added. The
    // time is already removed, so a line holding nothing else counts as empty. If the title never
    // appears, the result is an empty list.
    if (inDump && line.empty()) break;
    if (inDump) lines.push_back(line);
    if (line.starts_with(title + ", strlen=")) inDump = true;
  }
  return lines;
}

// Runs the same write and read on both sides of the limit: at 50 the log must not mention the
// dump, and at 51 it must hold one for the write and one for the read.
TEST_F(ValueRules, NotesAreDumpedToTheTraceLogAboveVerbosity50) {
  const auto trace = tess::test::testDir() / "OtTrace.log";
  for (const int verbosity : {50, 51}) {
    tess::test::writeFile(tess::test::testDir() / "jxoptcfg.cfg",
                          "[JXWIN]\r\nTranslatorLogVerbosity=" + std::to_string(verbosity) + "\r\n");
    JXOptSetDir((tess::test::testDir().string() + "\\").c_str());
    // Removes the log of the previous pass, so that the search sees only lines made at this
    // verbosity.
    DeleteFileA(trace.string().c_str());
    // Puts the empty template back, so that the second pass does not find the first pass's record
    // and the count of 1 below holds.
    useFile(tess::test::readFile(tess::test::binDir() / "orgfil32.jx"));
    use(kAppointments);
    ASSERT_FALSE(write(kActionAdd, {{"Subject", 'A', "Dentist"},
                                    {"StartDateTime", 'D', "20240315"},
                                    {"Notes", 'A', "Bring\nthe card"}})
                     .starts_with("error"));
    reopen();
    ASSERT_EQ(read({{"Notes", 'A'}}).size(), 1u);
    // At the lower verbosity there may be no log file at all, which counts as an empty log.
    const std::string log = std::filesystem::exists(trace) ? tess::test::readFile(trace) : "";
    if (verbosity == 50) {
      EXPECT_EQ(log.find("RTF from"), std::string::npos) << log;
      continue;
    }
    const auto written = dumpOf(log, "RTF from Orrin to Lotus");
    const auto stored = dumpOf(log, "RTF from Lotus to Orrin");
    ASSERT_FALSE(written.empty()) << log;
    EXPECT_EQ(stored, written) << "the note is read back as it was written";
    EXPECT_TRUE(written.front().starts_with("\"{")) << written.front();
    EXPECT_TRUE(written.back().ends_with("\\00\"")) << "the final NUL, escaped, closes the text";
    std::string joined;
    for (const auto& line : written) {
      EXPECT_LE(line.size(), 74u) << "a line is broken once it passes 70 characters: " << line;
      joined += line;
    }
    EXPECT_NE(joined.find("Bring\\0a"), std::string::npos) << "bytes outside 32-126 are escaped: " << joined;
  }
}

// An empty text in a change is a value like any other and clears the field, whereas a field that
// the change does not name is kept. The phone and the entry's times are therefore first seen to be
// stored, then emptied by name.
TEST_F(ValueRules, EmptiedPhoneAndTimeAreNotKept) {
  use(kContacts);
  const std::string contact =
      write(kActionAdd, {{"Last Name", 'A', "Byron"}, {"Phone", 'A', "(555) 123 x7"}});
  use(kAppointments);
  const std::string entry = write(kActionAdd, {{"Subject", 'A', "Talk"},
                                               {"StartDateTime", 'D', "20240315"},
                                               {"Time", 'T', "1400"},
                                               {"EndTime", 'T', "1500"}});
  reopen();

  use(kContacts);
  EXPECT_EQ(read({{"Phone", 'A'}})[0].at("Phone"), "(555) 123 x7");
  ASSERT_FALSE(write(kActionChange, {{"Phone", 'A', ""}}, contact).starts_with("error"));
  use(kAppointments);
  ASSERT_FALSE(write(kActionChange, {{"Time", 'T', ""}, {"EndTime", 'T', ""}}, entry).starts_with("error"));
  reopen();

  use(kContacts);
  EXPECT_EQ(read({{"Phone", 'A'}})[0].at("Phone"), "");
  use(kAppointments);
  const auto records = read({{"Time", 'T'}, {"ItemDuration", 'N'}});
  EXPECT_EQ(records[0].at("Time"), "");
  // The entry ran from 14:00 to 15:00. With both times emptied nothing is left of the 60 minutes,
  // so the duration is 0 rather than the old value.
  EXPECT_EQ(records[0].at("ItemDuration"), "0");
}

// Two sections of one kind hold a record each, so both ids together show that a change searches
// beyond the first section it meets. The changes return an empty id because the records keep
// theirs.
TEST_F(ValueRules, ChangesAndDeletesFindRecordsOfEverySection) {
  useFile(file(R"(
    {"name": "Business", "kind": 1024, "records": [{"id": 1, "__UniqID": [1, 7], "Last Name": "Ada"}]},
    {"name": "Private", "kind": 1024, "records": [{"id": 2, "__UniqID": [2, 7], "Last Name": "Bo"}]},
    {"name": "__REMINDER", "kind": 2048})"));
  use(kContacts);
  auto records = read({{"Last Name", 'A'}, {"SectionName", 'A'}});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("SectionName"), "Private")
      << "sections are read in the reverse of the file's order";
  EXPECT_EQ(records[1].at("SectionName"), "Business");

  for (const char* id : {"1|7", "2|7"})
    EXPECT_EQ(write(kActionChange, {{"Company", 'A', "Changed"}}, id), "") << id;
  reopen();
  for (const auto& r : read({{"Company", 'A'}})) EXPECT_EQ(r.at("Company"), "Changed") << r.at("id");
  EXPECT_EQ(remove("1|7"), kJxOk);
  reopen();
  records = read({{"Last Name", 'A'}});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("Last Name"), "Bo");
}

// The two kinds treat old dates differently. A Planner entry of 1900 is passed over and reading
// goes on to the next one, while a Calendar entry of 1850 is read but flagged by EndRead as not to
// be written.
TEST_F(ValueRules, RecordsBeforeTheYear1900) {
  useFile(file(R"(
    {"name": "Planner", "kind": 512, "records": [
      {"id": 1, "__UniqID": [1, 7], "Date Time - Sta": "1900-06-01 00:00:00"},
      {"id": 2, "__UniqID": [2, 7], "Date Time - Sta": "2024-06-01 00:00:00"}]},
    {"name": "Calendar", "kind": 256, "records": [
      {"id": 3, "__UniqID": [3, 7], "Date Time - Sta": "1850-06-01 09:00:00"}]})"));
  use(kAppointments, kPlannerSubtype);
  auto records = read({});
  ASSERT_EQ(records.size(), 1u) << "a Planner entry of 1900 is not read";
  EXPECT_EQ(records[0].at("id"), "2|7");

  use(kAppointments);
  // The steps are made by hand because the fixture's `read` accepts the no-write flag without
  // reporting it and does not return the context's record action.
  OrgFile calendar(ctx_.get());
  ASSERT_EQ(calendar.Init(ctx_.get()), kJxOk);
  ASSERT_EQ(calendar.Open(ctx_.get(), kOpenForReading), kJxOk);
  ASSERT_EQ(calendar.ReadNextRecord(ctx_.get()), kJxOk);
  EXPECT_EQ(calendar.EndRead(ctx_.get()), kJxFlagNoWrite);
  const std::int16_t action = ctx_->recordAction;
  EXPECT_EQ(action, 8) << "RANGE";
}

// The cases cover four rules. A start missing from the record is taken from the engine's value; if
// that is empty too, the due date serves as start. A missing due date takes the start. A start
// after the due date is drawn back to it, so 10 March with a due date of 1 March gives 1 March
// twice.
TEST_F(ValueRules, ToDoDatesAreSettled) {
  use(kToDos);
  const struct {
    const char* engineStart;  // the engine's StartDateTime, when the record gives no start field
    std::vector<FieldValue> given;
    const char *start, *due;
  } cases[] = {
      {"20240225", {{"EndDateTime", 'D', "20240301"}}, "20240225", "20240301"},
      {"", {{"EndDateTime", 'D', "20240301"}}, "20240301", "20240301"},
      {"", {{"StartDateTime", 'D', "20240305"}}, "20240305", "20240305"},
      {"", {{"StartDateTime", 'D', "20240310"}, {"EndDateTime", 'D', "20240301"}}, "20240301", "20240301"},
  };
  for (const auto& c : cases) {
    // Set in each round, even to an empty text, so that the start of the first case does not carry
    // over into the later ones.
    setEngineValue("StartDateTime", c.engineStart);
    std::vector<FieldValue> values = c.given;
    values.push_back({"Subject", 'A', "Task"});
    const std::string id = write(kActionAdd, values);
    ASSERT_FALSE(id.starts_with("error")) << id;
    const auto records = read({{"StartDateTime", 'D'}, {"EndDateTime", 'D'}});
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().at("StartDateTime"), c.start) << c.engineStart;
    EXPECT_EQ(records.back().at("EndDateTime"), c.due) << c.engineStart;
    // Leaves no task behind, so that `back()` in the next round is the task just written. The
    // session is not reopened, so the id works within the session that made it.
    ASSERT_EQ(remove(id), kJxOk);
  }
}

// Spaces around the commas are not part of a value, so "a, b,  c" comes back evenly spaced. A
// shorter list does not replace a longer one: changing "p, q, x" to "x" puts x in the place of p,
// keeps q, and lists x only once.
TEST_F(ValueRules, MultiValuesAreListsOfTexts) {
  use(kContacts);
  const std::string id = write(kActionAdd, {{"Last Name", 'A', "Byron"}, {"Categories", 'A', "a, b,  c"}});
  reopen();
  EXPECT_EQ(read({{"Categories", 'A'}})[0].at("Categories"), "a, b, c");
  ASSERT_EQ(write(kActionChange, {{"Categories", 'A', "p, q, x"}}, id), "");
  ASSERT_EQ(write(kActionChange, {{"Categories", 'A', "x"}}, id), "");
  reopen();
  EXPECT_EQ(read({{"Categories", 'A'}})[0].at("Categories"), "x, q");
}

// The write gives no KeyID, so the 2 read back is not a value the test has supplied.
TEST_F(ValueRules, PlannerKeysAreMatchedWithoutRegardToCase) {
  use(kAppointments, kPlannerSubtype);
  ASSERT_FALSE(write(kActionAdd, {{"Subject", 'A', "TRAINING"}, {"StartDateTime", 'D', "20240701"}})
                   .starts_with("error"));
  reopen();
  const auto records = read({{"KeyID", 'N'}, {"EndDateTime", 'D'}});
  EXPECT_EQ(records[0].at("KeyID"), "2");
  EXPECT_EQ(records[0].at("EndDateTime"), "20240701") << "a Planner entry without an end lasts one day";
}

// Asks only whether a rule can be kept as one repeating record; nothing is written. An anniversary
// takes type 5 at frequency 1, but not at 2. A Planner entry takes type 0 over several days, and
// type 1 when a stop day is given, but no exclusions. The plain Calendar row of type 2 is fanned
// out.
TEST_F(ValueRules, RepeatsThatOrganizerHolds) {
  ctx_->category = kAppointments;
  const struct {
    std::int16_t subtype;
    std::int16_t type, frequency, duration;
    std::int32_t stop;
    std::int16_t exclusions;
    JXStatus expected;
  } cases[] = {
      {kAnniversarySubtype, 5, 1, 1, -1, 0, kJxOk},
      {kAnniversarySubtype, 5, 2, 1, -1, 0, kOrgRepeatFannedOut},
      {kAnniversarySubtype, 2, 1, 1, -1, 0, kOrgRepeatFannedOut},
      {kPlannerSubtype, 0, 1, 5, -1, 0, kJxOk},
      {kPlannerSubtype, 1, 1, 1, 45000, 0, kJxOk},
      {kPlannerSubtype, 1, 1, 1, -1, 0, kOrgRepeatFannedOut},
      {kPlannerSubtype, 0, 1, 1, -1, 1, kOrgRepeatFannedOut},
      {0, 2, 1, 1, -1, 0, kOrgRepeatFannedOut},
  };
  for (const auto& c : cases) {
    ctx_->subtypeOrFolder = c.subtype;
    OrgFile file(ctx_.get());
    ASSERT_EQ(file.Init(ctx_.get()), kJxOk);
    ASSERT_EQ(file.Open(ctx_.get(), kOpenForWriting), kJxOk);
    JXRepeatRule r{};
    r.basic.type = c.type;
    r.basic.frequency = c.frequency;
    r.basic.duration = c.duration;
    r.basic.stop = c.stop;
    r.basic.exclusionCount = c.exclusions;
    EXPECT_EQ(file.CanStoreRepeat(r), c.expected) << c.subtype << " type " << c.type;
    file.Close(ctx_.get());
  }
}

TEST_F(ValueRules, YearlyAnniversaryIsOneRecordThatRepeats) {
  use(kAppointments, kAnniversarySubtype);
  // The 99 years from 1900 to 1998 have 24 leap days, which makes 36135 + 24 = 36159 for 1 January
  // 1999. 12 June is 162 days later, hence 36321.
  const std::int32_t day = 36321;  // 1999-06-12
  setEngineValue("_repBasic", rule(5, day, -1));
  {
    // The block destroys the writing object before reopen() ends the session that its context
    // points to.
    OrgFile file(ctx_.get());
    ASSERT_EQ(file.Init(ctx_.get()), kJxOk);
    ASSERT_EQ(file.Open(ctx_.get(), kOpenForWriting), kJxOk);
    ASSERT_EQ(file.BeginWrite(ctx_.get(), kActionAdd, 0), kJxOk);
    ASSERT_EQ(file.PutField(ctx_.get(), kActionAdd, {"Subject", 'A'}, "Wedding"), kJxOk);
    ASSERT_EQ(file.PutField(ctx_.get(), kActionAdd, {"StartDateTime", 'D'}, "20240101"), kJxOk)
        << "a repeating record takes its dates from its rule";
    JXRepeatRule r{};
    // The temporary string lives until the end of this statement, so its bytes are still valid
    // while they are copied. `basic` must not be larger than RepeatRule, or the copy would read
    // past them.
    std::memcpy(&r.basic, rule(5, day, -1).data(), sizeof r.basic);
    // rule() leaves these two at 0, so the day and month of 12 June are filled in to agree with
    // `start`.
    r.basic.dayOfPeriod = 12;
    r.basic.month = 6;
    ASSERT_EQ(file.PutRepeat(ctx_.get(), kActionAdd, r), kJxOk);
    std::string id;
    ASSERT_EQ(file.EndWrite(ctx_.get(), kActionAdd, 0, id), kJxOk);
    file.Close(ctx_.get());
  }
  reopen();
  OrgFile file(ctx_.get());
  ASSERT_EQ(file.Init(ctx_.get()), kJxOk);
  ASSERT_EQ(file.Open(ctx_.get(), kOpenForReading), kJxOk);
  ASSERT_EQ(file.ReadNextRecord(ctx_.get()), kJxOk);
  std::string date;
  EXPECT_EQ(file.GetField(ctx_.get(), {"StartDateTime", 'D'}, date), kJxOk);
  // The date comes from the rule's start, not from the 20240101 that was put into the field.
  EXPECT_EQ(date, "19990612");
  JXRepeatRule read{};
  bool repeats = false;
  ASSERT_EQ(file.GetRepeat(ctx_.get(), read, repeats), kJxOk);
  EXPECT_TRUE(repeats);
  // The stored rule is packed: its members are copied before they are compared.
  const int type = read.basic.type, start = read.basic.start, month = read.basic.month,
            dayOfMonth = read.basic.dayOfPeriod;
  EXPECT_EQ(type, 5);
  EXPECT_EQ(start, day);
  EXPECT_EQ(month, 6);
  EXPECT_EQ(dayOfMonth, 12);
  // The repeat is one stored record, not one for each year, so nothing follows it.
  EXPECT_EQ(file.ReadNextRecord(ctx_.get()), kJxEndOfFile);
  file.Close(ctx_.get());
}

// Both functions change the text in place, so each gets its own copy of the value. The directions
// can differ: a Priority of 3 becomes 2 towards the engine but stays 3 from it. 47 minutes drop to
// 45 both ways, and the incoming text is also padded to four characters.
TEST_F(ValueRules, AdjustedValues) {
  const struct {
    std::int16_t category, subtype;
    const char* name;
    const char* value;
    const char* outgoing;  // towards the engine
    const char* incoming;  // from the engine
  } cases[] = {
      {kAppointments, kPlannerSubtype, "Row", "9", "1", "1"},
      {kAppointments, kPlannerSubtype, "Row", "8", "8", "8"},
      {kAppointments, kPlannerSubtype, "KeyID", "", "2", "2"},
      {kToDos, 0, "Priority", "3", "2", "3"},
      {kToDos, 0, "Priority", "7", "2", "2"},
      {kAppointments, 0, "ItemDuration", "47", "45", "  45"},
      {kAppointments, 0, "Time", "0937", "0935", "0937"},
      // Kana readings keep their letters for a user whose language is not Japanese.
      {kContacts, 0, "KanaName", "\x82\xE2\x82\xDC", "\x82\xE2\x82\xDC", "\x82\xE2\x82\xDC"},
  };
  for (const auto& c : cases) {
    ctx_->category = c.category;
    ctx_->subtypeOrFolder = c.subtype;
    OrgFile file(ctx_.get());
    ASSERT_EQ(file.Init(ctx_.get()), kJxOk);
    ASSERT_EQ(file.Open(ctx_.get(), kOpenForWriting), kJxOk);
    std::string out = c.value, in = c.value;
    file.AdjustOutgoingField(ctx_.get(), c.name, out);
    file.AdjustIncomingField(ctx_.get(), c.name, in);
    EXPECT_EQ(out, c.outgoing) << c.name << " " << c.value;
    EXPECT_EQ(in, c.incoming) << c.name << " " << c.value;
    file.Close(ctx_.get());
  }
  // An empty code and "3" stand for each other, so importing and then exporting an empty code
  // gives it back; "12" passes through the import unchanged.
  EXPECT_EQ(OrgFile::ImportCoded(""), "3");
  EXPECT_EQ(OrgFile::ExportCoded("3"), "");
  EXPECT_EQ(OrgFile::ImportCoded("12"), "12");
}

}  // namespace
}  // namespace tess::organizer::test
