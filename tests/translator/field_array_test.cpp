// The field array made from a session's field map: a field per first part, its kind from the map
// flags and type letter, the internal fields by name, and the fields the engine does not list.
#include "sdk/transfer/cjx_fa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/support/option_file.h"
#include "sdk/transfer/transfer_status.h"
#include "support/test_env.h"

namespace {

struct FieldCase {
  const char* name;
  char letter;
  std::uint32_t flags;
  std::int16_t part;
  std::int16_t listed;  // the engine's mapped flag in the field list
  std::int32_t kind;    // expected; 0 for a further part
};

constexpr std::uint32_t kInternal = kJxFieldInternal;

constexpr FieldCase kCases[] = {
    {"StartDay", 'D', kJxFieldDateRange, 1, 1, kJxKindStartDate},
    {"OtherStart", 'D', kJxFieldStart, 1, 1, kJxKindStartDate},
    {"StartTime", 'T', kJxFieldStart, 1, 1, kJxKindStartTime},
    {"EndDay", 'D', kJxFieldEnd, 1, 1, kJxKindEndDate},
    {"EndTime", 'T', kJxFieldEnd, 1, 1, kJxKindEndTime},
    {"Alarm", 'B', kJxFieldAlarmPart, 1, 1, kJxKindAlarmFlag},
    {"AlarmDay", 'D', kJxFieldAlarmPart, 1, 1, kJxKindAlarmDate},
    {"AlarmTime", 'T', kJxFieldAlarmPart, 1, 1, kJxKindAlarmTime},
    {"Kept", 'P', kJxFieldDateRange, 1, 1, kJxKindTypeP},
    {"Done", 'B', kJxFieldDateRange, 1, 1, kJxKindFlag},
    {"Priority", 'N', kJxFieldInverted, 1, 0, kJxKindCoded},
    {"Name", 'A', 0, 1, 1, kJxKindPlain},
    {"Name", 'A', 0, 2, 1, 0},
    {"_Delta", 'A', kInternal, 1, 0, kJxKindDelta},
    {"_repBasic", 'Y', kInternal, 1, 0, kJxKindRepeatBasic},
    {"_Other", 'A', kInternal, 1, 0, kJxKindPlain},
    {"_UniqueID", 'A', kInternal, 1, 0, kJxKindUniqueId},
};
constexpr int kEntries = sizeof kCases / sizeof kCases[0];
constexpr int kFields = kEntries - 1;

struct Session {
  std::unique_ptr<JXEnvContext> ctx = std::make_unique<JXEnvContext>();
  JXFieldMapEntry entries[kEntries] = {};
  JXContextField list[kFields] = {};
  JXTransState st{};

  Session() {
    JXOptSetDir((tess::test::testDir().string() + "\\").c_str());
    std::memset(ctx.get(), 0, sizeof *ctx);
    JXTransStateInit(&st);
    int field = 0;
    for (int i = 0; i < kEntries; ++i) {
      JXFieldMapEntry& e = entries[i];
      tess::copyText(e.name, kCases[i].name);
      e.type = kCases[i].letter;
      e.flags = kCases[i].flags;
      e.part = kCases[i].part;
      e.mapped = 0;
      if (e.part != 1) continue;
      list[field].mapped = kCases[i].listed;
      tess::copyText(list[field].name, kCases[i].name);
      list[field].firstEntry = static_cast<std::int16_t>(i);
      ++field;
    }
    ctx->category = 4;
    ctx->map.target = entries;
    ctx->map.targetCount = kEntries;
    ctx->fieldList = list;
    ctx->fieldListCount = kFields;
  }
};

}  // namespace

TEST(FieldArray, EachFieldTakesItsKindFromItsFlagsLetterOrName) {
  Session s;
  CJXFA array;
  ASSERT_EQ(array.Build(s.ctx.get(), &s.st), kJxOk);
  ASSERT_EQ(array.GetCount(), kFields);
  int position = 0;
  for (const FieldCase& c : kCases) {
    if (c.part != 1) continue;
    const CJXField* field = array.GetAt(position++);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->name, c.name);
    EXPECT_EQ(field->kind, c.kind) << c.name;
    const bool internal = (c.flags & kInternal) != 0;
    const bool special = internal && std::strcmp(c.name, "_Other") != 0;
    EXPECT_EQ(field->source, special ? kJxSourceInternal : kJxSourceOrdinary) << c.name;
    EXPECT_EQ(field->unlisted, !internal && !c.listed) << c.name;
  }
  EXPECT_EQ(s.st.nStartDateField, 0) << "only a date-range date records its place";
  EXPECT_EQ(s.st.nEndDateField, 3);
  EXPECT_TRUE(s.st.bHasUniqueId);
  EXPECT_FALSE(s.st.bHasRecordId);
  EXPECT_STREQ(array.repeatField->name, "_repBasic");
  EXPECT_EQ(array.exclusionField, nullptr);
  EXPECT_EQ(array.GetAt(kFields), nullptr);
  EXPECT_EQ(array.SetAt(-1, nullptr), kJxFieldPositionOutOfRange);
  EXPECT_EQ(array.Build(s.ctx.get(), &s.st), kJxOk) << "built once";
}

TEST(FieldArray, AMapWithFewerFieldsThanTheEngineListsIsRefused) {
  Session s;
  s.ctx->fieldListCount = kFields + 1;
  CJXFA array;
  EXPECT_EQ(array.Build(s.ctx.get(), &s.st), kJxFieldListInconsistent);
}
