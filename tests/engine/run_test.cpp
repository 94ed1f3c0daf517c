// The scenarios of a whole synchronisation, against the emulated phone and a PC application
// behind its plug-in. Every scenario starts from one run that has put Ann Smith (from the
// phone) and Bob Jones (from the PC) on both sides; it changes the sides, synchronises, checks
// both stores, and synchronises once more, which must write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "base/calendar.h"
#include "contracts/jx_status.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "phone/phone_seed.h"
#include "phone_model.h"
#include "run_fixture.h"
#include "sdk/repeat/next_occurrence.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

// Phone contact field ids.
constexpr std::uint8_t kLast = 0, kFirst = 1, kNote = 4;
// The long-note scenario expects exactly this many characters on the phone, so kLongNote has to
// stay longer than this for a cut to happen at all.
constexpr std::size_t kPhoneNoteLength = 150;

// Holds the ids of the two baseline records on both sides, so that a scenario can change or remove
// either record wherever it likes. The lookups go by last name and build a new PhoneModel from the
// store's path at each call, instead of keeping one across runs of the engine.
class Scenarios : public EngineRun {
 public:
  // Run this before any step that uses the four ids. The ids of the records added here are known
  // at once. Those of their partners, pcSmith and phoneJones, exist only after the engine has
  // written them, so they are looked up after the run. A failed ASSERT leaves only this function,
  // so a caller that must stop as well checks HasFatalFailure.
  void baseline() {
    smith = phoneAdd({{kLast, "Smith"}, {kFirst, "Ann"}});
    // Spouse has no counterpart on the phone; later checks use it to show that an update from the
    // phone leaves such a field in place.
    jones = pc_->add({{"Name", "Jones"}, {"First", "Bob"}, {"Spouse", "Eve"}});
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(phoneCount(), 2u);
    ASSERT_EQ(pc_->records().size(), 2u);
    for (const auto& [id, f] : pc_->records())
      if (f.at("Name") == "Smith") pcSmith = id;
    phoneJones = phoneIdOf("Jones");
  }

  std::uint32_t phoneIdOf(const std::string& last) {
    phone::PhoneModel model(phoneStore_);
    for (const auto& [id, record] : liveRecords(model.section(phone::kContacts)))
      if (record.fields.count(kLast) && record.fields.at(kLast).data == last) return id;
    // Zero stands for "no such contact"; otherwise the first match is returned, so the last name
    // should be unique when the id matters.
    return 0;
  }

  // The first names of the contacts with a last name, on each side.
  std::multiset<std::string> onPhone(const std::string& last) {
    // A multiset keeps duplicates: a doubled Ann Smith gives {"Ann", "Ann"}, which differs from
    // the expected {"Ann"}. A contact without a first name counts as an empty string instead of
    // being left out.
    std::multiset<std::string> names;
    phone::PhoneModel model(phoneStore_);
    for (const auto& [id, record] : liveRecords(model.section(phone::kContacts)))
      if (record.fields.count(kLast) && record.fields.at(kLast).data == last)
        names.insert(record.fields.count(kFirst) ? record.fields.at(kFirst).data : "");
    return names;
  }
  std::multiset<std::string> onPc(const std::string& name) {
    std::multiset<std::string> names;
    for (const auto& [id, f] : pc_->records())
      if (f.count("Name") && f.at("Name") == name) names.insert(f.count("First") ? f.at("First") : "");
    return names;
  }
  Fields pcRecord(const std::string& name) {
    for (const auto& [id, f] : pc_->records())
      if (f.count("Name") && f.at("Name") == name) return f;
    // With no match the result is empty, and a caller's at() on it throws, which fails the test.
    return {};
  }

  // The phone's records and their values (not the marks that a read may change).
  std::string phoneSnapshot() {
    // One line per live record: the id, then each field as id=text/number, so a first name Ann
    // appears as " 1=Ann/" followed by the field's number. As the id is part of the line, a record
    // replaced by an equal one under another id also shows as a difference.
    std::string out;
    phone::PhoneModel model(phoneStore_);
    for (const auto section : {phone::kContacts, phone::kToDos, phone::kAppointments})
      for (const auto& [id, record] : liveRecords(model.section(section))) {
        out += std::to_string(id) + ":";
        for (const auto& [field, value] : record.fields)
          out += " " + std::to_string(field) + "=" + value.data + "/" + std::to_string(value.number);
        out += "\n";
      }
    return out;
  }

  // Phone ids are numbers and PC ids are strings. On each side one id comes from the add and the
  // other from the lookup after the first run.
  std::uint32_t smith = 0, phoneJones = 0;
  std::string jones, pcSmith;
};

using Names = std::multiset<std::string>;
using Step = std::function<void(Scenarios&)>;

// The table runs against each plug-in: the double, Organizer's and Notes'.
enum class PlugIn { kDouble, kOrganizer, kNotes };

// Takes one plug-in out of a scenario. The loop compares plugIn alone; the reason is there for
// whoever reads the table.
struct Skip {
  PlugIn plugIn;
  const char* why;
};

// One row of the table. change runs after the baseline, then the engine runs, then check looks at
// both stores; check may synchronise again itself. The members are filled by position, so a row
// that names its sections must also spell out import before them.
struct Scenario {
  const char* what;
  Step change;
  Step check;
  bool import = false;
  // A row left at exactly this list goes through the contacts overload of synchronise, the one
  // that takes the import flag. A row with another list goes through the overload for sections,
  // where import has no effect.
  std::vector<std::int16_t> sections{phone::kEngineContacts};
  std::vector<Skip> skip;
};

// Fifty characters more than the phone's note takes.
const std::string kLongNote = std::string(200, 'n');

// Appointments from tomorrow on, so that every day is in any range.
std::int32_t day(int fromToday) {
  // The local date, not UTC, which near midnight can be a different day. Results are day numbers,
  // so day(3) - day(1) is 2 across the end of a month too.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return *dayNumber({now.wYear, now.wMonth, now.wDay}) + fromToday;
}

// Whole days from `first` on, held as one item.
sdk::Recurrence span(std::int32_t first, int days) {
  // The stop day is inclusive, hence the minus one: a span of 3 days from day 100 stops on day 102
  // with a duration of 3. The type stays at its default, because the span is carried by the
  // duration and not by a repeat.
  sdk::Recurrence rule;
  rule.start = first;
  rule.stop = first + days - 1;
  rule.duration = static_cast<std::int16_t>(days);
  return rule;
}

// The weekday flags are indexed from 0 while weekdayOfDay counts from 1, hence the minus one. The
// flag set is that of the first day itself, so the start is also the first occurrence.
sdk::Recurrence weeklyFrom(std::int32_t first) {
  sdk::Recurrence rule;
  rule.type = sdk::kRepeatWeeklyOnDays;
  rule.start = first;
  rule.days[static_cast<std::size_t>(sdk::weekdayOfDay(first) - 1)] = 1;
  return rule;
}

// Phone repeat kinds: 0 none, 5 daily, 6 weekly.
constexpr int kPhoneOnce = 0, kPhoneDaily = 5, kPhoneWeekly = 6;
constexpr std::uint8_t kPhoneStopDate = 19;
using Days = std::multiset<std::int32_t>;
using PhoneDays = std::multiset<std::pair<std::int32_t, int>>;
// A vector is built at start-up, and the rows below copy it, so it has to stay above kScenarios in
// this file.
const std::vector<std::int16_t> kAppointments{phone::kEngineAppointments};
// These mark the rows whose premise a plug-in cannot meet. The double has no rule it must break
// up, Organizer cannot be given a repeat on its side, and Notes takes a span of days but not a
// weekly rule, so it still runs the Course rows.
constexpr Skip kDoubleHoldsAll{PlugIn::kDouble, "the double holds every rule as it is"};
constexpr Skip kNoCalendarRule{PlugIn::kOrganizer, "Organizer's Calendar holds no repeat rule"};
constexpr Skip kNotesSpansOnly{PlugIn::kNotes, "Notes holds no rule but a span of days"};

// A span of days added on the PC and synchronised once.
std::string addCourse(Scenarios& s, int days) {
  // Synchronises inside the change step, so the engine already has a history of the rule and its
  // occurrences. The run that the table makes next then meets a change or a delete, not a new
  // record. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  const auto rule = span(day(2), days);
  const auto id = s.pc_->addAppointment("Course", day(2), &rule);
  EXPECT_TRUE(id);
  EXPECT_EQ(s.synchronise(kAppointments), 0);
  return id.value_or("");
}

// The phone-side counterpart of addCourse: one daily record from day(1) to day(3), which is three
// appointments on a PC that cannot hold the rule.
std::uint32_t addGym(Scenarios& s) {
  const std::uint32_t id = s.phoneAppointment("Gym", day(1), day(3));
  EXPECT_EQ(s.synchronise(kAppointments), 0);
  return id;
}

// The rows do not build on each other, because the stores are reset before each one. Dates are
// worked out inside the lambdas, when a row runs, and not when the table is built.
const Scenario kScenarios[] = {
    {"adds on either side reach the other", [](Scenarios&) {},
     [](Scenarios& s) {
       // The baseline's own run has done the work here. The run after the empty change must leave
       // the result as it is.
       EXPECT_EQ(s.onPhone("Jones"), Names{"Bob"});
       EXPECT_EQ(s.onPc("Smith"), Names{"Ann"});
     }},
    {"changes on either side reach the other",
     [](Scenarios& s) {
       s.pc_->change(s.jones, {{"First", "Robert"}});
       s.phoneChange(s.smith, kFirst, "Anne");
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.onPhone("Jones"), Names{"Robert"});
       EXPECT_EQ(s.onPc("Smith"), Names{"Anne"});
       EXPECT_EQ(s.pcRecord("Jones").at("Spouse"), "Eve") << "a field the phone lacks";
     }},
    {"deletes on either side reach the other",
     [](Scenarios& s) {
       s.pc_->remove(s.jones);
       s.phoneRemove(s.smith);
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.phoneCount(), 0u);
       EXPECT_TRUE(s.pc_->records().empty());
     }},
    {"equal records with a lost history are not doubled", [](Scenarios& s) { s.forgetHistory(); },
     [](Scenarios& s) {
       // With no history the engine can pair the records only by their values. Taken as new on
       // both sides, two and two would become four on each.
       EXPECT_EQ(s.phoneCount(), 2u);
       EXPECT_EQ(s.pc_->records().size(), 2u);
     }},
    {"equal records without any history are not doubled",
     [](Scenarios& s) {
       // Unlike the row before, Brown was entered separately on each side and has never been
       // through a run.
       s.forgetHistory();
       s.phoneAdd({{kLast, "Brown"}, {kFirst, "Cid"}});
       s.pc_->add({{"Name", "Brown"}, {"First", "Cid"}});
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.onPhone("Brown"), Names{"Cid"});
       EXPECT_EQ(s.onPc("Brown"), Names{"Cid"});
     }},
    {"a record changed on both sides is kept in both versions",
     [](Scenarios& s) {
       s.phoneChange(s.smith, kFirst, "Anne");
       s.pc_->change(s.pcSmith, {{"First", "Annie"}});
     },
     [](Scenarios& s) {
       // Neither version is dropped: each side keeps its own and gains the other's, so there are
       // two Smiths on both.
       EXPECT_EQ(s.onPhone("Smith"), (Names{"Anne", "Annie"}));
       EXPECT_EQ(s.onPc("Smith"), (Names{"Anne", "Annie"}));
     }},
    {"a change on the phone wins over a delete on the PC",
     [](Scenarios& s) {
       // The PC record behind pcSmith is gone after this step, so the check finds the returned
       // contact by name and not by its id.
       s.phoneChange(s.smith, kFirst, "Anne");
       s.pc_->remove(s.pcSmith);
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.onPhone("Smith"), Names{"Anne"});
       EXPECT_EQ(s.onPc("Smith"), Names{"Anne"});
     }},
    {"a change on the PC wins over a delete on the phone",
     [](Scenarios& s) {
       s.pc_->change(s.jones, {{"First", "Robert"}});
       s.phoneRemove(s.phoneJones);
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.onPhone("Jones"), Names{"Robert"});
       EXPECT_EQ(s.onPc("Jones"), Names{"Robert"});
     }},
    {"a value cut for the phone never flows back over the PC's",
     [](Scenarios& s) {
       s.pc_->change(s.jones, {{"Notes", kLongNote}});
     },
     [](Scenarios& s) {
       phone::PhoneModel model(s.phoneStore_);
       // Looked up by the id from the baseline, so this also shows that the note reached the
       // existing record and not a new one.
       EXPECT_EQ(liveRecords(model.section(phone::kContacts)).at(s.phoneJones).fields.at(kNote).data,
                 kLongNote.substr(0, kPhoneNoteLength));
       // A change on the phone afterwards leaves the PC's full note and its other fields alone.
       s.phoneChange(s.phoneJones, kFirst, "Robert");
       // The phone's record now counts as changed while it holds the 150-character note. An engine
       // that copied the whole record back would cut the PC's 200 characters to 150.
       ASSERT_EQ(s.synchronise(), 0);
       const Fields jones = s.pcRecord("Jones");
       EXPECT_EQ(jones.at("First"), "Robert");
       EXPECT_EQ(jones.at("Notes"), kLongNote);
       EXPECT_EQ(jones.at("Spouse"), "Eve");
     }},
    {"import replaces the phone's section",
     [](Scenarios& s) {
       s.pc_->add({{"Name", "Brown"}, {"First", "Cid"}});
       s.phoneAdd({{kLast, "Grey"}, {kFirst, "Dot"}});
     },
     [](Scenarios& s) {
       // Before the import the phone holds Smith, Jones and Grey, and the PC holds Smith, Jones
       // and Brown. Afterwards the phone has the PC's three, and Grey has not been sent to the PC.
       EXPECT_EQ(s.phoneCount(), 3u);
       EXPECT_EQ(s.onPhone("Grey"), Names{}) << "a record only the phone held";
       EXPECT_EQ(s.onPhone("Brown"), Names{"Cid"});
       EXPECT_EQ(s.onPhone("Smith"), Names{"Ann"});
       EXPECT_EQ(s.pc_->records().size(), 3u);
     },
     true},
    {"a repeat the phone can hold goes over as the rule",
     [](Scenarios& s) {
       const auto rule = weeklyFrom(day(1));
       ASSERT_TRUE(s.pc_->addAppointment("Standup", day(1), &rule));
     },
     [](Scenarios& s) {
       // One record with the weekly kind, not a row of single appointments.
       EXPECT_EQ(s.phoneAppointments("Standup"), (PhoneDays{{day(1), kPhoneWeekly}}));
       EXPECT_EQ(s.pc_->appointmentDays("Standup"), Days{day(1)});
     },
     false,
     kAppointments,
     {kNoCalendarRule, kNotesSpansOnly}},
    {"a repeat the phone cannot hold arrives as single occurrences",
     [](Scenarios& s) {
       const auto rule = span(day(2), 3);
       ASSERT_TRUE(s.pc_->addAppointment("Course", day(2), &rule));
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.phoneAppointments("Course"),
                 (PhoneDays{{day(2), kPhoneOnce}, {day(3), kPhoneOnce}, {day(4), kPhoneOnce}}));
       // The PC keeps its one item on day(2); the three single records on the phone must not come
       // back as new appointments.
       EXPECT_EQ(s.pc_->appointmentDays("Course"), Days{day(2)});
     },
     false,
     kAppointments,
     {kNoCalendarRule}},
    {"a change of the repeat on the PC replaces its occurrences",
     [](Scenarios& s) { s.pc_->changeRule(addCourse(s, 3), span(day(2), 2)); },
     [](Scenarios& s) {
       // The span shrinks from 3 days to 2, so the occurrence on day(4) has to go, while day(2)
       // and day(3) must appear once and not twice.
       EXPECT_EQ(s.phoneAppointments("Course"), (PhoneDays{{day(2), kPhoneOnce}, {day(3), kPhoneOnce}}));
     },
     false,
     kAppointments,
     {kNoCalendarRule}},
    {"deleting the repeat on the PC deletes its occurrences",
     [](Scenarios& s) { s.pc_->removeAppointment(addCourse(s, 3)); },
     [](Scenarios& s) {
       EXPECT_EQ(s.phoneAppointments("Course"), PhoneDays{});
       EXPECT_EQ(s.pc_->appointmentDays("Course"), Days{});
     },
     false,
     kAppointments,
     {kNoCalendarRule}},
    {"a repeat the PC cannot hold arrives there as single occurrences",
     [](Scenarios& s) { s.phoneAppointment("Gym", day(1), day(3)); },
     [](Scenarios& s) {
       // One daily record on the phone stands against three single appointments on the PC, and the
       // phone's record stays a rule.
       EXPECT_EQ(s.pc_->appointmentDays("Gym"), (Days{day(1), day(2), day(3)}));
       EXPECT_EQ(s.phoneAppointments("Gym"), (PhoneDays{{day(1), kPhoneDaily}}));
     },
     false,
     kAppointments,
     {kDoubleHoldsAll}},
    {"a change of the repeat on the phone replaces its occurrences on the PC",
     [](Scenarios& s) {
       // The phone holds a date as one number: year shifted by 16 bits, month by 8, then the day,
       // so 1 May 2026 is 0x07EA0501. Moving the stop from day(3) to day(2) leaves two of the
       // three occurrences. addGym is an argument of phoneChange, so its run is over before the
       // change is made.
       const Date d = *dateFromDayNumber(day(2));
       const auto stop = static_cast<std::uint32_t>((d.year << 16) | (d.month << 8) | d.day);
       s.phoneChange(phone::kAppointments, addGym(s), kPhoneStopDate,
                     phoneNumber(phone::FieldValue::kDate, stop));
     },
     [](Scenarios& s) {
       EXPECT_EQ(s.pc_->appointmentDays("Gym"), (Days{day(1), day(2)}));
     },
     false,
     kAppointments,
     {kDoubleHoldsAll}},
    {"deleting the repeat on the phone deletes its occurrences on the PC",
     [](Scenarios& s) { s.phoneRemove(addGym(s), phone::kAppointments); },
     [](Scenarios& s) { EXPECT_EQ(s.pc_->appointmentDays("Gym"), Days{}); },
     false,
     kAppointments,
     {kDoubleHoldsAll}},
};

class EveryPlugIn : public Scenarios, public ::testing::WithParamInterface<PlugIn> {
 public:
  // The flags choose the application behind pc_, so they are set before the base SetUp. With both
  // false it is the double.
  void SetUp() override {
    organizer = GetParam() == PlugIn::kOrganizer;
    notes = GetParam() == PlugIn::kNotes;
    Scenarios::SetUp();
  }
};

// SetUp runs once for each plug-in and not for each row, so the loop itself has to bring the
// stores back to empty.
TEST_P(EveryPlugIn, BringBothStoresIntoStep) {
  for (const auto& scenario : kScenarios) {
    if (std::any_of(scenario.skip.begin(), scenario.skip.end(),
                    [](const Skip& skip) { return skip.plugIn == GetParam(); }))
      continue;
    SCOPED_TRACE(scenario.what);
    resetStores();
    baseline();
    // An ASSERT that failed in baseline has only left baseline. Without this the scenario would
    // run on ids that may not be set.
    if (HasFatalFailure()) return;
    scenario.change(*this);
    if (HasFatalFailure()) return;
    const bool contacts = scenario.sections == std::vector<std::int16_t>{phone::kEngineContacts};
    ASSERT_EQ(contacts ? synchronise(scenario.import) : synchronise(scenario.sections), 0)
        << readFile(std::filesystem::path(engineDir_) / "JXDATA" / "Korvane.log");
    scenario.check(*this);

    // Taken after check and not before it, because a check may change the phone and synchronise
    // again.
    const std::string pc = pc_->snapshot();
    const std::string phone = phoneSnapshot();
    // This is an ordinary run even when the first was an import, so it also shows that an import
    // leaves a history the next run can work from.
    ASSERT_EQ(contacts ? synchronise() : synchronise(scenario.sections), 0);
    EXPECT_EQ(pc_->snapshot(), pc) << "the second run wrote to the PC";
    EXPECT_EQ(phoneSnapshot(), phone) << "the second run wrote to the phone";
  }
}

INSTANTIATE_TEST_SUITE_P(PlugIns, EveryPlugIn,
                         ::testing::Values(PlugIn::kDouble, PlugIn::kOrganizer, PlugIn::kNotes),
                         [](const auto& info) {
                           // The name becomes the last part of the test's name, as in
                           // PlugIns/EveryPlugIn.BringBothStoresIntoStep/Double, and may hold only
                           // letters, digits and underscores.
                           return info.param == PlugIn::kDouble
                                      ? "Double"
                                      : (info.param == PlugIn::kOrganizer ? "Organizer" : "Notes");
                         });

// A PC that cannot be read could look like an empty one, which would mean two deletes on the
// phone. The run must report an error and leave both contacts, and the next good run must not make
// up for the deletes either.
TEST_F(Scenarios, ASideThatFailedToReadIsNeverTakenAsDeleted) {
  baseline();
  double_->failReading(true);
  EXPECT_NE(synchronise(), 0);
  EXPECT_EQ(phoneCount(), 2u);
  double_->failReading(false);
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(phoneCount(), 2u);
  EXPECT_EQ(pc_->records().size(), 2u);
}

// The user's Cancel, passed on by the front end at a poll, while the phone is being read.
int g_polls = 0;
// The count goes up only for code 22, as the test on the code comes first. SendMessage returns
// after the window has handled the message, so the Cancel has been delivered before the engine
// goes on. The return value is 0 in every case; the message alone carries the Cancel.
int WINAPI cancelAtSecondPoll(int code, int window, int) {
  if (code == 22 && ++g_polls == 2)
    SendMessageA(reinterpret_cast<HWND>(static_cast<std::intptr_t>(window)), WM_COMMAND, IDCANCEL, 0);
  return 0;
}

TEST_F(Scenarios, ACancelDuringThePhoneReadStopsBeforeTheNextRecord) {
  baseline();
  phoneChange(smith, kFirst, "Anne");
  const std::string pc = pc_->snapshot();
  // The counter is a global, so it has to start from zero here for the second poll to be the one
  // that cancels.
  g_polls = 0;
  progress = cancelAtSecondPoll;
  EXPECT_EQ(synchronise(), kJxCancelled);
  EXPECT_EQ(g_polls, 2) << "the phone's read went on after the Cancel";
  EXPECT_EQ(pc_->snapshot(), pc);
  // Without this the next run would be handed the callback again. That run must still find Anne,
  // so a cancelled run may not use up the phone's change.
  progress = nullptr;
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Anne"});
}

// A refused write must not be recorded as done. If the history moved on regardless, the next run
// would see nothing left to send and the PC would stay at Ann.
TEST_F(Scenarios, HistoryAdvancesOnlyForAcceptedWrites) {
  baseline();
  phoneChange(smith, kFirst, "Anne");
  double_->refuseWrites(pcSmith);
  EXPECT_NE(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Ann"});
  // Refused once, the change is tried again by the next run.
  double_->refuseWrites("");
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Anne"});
  EXPECT_EQ(onPhone("Smith"), Names{"Anne"});
}

// The phone takes the changes it lists as soon as they are read: a run that fails after that
// leaves the next one to read every record, so none of them is missed.
TEST_F(Scenarios, AChangeListedBeforeAFailureIsNotMissed) {
  baseline();
  phoneChange(smith, kFirst, "Anne");
  double_->failReading(true);
  EXPECT_NE(synchronise(), 0);
  double_->failReading(false);
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Anne"});
}

// After a run in step the next reads only the records the phone lists as changed: a record
// whose value changed without the phone marking it is not read again.
TEST_F(Scenarios, AnUnmarkedRecordIsNotReadAgain) {
  baseline();
  phoneChange(smith, kFirst, "Anne");
  ASSERT_EQ(synchronise(), 0);
  ASSERT_EQ(onPc("Smith"), Names{"Anne"});
  // Edits the phone's file directly, because phoneChange would mark the record as changed, and an
  // unmarked change is what this test needs.
  auto store = nlohmann::json::parse(readFile(phoneStore_));
  bool edited = false;
  for (auto& [name, section] : store.items()) {
    if (!section.is_object() || !section.contains("records")) continue;
    for (auto& record : section["records"]) {
      if (record["id"] != smith) continue;
      // If the last run had left another mark, the record could be read for that reason and the
      // test would prove nothing.
      ASSERT_EQ(record["mark"], phone::kMarkSynced);
      for (auto& field : record["fields"])
        if (field["id"] == kFirst) {
          field["text"] = "Annie";
          edited = true;
        }
    }
  }
  // If nothing was edited, the PC would still show Anne and the check below would pass without
  // testing anything.
  ASSERT_TRUE(edited) << "the store's layout is not the one this test edits";
  writeFile(phoneStore_, store.dump());
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Anne"}) << "the unmarked record was read";
  // Changing the last name marks the record. Its first name then arrives as Annie, the value
  // slipped in above, which shows that the earlier run had not read it.
  phoneChange(smith, kLast, "Smyth");
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smyth"), Names{"Annie"}) << "a marked record is read whole";
}

// Two files synchronised with the phone's contacts: the phone keeps one set of change marks,
// and each file still gets every change made on the phone since its own last run.
TEST_F(Scenarios, TwoFilesOnTheSamePhoneEachGetItsChanges) {
  baseline();
  const std::string second = (testDir() / "second.json").string();
  // Reads the second file itself instead of going through pc_. A record without a name or first
  // name yields an empty string.
  const auto secondFirstNames = [&](const std::string& last) {
    Names names;
    const auto file = nlohmann::json::parse(readFile(second));
    for (const auto& r : file["records"])
      if (r["fields"].value("Name", "") == last) names.insert(r["fields"].value("First", ""));
    return names;
  };
  dataFile = second;
  // The first run against this file, which brings both contacts into it and gives it a history of
  // its own.
  ASSERT_EQ(synchronise(), 0);
  ASSERT_EQ(secondFirstNames("Smith"), Names{"Ann"});
  phoneChange(smith, kFirst, "Anne");
  dataFile.clear();
  // This run with the usual file settles the phone's mark on Smith, so the second file cannot rely
  // on that mark in its next run.
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(onPc("Smith"), Names{"Anne"});
  dataFile = second;
  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(secondFirstNames("Smith"), Names{"Anne"}) << "the second file missed the phone's change";
}

}  // namespace
}  // namespace tess::test

namespace tess::test {
namespace {

// To-dos and appointments between the phone and Organizer's To Do and Calendar sections.
class OrganizerSections : public EngineRun {
 public:
  void SetUp() override {
    organizer = true;
    EngineRun::SetUp();
  }
  // The records of one section of Organizer's file, read anew at each call. An unknown name gives
  // an empty array, so a loop over the result simply does nothing.
  nlohmann::json section(const std::string& name) {
    const auto file = nlohmann::json::parse(readFile(testDir() / "pc.json"));
    for (const auto& s : file["sections"])
      if (s["name"] == name) return s["records"];
    return nlohmann::json::array();
  }
};

// Field ids count separately for each record class, which is why the to-do's due date and the
// appointment's date are both 0.
constexpr std::uint8_t kToDoSubject = 4, kToDoDue = 0, kAppointmentDate = 0, kAppointmentSubject = 5;
constexpr std::uint32_t kMay1 = (2026u << 16) | (5u << 8) | 1u;
constexpr std::uint16_t kFrontEndRange[3] = {15, 60, 5};

// To-dos and appointments between the phone and each PC application's to-dos and calendar.
class Sections : public EngineRun, public ::testing::WithParamInterface<PlugIn> {
 public:
  void SetUp() override {
    organizer = GetParam() == PlugIn::kOrganizer;
    notes = GetParam() == PlugIn::kNotes;
    EngineRun::SetUp();
  }
  // Text of the first live record of the class, or empty when there is no record or no such field.
  // It suits this test because each class holds a single record.
  std::string phoneText(phone::RecordClass cls, std::uint8_t field) {
    phone::PhoneModel model(phoneStore_);
    const auto& records = liveRecords(model.section(cls));
    return records.empty() || !records.begin()->second.fields.count(field)
               ? std::string()
               : records.begin()->second.fields.at(field).data;
  }
};

TEST_P(Sections, ToDosAndAppointmentsGoBothWaysOnce) {
  using Subjects = std::multiset<std::string>;
  // The free function needs its full name here, since the member phoneText of this fixture hides
  // it.
  phoneAdd(phone::kToDos, {{kToDoSubject, tess::test::phoneText("Call Ann")},
                           {kToDoDue, phoneNumber(phone::FieldValue::kDate, kMay1)}});
  phoneAdd(phone::kAppointments, {{kAppointmentSubject, tess::test::phoneText("Dentist")},
                                  {kAppointmentDate, phoneNumber(phone::FieldValue::kDate, kMay1)}});
  const std::vector<std::int16_t> sections{phone::kEngineToDos, phone::kEngineAppointments};
  ASSERT_EQ(synchronise(sections), 0) << readFile(testDir() / "engine" / "JXDATA" / "Korvane.log");
  EXPECT_EQ(pc_->subjects(phone::kEngineToDos), Subjects{"Call Ann"});
  EXPECT_EQ(pc_->subjects(phone::kEngineAppointments), Subjects{"Dentist"});

  const std::string before = pc_->snapshot();
  ASSERT_EQ(synchronise(sections), 0);
  EXPECT_EQ(pc_->snapshot(), before) << "the second run wrote to the PC";
  EXPECT_EQ(liveRecords(phone::PhoneModel(phoneStore_).section(phone::kToDos)).size(), 1u);

  // Both pairs have a history by now, so the new subjects must update the phone's records.
  pc_->renameFirst(phone::kEngineToDos, "Call Anne");
  pc_->renameFirst(phone::kEngineAppointments, "Dentist at ten");
  ASSERT_EQ(synchronise(sections), 0) << readFile(testDir() / "engine" / "JXDATA" / "Korvane.log");
  EXPECT_EQ(phoneText(phone::kToDos, kToDoSubject), "Call Anne");
  EXPECT_EQ(phoneText(phone::kAppointments, kAppointmentSubject), "Dentist at ten");
}

INSTANTIATE_TEST_SUITE_P(PlugIns, Sections, ::testing::Values(PlugIn::kOrganizer, PlugIn::kNotes),
                         [](const auto& info) {
                           return info.param == PlugIn::kOrganizer ? "Organizer" : "Notes";
                         });

// The date range of appointments (the front end's 15, 60 and 5): only appointments from 15
// days before today to 60 days after it are synchronised; those outside stay where they are,
// on either side, and are neither sent, nor taken as deleted, nor doubled.
TEST_F(OrganizerSections, AppointmentsOutsideTheDateRangeStayWhereTheyAre) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::int32_t today = *dayNumber({now.wYear, now.wMonth, now.wDay});
  const auto dateIn = [&](std::int32_t days) {
    const Date d = *dateFromDayNumber(today + days);
    return phoneNumber(phone::FieldValue::kDate,
                       static_cast<std::uint32_t>((d.year << 16) | (d.month << 8) | d.day));
  };
  const auto addOnPhone = [&](const char* subject, std::int32_t days) {
    return phoneAdd(phone::kAppointments, {{kAppointmentSubject, tess::test::phoneText(subject)},
                                           {kAppointmentDate, dateIn(days)}});
  };
  const auto onPcCalendar = [&] {
    std::multiset<std::string> subjects;
    for (const auto& r : section("Calendar")) subjects.insert(r.value("Description", ""));
    return subjects;
  };
  // Counts appointments, and hides the fixture's phoneCount within this test.
  const auto phoneCount = [&] {
    return liveRecords(phone::PhoneModel(phoneStore_).section(phone::kAppointments)).size();
  };
  // Against a range of 15 days back and 60 ahead, -30 and +90 fall outside, while -14 and +7 fall
  // inside. Two of the four should therefore reach the Calendar.
  addOnPhone("Last month", -30);
  addOnPhone("Fortnight ago", -14);
  const std::uint32_t nextWeek = addOnPhone("Next week", 7);
  addOnPhone("In a quarter", 90);
  const std::vector<std::int16_t> appointments{phone::kEngineAppointments};
  using Subjects = std::multiset<std::string>;

  std::copy(std::begin(kFrontEndRange), std::end(kFrontEndRange), range);
  ASSERT_EQ(synchronise(appointments), 0);
  EXPECT_EQ(onPcCalendar(), (Subjects{"Fortnight ago", "Next week"}));
  EXPECT_EQ(phoneCount(), 4u);
  const std::string organizer = readFile(testDir() / "pc.json");
  ASSERT_EQ(synchronise(appointments), 0);
  EXPECT_EQ(readFile(testDir() / "pc.json"), organizer) << "the second run wrote to Organizer";

  // Paired while in the range, then outside it: neither side's record is taken as deleted.
  std::fill(std::begin(range), std::end(range), 0);
  // With the range words at 0 there is no limit, so the other two appointments go over as well and
  // all four are paired.
  ASSERT_EQ(synchronise(appointments), 0);
  ASSERT_EQ(onPcCalendar().size(), 4u);
  std::copy(std::begin(kFrontEndRange), std::end(kFrontEndRange), range);
  ASSERT_EQ(synchronise(appointments), 0);
  // Two of the four pairs are outside the range again. Taken as deleted they would bring a count
  // down to 2, and taken as new they would push it above 4.
  EXPECT_EQ(onPcCalendar().size(), 4u);
  EXPECT_EQ(phoneCount(), 4u);
  // Moved out of the range on one side only: its partner is neither deleted nor changed.
  phoneChange(phone::kAppointments, nextWeek, kAppointmentDate, dateIn(90));
  // The phone's record is now at +90, outside the range, while its partner in the Calendar is
  // still at +7, inside it. The engine may not treat that partner as an orphan to delete, nor send
  // it to the phone as a fifth appointment.
  ASSERT_EQ(synchronise(appointments), 0);
  EXPECT_EQ(onPcCalendar().count("Next week"), 1u);
  EXPECT_EQ(phoneCount(), 4u);
}

}  // namespace
}  // namespace tess::test
