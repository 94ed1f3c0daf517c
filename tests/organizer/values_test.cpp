// The value rules of Organizer records: field names, phone parts, alarm and duration
// arithmetic, zodiac signs, multi-values and half-width kana.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "organizer/values/alarm_times.h"
#include "organizer/values/field_names.h"
#include "organizer/values/kana.h"
#include "organizer/values/multi_values.h"
#include "organizer/values/pending_values.h"
#include "organizer/values/phone_parts.h"
#include "organizer/values/planner_keys.h"
#include "organizer/values/value_types.h"

namespace tess::organizer {
namespace {

TEST(OrganizerFieldNames, SectionKindsFollowCategoryAndSubtype) {
  // The subtype counts only within its category: 9 means calls for to-dos but falls back to the
  // calendar for appointments. A category that is not known gives kNoSection.
  const struct {
    int category, subtype;
    SectionKind kind;
  } cases[] = {
      {kAppointments, 1, kAnniversaryKind},
      {kAppointments, 2, kPlannerKind},
      {kAppointments, 0, kCalendarKind},
      {kAppointments, 9, kCalendarKind},
      {kContacts, 5, kAddressKind},
      {kToDos, 9, kCallsKind},
      {kToDos, 1, kToDoKind},
      {kJournal, 0, kNotepadKind},
      {7, 0, kNoSection},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sectionKindFor(c.category, c.subtype), c.kind) << c.category << "/" << c.subtype;
}

TEST(OrganizerFieldNames, OwnFieldsWinThenVirtualFieldsThenAliases) {
  // The transparent comparison lets find take a string_view without building a string. "Dont
  // Double Boo" is a name cut to 15 characters, which the aliases below have to reach.
  const std::map<std::string, std::int32_t, std::less<>> table = {
      {"Description", 8}, {"Time", 20}, {"Dont Double Boo", 13}, {"__UniqID", 0}};
  // Stands in for a section's field table: the exact name gives its number, everything else
  // kNoField.
  auto indexOf = [&](std::string_view name) {
    const auto at = table.find(name);
    return at == table.end() ? kNoField : at->second;
  };
  EXPECT_EQ(findField("Description", indexOf), 8);
  EXPECT_EQ(findField("Time", indexOf), 20) << "the section's own field of that name";
  // The table has no "EndTime", so the virtual field answers.
  EXPECT_EQ(findField("EndTime", indexOf), kEndTimeField);
  EXPECT_EQ(findField("Subject", indexOf), 8);
  // 0 is a real field number and must not be taken for a field that was not found.
  EXPECT_EQ(findField("UniqID", indexOf), 0);
  // The cut and the full spelling of the alias both lead to the same field.
  EXPECT_EQ(findField("OrgDontDoubleBo", indexOf), 13);
  EXPECT_EQ(findField("OrgDontDoubleBook", indexOf), 13);
  EXPECT_EQ(findField("StartDateTime", indexOf), kNoField) << "an alias of a field this section lacks";
  EXPECT_EQ(findField("subject", indexOf), kNoField) << "names compare exactly";
}

TEST(OrganizerPhones, ReadAndWriteKeepTheExtensionInItsOwnField) {
  // The extension field replaces the one written in the phone text: x99 gives way to x12. The
  // square and round parts stay.
  EXPECT_EQ(phoneForEngine("[1] (555) 12 34 x99", "12"), "[1] (555) 12 34 x12");
  // The angle and brace parts and the tilde are not passed on, and an empty extension field adds
  // no x.
  EXPECT_EQ(phoneForEngine("<home> {b} 12 34~", ""), "12 34");

  const auto stored = phoneFromEngine("(555) 123 x7");
  EXPECT_EQ(stored.phone, "(555) 123");
  EXPECT_EQ(stored.extension, "7");
}

TEST(OrganizerPhones, SplitTakesEachPartInItsPlace) {
  // The bracketed parts come off the front in a fixed order, the tilde and the extension off the
  // end, and what is left is the number. Blanks around the parts are dropped.
  auto parts = splitPhone("  <home> {pref} [44] (20) 7946 0000 x123~ ");
  EXPECT_EQ(parts.angle, "home");
  EXPECT_EQ(parts.brace, "pref");
  EXPECT_EQ(parts.square, "44");
  EXPECT_EQ(parts.paren, "20");
  EXPECT_EQ(parts.number, "7946 0000");
  EXPECT_EQ(parts.extension, "123");
  EXPECT_TRUE(parts.tilde);
  // Composing puts one blank between parts, so the outer blanks of the input do not come back.
  EXPECT_EQ(composePhone(parts), "<home> {pref} [44] (20) 7946 0000 x123~");

  const struct {
    std::string_view text;
    std::string_view number;
    std::optional<std::string> square, extension;
  } cases[] = {
      {"(555 123", "(555 123", {}, {}},  // no closing bracket: it stays in the number
      {"[12345] 9", "9", "123", {}},     // a part is cut to its length
      {"12 x", "12 x", {}, {}},          // an extension needs a character after the x
      {"12 34 xabcdefghijklmnopq", "12 34", {}, "abcdefghijklmno"},
      {"(5) [1] 2", "[1] 2", {}, {}},  // parts come off in their order only
  };
  for (const auto& c : cases) {
    parts = splitPhone(c.text);
    EXPECT_EQ(parts.number, c.number) << c.text;
    EXPECT_EQ(parts.square, c.square) << c.text;
    EXPECT_EQ(parts.extension, c.extension) << c.text;
  }

  // Uncut, this would be 98 digits, a blank, the x and 4 more digits, 104 characters in all. The
  // result has to stop at the limit.
  PhoneParts longOne;
  longOne.number = std::string(98, '1');
  longOne.extension = "2345";
  EXPECT_EQ(composePhone(longOne).size(), kMaxPhoneText);
}

TEST(OrganizerPhones, DoubleByteCharactersAreNeverCut) {
  const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0x9f; };
  // The second byte of a double-byte character may be the closing bracket's byte.
  const auto parts = splitPhone("[\x82]] 5", +lead);
  // 0x82 takes the first bracket as its second byte, so the second bracket is the one that closes
  // the part.
  EXPECT_EQ(parts.square, "\x82]");
  EXPECT_EQ(parts.number, "5");
}

// Seconds since midnight: hm(0, 10) is 600.
constexpr int hm(int h, int m) { return (h * 60 + m) * 60; }

TEST(OrganizerAlarms, AlarmMomentsCrossDaysAndMonths) {
  // The offset is in minutes. 30 minutes before 0:10 on 1 March 2001 borrows a day and gives 23:40
  // on 28 February, as 2001 is no leap year. 25 hours take off a day and an hour.
  const struct {
    DateAndTime base;
    std::uint32_t offset;
    bool before;
    DateAndTime expected;
  } cases[] = {
      {{{2001, 3, 1}, hm(0, 10)}, 30, true, {{2001, 2, 28}, hm(23, 40)}},
      {{{2001, 3, 1}, hm(23, 55)}, 10, false, {{2001, 3, 2}, hm(0, 5)}},
      {{{2001, 3, 1}, hm(10, 0)}, 25 * 60, true, {{2001, 2, 28}, hm(9, 0)}},
      {{{2000, 12, 31}, hm(12, 0)}, 3 * 24 * 60, false, {{2001, 1, 3}, hm(12, 0)}},
      {{{2001, 3, 1}, hm(10, 0)}, 0, true, {{2001, 3, 1}, hm(10, 0)}},
  };
  for (const auto& c : cases) EXPECT_EQ(alarmMoment(c.base, c.offset, c.before), c.expected) << c.offset;
  // The result would fall before 1 January 1900, and an empty result says so.
  EXPECT_FALSE(alarmMoment({{1900, 1, 1}, hm(0, 10)}, 30, true));
}

TEST(OrganizerAlarms, DurationsCountTheDaysAndEndsStopBeforeMidnight) {
  EXPECT_EQ(durationMinutes({{2001, 1, 1}, hm(9, 0)}, {{2001, 1, 1}, hm(10, 47)}), 107u);
  EXPECT_EQ(durationMinutes({{2001, 1, 1}, hm(23, 0)}, {{2001, 1, 2}, hm(1, 0)}), 120u);
  // An end before its start gives 0. In the unsigned result a negative span would turn into a huge
  // number.
  EXPECT_EQ(durationMinutes({{2001, 1, 2}, hm(9, 0)}, {{2001, 1, 1}, hm(9, 0)}), 0u);

  EXPECT_EQ(endSecondsAfter(hm(10, 0), 30), hm(10, 30));
  // 23:00 plus 60 minutes is midnight, which already belongs to the next day, so the end is held
  // at the latest allowed second.
  EXPECT_EQ(endSecondsAfter(hm(23, 0), 60), kLatestEndSeconds);
  EXPECT_EQ(endSecondsAfter(hm(23, 0), 90), kLatestEndSeconds);
  // Held at midnight the other way too: 1:00 less 90 minutes would be the day before.
  EXPECT_EQ(endSecondsAfter(hm(1, 0), -90), 0);
  // The odd seconds go along with the minutes: 10:47:30 becomes 10:45:00.
  EXPECT_EQ(roundDownToFiveMinutes(hm(10, 47) + 30), hm(10, 45));
}

TEST(OrganizerAlarms, JapaneseAlarmsFallOnTheHalfHour) {
  // The expected values are the alarm's time, its distance in minutes, and true when it is not
  // earlier than the given time. Times go up to the next half hour: 9:10 gives 9:30, 20 minutes
  // on. After 23:30 that would be the next day, so 23:45 goes back 15 minutes instead.
  const struct {
    int time;
    HalfHourAlarm expected;
  } cases[] = {
      {hm(9, 10), {hm(9, 30), 20, true}},  {hm(9, 30), {hm(9, 30), 0, true}},
      {hm(9, 31), {hm(10, 0), 29, true}},  {hm(0, 0), {hm(0, 0), 0, true}},
      {hm(23, 30), {hm(23, 30), 0, true}}, {hm(23, 45), {hm(23, 30), 15, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(halfHourAlarm(c.time), c.expected) << c.time;
}

TEST(OrganizerAlarms, BeforeOrAfterItsRecord) {
  // The dates decide before the times do: 8:00 on the 2nd is later than 9:00 on the 1st. The
  // answer is true when the second moment is not later than the first, so equal moments count as
  // before.
  EXPECT_TRUE(alarmIsBefore({{2001, 3, 2}, hm(8, 0)}, {{2001, 3, 1}, hm(9, 0)}));
  EXPECT_TRUE(alarmIsBefore({{2001, 3, 1}, hm(9, 0)}, {{2001, 3, 1}, hm(9, 0)}));
  EXPECT_FALSE(alarmIsBefore({{2001, 3, 1}, hm(8, 0)}, {{2001, 3, 1}, hm(9, 0)}));
}

TEST(OrganizerAnniversaries, ZodiacSignsChangeOnTheirDays) {
  // Signs count from 0, which starts on 21 March; the day before still belongs to 11. An
  // impossible month or day also gives 0, so the result alone does not tell it from the first
  // sign.
  const struct {
    int month, day, sign;
  } cases[] = {{3, 20, 11}, {3, 21, 0}, {1, 20, 9}, {1, 21, 10}, {12, 21, 8},
               {12, 22, 9}, {7, 24, 4}, {13, 1, 0}, {5, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(zodiacSign(c.month, c.day), c.sign) << c.month << "/" << c.day;

  // Yearly dates are moved to 1900. That year had no 29 February, so this day goes to 1904, the
  // next leap year.
  EXPECT_EQ(yearlyPhoneDate({1976, 2, 29}), (Date{1904, 2, 29}));
  EXPECT_EQ(yearlyPhoneDate({1980, 5, 5}), (Date{1900, 5, 5}));
}

using namespace std::string_literals;

TEST(OrganizerMultiValues, ReadJoinedAndStoredAsAList) {
  // The s suffix keeps the zero bytes inside the literal; without it the string would end at the
  // first one. A zero ends each item, and one more ends the list.
  EXPECT_EQ(joinMultiValue("a\0b\0c\0\0"s), "a, b, c");
  EXPECT_EQ(joinMultiValue("\0"s), "");

  // With a stored list present, a single new value takes the first place: "x" over p, q, x
  // replaces p, and the later x goes so that it is not there twice. An empty text clears the list
  // to a single zero byte.
  const struct {
    std::string text;
    std::optional<std::string> existing;
    std::string stored;
  } cases[] = {
      {"a, b,  c", {}, "a\0b\0c\0\0"s},
      {"x", "p\0q\0x\0\0"s, "x\0q\0\0"s},
      {"x", {}, "x\0\0"s},
      {"a,      b", {}, "a\0 b\0\0"s},  // only five blanks go
      {"a,,b", {}, "a\0b\0\0"s},        // an empty item would end the list
      {"", "p\0\0"s, "\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(multiValueToStore(c.text, c.existing), c.stored) << c.text;
}

TEST(OrganizerKana, BecomesHalfWidthKatakana) {
  // The input is Shift-JIS, two bytes a character. A voiced kana has no single byte of its own and
  // becomes the letter and a mark, so ga is still two bytes long. 0x7F is never a second byte in
  // Shift-JIS, so the letters after it sit one place further on.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"\x83\x4a\x83\x69", "\xb6\xc5"},              // katakana ka na
      {"\x83\x4b", "\xb6\xde"},                      // ga: letter and voicing mark
      {"\x82\xcf", "\xca\xdf"},                      // hiragana pa
      {"\x83\x80", "\xd1"},                          // mu, past the gap at 0x837F
      {"\x83\x94\x83\x96", "\xb3\xde\xb9"},          // vu, small ke
      {"\x82\xec\x82\xf0\x82\xf1", "\xdc\xa6\xdd"},  // small wa, wo, n
      {"ab\x83\x41", "ab\xb1"},
      {"\x83", "\x83"},  // a lead byte cut off stays
  };
  for (const auto& c : cases) EXPECT_EQ(kanaToSingleByte(c.text), c.expected) << c.text;

  // A double-byte character that is no kana goes to the callback and is replaced by what that
  // returns. Without a callback it stays as it is.
  EXPECT_EQ(kanaToSingleByte("\x8a\xbf\x83\x41", [](std::string_view) { return std::string("?"); }), "?\xb1");
  EXPECT_EQ(kanaToSingleByte("\x8a\xbf"), "\x8a\xbf");
}

TEST(OrganizerPendingValues, SlotsTakeTheOldestValueAndMarkEveryCopyDone) {
  PendingValues pending;
  pending.add(8, kTextField, "first");
  // A year of 2001, low byte first, then month and day.
  pending.add(6, kDatePartValue, std::vector<std::uint8_t>{0xD1, 0x07, 1, 2});
  pending.add(8, kTextField, "second");
  pending.add(2, kMultiTextField, ",starts with a comma");

  const PendingEntry* text = pending.take(8);
  ASSERT_NE(text, nullptr);
  // The older of the two values comes out, with the two zero bytes a stored text ends in.
  EXPECT_EQ(std::string(text->value.begin(), text->value.end()), "first"s + '\0' + '\0');
  // Taking the first value marked the second one done too, so it cannot be written later over the
  // first.
  EXPECT_FALSE(pending.has(8));
  EXPECT_EQ(pending.take(8), nullptr);
  EXPECT_FALSE(pending.has(2)) << "a multi-value beginning with a comma is not kept";

  pending.add(6, kDatePartValue, std::vector<std::uint8_t>{0xD2, 0x07});
  // With true the last value added wins. 0xD2 comes back here, not the 0xD1 added earlier for the
  // same field.
  const PendingEntry* newest = pending.take(6, true);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->value, (std::vector<std::uint8_t>{0xD2, 0x07, 0, 0, 0, 0, 0, 0})) << "padded to 8 bytes";

  pending.add(17, kU32Field, std::vector<std::uint8_t>{4, 0, 0, 0});
  pending.add(9, kU8Field, std::vector<std::uint8_t>{1, 2, 3});
  std::vector<std::int32_t> open;
  // Fields are visited by number, not in the order they were added: 17 went in before 9. Fields 6
  // and 8 have been taken and are passed over.
  pending.forEachOpen([&](PendingEntry& e) { open.push_back(e.field); });
  EXPECT_EQ(open, (std::vector<std::int32_t>{9, 17}));
  EXPECT_EQ(PendingValues::storedLength(kU8Field), 1);
  EXPECT_EQ(PendingValues::storedLength(kTimePartValue), 8);
  // A note has no fixed length, which -1 stands for.
  EXPECT_EQ(PendingValues::storedLength(kNoteField), -1);
}

TEST(OrganizerPlannerKeys, RowsAreFoundByNameInAnyCase) {
  // The empty piece between the two bars keeps its row, so "Training" is row 3, not 2.
  const auto keys = PlannerKeys::parse("Vacation|Holiday||Training");
  EXPECT_EQ(keys.rowOf("holiday"), 1);
  EXPECT_EQ(keys.rowOf("TRAINING"), 3);
  EXPECT_EQ(keys.rowOf(""), 2) << "an empty name finds the first empty row";
  EXPECT_EQ(keys.rowOf("Travel"), std::nullopt);
  EXPECT_EQ(keys.name(0), "Vacation");
  EXPECT_EQ(keys.name(14), "");
  // Row 15 is past the end of the table and gives an empty name, just like an unused row.
  EXPECT_EQ(keys.name(15), "");

  std::string many;
  // With the long name at the end this makes 21 pieces. Rows 0 to 14 are filled, and the rest is
  // dropped.
  for (int i = 0; i < 20; ++i) many += "k" + std::to_string(i) + "|";
  const auto full = PlannerKeys::parse(many + std::string(100, 'x'));
  EXPECT_EQ(full.name(14), "k14");
  EXPECT_EQ(full.rowOf("k15"), std::nullopt) << "at most 15 rows";
  EXPECT_EQ(PlannerKeys::parse(std::string(100, 'y')).name(0).size(), PlannerKeys::kMaxName);
}

}  // namespace
}  // namespace tess::organizer
