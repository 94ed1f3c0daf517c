#include "sdk/repeat/fan_out.h"

#include "repeat_test_support.h"

namespace tess::sdk {
namespace {

using testing::day;

ItemMoment at(std::int32_t d, std::optional<int> hhmm = std::nullopt) {
  if (!hhmm) return {d, std::nullopt};
  return {d, *hhmm / 100 * 60 + *hhmm % 100};
}

TEST(FanOut, EndAndAlarmKeepTheirDistanceFromTheStart) {
  const auto jan10 = day(2026, 1, 10);
  const struct {
    const char* what;
    ItemMoments item;
    bool hasEnd, hasAlarm;
    std::int64_t span, before;
  } cases[] = {
      {"two-day event, alarm the evening before",
       {at(jan10, 1000), at(jan10 + 2, 1100), at(jan10 - 1, 2200)},
       true,
       true,
       2,
       1},
      {"alarm earlier the same day", {at(jan10, 1000), at(jan10, 1100), at(jan10, 900)}, true, true, 0, 0},
      {"alarm two days and a bit ahead", {at(jan10, 800), {}, at(jan10 - 3, 2330)}, false, true, 0, 3},
      {"no end, no alarm", {at(jan10, 1000), {}, {}}, false, false, 0, 0},
      {"over midnight", {at(jan10, 2300), at(jan10 + 1, 100), {}}, true, false, 1, 0},
      {"a to-do reckons its alarm from the end", {{}, at(jan10 + 5), at(jan10 + 4), true}, true, true, 0, 1},
  };
  for (const auto& c : cases) {
    const auto s = fanOutShifts(c.item);
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(s->hasEnd, c.hasEnd) << c.what;
    EXPECT_EQ(s->hasAlarm, c.hasAlarm) << c.what;
    EXPECT_EQ(s->spanDays, c.span) << c.what;
    EXPECT_EQ(s->daysBefore, c.before) << c.what;
  }
  EXPECT_FALSE(fanOutShifts({}));
}

TEST(FanOut, InstancesSkipExcludedDaysAndTheCalendarsEdges) {
  const FanOutShifts shifts{true, true, 2, 1};
  const std::int32_t entries[] = {0, day(2026, 1, 5), -day(2026, 1, 12), day(2026, 1, 19), day(2499, 12, 30)};
  const auto dates = instanceDates(shifts, entries);
  ASSERT_EQ(dates.size(), 2u);  // day 0 has no day before it; 2499-12-30 ends past the calendar
  EXPECT_EQ(dates[0].start, day(2026, 1, 5));
  EXPECT_EQ(dates[0].alarm, day(2026, 1, 4));
  EXPECT_EQ(dates[0].end, day(2026, 1, 7));
  EXPECT_EQ(dates[1].start, day(2026, 1, 19));
}

TEST(FanOut, DateFieldTextKeepsTheTimePart) {
  EXPECT_EQ(dateFieldText("", day(2024, 2, 29)), "20240229");
  EXPECT_EQ(dateFieldText("20000101093000", day(2024, 2, 29)), "20240229093000");
  EXPECT_EQ(dateFieldText("x", -1), std::nullopt);
}

}  // namespace
}  // namespace tess::sdk
