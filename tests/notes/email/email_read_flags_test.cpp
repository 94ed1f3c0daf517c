// The read-flag snapshot: its bytes, what a damaged file gives, and the turns the two files take.

#include <gtest/gtest.h>

#include "base/profile_file.h"
#include "notes/email/read_flag_map.h"
#include "notes/email/snapshot_files.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using notes::ReadFlagMap;
using notes::ReadFlagSnapshots;
using notes::SnapshotTime;

using Bytes = std::vector<std::uint8_t>;

TEST(ReadFlagMap, SnapshotBytesAreTheVersionTheCountAndPackedRecordsInNoteOrder) {
  ReadFlagMap map;
  map.insert({0x0E, 0x124, 0, 0});
  map.insert({0x02, 0x20, 1, 0x3AA01234});
  map.insert({0x99, 0x20, 0, 0});                                  // a note already present keeps its record
  EXPECT_EQ(map.encode(), (Bytes{1,    0, 0, 0, 2,    0,    0, 0,  //
                                 0x02, 0, 0, 0, 0x20, 0,    0, 0, 1, 0x34, 0x12, 0xA0, 0x3A,  //
                                 0x0E, 0, 0, 0, 0x24, 0x01, 0, 0, 0, 0,    0,    0,    0}));
  EXPECT_EQ(map.erase(0x20), 0);
  EXPECT_EQ(map.erase(0x20), 1);

  ReadFlagMap back;
  ASSERT_TRUE(back.decode(map.encode()));
  EXPECT_EQ(back.size(), 1u);
  EXPECT_EQ(static_cast<int>(back.find(0x124)->folderId), 0x0E);
}

TEST(ReadFlagMap, ACountThatDoesNotMatchTheFileGivesAnEmptySnapshot) {
  const Bytes record = {2, 0, 0, 0, 0x20, 0, 0, 0, 1, 0, 0, 0, 0};
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no header", {1, 0, 0}},
      {"count above the records", Bytes{1, 0, 0, 0, 2, 0, 0, 0}},
      {"count below the records", Bytes{1, 0, 0, 0, 0, 0, 0, 0}},
      {"negative count", Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"huge count", Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (auto [what, bytes] : cases) {
    if (bytes.size() == 8) bytes.insert(bytes.end(), record.begin(), record.end());
    ReadFlagMap map;
    map.insert({1, 1, 1, 0});
    EXPECT_FALSE(map.decode(bytes)) << what;
    EXPECT_TRUE(map.empty()) << what;
  }
}

TEST(ReadFlagMap, AnEmptyMapLeavesTheFileAlone) {
  const auto path = (testDir() / "ABC.JX").string();
  writeFile(path, "older");
  EXPECT_FALSE(ReadFlagMap().save(path));
  EXPECT_EQ(readFile(path), "older");
  ReadFlagMap map;
  map.insert({1, 1, 1, 0});
  EXPECT_FALSE(map.load((testDir() / "missing.JX").string()));
  EXPECT_TRUE(map.empty());
}

TEST(SnapshotDate, IsZeroPaddedAndReadsBackWithoutItsLastField) {
  EXPECT_EQ(notes::snapshotDateText({8, 3, 2001, 9, 14, 20}), "08,03,2001,09,14,20,000");
  EXPECT_EQ(notes::parseSnapshotDate("08,03,2001,09,14,20,000"), (SnapshotTime{8, 3, 2001, 9, 14, 20}));
  EXPECT_EQ(notes::parseSnapshotDate("8,3,2001,9,14,20"), (SnapshotTime{8, 3, 2001, 9, 14, 20}));
  for (const char* bad : {"", "08,03,2001", "08,03,x001,09,14,20,000"})
    EXPECT_FALSE(notes::parseSnapshotDate(bad)) << bad;
}

class Snapshots : public ::testing::Test {
 protected:
  std::string state() const { return (testDir() / "jxx_lnts.tlm").string(); }
  std::string value(const char* key) const { return ProfileFile(state()).read("READFLAGS", key, ""); }
  void set(const char* key, const std::string& text) const {
    ProfileFile(state()).write("READFLAGS", key, text);
  }
  static void saveOne(const char* file, std::uint32_t note) {
    ReadFlagMap map;
    map.insert({2, note, 1, 0});
    map.save((testDir() / file).string());
  }

  ReadFlagSnapshots snapshots{state(), testDir().string()};
  const SnapshotTime first{3, 8, 2001, 9, 14, 20}, second{3, 9, 2001, 10, 0, 0};
};

TEST_F(Snapshots, AStampOfTheCurrentSnapshotRotatesTheFiles) {
  saveOne("ABC.JX", 20);
  set("CURRDATE", "03,08,2001,09,14,20,000"), set("CURRFILE", "ABC.JX");
  ReadFlagMap map;
  snapshots.read(map, {}, first);
  ASSERT_NE(map.find(20), nullptr);
  EXPECT_EQ(value("LAST1FILE"), "ABC.JX");
  EXPECT_EQ(value("LAST1DATE"), "03,08,2001,09,14,20,000");
  EXPECT_EQ(value("CURRFILE"), "XYZ.JX");

  snapshots.write(map, second);
  EXPECT_EQ(value("CURRDATE"), "03,09,2001,10,00,00,000");
  ReadFlagMap written;
  EXPECT_TRUE(written.load((testDir() / "XYZ.JX").string()));
}

TEST_F(Snapshots, WithoutAStampTheCurrentSnapshotIsLoadedAndRewritten) {
  ReadFlagMap map;
  snapshots.read(map, {24}, std::nullopt);  // nothing recorded yet: nothing loaded, nothing seeded
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(value("CURRFILE"), "");

  saveOne("XYZ.JX", 36);
  set("CURRDATE", "03,08,2001,09,14,20,000"), set("CURRFILE", "XYZ.JX");
  snapshots.read(map, {}, std::nullopt);
  ASSERT_NE(map.find(36), nullptr);
  map.insert({14, 44, 0, 0});
  snapshots.write(map, std::nullopt);
  ReadFlagMap back;
  back.load((testDir() / "XYZ.JX").string());
  EXPECT_EQ(back.size(), 2u);
  EXPECT_EQ(value("CURRDATE"), "03,08,2001,09,14,20,000");
}

TEST_F(Snapshots, AnEmptySeedRemovesAStaleFileOfItsName) {
  saveOne("XYZ.JX", 20);  // left from long ago
  set("CURRDATE", "01,01,2000,00,00,00,000"), set("CURRFILE", "XYZ.JX");
  ReadFlagMap map;
  snapshots.read(map, {}, first);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(value("LAST1FILE"), "XYZ.JX");
  EXPECT_EQ(value("CURRDATE"), "01,28,1996,15,45,53,000");
  // A later run with this stamp takes the previous snapshot, which must be this empty seed.
  snapshots.read(map, {}, first);
  EXPECT_TRUE(map.empty());
}

TEST_F(Snapshots, ForgettingEmptiesTheSectionAndRemovesBothFiles) {
  saveOne("ABC.JX", 20), saveOne("XYZ.JX", 24);
  set("CURRFILE", "ABC.JX");
  snapshots.forget();
  EXPECT_EQ(value("CURRFILE"), "");
  EXPECT_FALSE(std::filesystem::exists(testDir() / "ABC.JX"));
  EXPECT_FALSE(std::filesystem::exists(testDir() / "XYZ.JX"));
}

}  // namespace
}  // namespace tess::test
