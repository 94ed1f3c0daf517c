// Value conversion between the field types, the character map, and splitting a value into the
// parts of a field.
#pragma once

#include <cstdint>

#include "contracts/jx_fields.h"
#include "contracts/jx_status.h"
#include "sdk/support/dates.h"
#include "sdk/support/memory.h"

// The SDK's line-break mark inside values.
inline constexpr char kJxLineBreakMark = 31;

// Converts a value of `sourceType` into `target` (appended, cut to `targetSize` with 4010).
// An offset relates a date or time to its paired part; with the switch set, or a negative
// offset, the relation runs the other way (|offset| - value).
JXStatus JXConvertType(const JXDateTimeFormat* format, char sourceType, std::uint32_t sourceFlags,
                       const char* source, int sourceLength, std::int32_t sourceOffset,
                       bool sourceOffsetSwitch, char targetType, std::uint32_t targetFlags, char* target,
                       int targetSize, std::int32_t targetOffset, bool targetOffsetSwitch,
                       bool blankWhenZero);

// Maps every byte through `map` and replaces each occurrence of `sequence` by `replacement`
// (each 1 or 2 bytes, together at most 3), writing into `output`: 0, 4003, 4010 or 4094.
JXStatus JXCharMap(const char* text, int length, const char* sequence, const char* replacement,
                   const std::uint8_t* map, int limit, JXVarBuf* output);

// The next part of a value for entry `index` of a chain of entries; the cursor moves past it.
int JXNextDelimitedValue(const char** cursor, const JXFieldMapEntry* entries, int index);
// Finds the value of a tagged part: 1 with its start and length, or 0.
int JXFindTaggedValue(const char* text, const char** start, int* length, const JXFieldMapEntry* entry,
                      bool skipTag);
bool JXIsDoubleByteDelimiter(const char* text, int delimiter);
