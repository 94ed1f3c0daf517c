// Repeats of the Organizer file: Organizer holds a yearly anniversary and a Planner entry that
// spans days; every other repeat is fanned out into single occurrences by the engine.

#include <cstring>

#include "organizer/file/engine_calls.h"
#include "organizer/file/org_file.h"
#include "organizer/values/alarm_times.h"
#include "organizer/values/stored_values.h"
#include "organizer/values/value_bytes.h"
#include "sdk/repeat/repeat_entry.h"

namespace tess::organizer {
namespace {

constexpr char kSource[] = "CORGFILE";
constexpr std::int16_t kSingle = 0;
constexpr std::int16_t kDaily = 1;
constexpr std::int16_t kYearly = 5;
constexpr std::int32_t kNoStop = -1;
constexpr std::int16_t kPhoneAppId = 89;

bool fannedOnly(const RepeatRule& rule) { return rule.frequency > 1 || rule.exclusionCount > 0; }

}  // namespace

JXStatus OrgFile::CanStoreRepeat(const JXRepeatRule& repeat) const {
  const RepeatRule& rule = repeat.basic;
  if (fannedOnly(rule)) return kOrgRepeatFannedOut;
  if (kind_ == kAnniversaryKind && rule.type == kYearly && rule.duration == 1) return kJxOk;
  if (kind_ == kPlannerKind &&
      (rule.type == kSingle || (rule.type == kDaily && rule.duration == 1 && rule.stop != kNoStop)))
    return kJxOk;
  return kOrgRepeatFannedOut;
}

JXStatus OrgFile::PutRepeat(JXEnvContext* ctx, std::int16_t action, const JXRepeatRule& repeat) {
  const RepeatRule& rule = repeat.basic;
  if (action == kActionChange) {
    const JXStatus basic = engineFieldChanged(ctx, "_repBasic");
    const JXStatus excluded = engineFieldChanged(ctx, "_repExcl");
    if (basic < 0 || excluded < 0) return JXUTErrS(kSource, __LINE__, "_repBasic", kOrgChangeCheckFailed);
    if (basic == 0 && excluded == 0) return kJxOk;
  }
  if (fannedOnly(rule)) return kJxFlagNoWrite;

  const auto addDay = [&](std::int32_t field, std::int32_t day) {
    pending_.add(field, kDatePartValue, bytesOf(dateTimeOf(day, 0)));
  };
  if (kind_ == kAnniversaryKind) {
    if (rule.type != kYearly) return kJxOk;
    if (rule.duration > 1) return kJxFlagNoWrite;
    std::int32_t next = 0;
    std::int32_t previous = -1;
    if (const JXStatus status = JXRepeatNext(&repeat, &next, &previous); status != kJxOk)
      return JXUTErrS(kSource, __LINE__, "_repBasic", status);
    const auto date = dateFromDayNumber(next);
    if (!date) return JXUTErrS(kSource, __LINE__, "_repBasic", kJxInvalidRepeatType);
    addDay(anniversary_field::kDate, next);
    addDay(anniversary_field::kEndDate, next);
    pending_.add(anniversary_field::kRepeatedYearly, kI32Field, bytesOf(std::int32_t{1}));
    pending_.add(anniversary_field::kMonth, kU32Field, bytesOf(static_cast<std::uint32_t>(date->month)));
    pending_.add(anniversary_field::kDay, kU32Field, bytesOf(static_cast<std::uint32_t>(date->day)));
    return kJxOk;
  }
  if (kind_ == kPlannerKind) {
    if (rule.type == kSingle) {
      addDay(planner_field::kStart, rule.start);
      addDay(planner_field::kEnd, rule.start + std::max<std::int32_t>(rule.duration, 1) - 1);
    } else if (rule.type == kDaily) {
      if (rule.duration > 1 || rule.stop == kNoStop) return kJxFlagNoWrite;
      addDay(planner_field::kStart, rule.start);
      addDay(planner_field::kEnd, rule.stop);
    }
  }
  return kJxOk;
}

JXStatus OrgFile::GetRepeat(JXEnvContext* ctx, JXRepeatRule& repeat, bool& hasRepeat) {
  RepeatRule& rule = repeat.basic;
  std::memset(&rule, 0, sizeof rule);
  rule.type = kSingle;
  rule.frequency = 1;
  rule.duration = 1;
  hasRepeat = false;

  const auto day = [&](std::int32_t field, bool phoneYear) -> std::optional<std::int32_t> {
    const auto t = storedDateTime(currentRecord_, field);
    if (!t) return std::nullopt;
    Date date{t->wYear, t->bMonth, t->bDay};
    if (phoneYear) date = yearlyPhoneDate(date);
    return dayNumber(date);
  };

  if (kind_ == kAnniversaryKind &&
      storedNumber(currentRecord_, anniversary_field::kRepeatedYearly).value_or(0)) {
    const auto start = day(anniversary_field::kDate, ctx->secondAppId == kPhoneAppId);
    if (!start) return kJxOk;
    const auto date = dateFromDayNumber(*start);
    hasRepeat = true;
    rule.type = kYearly;
    rule.start = *start;
    rule.stop = kNoStop;
    rule.dayOfPeriod = static_cast<std::int16_t>(date->day);
    rule.month = static_cast<std::int16_t>(date->month);
  } else if (kind_ == kPlannerKind) {
    const auto start = day(planner_field::kStart, false);
    const auto stop = day(planner_field::kEnd, false);
    if (!start || !stop) return kJxOk;
    rule.start = *start;
    rule.stop = *stop;
    rule.duration = static_cast<std::int16_t>(*stop - *start + 1);
    hasRepeat = rule.duration > 1;
  }
  return kJxOk;
}

}  // namespace tess::organizer
