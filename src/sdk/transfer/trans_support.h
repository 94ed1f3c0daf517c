// What the parts of the transfer driver share: the plug-in's module, the SDK's texts, the
// engine calls' result checks and the repeat entry points of the field library.
#pragma once

#include <windows.h>

#include <string>

#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/transfer/trans_state.h"

namespace tess::sdk::transfer {

inline constexpr char kSource[] = "CJXTRANS";

// The module that holds the driver's code: the plug-in.
HMODULE ownModule();
// Text `number` of the SDK's string table in the plug-in, or `fallback`.
std::string sdkText(int number, const char* fallback);

inline bool isSoft(JXStatus status) { return status > kJxOk && status <= kJxLastSoftFlag; }
inline bool isRecordStored(JXStatus status) { return status == kJxOk || status == kJxEngineRecordStored; }
// Whether a repeat rule repeats at all (anything but a single one-day item).
inline bool repeats(const RepeatRule& rule) { return !(rule.type == 0 && rule.duration == 1); }

// An engine call that failed: reported with the engine's code, returned as 4088.
JXStatus engineFailure(int line, JXStatus code);

// A repeat rule that frees its exclusion list when it goes.
struct LocalRule {
  JXRepeatRule rule{};
  LocalRule() = default;
  LocalRule(const LocalRule&) = delete;
  LocalRule& operator=(const LocalRule&) = delete;
  ~LocalRule();
};

}  // namespace tess::sdk::transfer
