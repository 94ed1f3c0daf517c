// The repeat fan-out over an engine context with a field map, through fake field access.

#include <cstring>
#include <map>
#include <memory>

#include "base/bounded_text.h"
#include "contracts/jx_fields.h"
#include "fake_fields.h"
#include "repeat_test_support.h"

namespace tess::sdk {
namespace {

using testing::day;

using testing::FakeFields;
struct Sent {
  std::string alarm, start, end;
};
std::vector<Sent> gSent;
std::vector<std::int32_t> gAfter, gProgress;
std::vector<std::pair<JXStatus, std::string>> gWarnings;
JXStatus gSendResult = kJxOk;

JXStatus send(JXEnvContext*) {
  if (gSendResult != kJxOk) return gSendResult;
  gSent.push_back(
      {FakeFields::values["Alarm Date"], FakeFields::values["Start Date"], FakeFields::values["End Date"]});
  return kJxOk;
}
JXStatus after(JXEnvContext*, std::int32_t d) {
  gAfter.push_back(d);
  return kJxOk;
}
void warn(JXEnvContext*, JXStatus code, const char* field) { gWarnings.emplace_back(code, field); }
JXStatus __stdcall progress(std::int32_t code, std::int32_t, std::int32_t) {
  gProgress.push_back(code);
  return kJxOk;
}

constexpr JXFanOutAccess kAccess{testing::kFakeFieldAccess, send, after, warn, true};

void entry(JXFieldMapEntry& e, const char* name, char type, std::uint32_t flags) {
  copyText(e.name, name);
  e.type = type;
  e.flags = flags;
  e.mapped = -1;
  e.next = -1;
}

class FanOutEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(ctx.get(), 0, sizeof *ctx);
    ctx->version = 30;
    ctx->transferMode = kJxTransferExport10;
    ctx->progress = progress;
    ctx->repeatRangeStart = day(2026, 1, 1);
    ctx->repeatRangeEnd = day(2026, 1, 31);
    entry(fields[0], "Start Date", kJxTypeDate, kJxFieldStart);
    entry(fields[1], "Start Time", kJxTypeTime, kJxFieldStart);
    entry(fields[2], "End Date", kJxTypeDate, kJxFieldEnd);
    entry(fields[3], "End Time", kJxTypeTime, kJxFieldEnd);
    entry(fields[4], "Alarm Date", kJxTypeDate, kJxFieldAlarmPart);
    entry(fields[5], "Alarm Time", kJxTypeTime, kJxFieldAlarmPart);
    ctx->map.source = fields;
    ctx->map.sourceCount = 6;
    FakeFields::reset();
    FakeFields::putNeedsField = true;
    FakeFields::values = {{"Start Date", "20260105"}, {"Start Time", "2300"},     {"End Date", "20260106"},
                          {"End Time", "0100"},       {"Alarm Date", "20260104"}, {"Alarm Time", "2200"}};
    gSent.clear();
    gAfter.clear();
    gProgress.clear();
    gWarnings.clear();
    gSendResult = kJxOk;
    rule.basic.type = kRepeatWeekly;
    rule.basic.start = day(2026, 1, 5);
    rule.basic.stop = day(2026, 1, 26);
    rule.basic.frequency = 1;
    rule.basic.duration = 1;
    rule.basic.weekday = 2;
  }
  void TearDown() override { JXFreeOccurrences(ctx.get()); }

  int action() const { return ctx->recordAction; }

  std::unique_ptr<JXEnvContext> ctx = std::make_unique<JXEnvContext>();
  JXFieldMapEntry fields[6]{};
  JXRepeatRule rule{};
};

TEST_F(FanOutEntry, OneRecordPerOccurrenceWithItsDatesMoved) {
  ASSERT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, kAccess), kJxOk);
  ASSERT_EQ(gSent.size(), 4u);
  const Sent expected[] = {{"20260104", "20260105", "20260106"},
                           {"20260111", "20260112", "20260113"},
                           {"20260118", "20260119", "20260120"},
                           {"20260125", "20260126", "20260127"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(gSent[i].alarm, expected[i].alarm) << i;
    EXPECT_EQ(gSent[i].start, expected[i].start) << i;
    EXPECT_EQ(gSent[i].end, expected[i].end) << i;
  }
  EXPECT_EQ(gAfter, (std::vector<std::int32_t>{day(2026, 1, 5), day(2026, 1, 12), day(2026, 1, 19)}));
  EXPECT_EQ(gProgress, (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(action(), kJxActionFan);
  const std::uint32_t flags = ctx->optionFlags;
  EXPECT_EQ(flags & kJxOptionFanOutActive, 0u);
}

TEST_F(FanOutEntry, CapsAndTheSingleInstanceBit) {
  ASSERT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 2, kAccess), kJxOk);
  EXPECT_EQ(gSent.size(), 2u);
  gSent.clear();
  ctx->fanOutFlags = kJxFanOneInstance;
  ASSERT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, kAccess), kJxOk);
  EXPECT_EQ(gSent.size(), 1u);
  EXPECT_EQ(action(), kJxActionAdd);
}

TEST_F(FanOutEntry, NothingInTheRangeWritesNothing) {
  ctx->repeatRangeStart = day(2026, 2, 1);
  ctx->repeatRangeEnd = day(2026, 2, 28);
  ASSERT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, kAccess), kJxOk);
  EXPECT_TRUE(gSent.empty());
  EXPECT_EQ(action(), kJxActionRange);
}

TEST_F(FanOutEntry, WithoutDateFieldsTheRecordGoesOutOnce) {
  ctx->map.sourceCount = 0;
  ASSERT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, kAccess), kJxOk);
  EXPECT_EQ(gSent.size(), 1u);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0].first, kJxStartDateNotMapped);
}

TEST_F(FanOutEntry, AFailedSendEndsTheFanOut) {
  gSendResult = kJxCannotWriteRecord;
  EXPECT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, kAccess), kJxRuleFailed);
  JXFanOutAccess importing = kAccess;
  importing.exporting = false;
  EXPECT_EQ(JXFanOutRepeatWith(ctx.get(), &rule, 50, importing), kJxCannotWriteRecord);
  EXPECT_EQ(action(), kJxActionRange);
}

}  // namespace
}  // namespace tess::sdk
