// The automatic cleanser's rules for the dates, times and alarm of one appointment.
#include "sdk/transfer/auto_cleanser.h"

#include <gtest/gtest.h>

#include <array>

#include <cstring>
#include <string>

#include "base/bounded_text.h"

namespace {

struct Entry {
  std::int32_t code;
  char letter;
};

// A field's position in this table is its index everywhere below: Map::entries, Texts and the
// expected rows follow the same order. Map swaps the letter at index 4, so the alarm flag has to
// stay fifth.
constexpr Entry kSeven[] = {
    {kJxCodeStartDate, 'D'}, {kJxCodeStartTime, 'T'}, {kJxCodeEndDate, 'D'},   {kJxCodeEndTime, 'T'},
    {kJxCodeAlarmFlag, 'B'}, {kJxCodeAlarmDate, 'D'}, {kJxCodeAlarmTime, 'T'},
};

struct Map {
  JXFieldMapEntry entries[7];
  explicit Map(char alarmFlagLetter = 'B') {
    for (int i = 0; i < 7; ++i) {
      std::memset(&entries[i], 0, sizeof entries[i]);
      entries[i].code = kSeven[i].code;
      entries[i].type = i == 4 ? alarmFlagLetter : kSeven[i].letter;
      entries[i].mapped = 0;
      tess::copyText(entries[i].label, "field " + std::to_string(i));
    }
  }
};

// Values in the order start date, start time, end date, end time, alarm flag, alarm date, alarm
// time; an empty text is unknown.
using Texts = std::array<const char*, 7>;

// Sets all seven values first and reads them back afterwards, because a correction can depend on
// several fields at once. Cleanse is not called: the reads alone have to deliver the corrected
// record.
Texts cleansed(const Texts& in) {
  Map map;
  AutoCleanser cleanser;
  cleanser.SetNow(45000, 36000);  // 2023-03-17 (day 45000), 10:00
  EXPECT_TRUE(cleanser.Init(map.entries, 7));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cleanser.SetValue(&map.entries[i], in[i]), 0);
  // The returned pointers refer to these static strings, so the next call overwrites them. The
  // caller joins the texts into a string of its own before it calls again.
  static std::string out[7];
  Texts texts{};
  for (int i = 0; i < 7; ++i) {
    const JXFieldMapEntry* delivered = nullptr;
    const char* text = nullptr;
    EXPECT_EQ(cleanser.GetValue(&map.entries[i], &delivered, &text), 0);
    EXPECT_EQ(delivered, &map.entries[i]);
    out[i] = text;
    texts[i] = out[i].c_str();
  }
  return texts;
}

// The bar after each value keeps empty ones in their place. The untimed appointment below gives
// "20230310||||0|20230310|0800|", so a value that lands in the wrong field does not compare equal.
std::string joined(const Texts& t) {
  std::string s;
  for (const char* p : t) s += std::string(p) + "|";
  return s;
}

}  // namespace

TEST(Cleanser, CompletesAndCorrectsAnAppointment) {
  const struct {
    Texts in;
    Texts out;
    const char* why;
  } cases[] = {
      {{"", "1000", "20230301", "1100", "1", "", ""},
       {"20230317", "", "", "", "0", "20230317", "0800"},
       "no start date: today, and every other value dropped"},
      {{"20230310", "2330", "", "", "0", "", ""},
       {"20230310", "2330", "20230311", "0030", "0", "", ""},
       "a late start without an end ends an hour later, the next day"},
      {{"20230310", "0010", "", "", "1", "", ""},
       {"20230310", "0010", "20230310", "0110", "1", "20230309", "2355"},
       "an alarm a quarter of an hour before a start just after midnight falls the day before"},
      {{"20230310", "", "", "", "", "", ""},
       {"20230310", "", "", "", "0", "20230310", "0800"},
       "an untimed appointment: an alarm at 08:00 of its day, off"},
      {{"20230310", "2300", "20230310", "2200", "0", "", ""},
       {"20230310", "2300", "20230310", "2359", "0", "", ""},
       "an end before the start on the same day: an hour later, at most 23:59"},
      {{"20230310", "0900", "20230308", "1000", "0", "", ""},
       {"20230310", "0900", "20230310", "1000", "0", "", ""},
       "an end date before the start date takes the start date"},
      {{"20230310", "0900", "", "", "0", "", "1000"},
       {"20230310", "0900", "20230310", "1000", "0", "20230309", "1000"},
       "an alarm time after the start belongs to the day before"},
  };
  // Each row gets a fresh map and cleanser through cleansed. In the row that starts at 2300, an
  // hour later would already be midnight of the next day, so the expected end stops at 2359 and
  // keeps its date.
  for (const auto& [in, out, why] : cases) EXPECT_EQ(joined(cleansed(in)), joined(out)) << why;
}

TEST(Cleanser, IsOnOnlyWithAllSevenFieldsOfFittingTypes) {
  Map wrongFlag('A');
  // One cleanser goes through all the Init calls, so the last one also shows that earlier refusals
  // do not keep it from being switched on.
  AutoCleanser cleanser;
  EXPECT_FALSE(cleanser.Init(wrongFlag.entries, 7)) << "the alarm flag must be a flag";
  Map six;
  EXPECT_FALSE(cleanser.Init(six.entries, 6));
  Map unmapped;
  unmapped.entries[6].mapped = -1;
  EXPECT_FALSE(cleanser.Init(unmapped.entries, 7)) << "an entry not mapped does not count";
  const char* text = nullptr;
  EXPECT_EQ(cleanser.GetValue(&unmapped.entries[0], nullptr, &text), 55) << "off: nothing handled";
  Map textDate('B');
  textDate.entries[0].type = 'A';
  EXPECT_TRUE(cleanser.Init(textDate.entries, 7)) << "dates and times may be text";
}

TEST(Cleanser, ANewRecordStartsFromNothing) {
  Map map;
  AutoCleanser cleanser;
  cleanser.SetNow(45000, 0);
  ASSERT_TRUE(cleanser.Init(map.entries, 7));
  cleanser.SetValue(&map.entries[0], "20230310");
  cleanser.SetValue(&map.entries[1], "0900");
  cleanser.Cleanse();
  // Cleanse has closed the first record, so this value opens a second one. The start time is not
  // set again, and a text read for it could come only from the first record.
  cleanser.SetValue(&map.entries[0], "20230311");  // the next record
  const char* text = nullptr;
  cleanser.GetValue(&map.entries[1], nullptr, &text);
  EXPECT_STREQ(text, "") << "the last record's start time is gone";
}
