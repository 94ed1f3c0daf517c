// Stored Organizer values read as engine text and engine text turned into values to store.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "organizer/values/stored_values.h"

namespace tess::organizer {
namespace {

using orgapi::OrgDateTime;
using Bytes = std::vector<std::uint8_t>;

TEST(OrganizerStoredValues, ReadAsEngineText) {
  // The unsigned samples lie above the signed range of their width, so a reader that took them as
  // signed would give negative numbers.
  const std::uint8_t u8 = 200;
  const std::uint16_t u16 = 65000;
  const std::uint32_t u32 = 4000000000u;
  const std::int32_t i32 = -42;
  // The fourth byte is not part of the text.
  const std::uint8_t triple[4] = {1, 22, 255, 0};
  const OrgDateTime when{2001, 2, 3, 14, 5, 9, 0};
  const OrgDateTime early{1801, 12, 31, 9, 0, 0, 0};
  // For a date and time the letter picks the part: the date as 20010203, or the time as 1405
  // without its seconds. Another letter gives an empty text, and so do the date of 1801, kNoDate,
  // the unique identifier and the unknown type 99.
  const struct {
    std::int32_t type;
    char letter;
    const void* value;
    std::string text;
  } cases[] = {
      {kU8Field, 'N', &u8, "200"},
      {kU16Field, 'N', &u16, "65000"},
      {kU32Field, 'N', &u32, "4000000000"},
      {kI32Field, 'N', &i32, "-42"},
      {kTextField, 'A', "plain", "plain"},
      {kNoteField, 'A', "{\\rtf1 x}", "{\\rtf1 x}"},
      {kDateTimeField, kDateLetter, &when, "20010203"},
      {kDateTimeField, kTimeLetter, &when, "1405"},
      {kDateTimeField, 'A', &when, ""},
      {kDateTimeField, kDateLetter, &early, ""},
      {kDateTimeField, kDateLetter, &orgapi::kNoDate, ""},
      {kTripleField, 'A', triple, "1:22:255"},
      {kMultiTextField, 'A', "a\0b\0c\0", "a, b, c"},
      {kUniqueIdField, 'A', &u32, ""},
      {99, 'A', &u32, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(storedValueText(c.type, c.value, c.letter), c.text) << c.type << " " << c.text;
  EXPECT_EQ(storedValueText(kTextField, nullptr, 'A'), "");
}

// Gives the object's memory as it stands, so that whole structures can be compared. T must be
// trivially copyable, and padding would be compared too.
template <typename T>
Bytes bytes(const T& v) {
  Bytes b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

TEST(OrganizerStoredValues, EngineTextBecomesTheValueToStore) {
  // Numbers are read up to the first character that is no digit, and an empty text is 0. 300 is
  // 0x012C, stored low byte first. Texts get two zero bytes at the end. An incomplete triple
  // becomes three 0xFF bytes and a zero. A date and a time get pending types of their own, with
  // the other part left at zero.
  const struct {
    std::int32_t type;
    std::string text;
    char letter;
    std::int32_t pendingType;
    Bytes stored;
  } cases[] = {
      {kU8Field, "7", 'N', kU8Field, {7}},
      {kU8Field, "", 'N', kU8Field, {0}},
      {kU16Field, "300", 'N', kU16Field, {0x2C, 0x01}},
      {kU32Field, "70000 cats", 'N', kU32Field, bytes(std::uint32_t{70000})},
      {kI32Field, "-5", 'N', kI32Field, bytes(std::int32_t{-5})},
      {kTextField, "hi", 'A', kTextField, {'h', 'i', 0, 0}},
      {kMultiTextField, "a, b", 'A', kMultiTextField, {'a', ',', ' ', 'b', 0, 0}},
      {kTripleField, "1:2:3", 'A', kTripleField, {1, 2, 3, 0}},
      {kTripleField, "1:2", 'A', kTripleField, {0xFF, 0xFF, 0xFF, 0}},
      {kDateTimeField, "20010203", kDateLetter, kDatePartValue, bytes(OrgDateTime{2001, 2, 3, 0, 0, 0, 0})},
      {kDateTimeField, "", kDateLetter, kDatePartValue, bytes(OrgDateTime{})},
      {kDateTimeField, "0930", kTimeLetter, kTimePartValue, bytes(OrgDateTime{0, 0, 0, 9, 30, 0, 0})},
      {kDateTimeField, "", kTimeLetter, kTimePartValue, bytes(OrgDateTime{})},
  };
  for (const auto& c : cases) {
    const auto pending = pendingValue(c.type, c.text, c.letter);
    // Must be an ASSERT, as the next lines dereference the value.
    ASSERT_TRUE(pending) << c.type << " " << c.text;
    EXPECT_EQ(pending->type, c.pendingType) << c.text;
    EXPECT_EQ(pending->bytes, c.stored) << c.type << " " << c.text;
  }
  // Neither the date letter nor the time letter, so there is no part to store. A unique identifier
  // is refused as well.
  EXPECT_FALSE(pendingValue(kDateTimeField, "20010203", 'A'));
  EXPECT_FALSE(pendingValue(kUniqueIdField, "1|2", 'A'));
}

TEST(OrganizerStoredValues, DayNumbersAndTheNoDateValue) {
  // Day 0 is 1 January 1900: 101 years of 365 days and 25 leap days make 36890, and 3 February is
  // 33 days further.
  const auto t = dateTimeOf(36923, 14 * 3600 + 5 * 60 + 9);  // 2001-02-03
  EXPECT_EQ(bytes(t), bytes(OrgDateTime{2001, 2, 3, 14, 5, 9, 0}));
  EXPECT_EQ(dayNumberOf(t), 36923);
  EXPECT_EQ(secondsOf(t), 14 * 3600 + 5 * 60 + 9);
  // The no-date value has a day number going in, but coming back it gives an empty result instead
  // of kNoDateDay.
  EXPECT_EQ(bytes(dateTimeOf(kNoDateDay, 0)), bytes(orgapi::kNoDate));
  EXPECT_FALSE(dayNumberOf(orgapi::kNoDate));
}

}  // namespace
}  // namespace tess::organizer
