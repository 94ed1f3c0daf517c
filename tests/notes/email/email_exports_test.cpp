// Mail through the built plug-in's JXExport and JXImport, as the engine drives them: listed by
// folder, then reported when new, moved, read or gone; filed, marked, sent and receipted; in
// personal mode and beside the server switch.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../organizer/plugin_harness.h"
#include "../translator/notes_plugin_run.h"
#include "../translator/notes_session_fixture.h"
#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "contracts/jx_profile.h"
#include "notes/session/notes_status.h"

namespace tess::test {
namespace {

using organizer::harness::Field;
using organizer::harness::PluginRun;
using organizer::harness::Values;
namespace harness = organizer::harness;

constexpr std::int16_t kEmail = 7;
constexpr char kUser[] = "CN=John Smith/OU=Sales/O=Acme";
// Folder note ids of the mail database, and the engine's folder groups for them.
constexpr NOTEID kInbox = 2, kProjects = 14;
constexpr char kInboxGroup[] = "3", kProjectsGroup[] = "4", kOutboxGroup[] = "5";

const std::vector<Field> kFields = {
    {"Subject", 'A'}, {"MessageRead", 'B'}, {"_FolderGroup", 'N'}, {"SendTo", 'A'}, {"ReturnReceipt", 'B'}};

std::string memo(NOTEID id, const std::string& subject) {
  return formatString(
      R"({"id": %u, "unid": "00AB00CD1122334400000000%08X", "created": "2001-03-01 08:00:00.00 0 0",
          "modified": "2001-03-01 08:00:00.00 0 0", "items": [
          {"name": "Form", "type": "text", "flags": 4, "values": ["Memo"]},
          {"name": "From", "type": "text", "flags": 68, "values": ["CN=Jane Doe/O=Acme"]},
          {"name": "Subject", "type": "text", "flags": 4, "values": ["%s"]}]})",
      id, id, subject.c_str());
}

// The engine's profile of the email section: its own id first, then one folder group per mapped
// folder, each with its folder's id text as the folder list gave it.
struct FolderProfile {
  struct Group {
    std::int32_t id;
    std::string name, idText;
  };
  std::vector<Group> groups = {
      {3, "Inbox", "0;2:256"}, {4, "Projects", "0;14:268435456"}, {5, "Virtual Outbox", "0;9999:512"}};
  std::vector<JXProfileItem> first, second;
  CJXXProfile record{};

  static JXProfileText text(const std::string& t) { return {static_cast<std::int32_t>(t.size()), t.c_str()}; }
  static JXProfileText none() { return {kJxProfileTextAbsent, nullptr}; }

  FolderProfile() {
    first.push_back({1, {none(), none(), none()}, {}});
    for (const auto& g : groups) {
      first.push_back({g.id, {text(g.name), none(), text(g.idText)}, {}});
      second.push_back({g.id, {text(g.name), none(), text(g.idText)}, {}});
    }
    record.id = 1;
    record.selector = 1;
    record.firstCount = static_cast<std::int32_t>(first.size());
    record.first = first.data();
    record.secondCount = static_cast<std::int32_t>(second.size());
    record.second = second.data();
  }
};

class MailThroughExports : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    writeMail(mailFile());
  }

  // The mail database: 20 (read) and 24 (unread) in the inbox, 28 in the inbox too, 36 in
  // Projects; an empty Trash.
  static void writeMail(const std::filesystem::path& file) {
    writeFile(file, R"json({"id": "00AB00CD11223344", "nextId": 60, "folders": [
        {"id": 2, "name": "($Inbox)", "entries": [20, 24, 28]},
        {"id": 6, "name": "($Alarms)", "entries": []},
        {"id": 10, "name": "($Trash)", "entries": []},
        {"id": 14, "name": "Projects", "entries": [36]}],
      "unread": {"CN=John Smith/OU=Sales/O=Acme": [24]},
      "dataLastModified": "2001-03-01 08:00:00.00 0 0",
      "notes": [)json" + memo(20, "one") +
                        "," + memo(24, "two") + "," + memo(28, "three") + "," + memo(36, "plans") + "]}");
  }
  virtual std::filesystem::path mailFile() const { return notesDir() / "mail" / "jsmith.nsf"; }
  virtual std::filesystem::path mailBoxFile() const { return notesDir() / "mail.box"; }
  virtual std::filesystem::path pluginFile() const { return binDir() / "jxx_LNts.fil"; }

  // One synchronisation session of the plug-in; `since` is the engine's stamp of the last one.
  std::unique_ptr<PluginRun> session(std::int32_t since = 0) {
    return beginNotesRun(
        binDir(), {pluginFile(), configDir(), testDir(), kEmail, since, &profile.record, error1, error2});
  }

  // The mail the plug-in hands the engine, by subject (a vanished note by its unique id).
  std::map<std::string, Values> exported(PluginRun& run) {
    std::vector<Values> records;
    EXPECT_EQ(run.exportRecords(kEmail, 0, kFields, records), kJxOk) << error1;
    std::map<std::string, Values> bySubject;
    for (auto& r : records) bySubject[r["_Delta"] == "D" ? r["_UniqueID"] : r["Subject"]] = r;
    return bySubject;
  }

  JXStatus imported(PluginRun& run, const std::vector<std::pair<std::uint32_t, Values>>& records,
                    std::vector<std::string>* ids = nullptr) {
    std::vector<std::string> accepted;
    const JXStatus status = run.importRecords(kEmail, 0, kFields, records, accepted);
    if (ids) *ids = accepted;
    return status;
  }

  // A full first synchronisation, whose stamp the next one is given.
  std::int32_t firstSynchronisation() {
    auto run = session();
    EXPECT_EQ(exported(*run).size(), 4u);
    EXPECT_EQ(imported(*run, {}), kJxOk) << error1;
    return run->newStamp();
  }

  // Works on a database with a Notes session of the test's own.
  void withDatabase(const std::filesystem::path& file, const std::function<void(LNDatabase&)>& work) {
    LNNotesSession notes;
    ASSERT_EQ(notes.Init(0, nullptr, (notesDir() / "Notes.ini").string().c_str()), LNNOERROR);
    LNDatabase db;
    const auto relative = std::filesystem::relative(file, notesDir()).string();
    ASSERT_EQ(notes.GetDatabase(relative, &db), LNNOERROR);
    ASSERT_EQ(db.Open(), LNNOERROR);
    work(db);
    notes.Term();
  }

  std::vector<NOTEID> entriesOf(NOTEID folderId) {
    std::vector<NOTEID> ids;
    withDatabase(mailFile(), [&](LNDatabase& db) {
      LNViewFolder folder;
      ASSERT_EQ(db.GetViewFolder(folderId, &folder), LNNOERROR);
      folder.Open();
      LNNoteArray notes;
      folder.GetNotes(&notes);
      for (LNINT i = 0; i < notes.GetCount(); ++i) ids.push_back(notes[i].GetNoteID());
    });
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  bool unread(NOTEID id, const char* user = kUser) {
    bool found = false;
    withDatabase(mailFile(), [&](LNDatabase& db) {
      LNNoteArray list;
      db.GetUnreadList(user, &list);
      found = list.Contains(id);
    });
    return found;
  }

  // Each document of the mail box: its items' first texts by name.
  std::vector<std::map<std::string, std::string>> mailBox() {
    std::vector<std::map<std::string, std::string>> docs;
    if (!std::filesystem::exists(mailBoxFile())) return docs;
    withDatabase(mailBoxFile(), [&](LNDatabase& db) {
      LNNoteArray all;
      db.GetModifiedNotes(LNDatetime(), &all);
      for (LNINT i = 0; i < all.GetCount(); ++i) {
        LNDocument doc(all[i]);
        doc.Open();
        std::map<std::string, std::string> items;
        for (const char* name : {"Form", "Subject", "Recipients", "From", "IntendedRecipient"}) {
          LNItem item;
          if (doc.HasItem(name) && !doc.GetItem(name, &item) && !item.texts().empty())
            items[name] = item.texts().front();
        }
        docs.push_back(items);
      }
    });
    return docs;
  }

  FolderProfile profile;
  char error1[kJxErrorTextSize] = {}, error2[kJxErrorTextSize] = {};
};

TEST_F(MailThroughExports, AFullExportListsEveryMappedFolderWithItsReadMarks) {
  auto run = session();
  auto mail = exported(*run);
  ASSERT_EQ(mail.size(), 4u);
  const struct {
    const char* subject;
    const char* group;
    const char* read;
  } cases[] = {{"one", kInboxGroup, "1"},
               {"two", kInboxGroup, "0"},
               {"three", kInboxGroup, "1"},
               {"plans", kProjectsGroup, "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(mail[c.subject]["_FolderGroup"], c.group) << c.subject;
    EXPECT_EQ(mail[c.subject]["MessageRead"], c.read) << c.subject;
  }
}

TEST_F(MailThroughExports, AFastExportReportsWhatWasMovedReadAddedOrRemoved) {
  const std::int32_t stamp = firstSynchronisation();
  ASSERT_NE(stamp, 0);
  // Between the two synchronisations: "one" is moved to Projects, "two" is read, "plans" is
  // deleted and "four" arrives in the inbox. "three" stays as it was.
  std::string goneId;
  withDatabase(mailFile(), [&](LNDatabase& db) {
    LNNote one;
    ASSERT_EQ(db.GetNote(20, &one), LNNOERROR);
    LNViewFolder inbox, projects;
    db.GetViewFolder(kInbox, &inbox), db.GetViewFolder(kProjects, &projects);
    inbox.Open(), projects.Open();
    ASSERT_EQ(projects.AddDocument(one), LNNOERROR);
    ASSERT_EQ(inbox.RemoveDocument(one), LNNOERROR);

    LNNoteArray list;
    db.GetUnreadList(kUser, &list);
    list.Remove(24);
    ASSERT_EQ(db.SetUnreadList(kUser, list), LNNOERROR);

    LNNote plans;
    ASSERT_EQ(db.GetNote(36, &plans), LNNOERROR);
    LNDocument gone(plans);
    gone.Open();
    goneId = gone.GetUniversalID().str();
    ASSERT_EQ(db.DeleteDocument(&gone), LNNOERROR);

    LNDocument four;
    ASSERT_EQ(db.CreateDocument(&four, "Memo"), LNNOERROR);
    four.CreateItem(LNItem::Text("Subject", {"four"}, LNITEMFLAGS_SUMMARY), LNITEMOPTION_DELETE_APPEND);
    ASSERT_EQ(four.Save(), LNNOERROR);
    ASSERT_EQ(inbox.AddDocument(four), LNNOERROR);
    list.Add(four);
    ASSERT_EQ(db.SetUnreadList(kUser, list), LNNOERROR);
  });

  auto run = session(stamp);
  auto mail = exported(*run);
  EXPECT_EQ(mail.count("three"), 0u);
  EXPECT_EQ(mail["one"]["_FolderGroup"], kProjectsGroup);
  EXPECT_EQ(mail["two"]["MessageRead"], "1");
  EXPECT_EQ(mail["four"]["_FolderGroup"], kInboxGroup);
  EXPECT_EQ(mail["four"]["MessageRead"], "0");
  ASSERT_EQ(mail.count(goneId), 1u) << goneId;
  EXPECT_EQ(mail[goneId]["_Delta"], "D");
  EXPECT_EQ(mail.size(), 4u);
}

TEST_F(MailThroughExports, AnImportFilesMovesAndMarksMail) {
  firstSynchronisation();
  auto run = session();
  const std::string oneId = "00AB00CD112233440000000000000014", twoId = "00AB00CD112233440000000000000018";
  // "one" moves to Projects, "two" is marked read; "new" is written to Projects; a record of
  // the engine without a folder is filed nowhere, whatever the record before it asked.
  std::vector<std::string> ids;
  ASSERT_EQ(
      imported(
          *run,
          {{harness::kChange,
            {{"_UniqueID", oneId},
             {"Subject", "one"},
             {"MessageRead", "1"},
             {"_FolderGroup", kProjectsGroup}}},
           {harness::kChange,
            {{"_UniqueID", twoId}, {"Subject", "two"}, {"MessageRead", "1"}, {"_FolderGroup", kInboxGroup}}},
           {harness::kAdd, {{"Subject", "new"}, {"MessageRead", "1"}, {"_FolderGroup", kProjectsGroup}}},
           {harness::kAdd, {{"Subject", "loose"}, {"MessageRead", "1"}}}},
          &ids),
      kJxOk)
      << error1;
  EXPECT_EQ(ids.size(), 4u);
  run.reset();

  EXPECT_EQ(entriesOf(kInbox), (std::vector<NOTEID>{24, 28}));
  const auto projects = entriesOf(kProjects);
  ASSERT_EQ(projects.size(), 3u);
  EXPECT_EQ(projects[0], 20u);
  EXPECT_EQ(projects[1], 36u);
  EXPECT_FALSE(unread(24));
  EXPECT_TRUE(mailBox().empty());
}

TEST_F(MailThroughExports, MailWrittenToTheOutboxIsSentAndAReceiptIsAnswered) {
  firstSynchronisation();
  auto run = session();
  ASSERT_EQ(
      imported(
          *run,
          {{harness::kAdd,
            {{"Subject", "hello"}, {"SendTo", "Jane Doe <jd@acme.com>"}, {"_FolderGroup", kOutboxGroup}}},
           {harness::kChange,
            {{"_UniqueID", "00AB00CD11223344000000000000001C"},
             {"Subject", "three"},
             {"ReturnReceipt", "1"},
             {"_FolderGroup", kInboxGroup}}}}),
      kJxOk)
      << error1;
  run.reset();

  auto box = mailBox();
  ASSERT_EQ(box.size(), 2u);
  const auto sent = std::find_if(box.begin(), box.end(), [](auto& d) { return d["Subject"] == "hello"; });
  ASSERT_NE(sent, box.end());
  EXPECT_NE((*sent)["Recipients"].find("jd@acme.com"), std::string::npos) << (*sent)["Recipients"];
  const auto receipt =
      std::find_if(box.begin(), box.end(), [](auto& d) { return d["Form"] == "Return Receipt"; });
  ASSERT_NE(receipt, box.end());
  EXPECT_EQ((*receipt)["IntendedRecipient"], kUser);
  EXPECT_EQ((*receipt)["Recipients"], "CN=Jane Doe/O=Acme");
}

TEST_F(MailThroughExports, TheNewsRequestTellsWhetherTheMailFileChangedSinceTheLastSynchronisation) {
  const std::int32_t stamp = firstSynchronisation();
  const auto news = [&] {
    auto run = session(stamp);
    JXGetNewsRequest request{};
    request.secondAppId = kNotesApplication;
    request.secondSectionId = kEmail;
    copyText(request.translatorName, "data");
    request.stamp = stamp;
    request.profile = &profile.record;
    using GetNews = JXStatus(__stdcall*)(JXGetNewsRequest*);
    const auto call =
        reinterpret_cast<GetNews>(reinterpret_cast<void (*)()>(::GetProcAddress(run->plugin(), "JXGetNews")));
    return call(&request);
  };
  EXPECT_EQ(news(), notes::kJxNothingNew);
  withDatabase(mailFile(), [](LNDatabase& db) {
    LNDocument note;
    ASSERT_EQ(db.CreateDocument(&note, "Memo"), LNNOERROR);
    ASSERT_EQ(note.Save(), LNNOERROR);
  });
  EXPECT_EQ(news(), notes::kJxDatabaseChanged);
}

// The plug-in beside the server switch: the mail file and its mail box are the server's, the
// unread marks the canonical user's, and mail leaves in the owner's name.
class MailBesideTheServerSwitch : public MailThroughExports {
 protected:
  void SetUp() override {
    MailThroughExports::SetUp();  // the mail file named below, the server's
    std::filesystem::create_directories(serverFolder());
    std::filesystem::copy_file(binDir() / "jxx_LNts.fil", pluginFile());
    writeFile(serverFolder() / "Calverd.dll", "");
    ProfileFile((serverFolder() / "jxoptcfg.cfg").string())
        .write("Lotus_Notes", "Password", "0011223344556677");
    for (const auto& [key, value] : {std::pair{"ServerName", "Hub"},
                                     {"UserName", "John Smith"},
                                     {"CanonicalName", kUser},
                                     {"PublicAddressBook", "names.nsf"},
                                     {"MailFile", "mail\\jsmith.nsf"},
                                     {"Owner", kOwner}})
      config().write("Settings", key, value);
  }
  static std::filesystem::path serverFolder() { return testDir() / "server"; }
  std::filesystem::path mailFile() const override {
    return notesDir() / "servers" / "Hub" / "mail" / "jsmith.nsf";
  }
  std::filesystem::path mailBoxFile() const override { return notesDir() / "servers" / "Hub" / "mail.box"; }
  std::filesystem::path pluginFile() const override { return serverFolder() / "jxx_LNts.fil"; }

  static constexpr char kOwner[] = "CN=Mail Owner/O=Acme";
};

TEST_F(MailBesideTheServerSwitch, MailIsListedFiledSentAndReceiptedOnTheServer) {
  const std::int32_t stamp = firstSynchronisation();
  withDatabase(mailFile(), [](LNDatabase& db) {
    LNNoteArray list;
    db.GetUnreadList(kUser, &list);
    list.Remove(24);
    ASSERT_EQ(db.SetUnreadList(kUser, list), LNNOERROR);
  });
  {
    auto run = session(stamp);
    auto mail = exported(*run);
    EXPECT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail["two"]["MessageRead"], "1");
    ASSERT_EQ(
        imported(
            *run,
            {{harness::kChange,
              {{"_UniqueID", "00AB00CD112233440000000000000014"},
               {"Subject", "one"},
               {"_FolderGroup", kProjectsGroup}}},
             {harness::kAdd,
              {{"Subject", "hello"}, {"SendTo", "Jane Doe <jd@acme.com>"}, {"_FolderGroup", kOutboxGroup}}},
             {harness::kChange,
              {{"_UniqueID", "00AB00CD11223344000000000000001C"},
               {"Subject", "three"},
               {"ReturnReceipt", "1"},
               {"_FolderGroup", kInboxGroup}}}}),
        kJxOk)
        << error1;
  }
  EXPECT_EQ(entriesOf(kProjects), (std::vector<NOTEID>{20, 36}));
  EXPECT_FALSE(std::filesystem::exists(notesDir() / "mail.box"));
  auto box = mailBox();
  ASSERT_EQ(box.size(), 2u);
  const auto sent = std::find_if(box.begin(), box.end(), [](auto& d) { return d["Subject"] == "hello"; });
  ASSERT_NE(sent, box.end());
  EXPECT_NE((*sent)["Recipients"].find("jd@acme.com"), std::string::npos) << (*sent)["Recipients"];
  EXPECT_EQ((*sent)["From"].rfind(kOwner, 0), 0u) << (*sent)["From"];
  const auto receipt =
      std::find_if(box.begin(), box.end(), [](auto& d) { return d["Form"] == "Return Receipt"; });
  ASSERT_NE(receipt, box.end());
  EXPECT_EQ((*receipt)["Recipients"], "CN=Jane Doe/O=Acme");
  EXPECT_EQ((*receipt)["IntendedRecipient"], kOwner);
}

}  // namespace
}  // namespace tess::test
