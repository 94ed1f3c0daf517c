// Folders of the mail database as the engine sees them: the folder map from the profile, the
// folder list, the folder request of a written note, and the check of stored folder ids.

#include <cstring>
#include <map>

#include "email_fixture.h"

namespace tess::test {
namespace {

using notes::ProfileEntry;

// A profile of folder groups: id -> entries; `disabled` ids are switched off.
class FakeProfile : public notes::FolderProfile {
 public:
  std::map<std::int32_t, std::vector<ProfileEntry>> groups;
  std::vector<std::int32_t> disabled;
  JXStatus failItems = kJxOk;

  JXStatus profileId(std::int32_t* id) override { return *id = 1, kJxOk; }
  JXStatus itemIds(std::vector<std::int32_t>* ids) override {
    ids->assign(1, 0);  // the profile's own id comes first
    for (const auto& [id, entries] : groups) ids->push_back(id);
    return kJxOk;
  }
  JXStatus item(std::int32_t, ProfileEntry* entry) override { return *entry = {}, kJxOk; }
  bool isEnabled(std::int32_t id) override {
    return std::find(disabled.begin(), disabled.end(), id) == disabled.end();
  }
  JXStatus items(std::int32_t id, std::vector<ProfileEntry>* entries) override {
    *entries = groups[id];
    return failItems;
  }
};

ProfileEntry entry(int number, const char* value, const char* name) { return {number, "0", value, name}; }

TEST(FolderMap, GroupsWithoutEntriesDoNotEndTheMap) {
  FakeProfile profile;
  profile.groups[3] = {entry(0, "2:256", "Inbox")};
  profile.groups[4] = {};  // an enabled group with no folder
  profile.groups[5] = {entry(0, "14", "Projects"), entry(1, "18", "Ideas")};
  profile.groups[6] = {entry(0, "22", "Old")};
  profile.disabled = {6};
  notes::FolderMap map;
  std::int32_t notify = 0;
  ASSERT_EQ(notes::LoadFolderMap(profile, map, notify), kJxOk);
  EXPECT_EQ(notify, 1);
  ASSERT_EQ(map.size(), 3u);
  // A numbered entry goes in that many places before the end.
  EXPECT_EQ(map[0].groupName, "Inbox");
  EXPECT_EQ(map[1].groupName, "Ideas");
  EXPECT_EQ(map[2].groupName, "Projects");
  EXPECT_EQ(map[0].folderId, 2);
  EXPECT_EQ(map[0].folderIdText, "2");
  EXPECT_EQ(map[0].flags, 256);
  EXPECT_EQ(map[2].GetGroupIdText(), "5");

  profile.failItems = notes::kJxProfileValuesMissing;
  notes::FolderMap failed;
  EXPECT_EQ(notes::LoadFolderMap(profile, failed, notify), notes::kJxProfileValuesMissing);
}

TEST(FolderRequest, TheInboxAndOutboxFlagsSetTheirOwnMarks) {
  notes::EmailStore store;
  EXPECT_EQ(store.SetFolderRequest(2, 0x100, 14), 0x100);
  EXPECT_EQ(store.folderRequest().inbox, 1);
  EXPECT_EQ(store.folderRequest().sourceFolderId, 14);
  EXPECT_EQ(store.SetFolderRequest(9999, 0x200, 0), 0x200);
  EXPECT_EQ(store.folderRequest().send, 1);
  EXPECT_EQ(store.folderRequest().inbox, 1);  // left as it was
  EXPECT_EQ(store.SetFolderRequest(14, 0, 0), 0);
  EXPECT_EQ(store.folderRequest().send, 0);
  EXPECT_EQ(store.folderRequest().inbox, 0);
  EXPECT_EQ(store.folderRequest().targetFolderId, 14);
}

TEST(FolderRequest, AFolderGroupValueMovesTheNoteFromAMappedFolder) {
  const notes::FolderMap map = {
      {"Inbox", "2:256", 3}, {"Projects", "14", 4}, {"Virtual Outbox", "9999:512", 5}};
  notes::EmailStore store;
  store.readFlags().insert({2, 20, 1, 0});   // in the inbox
  store.readFlags().insert({30, 24, 1, 0});  // in a folder the map does not know
  bool matched = false;

  EXPECT_EQ(store.PutFolderGroup("4", false, map, 20, &matched), kJxOk);
  EXPECT_TRUE(matched);
  EXPECT_EQ(store.folderRequest().targetFolderId, 14);
  EXPECT_EQ(store.folderRequest().sourceFolderId, 2);

  store.PutFolderGroup("4", false, map, 24, &matched);
  EXPECT_EQ(store.folderRequest().sourceFolderId, 0);
  store.PutFolderGroup("5", false, map, 0, &matched);
  EXPECT_EQ(store.folderRequest().send, 1);

  // Unchanged on an existing note: no request. Empty: nothing to write. Unknown: an item.
  EXPECT_EQ(store.PutFolderGroup("4", true, map, 20, &matched), kJxOk);
  EXPECT_EQ(store.folderRequest().targetFolderId, 0);
  EXPECT_EQ(store.folderRequest().send, 0);
  EXPECT_EQ(store.PutFolderGroup("", false, map, 20, &matched), kJxFlagNoWrite);
  store.PutFolderGroup("77", false, map, 20, &matched);
  EXPECT_FALSE(matched);

  // Each record starts clear, so one without a folder group is not sent after one that was.
  store.PutFolderGroup("5", false, map, 0, &matched);
  store.BeginRecord();
  EXPECT_EQ(store.folderRequest().send, 0);
  EXPECT_EQ(store.folderRequest().targetFolderId, 0);
}

class FolderList : public EmailStoreTest {
 protected:
  struct Row {
    std::string name, id;
    std::int32_t flags;
    friend bool operator==(const Row&, const Row&) = default;
  };
  static std::vector<Row> rowsOf(HGLOBAL memory) {
    auto* list = static_cast<JXFolderList*>(GlobalLock(memory));
    std::int32_t count;
    std::memcpy(&count, &list->count, sizeof count);
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < count; ++i) {
      JXFolderRecord r;
      std::memcpy(&r, &list->records[i], sizeof r);
      EXPECT_EQ(r.category, 7);
      EXPECT_EQ(r.idLength, static_cast<std::int32_t>(std::strlen(r.idText)));
      rows.push_back({r.name, r.idText, r.flags});
    }
    notes::freeFolderList(list);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return rows;
  }
};

TEST_F(FolderList, ShowsTheSystemFoldersByTheirNamesLeavesOutAlarmsAndEndsWithTheOutbox) {
  auto mail = openFixtureMail();
  HGLOBAL list = nullptr;
  ASSERT_EQ(store.BuildFolderList(mail, false, env, &list), kJxOk);
  EXPECT_EQ(rowsOf(list), (std::vector<Row>{{"Inbox", "0;2:256", 0x100},
                                            {"Trash", "0;10:268435456", 0x10000000},
                                            {"Projects", "0;14:268435456", 0x10000000},
                                            {"Virtual Outbox", "0;9999:512", 0x200}}));

  ASSERT_EQ(store.BuildFolderList(mail, true, env, &list), kJxOk);
  EXPECT_EQ(rowsOf(list),
            (std::vector<Row>{{"Inbox", "0;2:256", 0x100}, {"Virtual Outbox", "0;9999:512", 0x200}}));
}

TEST_F(FolderList, FolderInfoFindsOrCreatesAFolderByName) {
  auto mail = openFixtureMail();
  JXFolderRecord record{};
  EXPECT_EQ(store.GetFolderInfo(mail, "Receipts", &record, notes::kOtherFolderFlag, false),
            kJxFolderNotFound);
  ASSERT_EQ(store.GetFolderInfo(mail, "Receipts", &record, notes::kOtherFolderFlag, true), kJxOk);
  LNViewFolder made;
  ASSERT_EQ(mail.GetViewFolder("Receipts", &made), LNNOERROR);
  EXPECT_EQ(std::string(record.idText), formatString("0;%u:268435456", made.GetNoteID()));
  EXPECT_EQ(store.GetFolderInfo(mail, "($Alarms)", &record, notes::kOtherFolderFlag, false),
            notes::kNoFolderRecord);
}

TEST_F(FolderList, AMailDatabaseWithoutAnInboxHasNoInboxList) {
  writeFile(testDir() / "mail" / "jsmith.nsf", R"({"id": "00AB00CD11223344", "notes": []})");
  LNDatabase mail;
  session.GetMailDatabase(&mail);
  mail.Open();
  HGLOBAL list = nullptr;
  EXPECT_EQ(store.BuildFolderList(mail, true, env, &list), kJxFolderNotFound);
  EXPECT_EQ(list, nullptr);
}

using FolderCheck = EmailStoreTest;

TEST_F(FolderCheck, AStaleFolderIdIsFoundAgainByTheWholeName) {
  auto mail = openFixtureMail();
  // A user folder named "In" must not pass for the inbox, nor "box" for it.
  LNViewFolder in;
  mail.CreateFolder("In", &in);
  notes::FolderMap map = {{"Inbox", "14:256", 3},                         // points at Projects
                          {"In", formatString("%u", in.GetNoteID()), 4},  // right
                          {"Projects", "2", 5},                           // points at the inbox
                          {"Virtual Outbox", "9999:512", 6}};
  ASSERT_EQ(store.VerifyEmailFolders(mail, map, env), kJxOk);
  EXPECT_EQ(map[0].folderId, kInbox);
  EXPECT_EQ(map[1].folderId, static_cast<std::int32_t>(in.GetNoteID()));
  EXPECT_EQ(map[2].folderId, kProjects);
  EXPECT_EQ(map[3].folderId, 9999);
  EXPECT_EQ(foldersOk, 2);
  EXPECT_EQ(ProfileFile(env.stateFile).read("Settings", "EmailDBID", ""), "00AB00CD11223344");
  EXPECT_FALSE(store.foldersRepaired());

  // Checked once: the next call looks at nothing.
  map[0].folderId = 77;
  EXPECT_EQ(store.VerifyEmailFolders(mail, map, env), kJxOk);
  EXPECT_EQ(map[0].folderId, 77);
}

TEST_F(FolderCheck, AFolderThatIsGoneEndsTheCheck) {
  auto mail = openFixtureMail();
  notes::FolderMap map = {{"Archive", "14", 3}};
  EXPECT_EQ(store.VerifyEmailFolders(mail, map, env), kJxFolderNotFound);
  EXPECT_EQ(foldersOk, 0);
}

TEST_F(FolderCheck, AnotherMailDatabaseDropsTheReadFlagBookkeeping) {
  auto mail = openFixtureMail();
  const ProfileFile state(env.stateFile);
  state.write("Settings", "EmailDBID", "0000000100000002");
  state.write("READFLAGS", "CURRFILE", "ABC.JX");
  writeFile(testDir() / "ABC.JX", "x"), writeFile(testDir() / "XYZ.JX", "y");
  notes::FolderMap map = fixtureFolders();
  ASSERT_EQ(store.VerifyEmailFolders(mail, map, env), kJxOk);
  EXPECT_TRUE(store.foldersRepaired());
  EXPECT_EQ(state.read("Settings", "EmailDBID", ""), "00AB00CD11223344");
  EXPECT_EQ(state.read("READFLAGS", "CURRFILE", ""), "");
  EXPECT_FALSE(std::filesystem::exists(testDir() / "ABC.JX"));
  EXPECT_FALSE(std::filesystem::exists(testDir() / "XYZ.JX"));
}

TEST(SystemFolderName, IsMatchedWhole) {
  const struct {
    const char* group;
    const char* expected;
  } cases[] = {
      {"Inbox", "($Inbox)"}, {"($Inbox)", "($Inbox)"}, {"Trash", "($Trash)"}, {"Alarms", "($Alarms)"},
      {"In", "In"},          {"box", "box"},           {"Alarm", "Alarm"},    {"My Inbox", "My Inbox"},
  };
  for (const auto& [group, expected] : cases) EXPECT_EQ(notes::expectedFolderName(group), expected) << group;
}

}  // namespace
}  // namespace tess::test
