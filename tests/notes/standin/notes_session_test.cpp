// The session's own services and the mail side: date-times and zones, names, statuses,
// folders, unread lists and the mail that documents send.

#include <nlohmann/json.hpp>

#include "notes_fixture.h"

namespace tess::test {
namespace {

TEST(NotesStandinDatetime, AdjustingTheZoneKeepsTheInstant) {
  LNDatetime value;
  value.SetDate(12, 31, 2000), value.SetTime(23, 30, 0, 0), value.SetTimeZone(0, 0);
  const auto instant = value.Instant();
  value.AdjustTimeZone(-1, 0);  // one hour east of Greenwich
  EXPECT_EQ(value.GetText().str(), "01/01/2001 00:30:00");
  EXPECT_EQ(value.Instant(), instant);
  value.AdjustTimeZone(5, 1);  // five hours west, summer time
  EXPECT_EQ(value.GetText().str(), "12/31/2000 19:30:00");
  EXPECT_EQ(value.Instant(), instant);
}

TEST(NotesStandinDatetime, TextParsesDatesTimesAndRefusesTheRest) {
  LNSetThrowAllErrors(0);
  const struct {
    const char* text;
    const char* back;  // "" when refused
    bool date, time;
  } cases[] = {
      {"03/14/2001 09:05:07", "03/14/2001 09:05:07", true, true},
      {"3/4/2001", "03/04/2001", true, false},
      {"09:30", "09:30:00", false, true},
      {"02/29/2001", "", false, false},
      {"25:00", "", false, false},
      {"03/14/01", "", false, false},
      {"", "", false, false},
      {"soon", "", false, false},
  };
  for (const auto& [text, back, date, time] : cases) {
    LNDatetime value;
    const auto status = LNDatetime::FromText(text, &value);
    EXPECT_EQ(status, *back ? LNNOERROR : LNERR_INVALID_ARGUMENT) << text;
    EXPECT_EQ(value.GetText().str(), back) << text;
    EXPECT_EQ(value.HasDate(), date) << text;
    EXPECT_EQ(value.HasTime(), time) << text;
  }
}

TEST(NotesStandinStatus, ThrowAllErrorsAndStatusTexts) {
  LNSetThrowAllErrors(1);
  EXPECT_TRUE(LNGetThrowAllErrors());
  LNNotesSession session;
  EXPECT_THROW(session.Init(0, nullptr, "missing\\Notes.ini"), LNSTATUS);
  LNSetThrowAllErrors(0);
  EXPECT_EQ(session.Init(0, nullptr, "missing\\Notes.ini"), LNERR_NOTES_INI);

  char text[512];
  EXPECT_GT(LNGetErrorMessageText(6408, text, sizeof text), 0);
  EXPECT_STREQ(text, "Wrong password");
  char small[6];
  EXPECT_EQ(LNGetErrorMessageText(LNERR_DATABASE_MISSING, small, sizeof small), 5);
  EXPECT_STREQ(small, "File ");
  LNGetErrorMessageText(4711, text, sizeof text);
  EXPECT_STREQ(text, "Notes error 4711");
}

TEST(NotesStandinStatus, TheArmedCallFailsOnceWithItsStatus) {
  LNSetThrowAllErrors(0);
  LNNotesSession session;
  LNString out;
  LNStandinFailCall(2, 6007);
  EXPECT_EQ(session.AbbreviateName("CN=A/O=B", &out), LNNOERROR);
  EXPECT_EQ(session.AbbreviateName("CN=A/O=B", &out), 6007u);
  EXPECT_EQ(session.AbbreviateName("CN=A/O=B", &out), LNNOERROR);
  EXPECT_EQ(LNStandinCallCount(), 3);
}

using NotesServices = NotesSession;

TEST_F(NotesServices, NamesTurnBetweenCanonicalAndAbbreviatedForms) {
  const struct {
    const char* abbreviated;
    const char* canonical;
  } cases[] = {
      {"John Smith/Sales/Acme", "CN=John Smith/OU=Sales/O=Acme"},
      {"John Smith/Acme", "CN=John Smith/O=Acme"},
      {"Jane Doe/East/Sales/Acme/US", "CN=Jane Doe/OU=East/OU=Sales/O=Acme/C=US"},
  };
  for (const auto& [shortName, longName] : cases) {
    LNString out;
    session.CanonicalizeName(shortName, &out);
    EXPECT_EQ(out.str(), longName);
    session.AbbreviateName(longName, &out);
    EXPECT_EQ(out.str(), shortName);
  }
  for (const char* unchanged : {"Team Leads", "jane@host", "CN=A/O=B"}) {
    LNString out;
    session.CanonicalizeName(unchanged, &out);
    EXPECT_EQ(out.str(), unchanged);
  }
  EXPECT_EQ(session.GetUserName().str(), "CN=John Smith/OU=Sales/O=Acme");
  LNInternational international;
  session.GetInternational(&international);
  EXPECT_EQ(international.GetTimeZone(), -1);
  EXPECT_EQ(session.GetCurrentDatetime().GetTimeZone(), -1);
}

TEST_F(NotesServices, FoldersCountTheirEntriesAndOutliveTheSession) {
  auto mail = openMail(R"x(, "folders": [{"id": 2, "name": "($Inbox)", "entries": []}])x");
  const auto unid = addDocument(mail, "Memo", "hello");
  LNDocument memo;
  mail.GetDocument(unid, &memo);

  LNViewFolder inbox, work;
  ASSERT_EQ(mail.GetViewFolder("($Inbox)", &inbox), LNNOERROR);
  EXPECT_EQ(inbox.GetNoteID(), 2u);
  ASSERT_EQ(mail.CreateFolder("Work", &work), LNNOERROR);
  inbox.AddDocument(memo);
  work.AddDocument(memo);
  work.RemoveDocument(memo);
  EXPECT_THROW(mail.CreateFolder("Work", &work), LNSTATUS);
  EXPECT_THROW(mail.GetViewFolder("Archive", &work), LNSTATUS);

  session.Term();
  session.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str());
  session.GetMailDatabase(&mail);
  mail.Open();
  std::vector<LNViewFolder> folders;
  mail.GetFolders(&folders);
  ASSERT_EQ(folders.size(), 2u);
  std::map<std::string, LNINT> counts;
  for (auto& folder : folders) folder.Open(), counts[folder.GetName().str()] = folder.GetEntryCount();
  EXPECT_EQ(counts, (std::map<std::string, LNINT>{{"($Inbox)", 1}, {"Work", 0}}));
  LNNoteArray notes;
  folders[0].GetNotes(&notes);
  ASSERT_EQ(notes.GetCount(), 1);
  EXPECT_EQ(notes[0].GetUniversalID().str(), unid);
}

TEST_F(NotesServices, UnreadListsAreKeptPerUser) {
  auto mail = openMail();
  const auto first = addDocument(mail, "Memo", "one");
  addDocument(mail, "Memo", "two");
  const auto user = session.GetUserName();
  LNNoteArray unread;
  try {
    mail.GetUnreadList(user, &unread, 1);
    FAIL() << "a user without a list";
  } catch (LNSTATUS status) {
    EXPECT_EQ(status, LNERR_NO_UNREAD_LIST);
  }
  LNDocument doc;
  mail.GetDocument(first, &doc);
  unread.Add(doc);
  ASSERT_EQ(mail.SetUnreadList(user, unread), LNNOERROR);
  LNNoteArray back;
  mail.GetUnreadList(user, &back, 1);
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_TRUE(back.Contains(doc.GetNoteID()));
  EXPECT_THROW(mail.GetUnreadList("CN=Other/O=Acme", &back), LNSTATUS);
}

TEST_F(NotesServices, SentMailLandsInTheMailBoxWithItsRecipients) {
  auto mail = openMail();
  LNDocument memo, reply;
  mail.CreateDocument(&memo, "Memo");
  memo.CreateItem(LNItem::Text("Subject", {"Lunch"}));
  memo.CreateItem(LNItem::Text("From", {"CN=Jane Doe/O=Acme"}, LNITEMFLAGS_NAMES));
  memo.Save();
  ASSERT_EQ(memo.SendTo({"CN=Jane Doe/O=Acme", "bob@host"}), LNNOERROR);
  ASSERT_EQ(memo.CreateReplyMessage(&reply), LNNOERROR);
  reply.CreateItem(LNItem::Text("Form", {"Return Receipt"}), LNITEMOPTION_DELETE_APPEND);
  ASSERT_EQ(reply.Send(), LNNOERROR);

  const auto box = nlohmann::json::parse(readFile(testDir() / "mail.box"));
  ASSERT_EQ(box["notes"].size(), 2u);
  auto itemOf = [&](size_t note, const char* name) {
    for (const auto& item : box["notes"][note]["items"])
      if (item["name"] == name) return item["values"];
    return nlohmann::json();
  };
  EXPECT_EQ(itemOf(0, "Recipients"), nlohmann::json({"CN=Jane Doe/O=Acme", "bob@host"}));
  EXPECT_EQ(itemOf(0, "Subject"), nlohmann::json({"Lunch"}));
  EXPECT_EQ(itemOf(1, "Recipients"), nlohmann::json({"CN=Jane Doe/O=Acme"}));
  EXPECT_EQ(itemOf(1, "Subject"), nlohmann::json({"Re: Lunch"}));
  EXPECT_EQ(box["notes"][1]["parent"], memo.GetUniversalID().str());
  EXPECT_THROW(memo.SendTo({}), LNSTATUS);

  // A server's box is there to be opened, as a router's is.
  LNDatabase serverBox;
  session.GetDatabase("mail.box", &serverBox, "CN=Mail1/O=Acme");
  ASSERT_EQ(serverBox.Open(), LNNOERROR);
  LNDocument routed;
  serverBox.CreateDocument(&routed, "Memo");
  EXPECT_EQ(routed.Save(), LNNOERROR);
}

}  // namespace
}  // namespace tess::test
