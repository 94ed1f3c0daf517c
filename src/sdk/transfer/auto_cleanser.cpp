// The cleanser's rules for the dates, times and alarm of one appointment.

#include "sdk/transfer/auto_cleanser.h"

#include <cstring>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/transfer/transfer_status.h"

namespace {

constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int32_t kHour = 3600;
constexpr std::int32_t kLatestEnd = 86340;                 // 23:59
constexpr std::int32_t kUntimedAlarm = 28800;              // 08:00
constexpr std::int32_t kAlarmLead = 900;                   // a quarter of an hour before the start
constexpr int kMsgInvalidTime = kJxInvalidTimeField;       // 4202
constexpr int kMsgInvalidAlarmFlag = kJxInvalidAlarmFlag;  // 4203

struct Accepted {
  std::int32_t code;
  char letter;  // besides 'A'; the alarm flag takes 'B' only
};

constexpr Accepted kAccepted[] = {
    {kJxCodeStartDate, kJxTypeDate}, {kJxCodeStartTime, kJxTypeTime},    {kJxCodeEndDate, kJxTypeDate},
    {kJxCodeEndTime, kJxTypeTime},   {kJxCodeAlarmFlag, kJxTypeBoolean}, {kJxCodeAlarmDate, kJxTypeDate},
    {kJxCodeAlarmTime, kJxTypeTime},
};

bool isDateSlot(int slot) {
  return slot == AutoCleanser::kStartDate || slot == AutoCleanser::kEndDate ||
         slot == AutoCleanser::kAlarmDate;
}

bool letterFits(int slot, char letter) {
  if (slot == AutoCleanser::kAlarmFlag) return letter == kJxTypeBoolean;
  return letter == kAccepted[slot].letter || letter == kJxTypeText;
}

}  // namespace

AutoCleanser::AutoCleanser() {
  JXTimeFormatInit(&format_, kJxClockFromWindows, 0, 0, nullptr, nullptr);
  JXDateFormatInit(&format_, nullptr, 0);
  today_ = JXCurrentDate();
  now_ = JXCurrentTime();
  Reset();
}

int AutoCleanser::SlotOf(std::int32_t code) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (kAccepted[slot].code == code) return slot;
  return -1;
}

void AutoCleanser::Reset() {
  values_.fill(kUnknown);
  entries_.fill(nullptr);
  output_[0] = '\0';
  cleansed_ = 0;
}

bool AutoCleanser::Init(const JXFieldMapEntry* entries, int count) {
  on_ = 0;
  if (!entries) return false;
  bool seen[kSlots] = {};
  for (int i = 0; i < count; ++i) {
    const JXFieldMapEntry& entry = entries[i];
    if (entry.mapped == -1) continue;
    const int slot = SlotOf(entry.code);
    if (slot < 0) continue;
    if (!letterFits(slot, entry.type)) return false;
    seen[slot] = true;
  }
  for (const bool s : seen)
    if (!s) return false;
  on_ = 1;
  return true;
}

bool AutoCleanser::Handles(const JXFieldMapEntry* entry) const {
  return on_ && entry && SlotOf(entry->code) >= 0;
}

void AutoCleanser::LogInvalid(int message, const JXFieldMapEntry* entry, const char* text) {
  if (!context_) return;
  JXLogWriteMsg(context_->sessionLogFile, context_->messageModule, message, entry->label, text);
}

int AutoCleanser::SetValue(const JXFieldMapEntry* entry, const char* text) {
  if (!Handles(entry)) return kJxCleanserNotHandled;
  if (cleansed_) Reset();
  if (!text) text = "";
  const int slot = SlotOf(entry->code);
  std::int32_t value = kUnknown;
  if (text[0] != '\0') {
    if (slot == kAlarmFlag) {
      if (std::strcmp(text, "0") == 0)
        value = 0;
      else if (std::strcmp(text, "1") == 0)
        value = 1;
      else
        LogInvalid(kMsgInvalidAlarmFlag, entry, text);
    } else if (isDateSlot(slot)) {
      if (entry->type == kJxTypeDate) {
        if (JXIsValidDate(text)) value = JXDateTextToDayNum(text);
      } else if (std::int32_t day = 0; JXDateTextToDayNumFmt(&format_, text, &day) == kJxOk) {
        value = day;
      }
    } else {
      if (entry->type == kJxTypeTime) {
        if (JXIsValidTime(text)) value = JXTimeTextToSeconds(text);
      } else if (std::int32_t seconds = 0; JXParseTimeToSeconds(&format_, text, &seconds) == kJxOk) {
        value = seconds;
      }
      if (value == kUnknown) LogInvalid(kMsgInvalidTime, entry, text);
    }
  }
  values_[slot] = value;
  entries_[slot] = entry;
  return kJxOk;
}

int AutoCleanser::Cleanse() {
  if (cleansed_) return kJxOk;
  cleansed_ = 1;
  auto& [sd, st, ed, et, af, ad, at] = values_;
  if (sd == kUnknown) {
    sd = today_;
    st = ed = et = af = ad = at = kUnknown;
  }
  if (af == kUnknown) af = 0;
  if (st == kUnknown) {
    ed = et = kUnknown;
    if (ad == kUnknown) {
      if (af != 1 && at != kUnknown) return kJxOk;
      ad = sd;
    }
    if (at == kUnknown) at = kUntimedAlarm;
    return kJxOk;
  }
  if (et == kUnknown) et = (st + kHour) % kSecondsPerDay;
  if (ed == kUnknown || ed < sd) ed = et >= st ? sd : sd + 1;
  if (ed == sd && et < st) et = st + kHour < kLatestEnd ? st + kHour : kLatestEnd;
  if (ad == kUnknown && (af != 0 || at != kUnknown)) {
    if (af == 1 && at == kUnknown) {
      ad = sd;
      at = st - kAlarmLead;
      if (at < 0) {
        ad = sd - 1;
        at += kSecondsPerDay;
      }
    } else {
      ad = at > st ? sd - 1 : sd;
    }
  }
  if (at == kUnknown && !(af == 0 && ad == kUnknown)) {
    if (ad == sd) {
      at = st - kAlarmLead;
      if (at < 0) {
        ad = sd - 1;
        at += kSecondsPerDay;
      }
    } else {
      at = st;
    }
  }
  return kJxOk;
}

int AutoCleanser::GetValue(const JXFieldMapEntry* entry, const JXFieldMapEntry** delivered,
                           const char** text) {
  if (!Handles(entry)) return kJxCleanserNotHandled;
  Cleanse();
  const int slot = SlotOf(entry->code);
  const std::int32_t value = values_[slot];
  output_[0] = '\0';
  char formatted[kJxFormattedSize] = {};
  if (value != kUnknown) {
    if (slot == kAlarmFlag) {
      tess::copyText(output_, value ? "1" : "0");
    } else if (isDateSlot(slot)) {
      if (entry->type == kJxTypeText)
        tess::copyText(output_, JXFormatDayNum(&format_, value, formatted));
      else
        JXDayNumToText(value, output_);
    } else {
      if (entry->type == kJxTypeText)
        tess::copyText(output_, JXFormatSeconds(&format_, value, formatted));
      else
        JXSecondsToText(value, output_);
    }
  }
  if (delivered) *delivered = entries_[slot] ? entries_[slot] : entry;
  if (text) *text = output_;
  return kJxOk;
}
