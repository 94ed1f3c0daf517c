// JXRecordAction: what happened to the current record (the context's int16 at recordAction). The
// translator layer, the repeat fan-out and both drivers set it; the session log and the engine log
// report it.
#pragma once

#include <cstdint>

using JXRecordAction = std::int16_t;

inline constexpr JXRecordAction kJxActionAdd = 0;
inline constexpr JXRecordAction kJxActionFan = 1;
inline constexpr JXRecordAction kJxActionIgnore = 2;
inline constexpr JXRecordAction kJxActionRead = 3;
inline constexpr JXRecordAction kJxActionReplace = 4;
inline constexpr JXRecordAction kJxActionSkip = 5;
inline constexpr JXRecordAction kJxActionUpdate = 6;
inline constexpr JXRecordAction kJxActionFilter = 7;
inline constexpr JXRecordAction kJxActionRange = 8;
inline constexpr JXRecordAction kJxActionDelete = 9;
inline constexpr JXRecordAction kJxActionLoaded = 19;
