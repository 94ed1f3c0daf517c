// The item table cursor and the date-time conversions.
#include <gtest/gtest.h>

#include <string>

#include "notes/rules/datetime_text.h"
#include "notes/rules/item_tables.h"
#include "notes/store/notes_ids.h"

namespace tess::test {
namespace {

using notes::C_LotusNotes_FieldTable;

TEST(NotesItemTable, FindTakesTheExactNameOrTheNameWithOneCharacterInFront) {
  C_LotusNotes_FieldTable cursor;
  ASSERT_EQ(cursor.Select(0, notes::kCategoryCalendar, 0), 1);
  EXPECT_EQ(cursor.RowCount(), 31);
  for (const char* name : {"_ViewIcon", "x_ViewIcon", "$_ViewIcon"}) {
    ASSERT_EQ(cursor.Find(name), 1) << name;
    EXPECT_STREQ(cursor.Row().name, "_ViewIcon");
  }
  EXPECT_EQ(cursor.Find("ViewIcon"), 0);
  EXPECT_EQ(cursor.Find("TimeRange"), 1);
  EXPECT_EQ(cursor.PartMode(), notes::kComposeRange);
  EXPECT_STREQ(cursor.FirstPart(), "CalendarDateTime");
  EXPECT_STREQ(cursor.NextPart(), "EndDateTime");
  EXPECT_EQ(cursor.NextPart(), nullptr);
}

TEST(NotesItemTable, EachCategoryHasItsTable) {
  const struct {
    int fieldMap, category, subtype, rows;
    const char* firstRow;
  } cases[] = {
      {0, 0, 0, 31, "$Alarm"},      {0, 0, 1, 16, "$Alarm"},    {0, 3, 1, 15, "City"},
      {129, 3, 0, 32, "Assistant"}, {0, 3, 0, 46, "Assistant"}, {0, 4, 0, 15, "_ViewIcon"},
      {0, 6, 0, 6, "Body"},         {0, 7, 0, 18, "SendTo"},
  };
  C_LotusNotes_FieldTable cursor;
  for (const auto& c : cases) {
    ASSERT_EQ(cursor.Select(c.fieldMap, c.category, c.subtype), 1);
    EXPECT_EQ(cursor.RowCount(), c.rows) << c.category << "/" << c.subtype;
    ASSERT_EQ(cursor.First(), 1);
    EXPECT_STREQ(cursor.Row().name, c.firstRow);
  }
  EXPECT_EQ(cursor.Select(0, 5, 0), 0);
  EXPECT_EQ(cursor.Find("Subject"), 0);
}

TEST(NotesItemTable, ResetRestoresThePerRecordState) {
  C_LotusNotes_FieldTable cursor;
  cursor.Select(0, notes::kCategoryCalendar, 0);
  ASSERT_TRUE(cursor.Find("Subject"));
  cursor.Row().written = 1;
  cursor.EnableGroup(notes::kGroupAlarm);
  cursor.Reset();
  EXPECT_EQ(cursor.Groups(), notes::kGroupPlain | notes::kGroupOptional);
  ASSERT_TRUE(cursor.Find("Subject"));
  EXPECT_EQ(cursor.Row().written, 0);
  for (const char* room : {"Room", "RoomAvailable", "RoomRequired", "RoomToReserve"}) {
    ASSERT_TRUE(cursor.Find(room));
    EXPECT_EQ(cursor.Row().flags, notes::kGroupOptional) << room;
  }
}

TEST(NotesItemTable, PhoneLabelsComeFromTheStringTableWhileACursorLives) {
  auto cursor = std::make_unique<C_LotusNotes_FieldTable>();
  C_LotusNotes_FieldTable copy = *cursor;
  copy.Select(0, notes::kCategoryAddress, 0);
  ASSERT_TRUE(copy.Find("PhoneLabel_1"));
  EXPECT_STREQ(copy.Row().defaultText, "Office Phone");
  ASSERT_TRUE(copy.Find("PhoneLabel_6"));
  EXPECT_STREQ(copy.Row().defaultText, "Pager");
  cursor.reset();
  EXPECT_STREQ(copy.Row().defaultText, "Pager");  // the copy still holds them
}

TEST(NotesDatetimes, TextsDayNumbersAndSeconds) {
  LNDatetime value;
  notes::DatetimeFromTimeText("0930", value);
  EXPECT_EQ(notes::DatetimeToTimeTextSeconds(value), "093000");
  notes::DatetimeFromTimeText("093015", value);
  EXPECT_EQ(notes::DatetimeToTimeTextSeconds(value), "093015");
  EXPECT_EQ(notes::DatetimeToSeconds(value), 9 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(notes::DatetimeToDateText(value), "");

  notes::DatetimeFromDateText("20010402", value);
  EXPECT_EQ(notes::DatetimeToDateText(value), "20010402");
  EXPECT_EQ(notes::DatetimeToDayNumber(value), 36981);  // days from 1900-01-01
  LNDatetime fromDay;
  notes::DatetimeFromDayNumber(36981, fromDay);
  EXPECT_EQ(notes::DatetimeToDateText(fromDay), "20010402");
  notes::DatetimeFromDateText("", value);
  EXPECT_FALSE(value.HasDate());

  LNDatetimeRange range;
  notes::RangeFromText("03/14/2001 09:30:00\n03/14/2001 11:00:00", range);
  EXPECT_EQ((range.end.Instant() - range.begin.Instant()) / 6000, 90);
}

TEST(NotesIds, UniversalAndDatabaseIdsRoundTrip) {
  const auto unid = notes::C_UniversalId::FromText("0000a1b20000C3D4000000010000000A");
  ASSERT_TRUE(unid);
  EXPECT_EQ(unid->text, "0000A1B20000C3D4000000010000000A");
  EXPECT_EQ(unid->fileHigh, 0xA1B2u);
  EXPECT_EQ(unid->noteLow, 0xAu);
  EXPECT_EQ(
      notes::C_UniversalId::FromWords(unid->fileHigh, unid->fileLow, unid->noteHigh, unid->noteLow).text,
      unid->text);
  EXPECT_FALSE(notes::C_UniversalId::FromText("0000A1B20000C3D4000000010000000"));
  EXPECT_FALSE(notes::C_UniversalId::FromText("0000A1B20000C3D4000000010000000G"));

  const auto db = notes::C_DatabaseId::FromText("00AB00CD11223344");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->high, 0x00AB00CDu);
  EXPECT_EQ(db->low, 0x11223344u);
  EXPECT_EQ(notes::C_DatabaseId::FromBinary(db->low, db->high).text, "00AB00CD11223344");
}

}  // namespace
}  // namespace tess::test
