// Which engine repeats the phone can store as they are; the engine fans out the others into
// single appointments.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tess::connector {

inline constexpr int kMaxPhoneRepeatFrequency = 255;
inline constexpr int kLastSafeMonthlyDay = 28;

struct RepeatToPut {
  int recordType = 0;  // engine record type
  int exclusionCount = 0;
  int repeatType = 0;
  std::optional<std::int32_t> startDay;  // day number; empty when the engine gave none
  std::optional<std::array<std::int32_t, 7>> dayPattern;
  std::optional<int> frequency;
};

bool canPutRepeat(const RepeatToPut& repeat);

}  // namespace tess::connector
