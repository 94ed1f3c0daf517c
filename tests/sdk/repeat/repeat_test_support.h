// Helpers shared by the repeat rule tests: days from dates, rules, and walking a rule.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/calendar.h"
#include "sdk/repeat/next_occurrence.h"

namespace tess::sdk::testing {

inline std::int32_t day(int y, int m, int d) { return dayNumber(Date{y, m, d}).value(); }
inline Date dateOf(std::int32_t n) { return dateFromDayNumber(n).value_or(Date{}); }

inline Recurrence ruleOf(std::int16_t type, Date start, std::int16_t frequency = 1) {
  Recurrence r;
  r.type = type;
  r.start = dayNumber(start).value();
  r.frequency = frequency;
  return r;
}

// The first `count` occurrences as dates; stops early at a refusal or the calendar's end.
inline std::vector<Date> occurrences(const Recurrence& rule, int count) {
  std::vector<Date> out;
  std::optional<std::int32_t> previous;
  for (int i = 0; i < count; ++i) {
    const auto next = nextOccurrence(rule, previous);
    if (!next.found()) break;
    out.push_back(dateOf(next.day));
    previous = next.day;
  }
  return out;
}

class RecordingReporter : public RuleReporter {
 public:
  void report(const char*, int, JXStatus code, std::string_view text) override {
    codes.push_back(code);
    texts.emplace_back(text);
  }
  std::vector<JXStatus> codes;
  std::vector<std::string> texts;
};

}  // namespace tess::sdk::testing
