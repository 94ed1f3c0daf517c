// A Notes session with a small mail database: four folders, a handful of memos, an unread list,
// and the email store's settings pointing into the test's own folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../standin/notes_fixture.h"
#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "notes/email/email_store.h"
#include "support/test_env.h"

namespace tess::test {

inline constexpr char kUser[] = "CN=John Smith/OU=Sales/O=Acme";
inline constexpr char kDefaultForms[] =
    "(Memo),(Personal Stationery),(Notice),(Reply),(Phone Message),(NonDelivery Report)(Return Receipt)";

// Folder note ids of the fixture's mail database.
inline constexpr std::int32_t kInbox = 2, kAlarms = 6, kTrash = 10, kProjects = 14;

inline LNDatetime at(int year, int month, int day, int hour, int minute, int second) {
  LNDatetime t;
  t.SetDate(month, day, year), t.SetTime(hour, minute, second, 0);
  return t;
}

class EmailStoreTest : public NotesSession {
 protected:
  void SetUp() override {
    NotesSession::SetUp();
    env.session = &session;
    env.stateFile = (testDir() / "jxx_lnts.tlm").string();
    env.dataDirectory = testDir().string() + "\\";
    env.sessionStart = at(2001, 3, 8, 9, 14, 20);
    env.emailForms = kDefaultForms;
    env.emailFoldersOk = &foldersOk;
    env.messages = GetModuleHandleA(nullptr);
  }

  // A memo with note id `id`, its universal id made from the id.
  static std::string memo(int id, const std::string& subject, const std::string& extra = "") {
    return formatString(
        R"({"id": %d, "unid": "00AB00CD1122334400000000%08X", "created": "2001-03-01 08:00:00.00 0 0",
            "modified": "2001-03-01 08:00:00.00 0 0", "items": [
            {"name": "Form", "type": "text", "flags": 4, "values": ["Memo"]},
            {"name": "From", "type": "text", "flags": 68, "values": ["CN=Jane Doe/O=Acme"]},
            {"name": "Subject", "type": "text", "flags": 4, "values": ["%s"]}%s]})",
        id, id, subject.c_str(), extra.c_str());
  }

  // The mail database: notes 20-32 in the inbox (24 and 28 unread), 36 in Projects, 40 (an
  // appointment) in ($Alarms).
  LNDatabase openFixtureMail() {
    const std::string notes = memo(20, "one") + "," + memo(24, "two") + "," + memo(28, "three") + "," +
                              memo(32, "four") + "," + memo(36, "plans") + "," +
                              R"({"id": 40, "unid": "00AB00CD112233440000000000000028", "items": [
                                 {"name": "Form", "type": "text", "flags": 4, "values": ["Appointment"]}]})";
    writeFile(testDir() / "mail" / "jsmith.nsf",
              std::string(R"json({"id": "00AB00CD11223344", "nextId": 60, "folders": [
                 {"id": 2, "name": "($Inbox)", "entries": [20, 24, 28, 32]},
                 {"id": 6, "name": "($Alarms)", "entries": [40]},
                 {"id": 10, "name": "($Trash)", "entries": []},
                 {"id": 14, "name": "Projects", "entries": [36]}],
               "unread": {"CN=John Smith/OU=Sales/O=Acme": [24, 28]},
               "notes": [)json") +
                  notes + "]}");
    LNDatabase mail;
    session.GetMailDatabase(&mail);
    mail.Open();
    return mail;
  }

  // The engine's folder map: the inbox as group 3, Projects as group 4, and the outbox.
  static notes::FolderMap fixtureFolders() {
    notes::FolderMap map;
    map.emplace_back("Inbox", "2:256", 3);
    map.emplace_back("Projects", "14", 4);
    map.emplace_back("Virtual Outbox", "9999:512", 5);
    return map;
  }

  LNNoteArray unreadOf(LNDatabase& mail) {
    LNNoteArray unread;
    mail.GetUnreadList(kUser, &unread);
    return unread;
  }

  static std::vector<NOTEID> folderEntries(LNDatabase& mail, std::int32_t folderId) {
    LNViewFolder folder;
    mail.GetViewFolder(static_cast<NOTEID>(folderId), &folder);
    folder.Open();
    LNNoteArray notes;
    folder.GetNotes(&notes);
    std::vector<NOTEID> ids;
    for (LNINT i = 0; i < notes.GetCount(); ++i) ids.push_back(notes[i].GetNoteID());
    return ids;
  }

  std::string readFlagsValue(const char* key) const {
    return ProfileFile(env.stateFile).read("READFLAGS", key, "");
  }

  // The notes of the mail box that the session's mail was delivered to.
  LNDatabase mailBox(const char* server = "") {
    LNDatabase box;
    session.GetDatabase("mail.box", &box, server);
    box.Open();
    return box;
  }
  static std::vector<LNDocument> documentsOf(LNDatabase& db) {
    LNNoteArray all;
    db.GetModifiedNotes(LNDatetime(), &all);
    std::vector<LNDocument> docs;
    for (LNINT i = 0; i < all.GetCount(); ++i) {
      LNDocument doc(all[i]);
      doc.Open();
      docs.push_back(doc);
    }
    return docs;
  }
  static std::vector<std::string> textsOf(const LNNote& note, const char* item) {
    LNItem value;
    if (!note.HasItem(item) || note.GetItem(item, &value)) return {};
    return value.texts();
  }

  notes::EmailEnvironment env;
  std::int32_t foldersOk = 0;
  notes::EmailStore store;
};

}  // namespace tess::test
