// Names shared by the value rules: pending value types beyond the field types, the engine's
// date and time letters, and the day that stands for "no date".
#pragma once

#include <cstdint>

namespace tess::organizer {

// A date-time of which only the date or only the time is meant, the rest to be taken from
// the stored value.
inline constexpr std::int32_t kDatePartValue = 4096;
inline constexpr std::int32_t kTimePartValue = 8192;

inline constexpr char kDateLetter = 'D';
inline constexpr char kTimeLetter = 'T';

// Dates in or before this year read as empty: they stand for "no date".
inline constexpr int kLastEmptyYear = 1801;

inline constexpr std::int32_t kNoDateDay = -2;

}  // namespace tess::organizer
