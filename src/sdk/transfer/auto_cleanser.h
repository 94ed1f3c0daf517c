// The automatic cleanser: completes and corrects the seven date, time and alarm values of an
// appointment (no start date, an end before the start, an alarm without a time) before they are
// handed on. It is on only when the field map carries all seven with suitable type letters.
#pragma once

#include <array>
#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_fields.h"
#include "sdk/support/dates.h"

// The seven field codes it handles.
inline constexpr std::int32_t kJxCodeStartDate = 17020;
inline constexpr std::int32_t kJxCodeStartTime = 17030;
inline constexpr std::int32_t kJxCodeEndDate = 17040;
inline constexpr std::int32_t kJxCodeEndTime = 17050;
inline constexpr std::int32_t kJxCodeAlarmFlag = 17080;
inline constexpr std::int32_t kJxCodeAlarmDate = 17090;
inline constexpr std::int32_t kJxCodeAlarmTime = 17100;

class AutoCleanser {
 public:
  static constexpr std::int32_t kUnknown = -1;
  enum Slot : int { kStartDate, kStartTime, kEndDate, kEndTime, kAlarmFlag, kAlarmDate, kAlarmTime, kSlots };

  AutoCleanser();

  void Reset();
  // Decides on or off for the whole translation from the first `count` entries.
  bool Init(const JXFieldMapEntry* entries, int count);
  bool Handles(const JXFieldMapEntry* entry) const;
  // 0, or 55 when the cleanser is off or the entry is not one of the seven.
  int SetValue(const JXFieldMapEntry* entry, const char* text);
  int Cleanse();
  // The cleansed value of `entry` as text, and the entry that delivered it: 0 or 55.
  int GetValue(const JXFieldMapEntry* entry, const JXFieldMapEntry** delivered, const char** text);

  bool IsOn() const { return on_ != 0; }
  std::int32_t Value(Slot slot) const { return values_[slot]; }
  // The day and time the rules take as today and now.
  void SetNow(std::int32_t today, std::int32_t seconds) {
    today_ = today;
    now_ = seconds;
  }
  void SetContext(JXEnvContext* context) { context_ = context; }
  void SetFormat(const JXDateTimeFormat& format) { format_ = format; }

 private:
  static int SlotOf(std::int32_t code);
  void LogInvalid(int message, const JXFieldMapEntry* entry, const char* text);

  std::int32_t on_ = 0;
  std::int32_t cleansed_ = 0;
  std::int32_t today_ = 0;
  std::int32_t now_ = 0;
  std::array<std::int32_t, kSlots> values_{};
  char output_[128] = {};
  std::array<const JXFieldMapEntry*, kSlots> entries_{};
  JXDateTimeFormat format_{};
  JXEnvContext* context_ = nullptr;
};
