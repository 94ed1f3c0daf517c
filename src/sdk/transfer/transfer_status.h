// Status codes of the transfer classes, beside the SDK's own in contracts/jx_status.h.
#pragma once

#include "contracts/jx_status.h"

inline constexpr JXStatus kJxCleanserNotHandled = 55;    // the cleanser does not handle the value
inline constexpr JXStatus kJxRepeatsFannedOut = 4081;    // the application cannot store the repeat
inline constexpr JXStatus kJxExclusionsMismatch = 4083;  // also: no translation state
inline constexpr JXStatus kJxValueMissing = 4084;        // after an outgoing conversion, or a bad pass
inline constexpr JXStatus kJxIncomingConversion = 4085;  // an incoming conversion gave no text
inline constexpr JXStatus kJxInvalidKind = 4086;         // also: an outcome without a known bit
inline constexpr JXStatus kJxNoCustomOperation = 4087;   // also: an adjustment failed
inline constexpr JXStatus kJxEngineCallFailed = 4088;
inline constexpr JXStatus kJxCannotLocateRecord = 4089;
inline constexpr JXStatus kJxIdTooLong = 4090;
inline constexpr JXStatus kJxSkipRecord = 3001;  // a translator's answer: skip this record
inline constexpr JXStatus kJxFieldPositionOutOfRange = kJxNoDeviceInfo;  // 4079
inline constexpr JXStatus kJxProfileMissing = 4190;
inline constexpr JXStatus kJxVTableProblem = kJxInvalidCategory;  // 4009: also a null handle or state
