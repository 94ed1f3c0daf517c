// Translations of the Organizer file object: every section kind written, read back, changed,
// replaced and deleted, and the value rules that only show on a whole record.

#include <cstring>

#include "contracts/jx_repeat.h"
#include "org_translation_fixture.h"
#include "organizer/values/field_names.h"

namespace tess::organizer::test {
namespace {

// A repeat rule of no repeat, as the engine carries it for appointments and to-dos.
std::string singleRule() {
  // The struct is handed over as raw bytes, so it starts zeroed: a member left unset, such as the
  // type, reaches the engine as 0.
  RepeatRule rule{};
  rule.frequency = 1;
  rule.duration = 1;
  return std::string(reinterpret_cast<const char*>(&rule), sizeof rule);
}

// `section` only labels failure messages. `category` and `subtype` pick the section kind: To Do
// and Calls share kToDos and differ by subtype alone.
struct KindCase {
  const char* section;
  std::int16_t category;
  std::int16_t subtype;
  std::vector<FieldValue> record;
  std::vector<FieldValue> change;  // what a change sets, read back as it is set
};

// Texts are in the form that reading gives back, since expectRecord compares them exactly:
// Categories has one space after the comma, because extra spaces are not returned. A field named
// in a change must also stand in the record, or the test would neither merge it into its expected
// values nor read it.
std::vector<KindCase> kindCases() {
  return {
      {"Calendar",
       kAppointments,
       0,
       {{"Subject", 'A', "Review"},
        {"StartDateTime", 'D', "20240315"},
        {"Time", 'T', "0930"},
        {"EndTime", 'T', "1045"},
        {"Location", 'A', "Room 4"},
        {"Categories", 'A', "Work, Travel"},
        {"Notes", 'A', "Bring the {draft}"}},
       {{"Location", 'A', "Room 9"}, {"Time", 'T', "1000"}, {"EndTime", 'T', "1130"}}},
      {"To Do",
       kToDos,
       0,
       {{"Subject", 'A', "Call the bank"},
        {"StartDateTime", 'D', "20240301"},
        {"EndDateTime", 'D', "20240305"},
        {"Priority", 'N', "1"}},
       {{"Subject", 'A', "Call the bank again"}, {"Priority", 'N', "3"}}},
      {"Address",
       kContacts,
       0,
       {{"First Name", 'A', "Ada"},
        {"Last Name", 'A', "Byron"},
        {"Company", 'A', "Engines Ltd"},
        {"Phone", 'A', "[44] (20) 7946 0000 x12"},
        {"E-mail", 'A', "ada@example.org"},
        {"Salutation", 'A', "Lady"},
        {"Notes", 'A', "Met at the fair"}},
       {{"Company", 'A', "Analytical Engines"}, {"Phone", 'A', "(555) 123"}}},
      {"Calls",
       kToDos,
       kCallsSubtype,
       {{"Subject", 'A', "Supplier"},
        {"StartDateTime", 'D', "20240410"},
        {"Last Name", 'A', "Smith"},
        {"Phone", 'A', "555 0101"}},
       {{"Phone", 'A', "555 0102"}}},
      {"Planner",
       kAppointments,
       kPlannerSubtype,
       {{"Subject", 'A', "Vacation"},
        {"StartDateTime", 'D', "20240701"},
        {"EndDateTime", 'D', "20240710"},
        {"Row", 'N', "2"}},
       {{"Row", 'N', "5"}}},
      {"Notepad",
       kJournal,
       0,
       {{"Title", 'A', "Ideas"}, {"Text", 'A', "Tabs\tand braces {}"}, {"Categories", 'A', "Home"}},
       {{"Title", 'A', "More ideas"}}},
      {"Anniversary",
       kAppointments,
       kAnniversarySubtype,
       {{"Subject", 'A', "Wedding"}, {"StartDateTime", 'D', "19990612"}},
       {{"Subject", 'A', "Our wedding"}}},
  };
}

class SectionKinds : public TranslationTest {
 protected:
  void use(const KindCase& c) {
    TranslationTest::use(c.category, c.subtype);
    setEngineValue("_repBasic", singleRule());
  }
};

// `at` throws for a field that was not read, so `read` must come from a call that named all of
// `values`. Extra entries such as "id" are ignored.
void expectRecord(const Record& read, const std::vector<FieldValue>& values, const char* section) {
  for (const auto& v : values) EXPECT_EQ(read.at(v.name), v.text) << section << " " << v.name;
}

// The kinds run one after another in the same data file. Each round deletes its record at the end,
// and the counts of 1 rely on no other record of that kind being there.
TEST_F(SectionKinds, EveryKindIsWrittenReadBackChangedReplacedAndDeleted) {
  for (const auto& c : kindCases()) {
    use(c);
    const std::string id = write(kActionAdd, c.record);
    ASSERT_FALSE(id.empty() || id.starts_with("error")) << c.section << ": " << id;
    reopen();
    auto records = read(names(c.record));
    ASSERT_EQ(records.size(), 1u) << c.section;
    EXPECT_EQ(records[0].at("id"), id) << c.section;
    expectRecord(records[0], c.record, c.section);

    // A change keeps what it does not name.
    std::vector<FieldValue> changed = c.record;
    // For Calendar this turns Room 4, 0930 and 1045 into Room 9, 1000 and 1130, while Subject,
    // Categories and Notes keep their first values.
    for (const auto& v : c.change)
      for (auto& field : changed)
        if (field.name == v.name) field.text = v.text;
    const std::string afterChange = write(kActionChange, c.change, id);
    // Unlike after an add, an empty id passes here: a change that keeps the record's id may hand
    // back none.
    ASSERT_FALSE(afterChange.starts_with("error")) << c.section << ": " << afterChange;
    reopen();
    records = read(names(c.record));
    ASSERT_EQ(records.size(), 1u) << c.section;
    expectRecord(records[0], changed, c.section);
    // The id is taken from the record as read, so the replacement does not depend on whether the
    // change kept it.
    const std::string current = records[0].at("id");

    // A replacement leaves one record, and the engine learns its new id.
    const std::string replaced = write(kActionReplace, c.record, current);
    ASSERT_FALSE(replaced.empty() || replaced.starts_with("error")) << c.section << ": " << replaced;
    EXPECT_NE(replaced, current) << c.section;
    reopen();
    records = read(names(c.record));
    ASSERT_EQ(records.size(), 1u) << c.section;
    EXPECT_EQ(records[0].at("id"), replaced) << c.section;
    expectRecord(records[0], c.record, c.section);

    EXPECT_EQ(remove(replaced), kJxOk) << c.section;
    reopen();
    EXPECT_TRUE(read({}).empty()) << c.section;
    // A second delete of the same id must report an error, so a missing record is not taken for a
    // deleted one.
    EXPECT_EQ(remove(replaced), kJxOrganizerReadError) << c.section;
  }
}

}  // namespace
}  // namespace tess::organizer::test
