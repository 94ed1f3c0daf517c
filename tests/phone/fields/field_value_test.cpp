// The field tables' lookups and the copies between value buffers and field records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "phone/fields/field_log.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/field_value.h"

namespace {

std::vector<std::string> g_lines;

struct LogCapture {
  LogCapture() {
    g_lines.clear();
    before = phone_fields::setLogSinks(
        {[](int, const char* text) { g_lines.emplace_back(text); },
         [](int, std::span<const std::uint8_t>, const char* title) { g_lines.emplace_back(title); }});
  }
  ~LogCapture() { phone_fields::setLogSinks(before); }
  phone_fields::LogSinks before;
};

std::vector<std::uint8_t> textBuffer(const std::string& text) {
  std::vector<std::uint8_t> buffer(4 + text.size());
  const auto length = static_cast<std::int32_t>(text.size());
  std::memcpy(buffer.data(), &length, 4);
  std::memcpy(buffer.data() + 4, text.data(), text.size());
  return buffer;
}

TEST(FieldTables, LookupsFollowTheTables) {
  const struct {
    int section, fieldId, type;
    const char* name;
  } cases[] = {
      {kSectionContacts, 12, kFieldPhoneNumber, "MobileNumber"},
      {kSectionContacts, 5, kFieldByte, "Category"},
      {kSectionToDos, 3, kFieldTime, "AlarmTime"},
      {kSectionAppointments, 14, kFieldByteString, "MonthArray"},
      {kSectionAppointments, 102, kFieldDateTime, "CreateModDate"},
      {kSectionContacts, -1, kFieldByte, ""},  // the end row
  };
  for (const auto& c : cases) {
    const auto* row = GetFieldTableEntryFromFieldID(c.section, c.fieldId);
    ASSERT_NE(row, nullptr) << c.fieldId;
    EXPECT_STREQ(row->name, c.name);
    EXPECT_EQ(GetFieldDataTypeFromFieldID(c.section, c.fieldId), c.type) << c.name;
  }
  EXPECT_EQ(GetFieldDataTypeFromFieldID(kSectionContacts, 99), kFieldTypeUnknown);
  EXPECT_EQ(GetFieldDataTypeFromFieldID(4, 0), kFieldTypeUnknown);

  const struct {
    int section, rows;
  } sizes[] = {{kSectionContacts, 30}, {kSectionToDos, 16}, {kSectionAppointments, 26}};
  for (const auto& [section, rows] : sizes) {
    const FieldTableEntry* table = nullptr;
    int count = 0;
    ASSERT_TRUE(GetFieldTable(section, &table, &count));
    EXPECT_EQ(count, rows);
    EXPECT_EQ(table[count - 1].index, kEndRow);
  }
  EXPECT_FALSE(GetFieldTable(0, nullptr, nullptr));
}

TEST(FieldValue, TextsAreCutToWhatTheProtocolCarries) {
  CTS_PUDS_FIELD record;
  const std::string digits(70, '5');
  ASSERT_TRUE(CopyFieldValue(kClassContact, 12, digits.c_str(), &record, 0));
  EXPECT_EQ(record.hasText, 1);
  EXPECT_EQ(record.textCount, 61);
  EXPECT_EQ(record.dataType, kFieldPhoneNumber);

  const auto longText = textBuffer(std::string(200, 'x'));
  ASSERT_TRUE(CopyFieldValue(kClassContact, 4, longText.data(), &record, 0));
  EXPECT_EQ(record.textCount, 180);

  const auto negative = textBuffer("");
  const std::int32_t minusOne = -1;
  std::vector<std::uint8_t> bad = negative;
  std::memcpy(bad.data(), &minusOne, 4);
  ASSERT_TRUE(CopyFieldValue(kClassContact, 4, bad.data(), &record, 0));
  EXPECT_EQ(record.textCount, 0);
}

TEST(FieldValue, AFullTextComesBackTerminated) {
  CTS_PUDS_FIELD record{};
  record.fieldId = 4;  // "Note", a text
  record.hasText = 1;
  record.textCount = 180;
  std::memset(record.text, 'n', sizeof record.text);
  std::vector<char> value(kFieldValueBufferSize + 8, '#');
  ASSERT_TRUE(CopyFieldValue(kClassContact, record, value.data()));
  std::int32_t length = 0;
  std::memcpy(&length, value.data(), 4);
  EXPECT_EQ(length, 180);
  EXPECT_EQ(value[4 + 179], 'n');
  EXPECT_EQ(value[4 + 180], '\0');
  EXPECT_EQ(value[4 + 181], '#');

  record.fieldId = 12;  // "MobileNumber": a plain zero-terminated string
  record.textCount = 3;
  ASSERT_TRUE(CopyFieldValue(kClassContact, record, value.data()));
  EXPECT_STREQ(value.data(), "nnn");

  // A count beyond the record's room, as a damaged image could hold, is cut to it.
  record.textCount = 255;
  ASSERT_TRUE(CopyFieldValue(kClassContact, record, value.data()));
  EXPECT_EQ(std::strlen(value.data()), 180u);
}

TEST(FieldValue, NumbersDatesAndBytesGoBothWays) {
  const std::uint32_t date = (2000u << 16) | (0x0Cu << 8) | 0x1Fu;
  CTS_PUDS_FIELD record;
  ASSERT_TRUE(CopyFieldValue(kClassToDo, 0, &date, &record, 0));  // "DueDate"
  EXPECT_EQ(record.hasDate, 1);
  EXPECT_EQ(record.date.first, 0x1F);
  EXPECT_EQ(record.date.second, 0x0C);
  EXPECT_EQ(record.date.year, 2000);
  std::uint32_t back = 0;
  ASSERT_TRUE(CopyFieldValue(kClassToDo, record, &back));
  EXPECT_EQ(back, date);

  const std::uint32_t time = 0x00173B0Au;
  ASSERT_TRUE(CopyFieldValue(kClassAppointment, 1, &time, &record, 0));  // "StartTime"
  EXPECT_EQ(record.time.first, 0x0A);
  EXPECT_EQ(record.time.third, 0x17);

  const std::uint8_t months[2] = {0xA5, 0x0F};
  ASSERT_TRUE(CopyFieldValue(kClassAppointment, 14, months, &record, 0));  // "MonthArray"
  EXPECT_EQ(record.bytesCount, 2);
  ASSERT_TRUE(CopyFieldValue(kClassAppointment, 15, months, &record, 0));  // "DayArray"
  EXPECT_EQ(record.bytesCount, 1);

  const std::uint8_t yes = 7;
  ASSERT_TRUE(CopyFieldValue(kClassContact, 6, &yes, &record, 0));  // "Private"
  std::uint8_t flag = 9;
  ASSERT_TRUE(CopyFieldValue(kClassContact, record, &flag));
  EXPECT_EQ(flag, 1);
}

TEST(FieldValue, FieldsThatCannotBeSentAreRefused) {
  LogCapture log;
  const std::uint32_t any = 1;
  CTS_PUDS_FIELD record;
  EXPECT_FALSE(CopyFieldValue(kClassContact, 102, &any, &record, 0));  // "CreateModDate"
  EXPECT_FALSE(CopyFieldValue(kClassContact, 77, &any, &record, 0));   // in no table
  ASSERT_FALSE(g_lines.empty());
  EXPECT_EQ(g_lines.back(), "CopyFieldValue() Switch(FieldDataType) Unknown field type -1");

  // ActCrit 1 carries the field ID alone, whatever its type.
  ASSERT_TRUE(CopyFieldValue(kClassContact, 102, &any, &record, kActCritFieldOnly));
  EXPECT_EQ(record.fieldId, 102);
  EXPECT_EQ(record.hasType, 0);

  CTS_PUDS_FIELD empty{};
  EXPECT_FALSE(CopyFieldValue(kClassContact, empty, &record));
  EXPECT_EQ(g_lines.back(), "CopyFieldValue() : Unknown field type. CTS_PUDS_FIELD struct");
}

}  // namespace
