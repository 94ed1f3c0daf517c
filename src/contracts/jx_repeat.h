// RepeatRule: the 144 stored bytes of a record's repeat rule, the value of _repBasic; and
// JXRepeatRule, the form in which the translators and the SDK pass a rule: those bytes, and beside
// them the excluded days of _repExcl.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The stored bytes, little-endian (see sdk/repeat/repeat_rule.h for the meaning of each).
struct RepeatRule {
  std::int16_t type;
  std::int32_t start;  // day number
  std::int32_t stop;   // day number, -1 no end
  std::int16_t frequency;
  std::int16_t duration;
  char startField[31];
  char endField[31];
  std::int16_t dayOfPeriod;  // A
  std::int16_t month;        // M
  std::int16_t weekday;      // W
  std::int16_t week;         // K
  std::int16_t days[7];
  std::int16_t months[12];
  std::int16_t weeks[5];
  std::int16_t exclusionCount;
  std::uint8_t reserved[10];
};

#pragma pack(pop)

// A rule with its exclusion list, which JXGetRepeat allocates and the caller frees.
struct JXRepeatRule {
  RepeatRule basic;
  void* exclusionMemory;     // HGLOBAL of the list, or null
  std::int32_t* exclusions;  // basic.exclusionCount day numbers, or null
};

static_assert(sizeof(RepeatRule) == 144);
static_assert(offsetof(RepeatRule, stop) == 6);
static_assert(offsetof(RepeatRule, frequency) == 10);
static_assert(offsetof(RepeatRule, startField) == 14);
static_assert(offsetof(RepeatRule, endField) == 45);
static_assert(offsetof(RepeatRule, dayOfPeriod) == 76);
static_assert(offsetof(RepeatRule, days) == 84);
static_assert(offsetof(RepeatRule, months) == 98);
static_assert(offsetof(RepeatRule, weeks) == 122);
static_assert(offsetof(RepeatRule, exclusionCount) == 132);
