// Reading an Organizer file through the library alone: open errors, the sections of a kind,
// field tables, unique ids as text and deletes across sections.

#include "organizer/api/org_file_access.h"

#include "org_file_fixture.h"

namespace tess::organizer::test {
namespace {

constexpr const char* kTwoAddressBooks = R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 7,
    "sections": [
      {"name": "Business", "kind": 1024, "records": [{"id": 1, "__UniqID": [1, 7], "First Name": "Ada"}]},
      {"name": "Calendar", "kind": 256},
      {"name": "Private", "kind": 1024, "records": [{"id": 2, "__UniqID": [2, 7], "First Name": "Bo"}]},
      {"name": "Hidden", "kind": 1024, "flags": 8},
      {"name": "Odd", "kind": 1024, "fields": [{"name": "__UniqID", "id": 0, "type": 4},
                                              {"name": "Mood", "id": 5, "type": 6}]}]})";

TEST(OrganizerOpenErrors, MapToTheirStatuses) {
  const struct {
    std::int32_t error;
    JXStatus status, notesStatus;
  } cases[] = {
      {7, kJxDataFileInUse, kJxDataFileInUse},
      {21, kJxDataFileInUse, kJxDataFileInUse},
      {9, kJxCannotComplete, kJxCannotComplete},
      {22, kJxCannotComplete, kJxCannotComplete},
      {10, kJxCancelled, kJxCancelled},
      {13, kJxCancelled, kJxCancelled},
      {18, kJxNoAccessToData, kJxNotesLogonFailed},
      {90, kJxNoAccessToData, kJxNotesLogonFailed},
      {44, kJxNoAccessRights, kJxNoAccessRights},
      {89, kJxNoAccessRights, kJxNoAccessRights},
      {45, kJxWrongFileType, kJxWrongFileType},
      {0, kJxPasswordProtected, kJxPasswordProtected},
      {31, kJxPasswordProtected, kJxPasswordProtected},
      {0x10007, kJxDataFileInUse, kJxDataFileInUse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusForOpenError(c.error, false), c.status) << c.error;
    EXPECT_EQ(statusForOpenError(c.error, true), c.notesStatus) << c.error;
  }
}

TEST_F(OrgFileTest, SectionsOfAKindComeInReverseOrderWithoutHiddenOnes) {
  const OrgHandle file = open(fileWith(kTwoAddressBooks), orgapi::kOpenRead);
  ASSERT_NE(file, 0);
  std::vector<std::string> names;
  EXPECT_EQ(listSections(*api_, file, kAddressKind, false, names), kJxOk);
  EXPECT_EQ(names, (std::vector<std::string>{"Odd", "Private", "Business"}));
  EXPECT_EQ(listSections(*api_, file, kAddressKind, true, names), kJxOk);
  EXPECT_EQ(names, (std::vector<std::string>{"Odd", "Hidden", "Private", "Business"}))
      << "a Notes-based file shows its hidden Address sections";
  EXPECT_EQ(listSections(*api_, file, kToDoKind, false, names), kJxCannotOpenCategory);
  EXPECT_TRUE(names.empty());

  failCall_(orgapi::kSectionTable, 1, 9);
  EXPECT_EQ(listSections(*api_, file, kAddressKind, false, names), kJxCannotInitApi);
  api_->fileClose(file);
}

TEST_F(OrgFileTest, FieldTablesCarryNamesIdsAndTypes) {
  const OrgHandle file = open(fileWith(kTwoAddressBooks), orgapi::kOpenRead);
  std::vector<FieldEntry> fields;
  ASSERT_EQ(readFieldTable(*api_, api_->sectionOpen(file, "Business"), fields), kJxOk);
  ASSERT_EQ(fields.size(), kAddressFields.size());
  EXPECT_EQ(fields[address_field::kPhone].name, "Phone");
  EXPECT_EQ(fields[common_field::kCategories].type, kMultiTextField);

  ASSERT_EQ(readFieldTable(*api_, api_->sectionOpen(file, "Odd"), fields), kJxOk);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[1].name, "Mood");
  EXPECT_EQ(fields[1].id, 5);
  EXPECT_EQ(fields[1].type, kTextField);

  failCall_(orgapi::kFieldEnum, 1, 9);
  EXPECT_EQ(readFieldTable(*api_, api_->sectionOpen(file, "Odd"), fields), kJxNoAccessToData);
  EXPECT_EQ(readFieldTable(*api_, 0, fields), kJxNoAccessToData);
  api_->fileClose(file);
}

TEST(OrganizerUniqueIds, ReadAndWrittenAsText) {
  EXPECT_EQ(uniqueIdText({12, 34}, false), "12|34");
  EXPECT_EQ(uniqueIdText({12, 34}, true), "12|0");
  EXPECT_EQ(uniqueIdText({4294967295u, 1}, false), "4294967295|1");

  const struct {
    std::string_view text;
    std::optional<orgapi::OrgUniqueKey> key;
  } cases[] = {
      {"12|34", orgapi::OrgUniqueKey{12, 34}},
      {"12", orgapi::OrgUniqueKey{0, 0}},
      {"|34", orgapi::OrgUniqueKey{0, 0}},
      {"12|x", orgapi::OrgUniqueKey{0, 0}},
      {"", std::nullopt},
      {std::string_view(std::string(80, '1')), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto key = parseUniqueId(c.text);
    ASSERT_EQ(key.has_value(), c.key.has_value()) << c.text;
    if (key) {
      EXPECT_EQ(key->record, c.key->record) << c.text;
      EXPECT_EQ(key->second, c.key->second) << c.text;
    }
  }
}

TEST_F(OrgFileTest, DeletesFindTheirRecordInAnyListedSection) {
  const OrgHandle file = open(fileWith(kTwoAddressBooks));
  const std::vector<std::string> sections = {"Business", "Private"};
  EXPECT_EQ(deleteByUniqueId(*api_, file, sections, {2, 7}), kJxOk);
  EXPECT_EQ(api_->recordCount(api_->sectionOpen(file, "Private")), 0);
  EXPECT_EQ(api_->recordCount(api_->sectionOpen(file, "Business")), 1);
  EXPECT_EQ(deleteByUniqueId(*api_, file, sections, {2, 7}), kJxOrganizerReadError);
  EXPECT_EQ(deleteByUniqueId(*api_, file, {}, {1, 7}), kJxCannotOpenCategory);
  EXPECT_EQ(deleteByUniqueId(*api_, file, {"Gone", "Business"}, {1, 7}), kJxOk);

  failCall_(orgapi::kRecordDelete, 1, 63);
  const OrgHandle section = api_->sectionOpen(file, "Business");
  const void* block[kAddressSlots.size()] = {};
  const OrgHandle record = api_->newAddress(file, section, block);
  std::uint32_t id = api_->recordId(record);
  EXPECT_EQ(deleteByUniqueId(*api_, file, sections, {id, 7}), kJxOrganizerDeleteError);
  api_->fileClose(file);
}

}  // namespace
}  // namespace tess::organizer::test
