// The folder scan against a mail database: what a slow, a first fast and a later fast
// synchronisation report, and how the snapshot files follow.

#include <algorithm>

#include "email_fixture.h"

namespace tess::test {
namespace {

using notes::C_MailEntry;
using notes::kMailGone;
using notes::kMailPresent;

struct Reported {
  std::string folder;
  NOTEID note;
  int state;
  friend bool operator==(const Reported&, const Reported&) = default;
};

std::vector<Reported> reported(const notes::EmailStore& store) {
  std::vector<Reported> out;
  for (const C_MailEntry& e : store.entries()) out.push_back({e.folderText, e.noteId, e.state});
  return out;
}

class FolderScan : public EmailStoreTest {
 protected:
  JXStatus scan(bool slow, LNDatabase& mail, const LNNoteArray& modified = {}) {
    return store.ScanEmailFolders(slow, folders, mail, unreadOf(mail), modified, nullptr, env);
  }
  // A second session's settings: the engine hands back the stamp of the first scan.
  void nextSession() {
    env.emailStamp = notes::snapshotTimeOf(env.sessionStart);
    env.sessionStart = at(2001, 3, 9, 10, 0, 0);
  }

  notes::FolderMap folders = fixtureFolders();
};

TEST_F(FolderScan, SlowScanReportsEveryFiledNoteByItsGroup) {
  auto mail = openFixtureMail();
  ASSERT_EQ(scan(true, mail), kJxOk);
  EXPECT_EQ(reported(store), (std::vector<Reported>{{"3", 20, kMailPresent},
                                                    {"3", 24, kMailPresent},
                                                    {"3", 28, kMailPresent},
                                                    {"3", 32, kMailPresent},
                                                    {"4", 36, kMailPresent}}));
  // Each folder's first and end positions among the entries.
  EXPECT_EQ(folders[0].pairFirst, 0);
  EXPECT_EQ(folders[0].pairSecond, 4);
  EXPECT_EQ(folders[1].pairFirst, 4);
  EXPECT_EQ(folders[1].pairSecond, 5);
  EXPECT_EQ(store.readFlags().find(24)->read, 0);
  EXPECT_EQ(store.readFlags().find(20)->read, 1);
  EXPECT_EQ(static_cast<int>(store.readFlags().find(36)->folderId), kProjects);
  // The snapshot went to ABC.JX, dated by the session's start.
  EXPECT_EQ(readFlagsValue("CURRFILE"), "ABC.JX");
  EXPECT_EQ(readFlagsValue("CURRDATE"), "03,08,2001,09,14,20,000");
  notes::ReadFlagMap saved;
  ASSERT_TRUE(saved.load((testDir() / "ABC.JX").string()));
  EXPECT_EQ(saved.size(), 5u);
}

TEST_F(FolderScan, FirstFastScanSeedsFromTheUnreadListAndReportsEverything) {
  auto mail = openFixtureMail();
  env.emailStamp = notes::SnapshotTime{3, 1, 2001, 12, 0, 0};
  ASSERT_EQ(scan(false, mail), kJxOk);
  EXPECT_EQ(store.entries().size(), 5u);
  EXPECT_EQ(readFlagsValue("LAST1DATE"), "03,01,2001,12,00,00,000");
  EXPECT_EQ(readFlagsValue("LAST1FILE"), "XYZ.JX");
  // The seed holds the unread notes with no folder; the scan's own snapshot went to ABC.JX.
  notes::ReadFlagMap seed;
  ASSERT_TRUE(seed.load((testDir() / "XYZ.JX").string()));
  ASSERT_EQ(seed.size(), 2u);
  EXPECT_EQ(static_cast<int>(seed.find(24)->folderId), 0);
  EXPECT_EQ(seed.find(28)->read, 0);
  EXPECT_EQ(readFlagsValue("CURRFILE"), "ABC.JX");
  EXPECT_EQ(readFlagsValue("CURRDATE"), "03,08,2001,09,14,20,000");
}

TEST_F(FolderScan, LaterFastScanReportsOnlyWhatMovedChangedOrVanished) {
  auto mail = openFixtureMail();
  ASSERT_EQ(scan(true, mail), kJxOk);

  // Between the sessions: 32 moves to Projects, 20 becomes unread, 24 is read, 28 is deleted,
  // 36 is edited (it is among the modified notes).
  LNViewFolder inbox, projects;
  mail.GetViewFolder(static_cast<NOTEID>(kInbox), &inbox);
  mail.GetViewFolder(static_cast<NOTEID>(kProjects), &projects);
  LNNote n32, n20, n28, n36;
  mail.GetNote(32, &n32), mail.GetNote(20, &n20), mail.GetNote(28, &n28), mail.GetNote(36, &n36);
  inbox.RemoveDocument(n32), projects.AddDocument(n32);
  LNNoteArray unread;
  unread.Add(n20), unread.Add(n28);
  mail.SetUnreadList(kUser, unread);
  LNDocument gone(n28);
  mail.DeleteDocument(&gone);
  LNNoteArray modified;
  modified.Add(n36);

  nextSession();
  ASSERT_EQ(scan(false, mail, modified), kJxOk);
  EXPECT_EQ(reported(store), (std::vector<Reported>{{"3", 20, kMailPresent},
                                                    {"3", 24, kMailPresent},
                                                    {"4", 36, kMailPresent},
                                                    {"4", 32, kMailPresent},
                                                    {"0", 28, kMailGone}}));
  // The rotation: the first snapshot is now the previous one, the new one went to XYZ.JX.
  EXPECT_EQ(readFlagsValue("LAST1FILE"), "ABC.JX");
  EXPECT_EQ(readFlagsValue("LAST1DATE"), "03,08,2001,09,14,20,000");
  EXPECT_EQ(readFlagsValue("CURRFILE"), "XYZ.JX");
  EXPECT_EQ(readFlagsValue("CURRDATE"), "03,09,2001,10,00,00,000");
}

TEST_F(FolderScan, AStampTheEngineDidNotTakeOverComparesWithTheOlderSnapshot) {
  auto mail = openFixtureMail();
  ASSERT_EQ(scan(true, mail), kJxOk);
  nextSession();
  ASSERT_EQ(scan(false, mail), kJxOk);
  EXPECT_TRUE(store.entries().empty());

  // The engine did not keep the second run: it hands back the first stamp again, and the same
  // snapshot answers (nothing changed since it either).
  LNNote n20;
  mail.GetNote(20, &n20);
  LNViewFolder inbox;
  mail.GetViewFolder(static_cast<NOTEID>(kInbox), &inbox);
  inbox.RemoveDocument(n20);
  env.sessionStart = at(2001, 3, 10, 8, 0, 0);
  ASSERT_EQ(scan(false, mail), kJxOk);
  EXPECT_EQ(reported(store), (std::vector<Reported>{{"0", 20, kMailGone}}));
  EXPECT_EQ(readFlagsValue("CURRFILE"), "XYZ.JX");
}

TEST_F(FolderScan, YieldsToTheEngineAfterEachRunOfTheRecordLimit) {
  auto mail = openFixtureMail();
  env.recordLimit = 1;
  int yields = 0;
  ASSERT_EQ(store.ScanEmailFolders(
                true, folders, mail, unreadOf(mail), {}, [&] { return ++yields, kJxOk; }, env),
            kJxOk);
  EXPECT_EQ(yields, 2);  // after the 2nd and the 4th of five notes

  const auto cancel = [] { return kJxCancelled; };
  EXPECT_EQ(store.ScanEmailFolders(true, folders, mail, unreadOf(mail), {}, cancel, env), kJxCancelled);
}

TEST_F(FolderScan, AFolderThatCannotBeOpenedEndsTheScanButTheOutboxIsNeverOpened) {
  auto mail = openFixtureMail();
  EXPECT_EQ(scan(true, mail), kJxOk);  // the outbox, id 9999, has no folder

  folders.emplace_back("Gone", "77", 8);
  EXPECT_EQ(scan(true, mail), kJxCannotComplete);
}

}  // namespace
}  // namespace tess::test
