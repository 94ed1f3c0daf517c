// Every category but mail through the built plug-in's JXImport and JXExport, as the engine drives
// them: records written and read back equal in a full export, then one changed and one deleted,
// which the next session's fast export reports and nothing else.
#include <windows.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../../organizer/plugin_harness.h"
#include "base/bounded_text.h"
#include "notes/session/notes_status.h"
#include "notes_plugin_run.h"
#include "notes_session_fixture.h"

namespace tess::test {
namespace {

using organizer::harness::Field;
using organizer::harness::PluginRun;
using organizer::harness::Values;
namespace harness = organizer::harness;

struct Category {
  const char* name;
  std::int16_t id;
  std::vector<Field> fields;
  const char* key;  // the field that the change rewrites
  std::vector<Values> records;
};

void PrintTo(const Category& c, std::ostream* out) { *out << c.name; }

const Category kCategories[] = {
    {"Calendar",
     notes::kCategoryCalendar,
     {{"Subject", 'A'},
      {"CalendarDate", 'D'},
      {"CalendarDateTime", 'T'},
      {"EndDateTime", 'T'},
      {"Body", 'A'}},
     "Subject",
     {{{"Subject", "Review"},
       {"CalendarDate", "20010314"},
       {"CalendarDateTime", "0930"},
       {"EndDateTime", "1030"},
       {"Body",
        "Bring the figures\x1F"
        "and the plan"}},  // the engine's line break
      {{"Subject", "Lunch"},
       {"CalendarDate", "20010315"},
       {"CalendarDateTime", "1200"},
       {"EndDateTime", "1300"}},
      {{"Subject", "Dentist"},
       {"CalendarDate", "20010316"},
       {"CalendarDateTime", "0800"},
       {"EndDateTime", "0830"}}}},
    {"ToDo",
     notes::kCategoryToDo,
     {{"Subject", 'A'}, {"DueDateTime", 'D'}, {"DUESTATE", 'B'}, {"Importance", 'N'}},
     "Subject",
     {{{"Subject", "Call Bob"}, {"DueDateTime", "20010320"}, {"DUESTATE", "0"}, {"Importance", "1"}},
      {{"Subject", "Pay rent"}, {"DueDateTime", "20010401"}, {"DUESTATE", "1"}, {"Importance", "2"}},
      {{"Subject", "Read book"}, {"DueDateTime", "20010402"}, {"DUESTATE", "0"}, {"Importance", "3"}}}},
    {"Contacts",
     notes::kCategoryAddress,
     {{"LastName", 'A'}, {"FirstName", 'A'}, {"MailAddress", 'A'}, {"OfficePhoneNumber", 'A'}},
     "LastName",
     {{{"LastName", "Doe"}, {"FirstName", "Jane"}, {"MailAddress", "jane@example.org"}},
      {{"LastName", "Roe"}, {"FirstName", "Rick"}, {"OfficePhoneNumber", "+44 20 7946 0000"}},
      {{"LastName", "Poe"}, {"FirstName", "Ed"}}}},
    {"Journal",
     notes::kCategoryJournal,
     {{"Subject", 'A'}, {"Body", 'A'}},
     "Subject",
     {{{"Subject", "Day one"}, {"Body", "Rain"}},
      {{"Subject", "Day two"}, {"Body", "Sun"}},
      {{"Subject", "Day three"}, {"Body", "Fog"}}}},
};

class CategoryThroughExports : public NotesPluginSession, public ::testing::WithParamInterface<Category> {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    database("Names", "", R"(, "forms": [{"name": "Person", "alias": "Person"}])");
    database("mail\\jsmith", "", "", "0000A1B200000789");
    database("Journal", "");
  }

  // One synchronisation session of the plug-in; `since` is the engine's stamp of the last one.
  std::unique_ptr<PluginRun> session(std::int32_t since = 0) {
    return beginNotesRun(binDir(), {binDir() / "jxx_LNts.fil", configDir(), testDir(), GetParam().id, since,
                                    nullptr, error1, error2});
  }

  // The records the plug-in hands the engine, by unique id, with the fields it gave a value; each
  // is handed over once.
  std::map<std::string, Values> exported(PluginRun& run) {
    std::vector<Values> records;
    EXPECT_EQ(run.exportRecords(GetParam().id, 0, fields(), records), kJxOk) << error1;
    std::map<std::string, Values> byId;
    for (auto& r : records) {
      const std::string id = r["_UniqueID"];
      r.erase("_UniqueID");
      for (auto it = r.begin(); it != r.end();) it = it->second.empty() ? r.erase(it) : std::next(it);
      EXPECT_TRUE(byId.emplace(id, r).second) << id << " was handed over twice";
    }
    return byId;
  }

  JXStatus imported(PluginRun& run, const std::vector<std::pair<std::uint32_t, Values>>& records,
                    std::vector<std::string>& ids) {
    return run.importRecords(GetParam().id, 0, fields(), records, ids);
  }

  const std::vector<Field>& fields() const { return GetParam().fields; }

  // Stamps count whole seconds of the clock: waits for the next one, so that the writes of the
  // next session fall after the stamp that this one left.
  static void nextSecond() {
    SYSTEMTIME start{}, now{};
    ::GetSystemTime(&start);
    do {
      ::Sleep(20);
      ::GetSystemTime(&now);
    } while (now.wSecond == start.wSecond);
  }

  char error1[kJxErrorTextSize] = {}, error2[kJxErrorTextSize] = {};
};

TEST_P(CategoryThroughExports, IsWrittenReadBackChangedAndDeletedInSlowAndFastExports) {
  const Category& c = GetParam();
  std::vector<std::string> ids;
  std::int32_t stamp = 0;
  {
    auto run = session();
    std::vector<std::pair<std::uint32_t, Values>> adds;
    for (const auto& r : c.records) adds.push_back({harness::kAdd, r});
    ASSERT_EQ(imported(*run, adds, ids), kJxOk) << error1;
    ASSERT_EQ(ids.size(), c.records.size());

    const auto all = exported(*run);
    ASSERT_EQ(all.size(), c.records.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      ASSERT_EQ(all.count(ids[i]), 1u) << ids[i];
      Values values = all.at(ids[i]);
      EXPECT_EQ(values["_Delta"], "A") << i;  // a full export reports every record as added
      values.erase("_Delta");
      EXPECT_EQ(values, c.records[i]) << i;
    }
    stamp = run->newStamp();
    ASSERT_NE(stamp, 0);
  }
  nextSecond();

  Values changed = c.records[0];
  changed[c.key] = "Changed";
  {
    auto run = session(stamp);
    Values change = changed, removal = {{"_UniqueID", ids[1]}};
    change["_UniqueID"] = ids[0];
    std::vector<std::string> accepted;
    ASSERT_EQ(imported(*run, {{harness::kChange, change}, {harness::kDelete, removal}}, accepted), kJxOk)
        << error1;
  }
  {
    auto run = session(stamp);
    auto delta = exported(*run);
    // The stamp counts whole seconds and is the time of the last write, so a record written in
    // that second may come again; nothing else that stayed as it was may.
    for (const auto& [id, values] : delta) EXPECT_TRUE(id == ids[0] || id == ids[1] || id == ids[2]) << id;
    ASSERT_EQ(delta.count(ids[0]), 1u);
    EXPECT_NE(delta[ids[0]]["_Delta"], "D");
    delta[ids[0]].erase("_Delta");
    EXPECT_EQ(delta[ids[0]], changed);
    ASSERT_EQ(delta.count(ids[1]), 1u);
    EXPECT_EQ(delta[ids[1]]["_Delta"], "D");

    const auto all = exported(*session());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.count(ids[1]), 0u);
    Values untouched = all.at(ids[2]);
    untouched.erase("_Delta");
    EXPECT_EQ(untouched, c.records[2]);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCategory, CategoryThroughExports, ::testing::ValuesIn(kCategories),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tess::test
