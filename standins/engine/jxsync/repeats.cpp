/*
 * Reads a repeat rule out of a record's fields, writes one back, and unfolds a rule into dated
 * copies of its record. Field codes are first resolved to a side's own field names, and those
 * names then steer which dates are read and moved. The helpers turn date and time text into day
 * numbers and minutes, which the sdk functions use to work out each copy's dates. No state is kept
 * between calls, and unreadable input gives an empty result instead of an error.
 */
#include "repeats.h"

#include <cctype>
#include <span>

#include "base/calendar.h"
#include "sdk/repeat/fan_out.h"
#include "sdk/repeat/occurrence_list.h"

namespace tess::jxsync {
namespace {

// The standard field codes of the dates and times an occurrence moves.
struct RoleCodes {
  std::int32_t startDate, startTime, endDate, endTime, alarmDate, alarmTime;
};
// Filled by position, so the order must match the members of RoleCodes.
constexpr RoleCodes kAppointmentCodes{17020, 17030, 17040, 17050, 17090, 17100};
constexpr RoleCodes kToDoCodes{19000, 19010, 19020, 19030, 19050, 19060};

constexpr std::size_t kTimeLength = 4;

// A view, not a copy: the string must outlive it.
std::span<const std::uint8_t> bytesOf(const std::string& value) {
  return {reinterpret_cast<const std::uint8_t*>(value.data()), value.size()};
}

// A role without a field name, a missing field and an empty value all give null, so callers test
// once. The pointer leads into the record.
const std::string* valueOf(const Fields& record, const std::string& name) {
  if (name.empty()) return nullptr;
  const auto found = record.find(name);
  return found == record.end() || found->second.empty() ? nullptr : &found->second;
}

std::optional<int> digits(const std::string& text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // The cast matters: isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Reads the first eight characters and ignores what follows: "20240229" gives year 2024, month 2,
// day 29.
std::optional<std::int32_t> dayOf(const std::string* date) {
  if (!date) return std::nullopt;
  const auto y = digits(*date, 0, 4), m = digits(*date, 4, 2), d = digits(*date, 6, 2);
  if (!y || !m || !d) return std::nullopt;
  return dayNumber({*y, *m, *d});
}

// Minutes since midnight: "0930" gives 9 * 60 + 30 = 570.
std::optional<std::int32_t> minuteOf(const std::string* time) {
  if (!time || time->size() < kTimeLength) return std::nullopt;
  const auto h = digits(*time, 0, 2), m = digits(*time, 2, 2);
  if (!h || !m) return std::nullopt;
  return *h * 60 + *m;
}

sdk::ItemMoment momentOf(const Fields& record, const std::string& date, const std::string& time) {
  return {dayOf(valueOf(record, date)), minuteOf(valueOf(record, time))};
}

void moveDate(Fields& record, const std::string& name, std::int32_t day) {
  if (name.empty()) return;
  // The field's present text goes in with the new day; when no text comes back, the value stays as
  // it was.
  if (const auto text = sdk::dateFieldText(record[name], day)) record[name] = *text;
}

}  // namespace

DateRoles dateRolesOf(const std::vector<RoleField>& fields, bool toDo) {
  const RoleCodes& codes = toDo ? kToDoCodes : kAppointmentCodes;
  DateRoles roles;
  roles.toDo = toDo;
  // Roles that match no field stay empty, which valueOf and moveDate skip. If two fields share a
  // code, the later one wins.
  for (const auto& f : fields) {
    if (f.code == codes.startDate) roles.startDate = f.name;
    if (f.code == codes.startTime) roles.startTime = f.name;
    if (f.code == codes.endDate) roles.endDate = f.name;
    if (f.code == codes.endTime) roles.endTime = f.name;
    if (f.code == codes.alarmDate) roles.alarmDate = f.name;
    if (f.code == codes.alarmTime) roles.alarmTime = f.name;
  }
  return roles;
}

std::optional<sdk::Recurrence> ruleOf(const Fields& record) {
  const std::string* basic = valueOf(record, kRuleField);
  if (!basic) return std::nullopt;
  sdk::Recurrence rule = sdk::decodeRepeatRule(bytesOf(*basic));
  if (!rule.repeats()) return std::nullopt;
  if (rule.exclusionCount > 0) {
    const std::string* excluded = valueOf(record, kExclusionsField);
    // Exclusions that are missing or cannot be decoded are dropped, but the rule itself is kept.
    if (!excluded || !sdk::decodeExclusions(bytesOf(*excluded), rule.exclusionCount, rule.exclusions))
      rule.exclusions.clear();
  }
  // Keeps count and list in agreement: a rule that announces 3 exclusions without a _repExcl value
  // leaves here with 0.
  rule.exclusionCount = static_cast<std::int16_t>(rule.exclusions.size());
  return rule;
}

void putRule(Fields& record, const sdk::Recurrence& rule) {
  const auto basic = sdk::encodeRepeatRule(rule);
  record[kRuleField] = std::string(basic.begin(), basic.end());
  // Erased first, so that a rule without exclusions does not inherit the record's earlier ones.
  record.erase(kExclusionsField);
  if (!rule.exclusions.empty()) {
    const auto excluded = sdk::encodeExclusions(rule.exclusions);
    record[kExclusionsField] = std::string(excluded.begin(), excluded.end());
  }
}

bool occursWithin(const sdk::Recurrence& rule, std::int32_t first, std::int32_t last, std::int32_t today) {
  if (!first && !last) return true;
  sdk::OccurrenceList list;
  // One occurrence is enough to decide, hence the limit of 1. A rule that fails to unfold counts
  // as not falling in the range.
  return sdk::unfoldOccurrences(rule, 1, today, {first, last}, list) == kJxOk && list.count > 0;
}

std::vector<Fields> singleOccurrences(const Fields& record, const sdk::Recurrence& rule,
                                      const DateRoles& roles, std::int32_t first, std::int32_t last,
                                      std::int32_t today, int most) {
  sdk::OccurrenceList list;
  if (sdk::unfoldOccurrences(rule, most, today, {first, last}, list) != kJxOk) return {};
  sdk::ItemMoments item{momentOf(record, roles.startDate, roles.startTime),
                        momentOf(record, roles.endDate, roles.endTime),
                        momentOf(record, roles.alarmDate, roles.alarmTime), roles.toDo};
  const auto shifts = sdk::fanOutShifts(item);
  if (!shifts) return {};

  Fields plain = record;
  // Without these fields ruleOf finds no rule in a copy, so it stands as a single record.
  plain.erase(kRuleField);
  plain.erase(kExclusionsField);
  const bool hasStart = item.start.day.has_value();
  std::vector<Fields> instances;
  for (const auto& dates : sdk::instanceDates(*shifts, list.entries)) {
    Fields instance = plain;
    // A to-do without a readable start date keeps that field as it is. Only dates move; the time
    // fields are copied unchanged.
    if (hasStart || !roles.toDo) moveDate(instance, roles.startDate, dates.start);
    if (dates.end) moveDate(instance, roles.endDate, *dates.end);
    if (dates.alarm) moveDate(instance, roles.alarmDate, *dates.alarm);
    instances.push_back(std::move(instance));
  }
  return instances;
}

}  // namespace tess::jxsync
