// A record's repeat fields through the field access the SDK hands over.

#include <cstring>
#include <map>

#include "repeat_test_support.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/repeat/rule_writing.h"

namespace tess::sdk {
namespace {

using testing::day;

// Stands in for the record: field name to raw bytes. Both globals outlive a single test, so SetUp
// has to reset them.
std::map<std::string, std::string> gFields;
bool gWritesFail = false;

// On entry *size is the room in the buffer, on return the number of bytes copied. A value that
// does not fit is cut and reported as truncated, and a field that was not written gives the same
// status as a failed access.
JXStatus getField(JXEnvContext*, const char* name, char* buffer, std::int32_t* size) {
  const auto it = gFields.find(name);
  if (it == gFields.end()) return kJxCannotGetPutField;
  const auto n = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(*size));
  std::memcpy(buffer, it->second.data(), n);
  *size = static_cast<std::int32_t>(n);
  return n < it->second.size() ? kJxValueTruncated : kJxOk;
}

JXStatus putField(JXEnvContext*, const char* name, const void* value, std::int32_t length) {
  if (gWritesFail) return kJxCannotWriteRecord;
  // The length is passed explicitly because the values are binary and may contain zero bytes.
  gFields[name] = std::string(static_cast<const char*>(value), static_cast<std::size_t>(length));
  return kJxOk;
}

constexpr JXRepeatFieldAccess kAccess{getField, putField};

// A rule for each Monday from 5 January to 30 March 2026, with one exclusion inside that span and
// one beyond it.
JXRepeatRule mondaysWithExclusions() {
  JXRepeatRule r{};
  r.basic.type = kRepeatWeekly;
  r.basic.start = day(2026, 1, 5);
  r.basic.stop = day(2026, 3, 30);
  r.basic.frequency = 1;
  r.basic.duration = 1;
  r.basic.weekday = 2;
  r.basic.dayOfPeriod = 9;  // not a field of the weekly type
  r.basic.exclusionCount = 2;
  // Static because the returned rule keeps a bare pointer to the array. The list belongs to this
  // function, so the tests call JXFreeRepeat on rules that were read back and not on this one.
  static std::int32_t days[] = {day(2026, 1, 19), day(2026, 6, 1)};
  r.exclusions = days;
  return r;
}

class RepeatFields : public ::testing::Test {
 protected:
  void SetUp() override {
    gFields.clear();
    gWritesFail = false;
  }
};

TEST_F(RepeatFields, WrittenRulesReadBack) {
  const auto rule = mondaysWithExclusions();
  // The null context is enough here, since both accessors ignore that argument.
  ASSERT_EQ(JXPutRepeatWith(nullptr, &rule, "Start Date", "End Date", kAccess), kJxOk);
  EXPECT_EQ(gFields[kRepeatBasicField].size(), kRepeatRuleSize);
  EXPECT_EQ(gFields[kRepeatExclusionsField].size(), 4u);  // June lies past the stop

  JXRepeatRule back{};
  ASSERT_EQ(JXGetRepeatWith(nullptr, &back, kAccess), kJxOk);
  EXPECT_EQ(back.basic.type, kRepeatWeekly);
  // The 9 set for dayOfPeriod was dropped on writing, because the weekly type does not use it.
  EXPECT_EQ(back.basic.dayOfPeriod, 0);
  EXPECT_EQ(back.basic.exclusionCount, 1);
  ASSERT_NE(back.exclusions, nullptr);
  EXPECT_EQ(back.exclusions[0], day(2026, 1, 19));
  EXPECT_STREQ(back.basic.startField, "Start Date");
  // Freeing also clears the pointer, which lets the same struct take the next read.
  JXFreeRepeat(&back);
  EXPECT_EQ(back.exclusions, nullptr);
  // This variant answers 1 for a rule that was read and 0 otherwise, in place of a status.
  EXPECT_EQ(JXGetRepeatFieldsWith(nullptr, &back, kAccess), 1);
  JXFreeRepeat(&back);
}

TEST_F(RepeatFields, ASingleOneDayItemWritesNothingAndReadsAsNoRule) {
  JXRepeatRule single{};
  single.basic.start = day(2026, 1, 5);
  single.basic.duration = 1;
  ASSERT_EQ(JXPutRepeatWith(nullptr, &single, "S", "E", kAccess), kJxOk);
  EXPECT_TRUE(gFields.empty());
  JXRepeatRule back{};
  // Nothing was written, so the status comes from getField, which has no such field.
  EXPECT_EQ(JXGetRepeatWith(nullptr, &back, kAccess), kJxCannotGetPutField);
  EXPECT_EQ(JXGetRepeatFieldsWith(nullptr, &back, kAccess), 0);
}

TEST_F(RepeatFields, FailuresOfTheFields) {
  auto rule = mondaysWithExclusions();
  gWritesFail = true;
  // putField's own status is replaced: it returns kJxCannotWriteRecord, the caller sees
  // kJxCannotGetPutField.
  EXPECT_EQ(JXPutRepeatWith(nullptr, &rule, "S", "E", kAccess), kJxCannotGetPutField);
  // Writing has to work again before the next call, so that the refusal there can come only from
  // the rule's type.
  gWritesFail = false;
  rule.basic.type = kRepeatInvalid;
  EXPECT_EQ(JXPutRepeatWith(nullptr, &rule, "S", "E", kAccess), kJxInvalidRepeatType);

  rule = mondaysWithExclusions();
  ASSERT_EQ(JXPutRepeatWith(nullptr, &rule, "S", "E", kAccess), kJxOk);
  // The basic part still counts one exclusion, which takes 4 bytes. The read fails as a whole and
  // leaves no list behind to free.
  gFields[kRepeatExclusionsField].resize(2);  // damaged: shorter than its count says
  JXRepeatRule back{};
  EXPECT_EQ(JXGetRepeatWith(nullptr, &back, kAccess), kJxCannotGetPutField);
  EXPECT_EQ(back.exclusions, nullptr);
  EXPECT_EQ(JXGetRepeatFieldsWith(nullptr, &back, kAccess), 0);
}

}  // namespace
}  // namespace tess::sdk
