/*
 * Checks the conversion between a Recurrence and the bytes a record stores for it, in both
 * directions. prepareRuleForWriting validates a rule, drops what its type does not use and fills a
 * RuleToWrite; the tests inspect the encoded bytes by offset and feed them back to
 * decodeRepeatRule. Refusals are checked by their status and by the text that a RecordingReporter
 * collects. The tests share no state, so their order does not matter.
 */
#include "sdk/repeat/rule_writing.h"

#include "base/byte_reader.h"
#include "repeat_test_support.h"

namespace tess::sdk {
namespace {

using testing::day;
using testing::ruleOf;

// A read past the end yields -999, a value that no check expects, so output that is too short
// fails at the offset concerned.
std::int16_t i16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  ByteReader in(bytes);
  in.seek(offset);
  return in.i16le().value_or(-999);
}

std::int32_t i32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  ByteReader in(bytes);
  in.seek(offset);
  return in.i32le().value_or(-999);
}

TEST(RuleWriting, StoresTheTypesFieldsAtTheirOffsets) {
  Recurrence rule = ruleOf(kRepeatMonthlyByWeekday, {2026, 1, 1}, 2);
  rule.stop = day(2026, 12, 31);
  rule.weekday = 6;
  rule.week = 5;
  rule.dayOfPeriod = 17;  // not a field of type 4: dropped
  rule.days[2] = 1;       // likewise
  rule.exclusionCount = 3;
  // All three days are last Fridays, so the weekday pattern does not tell them apart. The first
  // lies before the start and the last after the stop, which leaves 30 January and a stored count
  // of 1 instead of 3.
  rule.exclusions = {day(2025, 12, 26), day(2026, 1, 30), day(2027, 1, 29)};

  RuleToWrite out;
  ASSERT_EQ(prepareRuleForWriting(rule, "Start Date", "End Date", out), kJxOk);
  ASSERT_TRUE(out.writes);
  const std::span<const std::uint8_t> b(out.basic);
  EXPECT_EQ(i16At(b, 0), 4);
  EXPECT_EQ(i32At(b, 2), day(2026, 1, 1));
  EXPECT_EQ(i32At(b, 6), day(2026, 12, 31));
  EXPECT_EQ(i16At(b, 10), 2);
  EXPECT_EQ(i16At(b, 12), 1);
  // Building the string from a pointer stops at the first zero byte, so this also requires the
  // name to be terminated. The two names start 31 bytes apart, at 14 and 45.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[14])), "Start Date");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[45])), "End Date");
  EXPECT_EQ(i16At(b, 76), 0);
  EXPECT_EQ(i16At(b, 80), 6);
  EXPECT_EQ(i16At(b, 82), 5);
  // The days are two bytes each from offset 84, so days[2] lies at 88.
  EXPECT_EQ(i16At(b, 84 + 2 * 2), 0);
  EXPECT_EQ(i16At(b, 132), 1);  // only the exclusion inside start..stop is kept
  EXPECT_EQ(out.exclusions, encodeExclusions(std::vector<std::int32_t>{day(2026, 1, 30)}));

  const auto back = decodeRepeatRule(out.basic);
  EXPECT_EQ(back.type, kRepeatMonthlyByWeekday);
  EXPECT_EQ(back.startField, "Start Date");
  EXPECT_EQ(back.week, 5);
}

// Success does not mean there is something to store: a caller has to look at writes as well as at
// the status.
TEST(RuleWriting, ASingleOneDayItemWritesNothing) {
  RuleToWrite out;
  EXPECT_EQ(prepareRuleForWriting(ruleOf(kRepeatNone, {2026, 1, 1}), "S", "E", out), kJxOk);
  EXPECT_FALSE(out.writes);
}

// Eight days do not fit into a week that repeats every week. The rule is still accepted, with its
// duration replaced by 1, and the report quotes the original 8.
TEST(RuleWriting, ADurationLongerThanItsPeriodBecomesOneDay) {
  Recurrence weekly = ruleOf(kRepeatWeekly, {2026, 1, 1});
  weekly.weekday = 2;
  weekly.duration = 8;
  testing::RecordingReporter reporter;
  RuleToWrite out;
  ASSERT_EQ(prepareRuleForWriting(weekly, "S", "E", out, &reporter), kJxOk);
  EXPECT_EQ(out.rule.duration, 1);
  EXPECT_EQ(reporter.texts, std::vector<std::string>{"type=2, freq=1, numDays=8"});
}

TEST(RuleWriting, RefusesBadRules) {
  Recurrence badStart = ruleOf(kRepeatDaily, {2026, 1, 1});
  badStart.start = -1;
  Recurrence badStop = ruleOf(kRepeatDaily, {2026, 1, 1});
  badStop.stop = -2;
  Recurrence missingList = ruleOf(kRepeatDaily, {2026, 1, 1});
  // The count promises two days while the list holds one.
  missingList.exclusionCount = 2;
  missingList.exclusions = {day(2026, 1, 2)};
  Recurrence yearlyWithoutMonth = ruleOf(kRepeatYearlyByDay, {2026, 1, 1});
  yearlyWithoutMonth.dayOfPeriod = 3;
  const struct {
    Recurrence rule;
    const char* text;
  } cases[] = {
      {badStart, "Bad Start Date"},
      {badStop, "Bad Stop Date"},
      {missingList, "Exclusion count without a list"},
      {ruleOf(kRepeatInvalid, {2026, 1, 1}), "Bad repeat type 9"},
      {ruleOf(16, {2026, 1, 1}), "Bad repeat type 16"},
      {ruleOf(kRepeatWeeklyOnDays, {2026, 1, 1}), "Repeat type 12 lacks a required field"},
      {yearlyWithoutMonth, "Repeat type 5 lacks a required field"},
  };
  for (const auto& c : cases) {
    testing::RecordingReporter reporter;
    RuleToWrite out;
    EXPECT_EQ(prepareRuleForWriting(c.rule, "S", "E", out, &reporter), kJxInvalidRepeatType) << c.text;
    // Comparing the whole vector also demands exactly one report for each refused rule.
    EXPECT_EQ(reporter.texts, std::vector<std::string>{c.text});
    EXPECT_FALSE(out.writes);
  }
}

TEST(RuleReading, ShortAndEmptyValues) {
  // An empty value decodes to the defaults, with a frequency and duration of 1.
  const auto empty = decodeRepeatRule({});
  EXPECT_EQ(empty.type, kRepeatNone);
  EXPECT_EQ(empty.frequency, 1);
  EXPECT_EQ(empty.duration, 1);

  // Twelve bytes, ending right after the frequency. The four 0xFF bytes are the stop and read as
  // kNoStop. The missing duration becomes 0 here, unlike the 1 that an entirely empty value gives.
  const std::uint8_t shortValue[] = {1, 0, 10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0};
  const auto rule = decodeRepeatRule(shortValue);
  EXPECT_EQ(rule.type, kRepeatDaily);
  EXPECT_EQ(rule.start, 10);
  EXPECT_EQ(rule.stop, kNoStop);
  EXPECT_EQ(rule.frequency, 3);
  EXPECT_EQ(rule.duration, 0);

  std::vector<std::int32_t> excluded;
  const std::uint8_t twoDays[] = {1, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_TRUE(decodeExclusions(twoDays, 2, excluded));
  EXPECT_EQ(excluded, (std::vector<std::int32_t>{1, 2}));
  // Three days would need 12 bytes and there are 8, so decoding is refused rather than cut short.
  EXPECT_FALSE(decodeExclusions(twoDays, 3, excluded));
}

}  // namespace
}  // namespace tess::sdk
