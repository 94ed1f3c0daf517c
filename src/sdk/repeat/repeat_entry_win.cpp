// Entry points of the repeat rules over the engine context.

#include "sdk/repeat/repeat_entry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "sdk/repeat/error_log_reporter.h"
#include "sdk/repeat/next_occurrence.h"
#include "sdk/repeat/occurrence_list.h"

namespace tess::sdk {
namespace {

// Each entry point turns the stored rule into a Recurrence, hands it to the portable date
// functions, and translates the outcome into a status code and out parameters. JXUnfold is a
// yes-or-no question put to JXUnfoldItem. Both leave their list in one buffer hung on the context,
// which the next successful unfolding replaces and JXFreeOccurrences releases.
constexpr const char* kSource = "repeat_entry_win.cpp";
constexpr std::int16_t kAppointments = 0;
constexpr std::int16_t kCutOffOn = 1;

// The occurrence buffer that the context keeps from its first use to the end of the session.
struct OccurrenceBuffer {
  std::vector<std::int32_t> days;
};

// The context owns the buffer through an untyped pointer, so nothing but JXFreeOccurrences can
// delete it properly.
OccurrenceBuffer& occurrenceBuffer(JXEnvContext* context) {
  if (!context->occurrences) context->occurrences = std::make_unique<OccurrenceBuffer>().release();
  return *static_cast<OccurrenceBuffer*>(context->occurrences);
}

}  // namespace

Recurrence ruleOf(const JXRepeatRule& rule) {
  Recurrence out = decodeRepeatRule({reinterpret_cast<const std::uint8_t*>(&rule.basic), sizeof rule.basic});
  // The days are copied, so the result outlives the caller's list. A null list gives no exclusions
  // even when the count is positive.
  if (rule.exclusions && out.exclusionCount > 0)
    out.exclusions.assign(rule.exclusions, rule.exclusions + out.exclusionCount);
  return out;
}

}  // namespace tess::sdk

using namespace tess::sdk;

JXStatus JXRepeatNext(const JXRepeatRule* rule, std::int32_t* next, std::int32_t* previous) {
  if (!rule || !next || !previous)
    return JXUTErr(kSource, __LINE__, kJxInvalidRepeatType, kJxInvalidRepeatType);
  const Recurrence r = ruleOf(*rule);
  // A single item answers the same day with success on every call, so a caller's loop needs its
  // own end for it.
  if (r.type == kRepeatNone) {
    *previous = *next;
    return kJxOk;
  }
  // Day 0 is a real day, so only a negative value asks for the first occurrence.
  const auto found = nextOccurrence(r, *previous < 0 ? std::nullopt : std::optional(*previous), errorLog());
  if (found.kind == NextOccurrence::Kind::kRefused) return kJxInvalidRepeatType;  // reported above
  if (!found.found())
    return JXUTErrS(kSource, __LINE__, "Repeat past the end of the calendar", kJxInvalidRepeatType);
  *next = *previous = found.day;
  return kJxOk;
}

JXStatus JXUnfoldItem(JXEnvContext* context, const JXRepeatRule* rule, int wanted, std::int32_t today,
                      std::int32_t rangeStart, std::int32_t rangeEnd, const std::int16_t* limits,
                      const std::int32_t** buffer, int* count, int* entries) {
  if (!context || !rule) return JXUTErr(kSource, __LINE__, kJxRuleFailed, kJxRuleFailed);
  const Recurrence r = ruleOf(*rule);
  if (limits && context->version >= kContextVersionInstanceLimits) {
    InstanceLimits l{};
    std::copy_n(limits, l.size(), l.begin());
    // A limit of -2 on a type 12 rule with three chosen weekdays makes wanted 6.
    wanted = wantedFromLimits(r, l, wanted);
  }
  DayRange range{rangeStart, rangeEnd};
  // With -1 as the start, the rangeEnd argument is ignored too.
  if (rangeStart == -1) {
    range = context->version < kContextVersionRepeatRange
                ? DayRange{context->rangeStart, context->rangeEnd}
                : DayRange{context->repeatRangeStart, context->repeatRangeEnd};
  }
  if (context->category == kAppointments && context->cutOffSwitch == kCutOffOn)
    range.start = std::max(range.start, today);

  OccurrenceList list;
  const auto status = unfoldOccurrences(r, wanted, today, range, list, errorLog());
  if (status != kJxOk) return status;
  // Reached only on success, so a failed unfolding leaves the previous list and pointers to it
  // intact.
  auto& held = occurrenceBuffer(context);
  held.days = std::move(list.entries);
  if (buffer) *buffer = held.days.data();
  if (count) *count = list.count;
  if (entries) *entries = static_cast<int>(held.days.size());
  return kJxOk;
}

JXStatus JXUnfold(JXEnvContext* context, std::int32_t rangeStart, std::int32_t rangeEnd,
                  const JXRepeatRule* rule) {
  int count = 0;
  // This also replaces the context's list, so a pointer from an earlier JXUnfoldItem call must not
  // be used afterwards.
  const auto status = JXUnfoldItem(context, rule, 1, context ? context->cutOffDay : 0, rangeStart, rangeEnd,
                                   nullptr, nullptr, &count, nullptr);
  if (status != kJxOk) return status;
  return count > 0 ? 1 : 0;
}

void JXFreeOccurrences(JXEnvContext* context) {
  if (!context || !context->occurrences) return;
  const std::unique_ptr<OccurrenceBuffer> owned(static_cast<OccurrenceBuffer*>(context->occurrences));
  // Cleared so that a second call does nothing and a later unfolding starts a new buffer.
  context->occurrences = nullptr;
}
