// Any 144 bytes as a repeat rule, with a wanted count, today, a range and a day to test: the
// occurrence arithmetic must end in a list or a refusal, never loop, and never give a day outside
// the calendar or out of order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/byte_reader.h"
#include "sdk/repeat/next_occurrence.h"
#include "sdk/repeat/occurrence_list.h"

using namespace tess;
using namespace tess::sdk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> all(data, size);
  const auto ruleBytes = all.first(std::min(size, kRepeatRuleSize));
  Recurrence rule = decodeRepeatRule(ruleBytes);

  ByteReader tail(all.subspan(ruleBytes.size()));
  const int wanted = tail.u16le().value_or(5) % 400;
  const auto clampDay = [](std::uint32_t v) {
    return static_cast<std::int32_t>(v % (lastCalendarDay() + 1));
  };
  const std::int32_t today = clampDay(tail.u32le().value_or(46000));
  const DayRange range{clampDay(tail.u32le().value_or(0)), clampDay(tail.u32le().value_or(0))};
  const std::int32_t probe = clampDay(tail.u32le().value_or(46000));
  const int exclusions = tail.u8().value_or(0) % 8;
  for (int i = 0; i < exclusions; ++i) rule.exclusions.push_back(clampDay(tail.u32le().value_or(0)));

  std::optional<std::int32_t> previous;
  for (int i = 0; i < 64; ++i) {
    const auto next = nextOccurrence(rule, previous);
    if (!next.found()) break;
    if (next.day < 0 || next.day > lastCalendarDay()) std::abort();
    if (rule.type != kRepeatNone && previous && next.day <= *previous) std::abort();
    if (rule.type == kRepeatNone) break;
    previous = next.day;
  }

  OccurrenceList list;
  if (unfoldOccurrences(rule, wanted, today, range, list) == kJxOk) {
    int positives = 0;
    for (const auto entry : list.entries) positives += entry >= 0;
    if (positives != list.count || list.count > std::max(wanted, 1)) std::abort();
  }
  (void)occursOn(rule, probe);
  return 0;
}
