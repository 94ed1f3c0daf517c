// The database layer against the Notes stand-in: opening categories, the kind of
// synchronisation, the record walk and the import writes.
#include <string>

#include "lncpp.h"
#include "notes/rules/item_tables.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"
#include "notes_session_fixture.h"

namespace tess::test {
namespace {

using notes::C_LotusNotes_Access;

std::string item(const char* name, const char* type, const std::string& values, int flags = 4) {
  return std::string(R"({"name": ")") + name + R"(", "type": ")" + type + R"(", "flags": )" +
         std::to_string(flags) + R"(, "values": )" + values + "}";
}

std::string note(int id, const std::string& unid, const std::string& items,
                 const char* modified = "2001-03-01 09:00:00.00 0 0", const std::string& extra = "") {
  return R"({"id": )" + std::to_string(id) + R"(, "unid": ")" + unid +
         R"(", "created": "2001-03-01 09:00:00.00 0 0", )" + R"("modified": ")" + modified +
         R"(", "items": [)" + items + "]" + extra + "}";
}

std::string form(const char* name) { return item("Form", "text", std::string("[\"") + name + "\"]"); }

constexpr char kUnid1[] = "00AB00CD1122334400000001000000A1";
constexpr char kUnid2[] = "00AB00CD1122334400000001000000A2";
constexpr char kUnid3[] = "00AB00CD1122334400000001000000A3";
constexpr char kUnid4[] = "00AB00CD1122334400000001000000A4";
constexpr char kUnid5[] = "00AB00CD1122334400000001000000A5";

class NotesStore : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    database("Names",
             note(4, kUnid1, form("Person") + "," + item("LastName", "text", R"(["Doe"])")) + "," +
                 note(8, kUnid2, form("Person")) + "," + note(12, kUnid3, form("Company")) + "," +
                 note(16, kUnid4, form("Memo")),
             R"(, "forms": [{"name": "Person", "alias": "Person"}])");
    ASSERT_EQ(begin(), kJxOk);
  }

  // Walks the category to its end: the records' ids and statuses, "skip" for a skipped one.
  std::vector<std::string> walk(C_LotusNotes_Access& access) {
    std::vector<std::string> seen;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t status = -1;
      const JXStatus result = access.GetNextRecord(&status);
      if (result == kJxEndOfFile) break;
      if (result == notes::kRecordSkip) {
        seen.push_back("skip");
        continue;
      }
      const char* id = nullptr;
      EXPECT_EQ(result, kJxOk);
      access.GetRecordID(&id);
      seen.push_back(std::string(id).substr(30) + ":" + std::to_string(status));
    }
    return seen;
  }
};

TEST_F(NotesStore, ASlowExportOfTheAddressBookSelectsItsPeople) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryAddress, 0, nullptr, notes::kOpenExport), kJxOk);
  std::int32_t kind = -1;
  ASSERT_EQ(access.SetSyncMode(&kind), kJxOk);
  EXPECT_EQ(kind, notes::kSyncRepaired);  // no earlier session: a full resynchronisation
  std::int32_t count = 0;
  ASSERT_EQ(access.GetRecordCount(&count, "Person", nullptr, nullptr), kJxOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(walk(access), (std::vector<std::string>{"A1:3", "A2:3"}));

  ASSERT_EQ(access.Close(notesConfig()), kJxOk);
  EXPECT_EQ(state().read("Settings", "PreviousNamesDB", ""), "Names");
  // The next session finds the same address book in the state file: no resynchronisation.
  notes::EndNotesSession();
  ASSERT_EQ(begin(), kJxOk);
  C_LotusNotes_Access again;
  ASSERT_EQ(again.OpenCategory(0, notes::kCategoryAddress, 0, nullptr, notes::kOpenExport), kJxOk);
  ASSERT_EQ(again.SetSyncMode(&kind), kJxOk);
  EXPECT_EQ(kind, notes::kSyncSlow);
}

TEST_F(NotesStore, AFailedSearchOrAnUnopenedDatabaseIsNeverAnEmptyOne) {
  C_LotusNotes_Access access;
  std::int32_t count = 7;
  EXPECT_EQ(access.GetRecordCount(&count, "Person", nullptr, nullptr), kJxCannotReadRecord);

  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryAddress, 0, nullptr, notes::kOpenExport), kJxOk);
  std::int32_t kind = -1;
  access.SetSyncMode(&kind);
  LNStandinFailCall(1, LNERR_DATABASE_DAMAGED);
  EXPECT_EQ(access.GetRecordCount(&count, "Person", nullptr, nullptr), kJxCannotReadRecord);
}

TEST_F(NotesStore, OpeningFailuresMapToTheirStatuses) {
  const struct {
    LNSTATUS notes;
    JXStatus result;
  } cases[] = {{259, kJxDatabaseMissing},
               {6408, kJxNotesBadPassword},
               {2055, kJxServerNotResponding},
               {88, kJxCannotOpenDatabase},
               {553, kJxCannotOpenDatabase}};
  for (const auto& [status, result] : cases) {
    C_LotusNotes_Access access;
    LNStandinFailCall(1, status);
    EXPECT_EQ(access.openDatabase("Names", nullptr), result) << status;
  }
  C_LotusNotes_Access access;
  EXPECT_EQ(access.OpenCategory(0, 5, 0, nullptr, notes::kOpenExport), kJxCannotAccessDatabaseApp);
  EXPECT_EQ(
      access.OpenCategory(notes::kAddressBook129, notes::kCategoryAddress, 0, nullptr, notes::kOpenExport),
      notes::kJxAddressBookRefuses129);
}

class NotesCalendarStore : public NotesStore {
 protected:
  void SetUp() override {
    NotesStore::SetUp();
    const std::string start = item("CalendarDateTime", "datetimes", R"(["2001-03-14 09:30:00.00 0 0"])");
    const char* after = "2001-03-05 10:00:00.00 0 0";
    database(
        "mail\\jsmith",
        note(4, kUnid1, form("Appointment") + "," + start, after) + "," +
            note(8, kUnid2, form("Memo"), after) + "," + note(12, kUnid3, form("Appointment"), after) + "," +
            note(16, kUnid4, form("Appointment") + "," + start + "," + item("RepeatUnit", "text", R"(["D"])"),
                 after) +
            "," + note(20, kUnid5, "", after, R"(, "deleted": true)") + "," +
            note(24, "00AB00CD1122334400000001000000A6", form("Appointment") + "," + start),
        "", "0000A1B200000789");
    state().write("Settings", "PreviousMailDBID", "0000A1B200000789");
    notes::EndNotesSession();
    ASSERT_EQ(begin(), kJxOk);
  }
};

TEST_F(NotesCalendarStore, AFastExportReportsChangesSkipsAndDeletions) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryCalendar, 0, nullptr, notes::kOpenExport), kJxOk);
  notes::notesGlobal()->sinceTime = 983440800;  // 2001-03-01 10:00 UTC
  std::int32_t kind = -1;
  ASSERT_EQ(access.SetSyncMode(&kind), kJxOk);
  ASSERT_EQ(kind, notes::kSyncFast);
  std::int32_t count = 0;
  ASSERT_EQ(access.GetRecordCount(&count, "Appointment", nullptr, nullptr), kJxOk);
  EXPECT_EQ(count, 5);
  // A memo fails the formula; an entry without a start reads as deleted; a repeating one is
  // skipped; the deletion stub is deleted.
  EXPECT_EQ(walk(access), (std::vector<std::string>{"A1:3", "skip", "A3:2", "skip", "A5:2"}));
}

// Neither a deletion nor passed over: the walk ends with a failed read, so that the engine takes
// nothing of this listing as deleted and the next run reads the entry again.
TEST_F(NotesCalendarStore, AnEntryThatCannotBeOpenedIsAFailedReadNotADeletion) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryCalendar, 0, nullptr, notes::kOpenExport), kJxOk);
  notes::notesGlobal()->sinceTime = 983440800;
  std::int32_t kind = -1, count = 0;
  access.SetSyncMode(&kind);
  ASSERT_EQ(access.GetRecordCount(&count, "Appointment", nullptr, nullptr), kJxOk);
  LNStandinFailCall(1, LNERR_DATABASE_DAMAGED);  // the first entry's open
  std::int32_t status = -1;
  EXPECT_EQ(access.GetNextRecord(&status), kJxCannotReadRecord);
  EXPECT_EQ(status, -1);
}

TEST_F(NotesStore, RecordsAreCreatedFoundAndDeleted) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryAddress, 0, nullptr, notes::kOpenImport), kJxOk);
  ASSERT_EQ(access.CreateRecord(), kJxOk);
  ASSERT_EQ(access.CreateField("LastName", "Smith", notes::kTypeText, notes::kItemSummary), kJxOk);
  std::string id;
  ASSERT_EQ(access.CommitRecord(&id), kJxOk);
  ASSERT_EQ(id.size(), 32u);

  C_LotusNotes_Access other;
  ASSERT_EQ(other.OpenCategory(0, notes::kCategoryAddress, 0, nullptr, notes::kOpenImport), kJxOk);
  ASSERT_EQ(other.FindRecord(id.c_str()), kJxOk);
  const char* text = nullptr;
  ASSERT_EQ(other.GetField("LastName", &text, 'A', 0), kJxOk);
  EXPECT_STREQ(text, "Smith");
  EXPECT_EQ(other.DeleteRecord(id.c_str()), kJxOk);
  EXPECT_EQ(other.FindRecord(id.c_str()), notes::kRecordDeleted);
  EXPECT_EQ(other.FindRecord("00AB00CD11223344000000010000FFFF"), notes::kRecordDeleted);
  EXPECT_EQ(other.FindRecord("not an id"), notes::kRecordDeleted);
}

class NotesRepeatStore : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    const std::string start = item("CalendarDateTime", "datetimes", R"(["2001-03-14 09:30:00.00 0 0"])");
    const std::string dates =
        item("RepeatDates", "datetimes", R"(["2001-03-14 09:30:00.00 0 0", "2001-03-21 09:30:00.00 0 0"])");
    database("mail\\jsmith",
             note(4, kUnid1,
                  form("Appointment") + "," +
                      item("RepeatIds", "text", std::string("[\"") + kUnid2 + "\", \"" + kUnid3 + "\"]") +
                      "," + dates) +
                 "," +
                 note(8, kUnid2, form("Appointment") + "," + start, "2001-03-01 09:00:00.00 0 0",
                      std::string(R"(, "parent": ")") + kUnid1 + "\"") +
                 "," +
                 note(12, kUnid3, form("Appointment") + "," + start, "2001-03-01 09:00:00.00 0 0",
                      std::string(R"(, "parent": ")") + kUnid1 + "\"") +
                 "," + note(16, kUnid4, form("Appointment")) + "," +
                 note(20, kUnid5, form("Appointment") + "," + start, "2001-03-01 09:00:00.00 0 0",
                      std::string(R"(, "parent": ")") + kUnid4 + "\""));
    ASSERT_EQ(begin(), kJxOk);
    ASSERT_EQ(access.OpenCategory(0, notes::kCategoryCalendar, 0, nullptr, notes::kOpenImport), kJxOk);
  }
  bool exists(const char* unid) {
    C_LotusNotes_Access look;
    look.OpenCategory(0, notes::kCategoryCalendar, 0, nullptr, notes::kOpenImport);
    return look.FindRecord(unid) == kJxOk;
  }
  C_LotusNotes_Access access;
};

TEST_F(NotesRepeatStore, AnInstanceLeavesItsParentsListsAndTheLastTakesTheParent) {
  ASSERT_EQ(access.DeleteRecord(kUnid2), kJxOk);
  ASSERT_TRUE(exists(kUnid1));
  C_LotusNotes_Access look;
  look.OpenCategory(0, notes::kCategoryCalendar, 0, nullptr, notes::kOpenImport);
  ASSERT_EQ(look.FindRecord(kUnid1), kJxOk);
  const char* text = nullptr;
  look.GetField("RepeatIds", &text, 'A', 0);
  EXPECT_STREQ(text, kUnid3);
  look.GetField("RepeatDates", &text, 'D', 0);
  EXPECT_STREQ(text, "20010321");

  ASSERT_EQ(access.DeleteRecord(kUnid3), kJxOk);
  EXPECT_FALSE(exists(kUnid1));
}

TEST_F(NotesRepeatStore, AParentThatDoesNotListTheInstanceIsLeftAlone) {
  ASSERT_EQ(access.DeleteRecord(kUnid5), kJxOk);
  EXPECT_FALSE(exists(kUnid5));
  EXPECT_TRUE(exists(kUnid4));
}

}  // namespace
}  // namespace tess::test
