// The sample databases load through the interface and hold what each category needs.

#include <filesystem>

#include "notes_fixture.h"

namespace tess::test {
namespace {

TEST(NotesSamples, EveryCategoryFindsItsDocuments) {
  LNSetThrowAllErrors(1);
  std::filesystem::copy(binDir() / "notes", testDir() / "notes", std::filesystem::copy_options::recursive);
  const auto ini = testDir() / "notes" / "Notes.ini";
  LNNotesSession session;
  ASSERT_EQ(session.Init(0, nullptr, ini.string().c_str()), LNNOERROR);
  LNDatabase mail, names, journal;
  session.GetMailDatabase(&mail);
  session.GetDatabase("names", &names);
  session.GetDatabase("journal", &journal);
  for (auto* db : {&mail, &names, &journal}) ASSERT_EQ(db->Open(), LNNOERROR) << db->GetFilepath();

  const struct {
    LNDatabase* db;
    const char* formula;
    LNINT count;
  } cases[] = {
      {&mail, R"(Form="Appointment")", 4}, {&mail, R"(Form="Task")", 2},
      {&mail, R"(Form="Memo")", 2},        {&names, R"(Form="Person")", 2},
      {&names, R"(Form="Company")", 1},    {&journal, R"(Form="JournalEntry"|Form="CleanSheet")", 1},
  };
  for (const auto& [db, formula, count] : cases) {
    LNNoteArray found;
    db->Search(LNFormula(formula), &found);
    EXPECT_EQ(found.GetCount(), count) << formula;
  }
  LNViewFolder inbox;
  ASSERT_EQ(mail.GetViewFolder("($Inbox)", &inbox), LNNOERROR);
  inbox.Open();
  EXPECT_EQ(inbox.GetEntryCount(), 1);
  LNNoteArray unread;
  EXPECT_EQ(mail.GetUnreadList(session.GetUserName(), &unread, 1), LNNOERROR);
  EXPECT_EQ(unread.GetCount(), 1);
  LNForm person, ofDocument;
  ASSERT_EQ(names.GetForm("Person", &person), LNNOERROR);
  EXPECT_EQ(person.GetAlias().str(), "Person");
  LNNoteArray people;
  names.Search(LNFormula(R"(Form="Person")"), &people);
  LNDocument first = people[0];
  first.Open();
  ASSERT_EQ(first.GetFormNote(&ofDocument), LNNOERROR);
  EXPECT_EQ(ofDocument.GetName().str(), "Person");
  EXPECT_THROW(names.GetForm("Room", &person), LNSTATUS);
  session.Term();
}

}  // namespace
}  // namespace tess::test
