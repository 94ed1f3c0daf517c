/*
 * Checks a settings file of sections and keys: texts of any length, numbers with a default, and
 * the removal of one key or a whole section.
 */
#include "base/profile_file.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace tess {
namespace {

TEST(ProfileFile, ValuesOfAnyLengthComeBackWhole) {
  const ProfileFile file((test::testDir() / "settings.cfg").string());
  const std::string path(3000, 'p');
  ASSERT_TRUE(file.write("Settings", "NotesINI", path));
  ASSERT_TRUE(file.write("Settings", "Empty", ""));
  EXPECT_EQ(file.read("Settings", "NotesINI"), path);
  // An empty value has to stay distinct from a missing key, which reads as nullopt.
  EXPECT_EQ(file.read("Settings", "Empty"), "");
  EXPECT_EQ(file.read("Settings", "Missing"), std::nullopt);
  EXPECT_EQ(file.read("Other", "NotesINI", "fallback"), "fallback");
}

TEST(ProfileFile, NumbersAndRemovals) {
  const ProfileFile file((test::testDir() / "settings.cfg").string());
  file.writeInt("Settings", "EMAILRECS", 250);
  file.write("Settings", "Bad", "12x");
  file.write("Settings", "Word", "many");
  EXPECT_EQ(file.readInt("Settings", "EMAILRECS", 100), 250);
  // Leading digits count, so "12x" gives 12; "many" has none and gives the default, just as a
  // missing key does.
  EXPECT_EQ(file.readInt("Settings", "Bad", 100), 12);
  EXPECT_EQ(file.readInt("Settings", "Word", 100), 100);
  EXPECT_EQ(file.readInt("Settings", "Missing", 100), 100);
  ASSERT_TRUE(file.remove("Settings", "EMAILRECS"));
  EXPECT_EQ(file.read("Settings", "EMAILRECS"), std::nullopt);
  ASSERT_TRUE(file.removeSection("Settings"));
  // "Word" was not removed by itself, so its absence shows that the section went with all its
  // keys.
  EXPECT_EQ(file.read("Settings", "Word"), std::nullopt);
}

}  // namespace
}  // namespace tess
