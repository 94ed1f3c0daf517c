// What each repeat type keeps of a rule, and the checks before a rule is written.

#include "sdk/repeat/rule_writing.h"

#include <algorithm>

#include "base/bounded_text.h"

namespace tess::sdk {
namespace {

constexpr const char* kSource = "rule_writing.cpp";

enum RuleField : unsigned {
  kFieldA = 1u << 0,
  kFieldM = 1u << 1,
  kFieldW = 1u << 2,
  kFieldK = 1u << 3,
  kFieldDays = 1u << 4,
  kFieldMonths = 1u << 5,
  kFieldWeeks = 1u << 6,
};

struct TypeRow {
  unsigned fields;  // required non-zero, and the only ones kept
  int period;       // days per period, for the duration check
};

// One row per type, 0 to 15; type 9 is never written.
constexpr TypeRow kTypes[] = {
    {0, 0},                                         // 0 single item
    {0, 1},                                         // 1 every F days
    {kFieldW, 7},                                   // 2 weekly on W
    {kFieldA, 30},                                  // 3 monthly on day A
    {kFieldW | kFieldK, 30},                        // 4 monthly on the K-th W
    {kFieldA | kFieldM, 365},                       // 5 yearly on day A of M
    {kFieldW | kFieldM | kFieldK, 365},             // 6 yearly on the K-th W of M
    {kFieldA | kFieldMonths, 30},                   // 7 day A of chosen months
    {kFieldDays | kFieldMonths | kFieldWeeks, 30},  // 8 chosen days, weeks and months
    {0, 0},                                         // 9 invalid
    {kFieldA | kFieldW, 30},                        // 10 monthly on the A-th day of kind W
    {kFieldA | kFieldW | kFieldM, 365},             // 11 yearly on the A-th day of kind W in M
    {kFieldDays, 7},                                // 12 weekly on chosen days
    {kFieldA, 90},                                  // 13 quarterly on day A
    {kFieldW | kFieldK, 90},                        // 14 quarterly on the K-th W
    {kFieldDays | kFieldWeeks, 30},                 // 15 chosen days and weeks every F months
};

template <std::size_t N>
bool anyChosen(const std::array<std::int16_t, N>& flags) {
  return std::any_of(flags.begin(), flags.end(), [](auto f) { return f != 0; });
}

Recurrence workingCopy(const Recurrence& rule, unsigned fields) {
  Recurrence copy;
  copy.type = rule.type;
  copy.start = rule.start;
  copy.stop = rule.stop;
  copy.frequency = std::max<std::int16_t>(rule.frequency, 1);
  copy.duration = std::max<std::int16_t>(rule.duration, 1);
  if (fields & kFieldA) copy.dayOfPeriod = rule.dayOfPeriod;
  if (fields & kFieldM) copy.month = rule.month;
  if (fields & kFieldW) copy.weekday = rule.weekday;
  if (fields & kFieldK) copy.week = rule.week;
  if (fields & kFieldDays) copy.days = rule.days;
  if (fields & kFieldMonths) copy.months = rule.months;
  if (fields & kFieldWeeks) copy.weeks = rule.weeks;
  return copy;
}

bool requiredFieldsSet(const Recurrence& r, unsigned fields) {
  return (!(fields & kFieldA) || r.dayOfPeriod) && (!(fields & kFieldM) || r.month) &&
         (!(fields & kFieldW) || r.weekday) && (!(fields & kFieldK) || r.week) &&
         (!(fields & kFieldDays) || anyChosen(r.days)) && (!(fields & kFieldMonths) || anyChosen(r.months)) &&
         (!(fields & kFieldWeeks) || anyChosen(r.weeks));
}

}  // namespace

JXStatus prepareRuleForWriting(const Recurrence& rule, std::string_view startField, std::string_view endField,
                               RuleToWrite& out, RuleReporter* reporter) {
  out = {};
  if (!rule.repeats()) return kJxOk;

  const auto refuse = [&](int line, const char* text) {
    return reportFailure(reporter, kSource, line, kJxInvalidRepeatType, text);
  };
  const bool knownType = rule.type >= 0 && rule.type <= kLastRepeatType && rule.type != kRepeatInvalid;
  const TypeRow row = knownType ? kTypes[rule.type] : TypeRow{0, 0};

  Recurrence copy = workingCopy(rule, row.fields);
  if (rule.exclusionCount > 0 && rule.exclusions.size() < static_cast<std::size_t>(rule.exclusionCount))
    return refuse(__LINE__, "Exclusion count without a list");
  const auto listed =
      std::span(rule.exclusions).first(static_cast<std::size_t>(std::max<int>(rule.exclusionCount, 0)));
  for (const auto day : listed)
    if (day >= rule.start && (rule.stop == kNoStop || day <= rule.stop)) copy.exclusions.push_back(day);
  copy.exclusionCount = static_cast<std::int16_t>(copy.exclusions.size());

  if (copy.start < 0) return refuse(__LINE__, "Bad Start Date");
  if (copy.stop < kNoStop) return refuse(__LINE__, "Bad Stop Date");
  if (!knownType) return refuse(__LINE__, formatString("Bad repeat type %d", rule.type).c_str());
  if (copy.type != kRepeatNone && std::int64_t{row.period} * copy.frequency < copy.duration) {
    reportFailure(reporter, kSource, __LINE__, kJxInvalidRepeatType,
                  formatString("type=%d, freq=%d, numDays=%d", copy.type, copy.frequency, copy.duration));
    copy.duration = 1;
  }
  if (!requiredFieldsSet(copy, row.fields))
    return refuse(__LINE__, formatString("Repeat type %d lacks a required field", copy.type).c_str());

  copy.startField = std::string(startField);
  copy.endField = std::string(endField);
  out.writes = true;
  out.basic = encodeRepeatRule(copy);
  out.exclusions = encodeExclusions(copy.exclusions);
  out.rule = std::move(copy);
  return kJxOk;
}

}  // namespace tess::sdk
