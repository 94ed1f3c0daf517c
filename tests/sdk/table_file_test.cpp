// The table database: opening, finding usable maps, deriving them, and name chains.
#include "sdk/tables/table_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/bounded_text.h"
#include "support/test_env.h"
#include "tables_builder.h"
#include "tables_json.h"

using namespace tess::sdk;
using tess::standins::fieldDesc;
using tess::standins::TablesModel;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

// Application numbers. kOrganizer and kAddressBook are both 3 but count different things: one
// names an application, the other the type of a section.
constexpr std::int16_t kPhone = 2, kOrganizer = 3;
constexpr std::int16_t kAddressBook = 3;

std::string path() { return (testDir() / "tables.vrb").string(); }

// The bytes go into the string by range, so zero bytes in the database do not cut it short.
void save(const TablesModel& model) {
  const auto bytes = tess::standins::buildTables(model);
  writeFile(path(), std::string(bytes.begin(), bytes.end()));
}

// The code is what pairs a field with one in another list. Its position in the list is what a map
// stores, so the order of the codes matters to the expected pairs.
tess::standins::TablesFieldList contacts(std::int16_t app, std::int16_t section,
                                         const std::vector<std::int32_t>& codes) {
  tess::standins::TablesFieldList list{app, section, kAddressBook, "Contacts", {}};
  for (const auto code : codes) list.fields.push_back(fieldDesc("F" + std::to_string(code), 'A', code));
  return list;
}

// Two applications without a hub: maps come from their records and the automatic mapping.
TablesModel twoApplications() {
  TablesModel m;
  // Each section has a number, a type and a third value. The numbers 10 and 20 are what the
  // lookups ask for, and the shared type is what lets the two sections pair.
  m.applications = {{kPhone, "Phone", {{10, kAddressBook, 0}}},
                    {kOrganizer, "Organizer", {{20, kAddressBook, 0}}}};
  m.fieldLists = {contacts(kPhone, 10, {21020, 21035, 21500, 21720}),
                  contacts(kOrganizer, 20, {21035, 21020, 21720, 21570, 21500})};
  m.charMaps.push_back({});
  for (int i = 0; i < 256; ++i) m.charMaps[0][i] = static_cast<std::uint8_t>(i);
  m.charMaps[0]['a'] = 'b';
  return m;
}

// Reads a stored map and returns its pairs: element i is the position in the target list for field
// i of the source list. The block is a head of kMapHeadSize bytes followed by two-byte numbers, so
// the index must name an existing map, or the subtraction below has no sensible result.
std::vector<std::int16_t> pairsOf(TableFile& t, std::int32_t index) {
  std::vector<std::uint8_t> block(TblMapSize(&t, index));
  MapInfo info;
  EXPECT_EQ(TblReadMap(&t, index, &info, block.data(), static_cast<std::uint32_t>(block.size())), kDfOk);
  std::vector<std::int16_t> pairs((block.size() - kMapHeadSize) / 2);
  // Copied rather than cast, so the numbers need no particular alignment inside the block.
  std::memcpy(pairs.data(), block.data() + kMapHeadSize, pairs.size() * 2);
  return pairs;
}

}  // namespace

TEST(TableFile, OpenChecksTheHeaderBlockAndTables) {
  auto model = twoApplications();
  save(model);
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblReadOnly), kDfOk);
  // Mode 1 goes with a database that has no application 1. The test with a hub, which is
  // application 1, expects 0.
  EXPECT_EQ(t.derivationMode, 1);
  EXPECT_TRUE(TblAppExists(&t, kPhone));
  EXPECT_FALSE(TblAppExists(&t, 1));
  EXPECT_EQ(TblFieldListCount(&t, 1), 5);
  // The first list has four fields of 164 bytes each and a head of 76, together 732.
  EXPECT_EQ(TblFieldListSize(&t, 0), 4u * 164 + 76);
  EXPECT_EQ(TblRecordSize(&t, 1), 68u + 256);
  // There are two lists, so 7 is out of range and answered with -1.
  EXPECT_EQ(TblFieldListApp(&t, 7), -1);
  EXPECT_EQ(TblClose(&t), kDfOk);

  // Damaged headers: a version 3 table, and a table D without entries.
  auto bytes = tess::standins::buildTables(model);
  std::string text(bytes.begin(), bytes.end());
  // The header block is counted back from the end: 8 + 128 + 8 = 144 bytes. The offset points at
  // the block's own 8-byte head, whose first byte is the length, and the header's fields start 8
  // bytes further on.
  const std::size_t header = text.size() - 8 - 128 - std::size_t{4} * 2;  // the header is the last block
  // Each damaged variant starts from an intact copy, so a refusal can be traced to the one byte
  // that was changed.
  std::string version3 = text;
  version3[header + 8 + 2] = 3;
  writeFile(path(), version3);
  EXPECT_EQ(TblOpen(path().c_str(), &t, kTblReadOnly), kDfBadHeader);
  std::string noCharMaps = text;
  noCharMaps[header + 8 + 38] = 0;
  writeFile(path(), noCharMaps);
  EXPECT_EQ(TblOpen(path().c_str(), &t, kTblReadOnly), kDfReadWrite);
  std::string shortHeader = text;
  // A block length of 127 is one below the 128 expected.
  shortHeader[header] = 127;
  writeFile(path(), shortHeader);
  EXPECT_EQ(TblOpen(path().c_str(), &t, kTblReadOnly), kDfBadHeader);
}

TEST(TableFile, FindsAMapInEitherDirectionAndNotForOtherSections) {
  auto model = twoApplications();
  // From list 0 to list 1. The codes 21020, 21035, 21500 and 21720 of the first stand at 1, 0, 4
  // and 2 in the second, hence these pairs.
  model.maps.push_back({0, 1, "Contacts", 0, {1, 0, 4, 2}, 0});
  save(model);
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  std::int16_t direction = -1;
  // The result is the number of the map, counted from 1, so that 0 can mean that none was found.
  // Direction 0 says the map runs the way it was asked for; 1 says it has to be read backwards.
  EXPECT_EQ(TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction), 1);
  EXPECT_EQ(direction, 0);
  EXPECT_EQ(TblFindMapDirection(&t, kOrganizer, 20, kPhone, 10, &direction), 1);
  EXPECT_EQ(direction, 1);
  // The application exists but has no section 11. A map of its other section does not stand in for
  // it.
  EXPECT_EQ(TblFindMapDirection(&t, kPhone, 11, kOrganizer, 20, &direction), 0);
  EXPECT_EQ(TblGetLastError(&t), kDfNoMap);
  EXPECT_EQ(t.mapsUsed(), 1) << "a usable map exists, so nothing is derived";
  EXPECT_EQ(TblClose(&t), kDfOk);
}

TEST(TableFile, DerivesAMapFromApplicationRecordsAndKeepsItForLater) {
  save(twoApplications());
  // Declared outside the block because the second session must find the map under the same number.
  std::int32_t index = 0;
  {
    TableFile t;
    ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
    std::int16_t direction = -1;
    index = TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction);
    ASSERT_GT(index, 0) << TblGetLastError(&t);
    EXPECT_EQ(direction, 0);
    // The derived map is in the file once the session is closed. The next session opens read-only,
    // where nothing can be derived, so what it finds must have been stored.
    ASSERT_EQ(TblClose(&t), kDfOk);
  }
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblReadOnly), kDfOk);
  MapInfo info;
  // Without a buffer only the description of the map is filled in.
  ASSERT_EQ(TblReadMap(&t, index, &info, nullptr, 0), kDfOk);
  EXPECT_EQ(info.flags, 0x112u) << "a template of a made default map (0x82)";
  EXPECT_EQ(sideApplication(info.source), kPhone);
  EXPECT_EQ(sideSection(info.target), 20);
  // Last name, first name, business phone, e-mail: paired by code, the home phone left over.
  EXPECT_EQ(pairsOf(t, index), (std::vector<std::int16_t>{1, 0, 4, 2}));
  std::int16_t direction = -1;
  // Asking from the other side gives the same map with direction 1, not a second one.
  EXPECT_EQ(TblFindMapDirection(&t, kOrganizer, 20, kPhone, 10, &direction), index);
  EXPECT_EQ(direction, 1);
}

TEST(TableFile, AWritingSessionChangesNoStoredByteButTheDataFileHeader) {
  save(twoApplications());
  const std::string before = readFile(path());
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  std::int16_t direction = -1;
  // Derives a map, which is what makes this session write at all.
  ASSERT_GT(TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction), 0);
  ASSERT_EQ(TblClose(&t), kDfOk);
  // The new maps, tables and header go after everything the old slot table reaches, so a run
  // that ends before its close leaves a file that opens as it was.
  const std::string after = readFile(path());
  ASSERT_GT(after.size(), before.size());
  // The first 28 bytes are the data file header, which may change. Everything else that was there
  // must be identical, so whatever is new has been appended.
  EXPECT_EQ(after.substr(28, before.size() - 28), before.substr(28));
}

TEST(TableFile, AReadOnlyFileFindsMapsButDerivesNone) {
  save(twoApplications());
  // Taking away write permission sets the read-only attribute on Windows. kTblByAttributes goes by
  // it and opens the file in read-only mode by itself.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
  const std::string before = readFile(path());
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  EXPECT_EQ(t.mode, kTblReadOnly);
  std::int16_t direction = -1;
  // The same lookup derives a map when the file is writable. Here it reports that there is none,
  // and the file stays as it was.
  EXPECT_EQ(TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction), 0);
  EXPECT_EQ(TblGetLastError(&t), kDfNoMap);
  TblClose(&t);
  EXPECT_EQ(readFile(path()), before);
  // Given back so that the file can be replaced or deleted afterwards.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_all);
}

// Both applications have a default map to the hub, and the derived map joins the two. The second
// has to be turned round for this: Organizer to hub is {1, 0, 2}, so hub 0 leads to Organizer 1,
// hub 1 to 0 and hub 2 to 2.
TEST(TableFile, DerivesThroughTheHubFromDefaultMaps) {
  TablesModel m;
  m.applications = {{1, "Hub", {{30, kAddressBook, 0}}},
                    {kPhone, "Phone", {{10, kAddressBook, 0}}},
                    {kOrganizer, "Organizer", {{20, kAddressBook, 0}}}};
  m.fieldLists = {contacts(1, 30, {21020, 21035, 21500}), contacts(kPhone, 10, {21500, 21020}),
                  contacts(kOrganizer, 20, {21035, 21020, 21500})};
  // Phone to hub and Organizer to hub, both default maps.
  m.maps = {{1, 0, "Default", 0x10, {2, 0}, 0x80}, {2, 0, "Default", 0x10, {1, 0, 2}, 0x80}};
  m.spareMapRows = 4;
  save(m);
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  EXPECT_EQ(t.derivationMode, 0);
  std::int16_t direction = -1;
  const std::int32_t index = TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction);
  // The two stored maps have the numbers 1 and 2, so a derived one must lie above them.
  ASSERT_GT(index, 2) << TblGetLastError(&t);
  EXPECT_EQ(direction, 0);
  // Phone business phone -> hub 2 -> Organizer 2; phone last name -> hub 0 -> Organizer 1.
  EXPECT_EQ(pairsOf(t, index), (std::vector<std::int16_t>{2, 1}));
  EXPECT_EQ(TblClose(&t), kDfOk);
}

TEST(TableFile, DerivingWhenNoSectionsPairStoresNothing) {
  auto model = twoApplications();
  // The address book of the phone now has no section of its own type to pair with. The search
  // fails with kDfNoMap, and no half-made map is left in the table.
  model.applications[1].sections[0].type = 4;  // to-dos only on the other side
  save(model);
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  std::int16_t direction = -1;
  EXPECT_EQ(TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction), 0);
  EXPECT_EQ(TblGetLastError(&t), kDfNoMap);
  EXPECT_EQ(t.mapsUsed(), 0);
}

// The chain links entries by index in both directions, with -1 as its end. Linked one by one, the
// order grows as 0; 1 0; 2 1 0; 3 2 1 0; and finally 3 2 1 4 0, where entry 4 goes behind entry 1,
// its equal in name and part.
TEST(TableFile, NameChainsOrderByNameThenPartAfterEqualOnes) {
  JXFieldMapEntry entries[5] = {};
  const struct {
    const char* name;
    std::int16_t part;
  } fields[] = {{"Phone", 1}, {"Name", 2}, {"Name", 1}, {"Address", 1}, {"Name", 2}};
  std::int16_t head = -1;
  for (std::int16_t i = 0; i < 5; ++i) {
    tess::copyText(entries[i].name, fields[i].name);
    entries[i].part = fields[i].part;
    // The array is zeroed, and 0 would be a link to the first entry, so both links are set to the
    // end mark before the entry joins the chain.
    entries[i].next = entries[i].previous = -1;
    TblLinkFieldByName(&head, i, entries);
  }
  std::vector<std::int16_t> order;
  for (std::int16_t at = head; at >= 0; at = entries[at].next) order.push_back(at);
  EXPECT_EQ(order, (std::vector<std::int16_t>{3, 2, 1, 4, 0}));
  // The loop above followed the forward links; this one checks that the backward links agree with
  // them.
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::int16_t previous = entries[order[k]].previous;  // a copy: the member is unaligned
    EXPECT_EQ(previous, order[k - 1]);
  }
}

TEST(TableFile, DamagedFilesOpenOrFailAndAreLeftAsTheyWere) {
  auto model = twoApplications();
  model.maps.push_back({0, 1, "Contacts", 0, {1, 0, 4, 2}, 0});
  const auto bytes = tess::standins::buildTables(model);
  const std::string good(bytes.begin(), bytes.end());
  int opened = 0;
  // Opens the content and, if that works, runs the lookup and the three kinds of read. Their
  // results are ignored, because damage may make them fail or not; what counts is that they return
  // and that the file keeps its bytes.
  const auto probe = [&](const std::string& content) {
    writeFile(path(), content);
    TableFile t;
    if (TblOpen(path().c_str(), &t, kTblReadOnly) == kDfOk) {
      ++opened;
      std::int16_t direction = 0;
      const std::int32_t index = TblFindMapDirection(&t, kPhone, 10, kOrganizer, 20, &direction);
      std::vector<std::uint8_t> buffer(4096);
      // The index may be 0 or come from damaged tables, and it is passed on unchecked so that the
      // read has to cope with it.
      TblReadMap(&t, index, nullptr, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
      TblReadFieldList(&t, 0, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
      TblReadRecord(&t, 1, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
      // Closed before the file is read back, so anything written on closing would be noticed as
      // well.
      TblClose(&t);
    }
    EXPECT_EQ(readFile(path()), content);
  };
  // Cuts the file off at every seventh length, beginning with an empty file.
  for (std::size_t length = 0; length < good.size(); length += 7) probe(good.substr(0, length));
  for (std::size_t at = 0; at < good.size(); at += 3) {
    std::string damaged = good;
    // The exclusive or changes four bits of the byte, so the value differs from the good one
    // whatever it was.
    damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
    probe(damaged);
  }
  // Guards against a run in which each variant was refused at opening and the calls after it were
  // not reached.
  EXPECT_GT(opened, 0);
}

TEST(TableFile, ThePhonesDescriptionBuildsAUsableDatabase) {
  std::ifstream in(tess::test::binDir() / "phone_tables.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto model = tess::standins::tablesFromJson(text, &error);
  // Stops here with the parser's message, since everything below uses the model.
  ASSERT_TRUE(model) << error;
  // An Organizer-like contact list beside it, to derive a map from.
  model->applications.push_back({kOrganizer, "Organizer", {{20, kAddressBook, 0}}});
  // Positions 0 to 4 of this list are the values expected in the pairs below. The place within
  // pairs is the field's position in the phone's own list: its field 17, City, meets code 22080 at
  // position 4.
  model->fieldLists.push_back(contacts(kOrganizer, 20, {21020, 21035, 21500, 21570, 22080}));
  save(*model);
  TableFile t;
  ASSERT_EQ(TblOpen(path().c_str(), &t, kTblByAttributes), kDfOk);
  EXPECT_EQ(TblFieldListType(&t, 0), kAddressBook);
  EXPECT_EQ(TblFieldListCount(&t, 0), 22);
  std::int16_t direction = -1;
  const std::int32_t index = TblFindMapDirection(&t, kPhone, 1, kOrganizer, 20, &direction);
  ASSERT_GT(index, 0) << TblGetLastError(&t);
  const auto pairs = pairsOf(t, index);
  EXPECT_EQ(pairs[0], 0) << "LastName";
  EXPECT_EQ(pairs[1], 1) << "FirstName";
  EXPECT_EQ(pairs[7], 2) << "WorkNumber";
  EXPECT_EQ(pairs[13], 3) << "HomeNumber";
  EXPECT_EQ(pairs[17], 4) << "City";
}
