/*
 * Compiles filter texts and judges made-up records with them, checking for three outcomes: let
 * through, filtered out, or an error. Token texts from the support header go through compileFilter
 * into a postfix list of terms, and judgeRecord works through that list with the values a
 * FakeRecord hands out for the named fields. The clock is fixed, so conditions on TODAY and NOW
 * give the same verdict on every run. Later tests send parts of a field, repeat rules and a trace
 * log along the same path.
 */
#include "base/calendar.h"
#include "filter_test_support.h"
#include "sdk/repeat/rule_writing.h"

namespace tess::sdk {
namespace {

using testing::condition;
using testing::FakeRecord;
using testing::token;

FilterEnvironment environment() {
  FilterEnvironment env;
  // Monday 5 January 2026, 09:15, as yyyymmdd and hhmm. The expected verdicts for TODAY and NOW
  // are worked out from these two values, so a change here breaks the date and time cases.
  env.clock = {"20260105", "0915"};
  return env;
}

// Judges `record` by the filter of `tokens`: 1 let through, 0 filtered out, -1 an error.
int judge(const std::string& tokens, FakeRecord record) {
  CompiledFilter filter;
  // EXPECT rather than ASSERT, because the fatal macros return without a value and do not compile
  // in a function that returns int.
  EXPECT_TRUE(compileFilter(tokens, filter));
  bool rejected = false;
  // The status has to be looked at first: `rejected` starts as false, so an error would otherwise
  // pass for a record let through.
  if (judgeRecord(filter, record, environment(), rejected) != kJxOk) return -1;
  return rejected ? 0 : 1;
}

FakeRecord recordWith(const std::string& field, const std::string& value) {
  FakeRecord r;
  r.values[field] = value;
  return r;
}

TEST(FilterEvaluate, Conditions) {
  const auto text = [](const std::string& s) { return condition(kTermText, kTermCompare, kTermText, s); };
  const auto words = [](const std::string& s) {
    return condition(kTermText, kTermTextOperator, kTermText, s);
  };
  const auto number = [](const std::string& s) {
    return condition(kTermNumber, kTermCompare, kTermNumber, s);
  };
  const auto date = [](const std::string& s) {
    return condition(kTermDateField, kTermCompareDateArithmetic, kTermDate, s);
  };
  const auto time = [](const std::string& s) {
    return condition(kTermTimeField, kTermCompareTimeArithmetic, kTermTime, s);
  };
  // With the clock at 0915, NOW - 30 is 0845, which 0850 reaches, while NOW + 900 would be 00:15
  // on the next day and gives no time at all. 10 is greater than 9 only as a number; as text "10"
  // sorts before "9". The two sides of a boolean condition are read differently: the literal YES
  // counts as false, but a field holding "yes" counts as true.
  const struct {
    const char* what;
    std::string tokens;
    std::string value;  // of the field named in the condition
    int verdict;
  } cases[] = {
      {"quotes removed, case ignored", text("[Name] EQ 'abc'"), "ABC", 1},
      {"two-character quotes kept", text("[Name] EQ ''"), "", 0},
      {"texts compare as texts", text("[Name] LT b"), "Abc", 1},
      {"numbers compare as numbers", number("[Count] GT 9"), "10", 1},
      {"an empty number is -1", number("[Count] EQ -1"), "", 1},
      {"starts with", words("[Name] STARTS_WITH jo"), "John", 1},
      {"contains", words("[Name] CONTAINS OH"), "John", 1},
      {"does not contain", words("[Name] DOES_NOT_CONTAIN x"), "John", 1},
      {"is empty", condition(kTermText, kTermTextOperator, kTermEmptyArgument, "[Name] IS_EMPTY"), "", 1},
      {"is not empty", condition(kTermText, kTermTextOperator, kTermEmptyArgument, "[Name] IS_NOT_EMPTY"), "",
       0},
      {"before tomorrow", date("[Due] LT TODAY + 1"), "20260105", 1},
      {"tomorrow is not before tomorrow", date("[Due] LT TODAY + 1"), "20260106", 0},
      {"a week back over a year end", date("[Due] GE TODAY - 7"), "20251229", 1},
      {"half an hour before now", time("[At] GE NOW - 30"), "0850", 1},
      {"a time past midnight has no result", time("[At] GE NOW + 900"), "0850", -1},
      {"a date divided by zero has no result", date("[Due] GE TODAY / 0"), "20260105", -1},
      {"a date past the calendar has no result", date("[Due] GE TODAY + 200000"), "20260105", -1},
      {"both sides empty", condition(kTermEmptyArgument, kTermCompare, kTermEmptyArgument, "[Due] EQ"), "",
       -1},
      {"booleans are not ordered", condition(kTermBooleanField, kTermCompare, kTermBoolean, "[Done] EQ TRUE"),
       "1", -1},
      {"a boolean YES reads as false",
       condition(kTermBooleanField, kTermBooleanEquals, kTermBoolean, "[Done] EQ YES"), "0", 1},
      {"a field that is set is true",
       condition(kTermBooleanField, kTermBooleanEquals, kTermBoolean, "[Done] EQ TRUE"), "yes", 1},
      {"an unknown comparison word", text("[Name] ABOUT x"), "x", -1},
  };
  for (const auto& c : cases) {
    CompiledFilter filter;
    // Compiling must succeed even for the rows that expect -1. An unknown comparison word or a
    // division by zero comes to light only when a record is judged.
    ASSERT_TRUE(compileFilter(c.tokens, filter)) << c.what;
    FakeRecord record;
    // Postfix order puts the left operand first, so the front term is the field, and its name is
    // the key under which the record must hold the value.
    record.values[std::string(filter.postfix.front().fieldName())] = c.value;
    bool rejected = false;
    const auto status = judgeRecord(filter, record, environment(), rejected);
    EXPECT_EQ(status == kJxOk ? (rejected ? 0 : 1) : -1, c.verdict) << c.what;
  }
}

TEST(FilterEvaluate, ABareDayCountOnTheLeftHasNoClass) {
  const auto days = makeTerm(kTermDayCount, "7"), date = makeTerm(kTermDate, "20260105");
  const auto op = makeTerm(kTermCompare, "EQ");
  // The arguments are operator, left, right. A day count alone on the left yields no result, which
  // is different from a result of FALSE; two dates under the same operator do yield one.
  EXPECT_FALSE(evalCondition(*op, *days, *date, environment()));
  EXPECT_EQ(evalCondition(*op, *date, *date, environment())->text, "TRUE");
}

TEST(FilterEvaluate, AndOrAndTheEmptyFilter) {
  const auto is = [](const char* f, const char* v) { return testing::textIs(f, v); };
  FakeRecord r;
  r.values = {{"A", "1"}, {"B", "2"}, {"C", "x"}};
  // AND binds tighter than OR: true OR (false AND false) lets the record through, whereas reading
  // from left to right would give (true OR false) AND false and filter it out.
  EXPECT_EQ(judge(is("A", "1") + token(kTermOr) + is("B", "0") + token(kTermAnd) + is("C", "0"), r), 1);
  EXPECT_EQ(judge(is("A", "1") + token(kTermAnd) + is("B", "0") + token(kTermOr) + is("C", "0"), r), 0);
  EXPECT_EQ(judge(token(kTermOpen) + is("A", "0") + token(kTermOr) + is("B", "2") + token(kTermClose) +
                      token(kTermAnd) + is("C", "x"),
                  r),
            1);
  // A filter without conditions compiles and lets the record through.
  EXPECT_EQ(judge("", r), 1);
  EXPECT_EQ(judge(is("A", "1") + is("B", "2"), r), -1);  // two results and no operator
}

TEST(FilterEvaluate, RecordsWithoutTheField) {
  const auto tokens = testing::textIs("Name", "Bob");
  FakeRecord missing;
  // The fake answers kJxNoData here, which is not an error: "" is compared with "Bob" and differs.
  EXPECT_EQ(judge(tokens, missing), 0);  // an empty value is compared
  FakeRecord mailDate;
  mailDate.mailDates = {"Name"};
  // The fake has no value here either, but for a mail date field the condition counts as met
  // instead of being compared with an empty text.
  EXPECT_EQ(judge(tokens, mailDate), 1);
  FakeRecord unmapped;
  unmapped.failures["Name"] = kJxFieldNotMapped;
  // A field that is not mapped cannot be judged, so its condition is skipped and does not hold the
  // record back.
  EXPECT_EQ(judge(tokens, unmapped), 1);
  FakeRecord cut = recordWith("Name", "Bob");
  cut.failures["Name"] = kJxValueTruncated;
  EXPECT_EQ(judge(tokens, cut), 0);  // the fake hands no value with the cut: an empty one is judged
  FakeRecord broken;
  broken.failures["Name"] = kJxNoMemory;
  // A status other than no data, not mapped or truncated, here kJxNoMemory, ends the judging with
  // an error.
  EXPECT_EQ(judge(tokens, broken), -1);
}

TEST(FilterEvaluate, EachRecordIsJudgedOnItsOwnValues) {
  CompiledFilter filter;
  ASSERT_TRUE(compileFilter(testing::textIs("Name", "Bob"), filter));
  const struct {
    const char* name;
    bool rejected;
  } records[] = {{"Bob", false}, {"Ann", true}, {"bob", false}, {"Eve", true}};
  // One compiled filter serves the whole list, with matches and mismatches in turn, so a value
  // left over from the record before would show as a wrong verdict.
  for (const auto& [name, expected] : records) {
    FakeRecord r = recordWith("Name", name);
    bool rejected = false;
    ASSERT_EQ(judgeRecord(filter, r, environment(), rejected), kJxOk);
    EXPECT_EQ(rejected, expected) << name;
  }
  // The term still holds the field's name and not the last value fetched, which is what makes the
  // filter reusable.
  EXPECT_EQ(filter.postfix.front().text, "[Name]");
}

TEST(FilterEvaluate, APartOfAFieldMadeOfParts) {
  CompiledFilter filter;
  ASSERT_TRUE(compileFilter(testing::textIs("Address", "Leeds"), filter));
  // Part 1 is the second part, counted from 0. In "1 Main St,Leeds;UK" that is "Leeds", between
  // the comma and the semicolon. "Leeds" alone has only part 0, so an empty part is compared and
  // the record is rejected; in "x,Leeds" the part runs to the end of the value.
  filter.postfix.front().part = {true, 1, ",;"};
  const struct {
    const char* value;
    bool rejected;
  } cases[] = {
      {"1 Main St,Leeds;UK", false}, {"1 Main St,York;UK", true}, {"Leeds", true}, {"x,Leeds", false}};
  for (const auto& [value, expected] : cases) {
    FakeRecord r = recordWith("Address", value);
    bool rejected = false;
    ASSERT_EQ(judgeRecord(filter, r, environment(), rejected), kJxOk);
    EXPECT_EQ(rejected, expected) << value;
  }
}

std::string bytesOf(std::span<const std::uint8_t> b) {
  // The length is passed along, so zero bytes inside the binary rule do not end the string early.
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(FilterEvaluate, RepeatsOnTheDaysOfTheRule) {
  RepeatRule mondays;
  mondays.type = kRepeatWeekly;
  mondays.start = *dayNumber({2026, 1, 5});
  // 2 stands for Monday, the weekday of the start date.
  mondays.weekday = 2;
  mondays.exclusionCount = 1;
  mondays.exclusions = {*dayNumber({2026, 1, 19})};
  RuleToWrite stored;
  ASSERT_EQ(prepareRuleForWriting(mondays, "Start", "End", stored), kJxOk);

  // The 12th and 26th are Mondays; the 14th is a Wednesday, the 19th is a Monday taken out by the
  // exclusion, and the 4th lies before the start. "2026" is no full date and gives an error rather
  // than a plain no.
  const struct {
    const char* day;
    int verdict;
  } cases[] = {{"20260112", 1}, {"20260114", 0}, {"20260119", 0},
               {"20260126", 1}, {"20260104", 0}, {"2026", -1}};
  for (const auto& [day, verdict] : cases) {
    FakeRecord r;
    r.values[kRepeatBasicField] = bytesOf(stored.basic);
    // The condition names only the basic field, but the verdict for the 19th depends on this
    // second one, so both must be in the record.
    r.values[kRepeatExclusionsField] = bytesOf(stored.exclusions);
    const auto tokens =
        condition(kTermDateField, kTermRepeatsOn, kTermDate, std::string("[_repBasic] REPEATS_ON ") + day);
    EXPECT_EQ(judge(tokens, r), verdict) << day;
  }
  // A record that holds no rule repeats on no day: it is filtered out without an error.
  EXPECT_EQ(
      judge(condition(kTermDateField, kTermRepeatsOn, kTermDate, "[_repBasic] REPEATS_ON 20260112"), {}), 0);
}

TEST(FilterEvaluate, TracesTheStackAndTheVerdict) {
  CompiledFilter filter;
  ASSERT_TRUE(
      compileFilter(testing::textIs("Name", "Bob") + token(kTermAnd) + testing::textIs("Gone", "x"), filter));
  FakeRecord r = recordWith("Name", "Ann");
  // The unmapped field's condition counts as true, so the verdict comes from the other one: "Ann"
  // is not "Bob", and false AND true is false.
  r.failures["Gone"] = kJxFieldNotMapped;
  testing::RecordingLog log;
  FilterEnvironment env = environment();
  env.log = &log;
  bool rejected = false;
  ASSERT_EQ(judgeRecord(filter, r, env, rejected), kJxOk);
  EXPECT_TRUE(rejected);
  // The trace lists the postfix terms from the top of the stack down, so AND comes first and
  // [Name] last. The skip mark stands on the line of the field that could not be judged.
  EXPECT_EQ(log.traces,
            (std::vector<std::string>{"Evaluation Stack for Filter:", "AND", "EQ", "x", "[Gone]    SKIP EVAL",
                                      "EQ", "Bob", "[Name]", "Filter evaluated to FALSE - record FILTERED"}));
}

}  // namespace
}  // namespace tess::sdk
