// The email category through the database layer: a mail file exported by folder, slowly and
// then fast, and mail written by an import, filed, sent and marked read.

#include <algorithm>
#include <string>

#include "../translator/notes_session_fixture.h"
#include "base/bounded_text.h"
#include "lncpp.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/notes_status.h"
#include "notes/store/email_hooks.h"
#include "notes/store/notes_access.h"

namespace tess::test {
namespace {

using notes::C_LotusNotes_Access;

constexpr char kUser[] = "CN=John Smith/OU=Sales/O=Acme";

std::string memo(int id, const char* subject) {
  return formatString(
      R"({"id": %d, "unid": "00AB00CD1122334400000000%08X", "created": "2001-03-01 08:00:00.00 0 0",
      "modified": "2001-03-01 08:00:00.00 0 0", "items": [
      {"name": "Form", "type": "text", "flags": 4, "values": ["Memo"]},
      {"name": "Subject", "type": "text", "flags": 4, "values": ["%s"]}]})",
      id, id, subject);
}

class EmailCategory : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    const std::string notes = memo(20, "one") + "," + memo(24, "two") + "," + memo(28, "three") + "," +
                              R"({"id": 32, "unid": "00AB00CD112233440000000000000020", "items": [
                                 {"name": "Form", "type": "text", "flags": 4, "values": ["Appointment"]}]})";
    writeFile(notesDir() / "mail" / "jsmith.nsf", R"json({"id": "00AB00CD11223344", "nextId": 60, "folders": [
        {"id": 2, "name": "($Inbox)", "entries": [20, 24, 32]},
        {"id": 14, "name": "Projects", "entries": [28]}],
        "unread": {"CN=John Smith/OU=Sales/O=Acme": [24]}, "notes": [)json" +
                                                      notes + "]}");
    writeFile(notesDir() / "Notes.ini",
              readFile(notesDir() / "Notes.ini") + "MailServer=CN=Mail1/O=Acme\r\n");
    writeFile(testDir() / "names_directory.json", R"({"servers": {"Mail1": {"$Users": {
        "John Smith/Sales/Acme": {"ShortName": "jsmith@acme.com"}}}}})");
    ASSERT_EQ(begin(), kJxOk);
    folders = {{"Inbox", "2:256", 3}, {"Projects", "14", 4}, {"Virtual Outbox", "9999:512", 5}};
    notes::notesGlobal()->sessionStart = firstStart;
  }

  struct Seen {
    std::string id;
    int status;
    std::string group;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  std::vector<Seen> exportMail() {
    C_LotusNotes_Access access;
    EXPECT_EQ(access.OpenCategory(0, notes::kCategoryEmail, 0, &folders, notes::kOpenExport), kJxOk);
    std::int32_t kind = -1, count = 0;
    EXPECT_EQ(access.SetSyncMode(&kind), kJxOk);
    EXPECT_EQ(access.GetRecordCount(&count, "Memo", &folders, nullptr), kJxOk);
    std::vector<Seen> seen;
    for (int guard = 0; guard < 20; ++guard) {
      std::int32_t status = -1;
      const JXStatus result = access.GetNextRecord(&status);
      if (result == kJxEndOfFile) break;
      if (result == notes::kRecordSkip) continue;
      const char* id = nullptr;
      access.GetRecordID(&id);
      seen.push_back({std::string(id).substr(30), status, notes::GetCurrentEntryFolderText(access)});
    }
    EXPECT_EQ(access.Close(notesConfig()), kJxOk);
    return seen;
  }

  // The next session is a fast one from the stamp of the first.
  void nextFastSession() {
    notes::EndNotesSession();
    ASSERT_EQ(begin(), kJxOk);
    auto* global = notes::notesGlobal();
    global->sessionStart = secondStart;
    global->emailEngineStamp = static_cast<std::int32_t>(notes::DatetimeToTimeValue(firstStart));
    global->sinceTime = global->emailEngineStamp;
  }

  LNDatabase mailFile() {
    LNDatabase db;
    notes::notesGlobal()->session().GetMailDatabase(&db);
    db.Open();
    return db;
  }

  // The mail delivered to the session's mail box, open.
  static std::vector<LNDocument> sentMail() {
    LNDatabase box;
    notes::notesGlobal()->session().GetDatabase("mail.box", &box);
    std::vector<LNDocument> sent;
    if (box.Open() != LNNOERROR) return sent;
    LNNoteArray notes;
    box.GetModifiedNotes(LNDatetime(), &notes);
    for (LNINT i = 0; i < notes.GetCount(); ++i) {
      LNDocument doc(notes[i]);
      doc.Open();
      sent.push_back(doc);
    }
    return sent;
  }

  notes::FolderMap folders;
  static LNDatetime at(int day, int hour) {
    LNDatetime t;
    t.SetDate(3, day, 2001), t.SetTime(hour, 14, 20, 0);
    return t;
  }
  const LNDatetime firstStart = at(8, 9), secondStart = at(9, 10);
};

TEST_F(EmailCategory, ExportsMailByFolderThenOnlyWhatChanged) {
  // The appointment in the inbox is not mail.
  EXPECT_EQ(exportMail(), (std::vector<Seen>{{"14", 3, "3"}, {"18", 3, "3"}, {"1C", 3, "4"}}));
  EXPECT_EQ(state().read("READFLAGS", "CURRFILE", ""), "ABC.JX");
  EXPECT_EQ(state().read("Settings", "EmailDBID", ""), "00AB00CD11223344");

  // Between the sessions 28 moves to the inbox, 24 is read and 20 is deleted.
  {
    LNDatabase db = mailFile();
    LNViewFolder inbox, projects;
    db.GetViewFolder(NOTEID{2}, &inbox), db.GetViewFolder(NOTEID{14}, &projects);
    LNNote n28, n20;
    db.GetNote(28, &n28), db.GetNote(20, &n20);
    projects.RemoveDocument(n28), inbox.AddDocument(n28);
    db.SetUnreadList(kUser, LNNoteArray());
    LNDocument gone(n20);
    db.DeleteDocument(&gone);
  }
  nextFastSession();
  EXPECT_EQ(exportMail(), (std::vector<Seen>{{"18", 3, "3"}, {"1C", 3, "3"}, {"14", 2, "0"}}));
  EXPECT_EQ(state().read("READFLAGS", "LAST1FILE", ""), "ABC.JX");
  EXPECT_EQ(state().read("READFLAGS", "CURRFILE", ""), "XYZ.JX");
}

TEST_F(EmailCategory, AnImportFilesSendsAndMarksMail) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryEmail, 0, &folders, notes::kOpenImport), kJxOk);
  ASSERT_EQ(notes::StartEmailImport(access), kJxOk);

  // A memo for the Projects folder, left unread.
  ASSERT_EQ(access.CreateRecord(), kJxOk);
  access.CreateField("Subject", "Filed", LNITEMTYPE_TEXT, LNITEMFLAGS_SUMMARY);
  notes::SetFolderRequest(access, 14, 0, 0);
  std::string filedId;
  ASSERT_EQ(access.CommitRecord(&filedId), kJxOk);
  const NOTEID filed = access.CurrentNote().GetNoteID();
  ASSERT_EQ(notes::SetMessageReadFlag(access, 0), kJxOk);

  // A memo for the outbox.
  ASSERT_EQ(access.CreateRecord(), kJxOk);
  access.CreateField("SendTo", "ann@example.com\n^^^\nbo@example.com\n^^^\n", LNITEMTYPE_TEXT, 0x44);
  access.CreateField("Subject", "Sent", LNITEMTYPE_TEXT, LNITEMFLAGS_SUMMARY);
  notes::SetFolderRequest(access, 9999, 0x200, 0);
  std::string sentId;
  ASSERT_EQ(access.CommitRecord(&sentId), kJxOk);
  // The import's notes join the read flags: the filed one in its folder.
  ASSERT_NE(access.email.readFlags().find(filed), nullptr);
  EXPECT_EQ(static_cast<int>(access.email.readFlags().find(filed)->folderId), 14);
  ASSERT_EQ(notes::EndEmailImport(access), kJxOk);
  ASSERT_EQ(access.Close(notesConfig()), kJxOk);

  LNDatabase db = mailFile();
  LNViewFolder projects;
  db.GetViewFolder(NOTEID{14}, &projects);
  projects.Open();
  LNNoteArray filedNotes;
  projects.GetNotes(&filedNotes);
  EXPECT_TRUE(filedNotes.Contains(filed));
  LNNoteArray unread;
  db.GetUnreadList(kUser, &unread);
  EXPECT_TRUE(unread.Contains(filed));

  const auto sent = sentMail();
  ASSERT_EQ(sent.size(), 1u);
  const LNDocument& copy = sent[0];
  LNItem recipients;
  copy.GetItem("Recipients", &recipients);
  EXPECT_EQ(recipients.texts(), (std::vector<std::string>{"ann@example.com", "bo@example.com"}));
}

TEST_F(EmailCategory, ACompletedTaskSendsItsNoticeFromTheDatabaseLayer) {
  C_LotusNotes_Access access;
  ASSERT_EQ(access.OpenCategory(0, notes::kCategoryToDo, 0, nullptr, notes::kOpenImport), kJxOk);
  ASSERT_EQ(access.CreateRecord(), kJxOk);
  access.CreateField("Subject", "Report", LNITEMTYPE_TEXT, LNITEMFLAGS_SUMMARY);
  std::string id;
  ASSERT_EQ(access.CommitRecord(&id), kJxOk);
  ASSERT_EQ(notes::SendCompletionNotice(access, "CN=Jane Doe/O=Acme"), kJxOk);

  const auto sent = sentMail();
  ASSERT_EQ(sent.size(), 1u);
  const LNDocument& notice = sent[0];
  EXPECT_EQ(notice.GetItemText("Subject").str().rfind("Task: Report is complete as of ", 0), 0u);
  EXPECT_EQ(notice.GetItemText("Body").str(), "I have completed task: Report.");
  EXPECT_TRUE(notice.IsResponse());
}

TEST_F(EmailCategory, AddressListsConvertWithTheSessionAndTheMailServersDirectory) {
  EXPECT_EQ(notes::engineAddresses("CN=John Smith/OU=Sales/O=Acme\n^^^\nann@example.com\n^^^\n"),
            "jsmith@acme.com, ann@example.com");
  EXPECT_EQ(notes::notesAddresses("Ann Lee|Acme, bo@example.com"),
            "CN=Ann Lee/O=Acme\n^^^\nbo@example.com\n^^^\n");
  EXPECT_EQ(notes::adjustedAddresses("CN=John Smith/OU=Sales/O=Acme,  ann@example.com"),
            "jsmith@acme.com, ann@example.com");
  EXPECT_EQ(notes::mailMessage(kJxMsgNoRecipients), "Unable to send Email. No TO or CC recipients specified");
}

}  // namespace
}  // namespace tess::test
