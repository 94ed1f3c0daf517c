/*
 * Runs canPutRepeat over a table of repeats and checks which ones the phone can store. Most rows
 * differ from an accepted daily appointment in one respect, so a wrong answer points to a single
 * rule.
 */
#include "phone/connector/repeat_check.h"

#include <gtest/gtest.h>

#include "base/calendar.h"

namespace tess::connector {
namespace {

// Dereferences the optional from dayNumber, so it must be given a real date.
std::int32_t day(int y, int m, int d) { return *dayNumber(Date{y, m, d}); }

TEST(CanPutRepeat, AcceptsOnlyWhatThePhoneStoresUnchanged) {
  using Days = std::array<std::int32_t, 7>;
  // The initialisers are positional, so reordering the members of RepeatToPut changes what the
  // rows mean.
  const struct {
    const char* what;
    RepeatToPut repeat;
    bool can;
  } cases[] = {
      {"daily appointment", {0, 0, 1}, true},
      {"daily to-do", {4, 0, 1}, false},
      {"with exclusions", {0, 2, 1}, false},
      {"monthly on the 28th", {0, 0, 3, day(2024, 1, 28)}, true},
      {"monthly on the 30th", {0, 0, 3, day(2024, 1, 30)}, false},
      {"monthly without start", {0, 0, 3}, true},
      {"weekly on one day", {0, 0, 12, {}, Days{0, 1, 0, 0, 0, 0, 0}}, true},
      {"weekly on two days", {0, 0, 12, {}, Days{0, 1, 0, 1, 0, 0, 0}}, false},
      {"frequency 255", {0, 0, 1, {}, {}, 255}, true},
      {"frequency 256", {0, 0, 1, {}, {}, 256}, false},
      {"by position", {0, 0, 4}, true},
      {"yearly", {0, 0, 5}, true},
      {"mixed", {0, 0, 8}, true},
      {"unknown type", {0, 0, 2}, false},
  };
  // The row's name is printed on a mismatch, and the remaining rows still run.
  for (const auto& [what, repeat, can] : cases) EXPECT_EQ(canPutRepeat(repeat), can) << what;
}

}  // namespace
}  // namespace tess::connector
