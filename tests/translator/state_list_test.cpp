/*
 * Checks StateList, a list of ids each with a state, against files of a fixed binary layout. The
 * tests fill a list through its Mark calls, or build a file with stateFile, and compare what Save
 * writes or Load reads with the other side. The limits on both sides have to agree, since what
 * Save writes must be loadable. The tests share the name ids.sta in the current folder, so a test
 * whose result depends on that file writes or removes it first.
 */
#include "sdk/translator/state_list.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/byte_writer.h"
#include "base/handles.h"
#include "support/test_env.h"

namespace {

using tess::test::readFile;
using tess::test::writeFile;

// A state file written byte by byte, as another run would have left it.
std::string stateFile(std::uint32_t count, std::string_view user,
                      std::initializer_list<std::pair<std::string, std::uint32_t>> items) {
  // The header is 19 bytes when there is no user data: 11 of magic with its zero, 4 of count and 4
  // of user data length. An item takes 8 bytes besides its id, so "ok" takes 10.
  tess::ByteWriter out;
  out.text(std::string_view("JXSTATE200\0", 11));
  // The count is written as given, not taken from the items, so that a test can state a count that
  // does not match them.
  out.u32le(count);
  out.u32le(static_cast<std::uint32_t>(user.size()));
  out.text(user);
  for (const auto& [id, state] : items) {
    out.u32le(static_cast<std::uint32_t>(id.size()));
    out.text(id);
    out.u32le(state);
  }
  return {out.bytes().begin(), out.bytes().end()};
}

// Id 3101 ends as changed and 3102 is dropped by MarkRemoved, so the file counts two items, in the
// order in which they were first marked.
TEST(StateList, SavesWhatWasNotAcceptedAndLoadsItBack) {
  StateList list(10);
  EXPECT_EQ(list.MarkAdded("3101"), 1);
  EXPECT_EQ(list.MarkChanged("3102"), 1);
  EXPECT_EQ(list.MarkDeleted("3103"), 1);
  EXPECT_EQ(list.MarkChanged("3101"), 0);  // an existing id takes the new state
  EXPECT_EQ(list.MarkRemoved("3102"), 1);
  ASSERT_EQ(list.Save("ids.sta"), 1);
  EXPECT_EQ(readFile("ids.sta"), stateFile(2, "", {{"3101", 1}, {"3103", 2}}));

  // A list built without a size has no room for a Mark call, yet Load fills it: loading makes its
  // own room.
  StateList again;
  ASSERT_EQ(again.Load("ids.sta"), 1);
  std::int32_t state = -1;
  EXPECT_STREQ(again.First(&state), "3101");
  EXPECT_EQ(state, StateList::kChanged);
  EXPECT_STREQ(again.Next(&state), "3103");
  EXPECT_EQ(state, StateList::kDeleted);
  EXPECT_EQ(again.Next(&state), nullptr);
  // Next stays at the end once it is reached and does not start again from the first item.
  EXPECT_EQ(again.Next(&state), nullptr);
}

// The file is there beforehand, so its absence afterwards is the work of Save, which still reports
// success with nothing to write.
TEST(StateList, AListWithNothingToKeepDeletesItsFile) {
  writeFile("ids.sta", stateFile(1, "", {{"x", 0}}));
  StateList list(2);
  list.MarkAdded("x");
  list.MarkRemoved("x");
  EXPECT_EQ(list.Save("ids.sta"), 1);
  EXPECT_FALSE(std::filesystem::exists("ids.sta"));
}

TEST(StateList, AFullListStoresNoNewIdAndNoIdThatCouldNotBeLoaded) {
  StateList list(1);
  EXPECT_EQ(list.MarkAdded("a"), 1);
  EXPECT_EQ(list.MarkAdded("b"), 0);
  EXPECT_EQ(list.Find("b"), -1);
  // There is room for two ids here, so the refusal of 256 bytes comes from the length alone. 255
  // is also the longest id that Load accepts.
  StateList roomy(2);
  EXPECT_EQ(roomy.MarkAdded(std::string(256, 'x')), 0);
  EXPECT_EQ(roomy.MarkAdded(std::string(255, 'x')), 1);
  StateList none;
  EXPECT_EQ(none.MarkAdded("a"), 0);
}

TEST(StateList, FindSearchesOnFromItsLastHit) {
  // Two items of one id, as a file may hold them: the search after a hit finds the next one.
  writeFile("ids.sta", stateFile(3, "", {{"a", 0}, {"b", 1}, {"a", 2}}));
  StateList list;
  ASSERT_EQ(list.Load("ids.sta"), 1);
  EXPECT_EQ(list.Find("b"), 1);
  // The search starts at the last hit itself and wraps round. After "b" at 1 it meets the "a" at 2
  // before the one at 0, and asking again stays at 2. "b" is then found by going round past 0.
  EXPECT_EQ(list.Find("a"), 2);
  EXPECT_EQ(list.Find("a"), 2);
  EXPECT_EQ(list.Find("b"), 1);
  // Ids are compared with case.
  EXPECT_EQ(list.Find("A"), -1);
}

TEST(StateList, UserDataIsCopiedOrSkippedNeverReadAsItems) {
  writeFile("ids.sta", stateFile(1, "OPAQUE", {{"42", 1}}));
  StateList without;
  ASSERT_EQ(without.Load("ids.sta"), 1);
  // Had the six bytes of user data not been skipped, they would have been taken for the length and
  // start of an item.
  EXPECT_EQ(without.Count(), 1);
  EXPECT_EQ(without.Find("42"), 0);

  std::uint8_t user[8] = {};
  StateList with;
  ASSERT_EQ(with.Load("ids.sta", user), 1);
  // The user data has no zero of its own in the file, so it is compared by its length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(user), 6), "OPAQUE");
  EXPECT_EQ(with.Count(), 1);
}

TEST(StateList, DamagedFilesFailAndKeepWhatWasReadBefore) {
  const struct {
    const char* what;
    std::string file;
    std::int32_t itemsKept;
  } cases[] = {
      {"no file at all", "", 0},
      {"wrong magic", "JXSTATE100" + stateFile(0, "", {}).substr(10), 0},
      {"cut in the header", stateFile(0, "", {}).substr(0, 15), 0},
      {"a count the file cannot hold", stateFile(0x40000000, "", {{"a", 0}}), 0},
      {"an id of 256 bytes", stateFile(2, "", {{"ok", 0}, {std::string(256, 'x'), 0}}), 1},
      {"a state above 3", stateFile(2, "", {{"ok", 0}, {"bad", 4}}), 1},
      {"cut inside an item", stateFile(2, "", {{"ok", 0}, {"cut", 1}}).substr(0, 36), 1},
      {"user data longer than the file", stateFile(0, "", {}).substr(0, 15) + std::string("\xFF\0\0\0", 4),
       0},
  };
  // The old file goes first, because an empty text stands for no file at all. The cut at 36 falls
  // after the 19 byte header, the 10 bytes of "ok" and the length and text of "cut", just before
  // its state. The impossible count fails before any item is read, so even its valid "a" is not
  // kept.
  for (const auto& [what, file, itemsKept] : cases) {
    std::filesystem::remove("ids.sta");
    if (!file.empty()) writeFile("ids.sta", file);
    StateList list;
    EXPECT_EQ(list.Load("ids.sta"), 0) << what;
    EXPECT_EQ(list.Count(), itemsKept) << what;
  }
  // An id of exactly 255 bytes is fine.
  writeFile("ids.sta", stateFile(1, "", {{std::string(255, 'y'), 2}}));
  StateList list;
  EXPECT_EQ(list.Load("ids.sta"), 1);
}

TEST(StateList, ASaveThatCannotBeWrittenLeavesTheOldFile) {
  const std::string old = stateFile(1, "", {{"old", 0}});
  writeFile("ids.sta", old);
  StateList list(1);
  list.MarkAdded("new");
  {
    // Another program has the file open and lets nobody replace it.
    const tess::UniqueFileHandle held(CreateFileA("ids.sta", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(list.Save("ids.sta"), 0);
  }
  EXPECT_EQ(readFile("ids.sta"), old);
  // The folder must hold nothing but the list's file for this count to mean anything, so a
  // temporary file left by the failed save would make it 2.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "the new list was left beside the old one";
}

TEST(StateList, AFileNamedInTheAnsiCodePageIsSavedUnderThatName) {
  // Byte 0x80 is the euro sign in code page 1252 but something else in others, so the wide name
  // checked below holds only there.
  if (GetACP() != 1252) GTEST_SKIP() << "the name is a code page 1252 one";
  const char* name = "ids \x80.sta";  // the euro sign
  StateList list(1);
  list.MarkAdded("x");
  ASSERT_EQ(list.Save(name), 1);
  EXPECT_TRUE(std::filesystem::exists(L"ids \u20AC.sta"));
  StateList again;
  ASSERT_EQ(again.Load(name), 1);
  std::int32_t state = -1;
  EXPECT_STREQ(again.First(&state), "x");
}

}  // namespace
