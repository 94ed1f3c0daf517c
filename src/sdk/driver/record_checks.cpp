// The checks a record passes on its way through a driver: the deleted marker, the subtype filter,
// the appointment dates against the run's cut-off and range, and the user filter.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/fields/field_values.h"
#include "sdk/filter/user_filter.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/context_format.h"
#include "sdk/support/dates.h"

namespace tess::sdk {
namespace {

constexpr char kSubtypeSource[] = "SST";
constexpr std::int32_t kDeltaSize = 10;
constexpr std::int32_t kSubtypeSize = 10;
constexpr std::int32_t kDateSize = 20;
constexpr std::int32_t kOpenEnd = -1;
constexpr std::int32_t kOpenRepeatSpan = 3650;
constexpr char kDeleted[] = "D";

bool cutOffApplies(const JXEnvContext& context) { return context.cutOffSwitch == kCutOffOn; }

bool repeats(const JXRepeatRule& rule) {
  return !(rule.basic.type == kRepeatNone && rule.basic.duration == 1);
}

// {int16 count; uint8 values[count]}, as the engine hands it over.
bool isExcluded(const void* list, int subtype) {
  if (!list) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(list);
  std::int16_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  const std::span<const std::uint8_t> values(bytes + sizeof count,
                                             static_cast<std::size_t>(std::max<int>(count, 0)));
  return std::find(values.begin(), values.end(), subtype) != values.end();
}

// Widens the dates seen in this export by a kept item from `first` to `last`.
void widenSeen(JXEnvContext* context, std::int32_t first, std::int32_t last) {
  const std::int32_t earliest = context->earliestDate;
  if (earliest == 0 || (first != 0 && first < earliest)) context->earliestDate = first;
  context->latestDate = std::max({static_cast<std::int32_t>(context->latestDate), first, last});
}

// The day number of a date-range value: by the run's display format for a text field, else as
// YYYYMMDD. Nothing for a value that is neither.
std::optional<std::int32_t> dayOfValue(const JXEnvContext& context, const char* value) {
  if (context.dateRangeType[0] == kJxTypeText) {
    const JXDateTimeFormat format = contextFormat(context);
    int month = 0, day = 0, year = 0;
    std::int32_t number = 0;
    if (JXParseDate(&format, value, &month, &day, &year) != kJxOk ||
        JXDateToDayNum(month, day, year, &number) != kJxOk)
      return std::nullopt;
    return number;
  }
  if (!JXIsValidDate(value)) return std::nullopt;
  return JXDateTextToDayNum(value);
}

// Whether a repeating item falls outside the cut-off or the range: 0 or an error.
JXStatus repeatOutside(JXEnvContext* context, const JXRepeatRule& rule, bool* outside) {
  const std::int32_t start = rule.basic.start, stop = rule.basic.stop;
  const std::int32_t cutOff = context->cutOffDay;
  if (cutOffApplies(*context) && start < cutOff && stop < cutOff && stop != kOpenEnd) {
    *outside = true;
    return kJxOk;
  }
  const std::int32_t rangeStart = context->rangeStart, rangeEnd = context->rangeEnd;
  if (rangeStart != 0 && rangeEnd != 0) {
    const JXStatus unfolded = JXUnfold(context, rangeStart, rangeEnd, &rule);
    if (unfolded != 0 && unfolded != 1) return unfolded;
    *outside = unfolded == 0;
  }
  return kJxOk;
}

JXStatus checkApptDate(JXEnvContext* context, JXStatus flags) {
  JXRepeatRule rule{};
  const JXStatus hasRule = JXGetRepeatFields(context, &rule);
  if (hasRule != 0 && hasRule != 1) return hasRule;
  bool outside = false;
  if (hasRule == 1 && repeats(rule)) {
    const JXStatus checked = repeatOutside(context, rule, &outside);
    JXFreeRepeat(&rule);
    if (checked != kJxOk) return checked;
    if (!outside) {
      const std::int32_t start = rule.basic.start, stop = rule.basic.stop;
      widenSeen(context, start, stop);
      if (stop == kOpenEnd)
        context->latestDate = std::max(static_cast<std::int32_t>(context->latestDate),
                                       static_cast<std::int32_t>(context->earliestDate) + kOpenRepeatSpan);
    }
  } else {
    JXFreeRepeat(&rule);
    const std::string field = fieldListName(*context, context->map.dateRangeField);
    if (field.empty()) return flags;
    char value[kDateSize] = {};
    std::int32_t size = sizeof value;
    const JXStatus read = JXFldGetValue(context, field.c_str(), value, &size);
    if ((read != kJxOk && read != kJxValueTruncated) || value[0] == '\0') return flags;
    const auto day = dayOfValue(*context, value);
    if (!day) return flags;
    const std::int32_t rangeStart = context->rangeStart, rangeEnd = context->rangeEnd;
    outside = (cutOffApplies(*context) && *day < context->cutOffDay) ||
              (rangeStart > 0 && *day < rangeStart) || (rangeEnd > 0 && *day > rangeEnd);
    if (!outside) widenSeen(context, *day, *day);
  }
  if (!outside) return flags;
  context->recordAction = kJxActionRange;
  return flags | kJxFlagNoWrite;
}

JXStatus applyUserFilter(JXEnvContext* context, JXStatus flags) {
  if (context->userFilterId < 0) return flags;
  const JXStatus evaluated = JXFilterEvaluate(context);
  if (evaluated != kJxOk) return evaluated;
  if (context->filterRejected && context->sessionMode == 0 && context->transferMode == kJxTransferExport20) {
    context->recordAction = kJxActionFilter;
    return flags | kJxFlagNoWrite;
  }
  return flags;
}

bool stillToCheck(const JXEnvContext& context, JXStatus flags) {
  return context.recordAction == kJxActionRead && !(flags & kJxFlagNoWrite);
}

}  // namespace

JXStatus exportCheckRecord(JXEnvContext* context, JXStatus flags) {
  context->filterRejected = 0;
  if (context->recordAction != kJxActionRead || (flags & kJxFlagNoWrite) || context->skipRecordChecks)
    return flags;

  char delta[kDeltaSize] = {};
  std::int32_t size = sizeof delta;
  if (JXFldGetValue(context, kJxDeltaField, delta, &size) == kJxOk && std::strcmp(delta, kDeleted) == 0)
    return flags;

  const JXStatus subtype = JXSST_Filter(context);
  if (!isSoftFlags(subtype)) return JXUTErrS(kExportSource, __LINE__, "JXSST_Filter", subtype);
  flags |= subtype;  // the translator's own flags stay
  if (context->category == kCategoryAppointments && stillToCheck(*context, flags)) {
    flags = checkApptDate(context, flags);
    if (!isSoftFlags(flags)) return JXUTErrS(kExportSource, __LINE__, "ExportCheckApptDate", flags);
  }
  if (stillToCheck(*context, flags)) {
    flags = applyUserFilter(context, flags);
    if (!isSoftFlags(flags)) return JXUTErrS(kExportSource, __LINE__, "ExportApplyUserFilter", flags);
  }
  return flags;
}

JXStatus importCheckRange(JXEnvContext* context, bool* outside) {
  *outside = false;
  JXRepeatRule rule{};
  const JXStatus hasRule = JXGetRepeatFields(context, &rule);
  if (hasRule != 0 && hasRule != 1) return hasRule;
  if (hasRule == 1 && repeats(rule)) {
    const JXStatus checked = repeatOutside(context, rule, outside);
    JXFreeRepeat(&rule);
    return checked;
  }
  JXFreeRepeat(&rule);
  const std::string field = fieldListName(*context, context->map.dateRangeField);
  if (field.empty()) return kJxOk;
  char value[kKeyTextSize] = {};
  std::int32_t size = sizeof value;
  const JXStatus read = JXFldGet(context, field.c_str(), value, &size);
  std::int32_t day = 0;
  if (read == kJxOk || read == kJxValueTruncated) {
    if (fieldType(context, field) == kJxTypeText) {
      const JXDateTimeFormat format = contextFormat(*context);
      if (JXDateTextToDayNumFmt(&format, value, &day) != kJxOk) day = 0;
    } else {
      day = JXDateTextToDayNum(value);
    }
  }
  const std::int32_t rangeStart = context->rangeStart, rangeEnd = context->rangeEnd;
  *outside = (cutOffApplies(*context) && day < context->cutOffDay) ||
             (rangeStart != 0 && rangeEnd != 0 && (day < rangeStart || day > rangeEnd));
  return kJxOk;
}

}  // namespace tess::sdk

using namespace tess::sdk;

JXStatus JXSST_Filter(JXEnvContext* context) {
  const std::uint32_t options = context->optionFlags;
  if (options & kJxOptionSubtypeFilterOff) return kJxOk;
  if ((context->runFlags & kJxRunSkipSubtypeFilter) &&
      (context->sessionMode != 0 || context->transferMode == kJxTransferExport10))
    return kJxOk;
  char value[kSubtypeSize] = {};
  std::int32_t size = sizeof value;
  const JXStatus read = JXFldGetValue(context, kJxSubtypeField, value, &size);
  if (read != kJxOk && read != kJxValueTruncated)
    return JXUTErrS(kSubtypeSource, __LINE__, kJxSubtypeField, kJxFieldListInconsistent);
  const int subtype = static_cast<int>(std::strtol(value, nullptr, 10));  // no number is subtype 0
  const bool alternative = (options & kJxOptionAltSubtypeList) != 0;
  const int wanted = alternative ? context->subtype : context->wantedSubtype;
  const void* excluded = alternative ? context->excludedSubtypesAlt : context->excludedSubtypes;
  const bool keep = wanted != 0 ? subtype == wanted : (subtype == 0 || !isExcluded(excluded, subtype));
  if (keep) return kJxOk;
  context->recordAction = kJxActionFilter;
  return kJxFlagNoWrite;
}
