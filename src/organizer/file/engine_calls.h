// The engine calls the Organizer file makes while it reads and writes records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contracts/jx_context.h"

namespace tess::organizer {

// The current engine record's value of `name` as text (kind 1) or bytes (kind 3). The engine's
// own failure is returned unchanged.
JXStatus engineText(JXEnvContext* ctx, const char* name, std::string& value);
JXStatus engineBytes(JXEnvContext* ctx, const char* name, std::vector<std::uint8_t>& value);

// Whether the engine's record changed `name`: 1 changed, 0 unchanged, negative an error.
JXStatus engineFieldChanged(JXEnvContext* ctx, const char* name);

// The number of records the engine holds for the translation.
JXStatus engineRecordCount(JXEnvContext* ctx, std::int32_t& count);

// The engine's and the user's turn between records: 0, or 4017 when the run was cancelled.
JXStatus yieldToEngine(JXEnvContext* ctx);

}  // namespace tess::organizer
