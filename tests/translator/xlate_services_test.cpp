// The translator's own services that need no translation: lists of field handles, its
// configuration file and the reads of the engine's profile.
#include <gtest/gtest.h>

#include <vector>

#include "base/bounded_text.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/cjx_xlate.h"
#include "support/test_env.h"

using tess::test::testDir;

// A view works on the caller's array and so cannot get more entries, while a copy has storage of
// its own that can grow.
TEST(FieldList, AViewCannotGrowAndAnOwnListKeepsItsEntriesWhenItDoes) {
  JXFieldDesc descs[2] = {};
  tess::copyText(descs[0].name, "Subject");
  CJXXList view;
  ASSERT_EQ(view.Attach(descs, 2), kJxOk);
  EXPECT_STREQ(view.GetAt(0)->GetName(), "Subject");
  EXPECT_EQ(view.SetCount(3), kJxNoMemory);

  CJXXList own;
  ASSERT_EQ(own.Copy(view), kJxOk);
  // The text is set on the copy before it grows, so the checks below cover both a value that was
  // copied and one that was written later.
  own.GetAt(1)->SetText("Second");
  ASSERT_EQ(own.SetCount(5), kJxOk);
  EXPECT_STREQ(own.GetAt(0)->GetName(), "Subject");
  EXPECT_STREQ(own.GetAt(1)->GetText(), "Second");
  // Index 4 was never filled by the view or the test, so it shows the values that growing gives to
  // a new entry. They are not all zero.
  const JXFieldDesc* fresh = own.GetAt(4)->Desc();
  EXPECT_EQ(fresh->part, 1);
  EXPECT_EQ(fresh->mapped, -1);
  EXPECT_EQ(fresh->type, 'A');
  EXPECT_EQ(fresh->code, 17000);
  // The valid indexes end at 4 for a count of 5, and the first one past them gives null.
  EXPECT_EQ(own.GetAt(5), nullptr);
  EXPECT_STREQ(descs[1].label, "") << "the copy owns its descriptors";
}

TEST(Config, ReadsAndWritesTheTranslatorsFile) {
  CJXXConfig config;
  int value = 0;
  EXPECT_EQ(config.ReadInt("Sync", "Days", &value), 0) << "no path yet";
  // The folder and the name are joined and get the extension CFG, which is why the file below is
  // written as MEMO.CFG.
  config.SetPath(testDir().string().c_str(), "MEMO");
  tess::test::writeFile(testDir() / "MEMO.CFG", "[Sync]\r\nEmpty=\r\nName=Ann\r\n");
  char buffer[16] = {};
  // The size goes in as the room in the buffer, 16, and comes out as the length of the text
  // without its zero, 3 for "Ann".
  int size = sizeof buffer;
  // An empty value gives the same answer as a missing key, so a caller cannot tell the two apart.
  EXPECT_EQ(config.ReadString("Sync", "Empty", buffer, &size), 0);
  EXPECT_EQ(config.ReadString("Sync", "Name", buffer, &size), 1);
  EXPECT_STREQ(buffer, "Ann");
  EXPECT_EQ(size, 3);
  EXPECT_EQ(config.ReadInt("Sync", "Days", &value), 0);
  EXPECT_EQ(config.WriteInt("Sync", "Days", 30), 1);
  EXPECT_EQ(config.ReadInt("Sync", "Days", &value), 1);
  EXPECT_EQ(value, 30);
}

TEST(Profile, ItemsSplitTheirValueAndSwitchesNeedTheirMark) {
  CJXXProfAcc& access = CJXXProfAcc::Instance();
  // The accessor is one shared object, so the test first clears whatever may be bound to it.
  access.Bind(nullptr);
  std::int32_t id = 0;
  EXPECT_EQ(access.GetProfileId(&id), kJxProfileMissing);
  EXPECT_FALSE(access.IsEnabled(1));

  const JXProfileItem items[] = {
      {1, {{4, "Work"}, {0, ""}, {9, "1;Office"}}, {11, 0, 0}},
      {1, {{4, "Home"}, {0, ""}, {7, "1;House"}}, {12, 0, 0}},
      {2, {{3, "Bad"}, {0, ""}, {7, "1noSemi"}}, {13, 0, 0}},
      {3, {{3, "Off"}, {0, ""}, {3, "0;x"}}, {14, 0, 0}},
  };
  CJXXProfile profile{kJxProfileKindSwitches, 77, 1, 4, items, 4, items};
  access.Bind(&profile);
  EXPECT_EQ(access.GetProfileId(&id), kJxOk);
  EXPECT_EQ(id, 77);
  std::vector<std::int32_t> ids;
  ASSERT_EQ(access.GetItemIds(ids), kJxOk);
  // Id 1 stands in two items but is listed once. Id 2 is listed as well, although its value cannot
  // be split.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));
  std::vector<JXXProfileEntry> entries;
  ASSERT_EQ(access.GetItems(1, entries), kJxOk);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].value, 12);
  // The third text is split at its semicolon: "1;House" gives the mark "1" and the text "House".
  // The item's first text, "Home", comes last.
  EXPECT_EQ(entries[1].texts[0], "1");
  EXPECT_EQ(entries[1].texts[1], "House");
  EXPECT_EQ(entries[1].texts[2], "Home");
  JXXProfileEntry entry;
  EXPECT_EQ(access.GetItem(2, entry), -1) << "a value without ';'";
  EXPECT_EQ(access.GetItem(9, entry), -1) << "no such item";
  EXPECT_TRUE(access.IsEnabled(1));
  EXPECT_FALSE(access.IsEnabled(3)) << "a switch that is off";
  ASSERT_EQ(access.GetItems(3, entries), kJxOk);
  // The vector still held the two entries of id 1. A switch that is off is no error, but it leaves
  // the result empty.
  EXPECT_TRUE(entries.empty());
  // The profile and its items are locals of this test, so the shared accessor must not stay bound
  // to them.
  access.Bind(nullptr);
}
