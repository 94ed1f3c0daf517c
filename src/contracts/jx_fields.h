// The field records that cross modules: the stored 164-byte field descriptor, the 123-byte map
// entry of a run, the value type letters and the field flags.
#pragma once

#include <cstddef>
#include <cstdint>

// JXFieldType: the form of a value.
inline constexpr char kJxTypeText = 'A';
inline constexpr char kJxTypeBoolean = 'B';
inline constexpr char kJxTypeDate = 'D';
inline constexpr char kJxTypeNumber = 'N';
inline constexpr char kJxTypeKept = 'P';
inline constexpr char kJxTypeTime = 'T';
inline constexpr char kJxTypeBinary = 'Y';

// Field flags (descriptor `flags`, map entry `flags`).
inline constexpr std::uint32_t kJxFieldTagged = 0x10;
inline constexpr std::uint32_t kJxFieldKey = 0x20;
inline constexpr std::uint32_t kJxFieldCompositeHead = 0x80;
inline constexpr std::uint32_t kJxFieldDateRange = 0x400;
inline constexpr std::uint32_t kJxFieldAlwaysPaired = 0x800;
inline constexpr std::uint32_t kJxFieldJoinWithLineBreak = 0x2000;
inline constexpr std::uint32_t kJxFieldAngleTag = 0x4000;
inline constexpr std::uint32_t kJxFieldAlarmPart = 0x8000;
inline constexpr std::uint32_t kJxFieldStart = 0x10000;
inline constexpr std::uint32_t kJxFieldEnd = 0x20000;
inline constexpr std::uint32_t kJxFieldInverted = 0x400000;
inline constexpr std::uint32_t kJxFieldInternal = 0x1000000;
inline constexpr std::uint32_t kJxFieldSubtypeSuffix = 0x2000000;
inline constexpr std::uint32_t kJxFieldRaw = 0x10000000;

// The mapped-entry value of an entry that must not be mapped.
inline constexpr std::int16_t kJxNotToBeMapped = 0x4000;

#pragma pack(push, 1)

// A stored field descriptor (little-endian in the table database and in exchanged field lists).
struct JXFieldDesc {
  char label[64];       // the name the user sees
  std::int16_t part;    // 1 for the first part of a field
  std::int16_t mapped;  // index in the other list, -1 unmapped
  char name[32];
  std::int32_t maxLength;
  char type;
  char unused1;
  std::int16_t delimiter;
  char tag[20];
  char secondText[22];
  std::int16_t pairedPart;  // 1-based; the sign gives the direction
  std::int32_t code;        // JXFieldCode
  std::uint32_t flags;
  std::uint8_t unused2[4];
};

// One entry of a run's field map; the entries of one side form a chain ordered by name.
struct JXFieldMapEntry {
  char name[31];
  char label[31];
  std::int16_t part;
  char type;
  std::int32_t maxLength;
  std::int16_t delimiter;
  char tag[17];
  char secondText[17];
  std::int32_t code;
  std::int16_t pairedPart;
  std::uint32_t flags;
  std::int16_t unused;  // -1
  std::int16_t next;    // -1 at the end of the chain
  std::int16_t previous;
  std::int16_t mapped;  // index on the other side, -1 none, kJxNotToBeMapped
};

#pragma pack(pop)

static_assert(sizeof(JXFieldDesc) == 164);
static_assert(offsetof(JXFieldDesc, part) == 64);
static_assert(offsetof(JXFieldDesc, name) == 68);
static_assert(offsetof(JXFieldDesc, maxLength) == 100);
static_assert(offsetof(JXFieldDesc, type) == 104);
static_assert(offsetof(JXFieldDesc, delimiter) == 106);
static_assert(offsetof(JXFieldDesc, tag) == 108);
static_assert(offsetof(JXFieldDesc, secondText) == 128);
static_assert(offsetof(JXFieldDesc, pairedPart) == 150);
static_assert(offsetof(JXFieldDesc, code) == 152);
static_assert(offsetof(JXFieldDesc, flags) == 156);
static_assert(sizeof(JXFieldMapEntry) == 123);
static_assert(offsetof(JXFieldMapEntry, label) == 31);
static_assert(offsetof(JXFieldMapEntry, part) == 62);
static_assert(offsetof(JXFieldMapEntry, type) == 64);
static_assert(offsetof(JXFieldMapEntry, maxLength) == 65);
static_assert(offsetof(JXFieldMapEntry, delimiter) == 69);
static_assert(offsetof(JXFieldMapEntry, tag) == 71);
static_assert(offsetof(JXFieldMapEntry, secondText) == 88);
static_assert(offsetof(JXFieldMapEntry, code) == 105);
static_assert(offsetof(JXFieldMapEntry, pairedPart) == 109);
static_assert(offsetof(JXFieldMapEntry, flags) == 111);
static_assert(offsetof(JXFieldMapEntry, next) == 117);
static_assert(offsetof(JXFieldMapEntry, previous) == 119);
static_assert(offsetof(JXFieldMapEntry, mapped) == 121);
