// The field copies of KX9Utils between record-image slots and link value buffers, through the DLL.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "contracts/kx9utils.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/field_value.h"

namespace {

// The section and id must name a row of the table, since the result is used without a check. Ids
// are counted per section, so both are needed.
const FieldTableEntry& row(int section, int fieldId) {
  return *GetFieldTableEntryFromFieldID(section, fieldId);
}

constexpr int kNote = 4;         // contacts, text of 150
constexpr int kMobile = 12;      // contacts, phone number of 61
constexpr int kDueDate = 0;      // to-dos, date
constexpr int kMonthArray = 14;  // appointments, 2 bytes
constexpr int kDayArray = 15;    // appointments, 1 byte
// Fills the slots before a copy, so that a byte still holding it was not written.
constexpr unsigned char kGuard = 0xEE;

// The flags start at 9, which is neither answer, so a copy that fails to set one is noticed. The
// value starts as zeros, so text copied into it ends where the copy ended.
struct Copied {
  std::array<unsigned char, 256> value{};
  BYTE more = 9;
  BYTE empty = 9;
};

Copied toValue(const FieldTableEntry& field, const void* slot) {
  Copied out;
  CopyField_BufferToFieldValue(&field, slot, out.value.data(), &out.more, &out.empty);
  return out;
}

std::int32_t lengthWord(const unsigned char* p) {
  std::int32_t n = 0;
  // Copied byte by byte because the buffer need not be aligned for an integer.
  std::memcpy(&n, p, 4);
  return n;
}

// The slot starts with a length word of four bytes. A length of 500 is cut to the row's 150, and a
// negative one counts as no text.
TEST(FieldCopyToValue, TextKeepsItsLengthAndIsCutToTheRow) {
  const struct {
    std::int32_t length;
    std::int32_t sent;
  } cases[] = {{5, 5}, {150, 150}, {500, 150}, {-3, 0}, {0, 0}};
  for (const auto& [length, sent] : cases) {
    std::array<unsigned char, 600> slot{};
    std::memcpy(slot.data(), &length, 4);
    // There are 590 letters behind the length, more than the longest length given, so a result of
    // 150 comes from the row's limit and not from the end of the data.
    std::memset(slot.data() + 4, 'a', 590);
    const Copied c = toValue(row(kSectionContacts, kNote), slot.data());
    EXPECT_EQ(lengthWord(c.value.data()), sent) << length;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.value.data() + 4)), std::string(sent, 'a'))
        << length;
    EXPECT_EQ(c.empty, sent == 0) << length;
    EXPECT_EQ(c.more, 0);
  }
}

TEST(FieldCopyToValue, PhoneNumberStopsAtSixtyOneCharacters) {
  std::array<char, 100> slot{};
  // A phone number has no length word and ends at its zero. With 70 digits and no zero among them,
  // only the row's size stops the copy at 61.
  std::memset(slot.data(), '7', 70);  // no terminator inside the row's size
  const Copied c = toValue(row(kSectionContacts, kMobile), slot.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.value.data())), std::string(61, '7'));
  EXPECT_EQ(c.empty, 0);
  // The literal is a single zero byte, so the copy must stop there and not read the row's full
  // size.
  EXPECT_EQ(toValue(row(kSectionContacts, kMobile), "").empty, 1);
}

TEST(FieldCopyToValue, DatesAndByteStringsKeepTheirWidth) {
  const std::uint32_t date = (2000u << 16) | (12u << 8) | 31u;
  const Copied d = toValue(row(kSectionToDos, kDueDate), &date);
  EXPECT_EQ(std::memcmp(d.value.data(), &date, 4), 0);
  EXPECT_EQ(d.empty, 0);
  const std::uint32_t none = 0;
  // A date of 0 stands for no date and is reported as empty.
  EXPECT_EQ(toValue(row(kSectionToDos, kDueDate), &none).empty, 1);

  const unsigned char bytes[] = {0x01, 0x0A, kGuard};
  const Copied months = toValue(row(kSectionAppointments, kMonthArray), bytes);
  EXPECT_EQ(months.value[0], 0x01);
  EXPECT_EQ(months.value[1], 0x0A);
  // The source has the guard as its third byte, so a zero here shows that just two bytes were
  // taken.
  EXPECT_EQ(months.value[2], 0);
  const Copied days = toValue(row(kSectionAppointments, kDayArray), bytes);
  EXPECT_EQ(days.value[0], 0x01);
  EXPECT_EQ(days.value[1], 0);
}

// The slots lie next to each other in a record image, so a byte too many would damage the next
// field. Each part below offers more than the row holds.
TEST(FieldCopyToImage, NeverWritesPastTheSlot) {
  std::array<unsigned char, 4 + 200> text{};
  const std::int32_t length = 200;
  std::memcpy(text.data(), &length, 4);
  std::memset(text.data() + 4, 'n', 200);
  std::array<unsigned char, 300> slot;
  slot.fill(kGuard);
  CopyField_FieldValueToBuffer(&row(kSectionContacts, kNote), text.data(), slot.data());
  EXPECT_EQ(slot[149], 'n');
  // The row's size of 150 covers bytes 0 to 149, and 150 must still be the guard.
  EXPECT_EQ(slot[150], kGuard);

  std::array<char, 190> number{};
  std::memset(number.data(), '5', 180);
  slot.fill(kGuard);
  CopyField_FieldValueToBuffer(&row(kSectionContacts, kMobile), number.data(), slot.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data())), std::string(61, '5'));
  // The 61 digits fill bytes 0 to 60. The string above ends after them, so byte 61 became a zero,
  // and 62 is the first one left alone.
  EXPECT_EQ(slot[62], kGuard);

  const unsigned char bytes[] = {0x21, 0x43};
  slot.fill(kGuard);
  CopyField_FieldValueToBuffer(&row(kSectionAppointments, kDayArray), bytes, slot.data());
  EXPECT_EQ(slot[0], 0x21);
  EXPECT_EQ(slot[1], kGuard);
}

TEST(FieldCopy, AnUnknownTypeCopiesNothing) {
  // A copy of the row, so changing its type leaves the DLL's table as it is.
  FieldTableEntry odd = row(kSectionContacts, kNote);
  odd.dataType = 42;
  std::array<unsigned char, 8> slot;
  slot.fill(kGuard);
  const Copied c = toValue(odd, slot.data());
  EXPECT_EQ(c.empty, 1);
  EXPECT_EQ(c.value[0], 0);
  // The value is all zeros here, so a copy in this direction would have replaced the guard with 0.
  CopyField_FieldValueToBuffer(&odd, c.value.data(), slot.data());
  EXPECT_EQ(slot[0], kGuard);
}

}  // namespace
