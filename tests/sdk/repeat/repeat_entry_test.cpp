// The repeat entry points over a real engine context and the error log.

#include "sdk/repeat/repeat_entry.h"

#include <cstring>
#include <memory>

#include "repeat_test_support.h"
#include "sdk/repeat/rule_writing.h"

namespace tess::sdk {
namespace {

using testing::day;

// Lays the rule out as a record would hold it: the writer encodes it, and the encoded bytes are
// copied over the basic part of a zeroed JXRepeatRule. The exclusion list is not carried over, so
// exclusions stays null and the helper suits rules without any.
JXRepeatRule stored(const Recurrence& rule) {
  RuleToWrite out;
  EXPECT_EQ(prepareRuleForWriting(rule, "Start", "End", out), kJxOk);
  JXRepeatRule r{};
  std::memcpy(&r.basic, out.basic.data(), sizeof r.basic);
  return r;
}

// JXUnfoldItem hands out its days through a pointer that no test frees. The destructor releases
// them through the context, so they are to be read while the Context is still alive.
struct Context {
  std::unique_ptr<JXEnvContext> ctx = std::make_unique<JXEnvContext>();
  Context() {
    std::memset(ctx.get(), 0, sizeof *ctx);
    ctx->version = 30;
    ctx->category = 0;
  }
  ~Context() { JXFreeOccurrences(ctx.get()); }
};

// Weekdays count from Sunday as 1, so 6 is Friday. Week 5 means the last one, even in a month with
// four: February 2026 gives the 27th.
Recurrence lastFridays() {
  Recurrence r;
  r.type = kRepeatMonthlyByWeekday;
  r.start = day(2026, 1, 1);
  r.weekday = 6;
  r.week = 5;
  return r;
}

TEST(RepeatEntry, NextWalksTheRule) {
  const auto rule = stored(lastFridays());
  // A previous of -1 starts the walk. Each call stores the day it found in both variables, so
  // passing them in again moves on by one occurrence.
  std::int32_t next = 0, previous = -1;
  std::vector<std::int32_t> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(JXRepeatNext(&rule, &next, &previous), kJxOk);
    EXPECT_EQ(next, previous);
    seen.push_back(next);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{day(2026, 1, 30), day(2026, 2, 27), day(2026, 3, 27)}));

  Recurrence single;
  single.start = day(2026, 4, 1);
  // Two days long, because a one-day item that does not repeat would be written as nothing at all.
  single.duration = 2;
  const auto one = stored(single);
  next = day(2026, 4, 1);
  previous = -1;
  ASSERT_EQ(JXRepeatNext(&one, &next, &previous), kJxOk);
  EXPECT_EQ(previous, day(2026, 4, 1));

  JXRepeatRule broken = rule;
  broken.basic.type = kRepeatInvalid;
  previous = -1;
  EXPECT_EQ(JXRepeatNext(&broken, &next, &previous), kJxInvalidRepeatType);
}

TEST(RepeatEntry, UnfoldUsesTheContextsRanges) {
  Context c;
  const auto rule = stored(lastFridays());
  // The -1 and 0 passed as range below select the context's own range, which holds two last
  // Fridays, fewer than the 10 wanted.
  c.ctx->repeatRangeStart = day(2026, 2, 1);
  c.ctx->repeatRangeEnd = day(2026, 3, 31);
  const std::int32_t* days = nullptr;
  int count = 0, entries = 0;
  ASSERT_EQ(JXUnfoldItem(c.ctx.get(), &rule, 10, day(2026, 1, 1), -1, 0, nullptr, &days, &count, &entries),
            kJxOk);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(days[0], day(2026, 2, 27));
  EXPECT_EQ(days[1], day(2026, 3, 27));

  c.ctx->version = 24;  // before the repeat range: the session's range
  c.ctx->rangeStart = day(2026, 4, 1);
  c.ctx->rangeEnd = day(2026, 4, 30);
  ASSERT_EQ(JXUnfoldItem(c.ctx.get(), &rule, 10, day(2026, 1, 1), -1, 0, nullptr, &days, &count, &entries),
            kJxOk);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(days[0], day(2026, 4, 24));

  // The end day counts: stopping on 26 March finds nothing, stopping on the 27th finds that day.
  EXPECT_EQ(JXUnfold(c.ctx.get(), day(2026, 3, 1), day(2026, 3, 26), &rule), 0);
  EXPECT_EQ(JXUnfold(c.ctx.get(), day(2026, 3, 1), day(2026, 3, 27), &rule), 1);
}

TEST(RepeatEntry, LimitsAndTheCutOff) {
  Context c;
  const auto rule = stored(lastFridays());
  // The limit at index 2 is the one that governs this monthly rule: 10 are wanted and the year
  // holds twelve, yet two come back.
  const std::int16_t limits[6] = {0, 0, 2, 0, 0, 0};
  const std::int32_t* days = nullptr;
  int count = 0, entries = 0;
  ASSERT_EQ(JXUnfoldItem(c.ctx.get(), &rule, 10, day(2026, 1, 1), day(2026, 1, 1), day(2026, 12, 31), limits,
                         &days, &count, &entries),
            kJxOk);
  EXPECT_EQ(count, 2);

  c.ctx->cutOffSwitch = 1;  // appointments that ended before today are out of range
  // Today is 1 March here, so 30 January and 27 February are passed over although the range starts
  // on 1 January.
  ASSERT_EQ(JXUnfoldItem(c.ctx.get(), &rule, 1, day(2026, 3, 1), day(2026, 1, 1), day(2026, 12, 31), nullptr,
                         &days, &count, &entries),
            kJxOk);
  EXPECT_EQ(days[0], day(2026, 3, 27));

  EXPECT_EQ(JXUnfoldItem(c.ctx.get(), &rule, 0, day(2026, 1, 1), 0, 0, nullptr, &days, &count, &entries),
            kJxWantedBelowOne);
}

}  // namespace
}  // namespace tess::sdk
