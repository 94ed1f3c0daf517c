// CJXXProfile: the engine's profile object, reached through the context's profile pointer. The
// engine owns it and keeps each item list in ascending item-id order; translators only read it.
#pragma once

#include <cstdint>

// A profile whose items are switches: an item is on when its third text begins with '1'.
inline constexpr std::int32_t kJxProfileKindSwitches = 128;
// The length of a text that is absent.
inline constexpr std::int32_t kJxProfileTextAbsent = -1;

struct JXProfileText {
  std::int32_t length;  // kJxProfileTextAbsent when there is no text
  const char* text;
};

// The engine's order of an item's members, which the 64-bit build pads.
struct JXProfileItem {  // NOLINT(clang-analyzer-optin.performance.Padding)
  std::int32_t id;
  JXProfileText texts[3];
  std::int32_t values[3];
};

struct CJXXProfile {
  std::int32_t kind;  // kJxProfileKindSwitches or another kind
  std::int32_t id;
  std::int32_t selector;  // which list the reads walk
  std::int32_t firstCount;
  const JXProfileItem* first;
  std::int32_t secondCount;
  const JXProfileItem* second;
};
