// Items of a note read and written as the engine's field texts.
#include <string>

#include "lncpp.h"
#include "notes/rules/item_tables.h"
#include "notes/session/leading_number.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"
#include "notes_session_fixture.h"

namespace tess::test {
namespace {

using notes::C_LotusNotes_Access;

constexpr char kUnid[] = "00AB00CD1122334400000001000000A1";

class NotesItems : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    database("Journal",
             std::string(R"({"id": 4, "unid": ")") + kUnid + R"(", "created": "2001-03-01 09:00:00.00 0 0",
      "modified": "2001-03-01 09:00:00.00 0 0", "items": [
      {"name": "Plain", "type": "text", "flags": 4, "values": [" a", "b"]},
      {"name": "Names", "type": "text", "flags": 68, "values": [" a", "b"]},
      {"name": "Count", "type": "numbers", "flags": 4, "values": [3]},
      {"name": "When", "type": "datetimes", "flags": 4, "values": ["2001-03-14 09:30:00.00 -1 0"]},
      {"name": "Span", "type": "ranges", "flags": 4, "values": [["2001-03-14 09:30:00.00 0 0", "2001-03-14 11:00:00.00 0 0"]]},
      {"name": "Broken", "type": "error"},
      {"name": "Body", "type": "richtext", "objects": [{"type": 6, "text": "old"}, {"type": 2},
        {"type": 6, "text": "text"}, {"type": 23, "text": "link"}, {"type": 33}]}]})");
    ASSERT_EQ(begin(), kJxOk);
    ASSERT_EQ(access.OpenCategory(0, notes::kCategoryJournal, 0, nullptr, notes::kOpenImport), kJxOk);
    ASSERT_EQ(access.FindRecord(kUnid), kJxOk);
  }
  std::string read(const char* name, char letter = 'A') {
    const char* text = nullptr;
    EXPECT_EQ(access.GetField(name, &text, letter, 0), kJxOk) << name;
    return text ? text : "<null>";
  }
  C_LotusNotes_Access access;
};

TEST_F(NotesItems, EachItemTypeReadsAsText) {
  const struct {
    const char* name;
    char letter;
    const char* text;
  } cases[] = {
      {"Plain", 'A', "a\nb"},         {"Names", 'A', "a,b"}, {"Count", 'N', "3"},
      {"When", 'D', "20010314"},      {"When", 'T', "0830"},  // 09:30 an hour east is 08:30 here
      {"Span", 'D', "20010314"},      {"Span", 'T', "0930"}, {"Span", 'N', "90"},
      {"Body", 'A', "old\ntextlink"}, {"Missing", 'A', ""},
  };
  for (const auto& [name, letter, text] : cases) EXPECT_EQ(read(name, letter), text) << name << " " << letter;
}

TEST_F(NotesItems, ACorruptItemSkipsTheRecordAndIsNeverOverwritten) {
  const char* text = nullptr;
  EXPECT_EQ(access.GetField("Broken", &text, 'A', 0), kJxCannotReadRecord);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(access.PutField("Broken", "new"), kJxCannotWriteRecord);
  EXPECT_EQ(access.GetItemType("Broken"), LNITEMTYPE_ERRORITEM);
}

TEST_F(NotesItems, WritesKeepTheTypeAndTheLines) {
  ASSERT_EQ(access.PutField("Count", "12.7"), kJxOk);
  EXPECT_EQ(read("Count", 'N'), "12");
  ASSERT_EQ(access.CreateField("Address", "1 High Street\nLondon", notes::kTypeText, notes::kItemSummary),
            kJxOk);
  EXPECT_EQ(read("Address"), "1 High Street\nLondon");
  ASSERT_EQ(access.PutField("When", "04/02/2001 10:15:00"), kJxOk);
  EXPECT_EQ(access.GetItemType("When"), LNITEMTYPE_DATETIMES);
  EXPECT_EQ(read("When", 'T'), "1015");
  ASSERT_EQ(access.CreateField("NotADate", "tomorrow", notes::kTypeDatetime, notes::kItemSummary), kJxOk);
  EXPECT_EQ(access.GetItemType("NotADate"), LNITEMTYPE_TEXT);
  ASSERT_EQ(access.CreateField("Range", "03/14/2001 09:00:00\n03/14/2001 09:45:00", notes::kTypeTimeRange, 4),
            kJxOk);
  EXPECT_EQ(read("Range", 'N'), "45");

  ASSERT_EQ(access.PutRecord(), kJxOk);
  C_LotusNotes_Access again;
  ASSERT_EQ(again.OpenCategory(0, notes::kCategoryJournal, 0, nullptr, notes::kOpenImport), kJxOk);
  ASSERT_EQ(again.FindRecord(kUnid), kJxOk);
  const char* text = nullptr;
  again.GetField("Address", &text, 'A', 0);
  EXPECT_STREQ(text, "1 High Street\nLondon");
}

// Numbers stored as text (item values, settings, stamps) are read by their leading digits.
TEST(NotesNumbers, AreReadFromTheHeadOfTheText) {
  const struct {
    const char* text;
    long number;
  } cases[] = {
      {"12", 12},   {"12.7", 12},
      {"  7", 7},   {"+3", 3},
      {"-2", -2},   {"9 (Sat)", 9},
      {"abc", 0},   {"", 0},
      {nullptr, 0}, {"99999999999999999999", 0},  // does not fit: no number
  };
  for (const auto& [text, number] : cases)
    EXPECT_EQ(notes::leadingNumber(text), number) << (text ? text : "null");
}

TEST_F(NotesItems, ABodyEditedInPlaceKeepsItsMarkerAndHotspots) {
  ASSERT_EQ(access.PutField("Body", "new"), kJxOk);
  LNItem body;
  access.CurrentNote().GetItem("Body", &body);
  const auto& objects = body.richObjects().objects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].text, "new");
  EXPECT_EQ(objects[1].type, LNRTTYPE_PARAGRAPH);
  EXPECT_EQ(objects[2].type, LNRTTYPE_MARKER);
  EXPECT_EQ(objects[3].type, LNRTTYPE_HOTSPOT);
  EXPECT_EQ(objects[3].text, " ");
}

TEST_F(NotesItems, AMultiDayEntryIsADurationRule) {
  RepeatRule rule{};
  rule.type = 0;
  rule.start = 36981;  // 2001-04-02
  rule.duration = 3;
  ASSERT_EQ(access.PutDurationRepeat(&rule), kJxOk);
  EXPECT_EQ(read("Duration", 'N'), "3");
  EXPECT_EQ(read("EndDateTime", 'D'), "20010404");
  const char* text = nullptr;
  access.GetField("EndDateTime", &text, 'T', 1);
  EXPECT_STREQ(text, "235901");

  RepeatRule back{};
  ASSERT_EQ(access.GetDurationRepeat(&back), kJxOk);
  // Packed members are copied before they are compared.
  const std::int32_t start = back.start, stop = back.stop;
  const std::int16_t duration = back.duration;
  EXPECT_EQ(start, 36981);
  EXPECT_EQ(stop, 36983);
  EXPECT_EQ(duration, 3);
  access.deleteField("Duration");
  EXPECT_EQ(access.GetDurationRepeat(&back), -1);
}

}  // namespace
}  // namespace tess::test
