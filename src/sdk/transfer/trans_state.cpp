// The translation state as the create function hands it over, and the exclusion lists that the
// state's repeat rule owns.

#include "sdk/transfer/trans_state.h"

#include <cstring>

#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/memory.h"

void JXTransStateInit(JXTransState* state) {
  std::memset(state, 0, sizeof *state);
  state->sAction = kJxWriteLocated;
  state->nRecordIndex = -1;
  state->nStartDateField = -1;
  state->nEndDateField = -1;
}

JXStatus JXRepeatSetExclusions(JXRepeatRule* rule, const std::int32_t* days, std::int32_t count) {
  JXFreeRepeat(rule);
  rule->basic.exclusionCount = static_cast<std::int16_t>(count > 0 ? count : 0);
  if (count <= 0) return kJxOk;
  const auto bytes = static_cast<SIZE_T>(count) * sizeof(std::int32_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* copy = memory ? static_cast<std::int32_t*>(::GlobalLock(memory)) : nullptr;
  if (!copy) {
    if (memory) ::GlobalFree(memory);
    rule->basic.exclusionCount = 0;
    return kJxNoMemory;
  }
  if (days)
    std::memcpy(copy, days, bytes);
  else
    std::memset(copy, 0, bytes);
  rule->exclusionMemory = memory;
  rule->exclusions = copy;
  return kJxOk;
}

JXStatus JXTransGrowValue(JXTransState* state, std::int32_t size, std::int32_t limit) {
  if (size <= state->cbValue) return kJxOk;
  const bool cut = limit > 0 && size > limit;
  if (cut) size = limit;
  if (size <= state->cbValue) return kJxValueTruncated;
  HGLOBAL memory = nullptr;
  auto* grown = static_cast<char*>(JXMemAlloc(static_cast<std::uint32_t>(size), &memory));
  if (!grown) return kJxNoMemory;
  if (state->pValue && state->cbValue > 0)
    std::memcpy(grown, state->pValue, static_cast<std::size_t>(state->cbValue));
  JXMemFree(state->hValue, state->pValue);
  state->hValue = memory;
  state->pValue = grown;
  state->cbValue = size;
  return cut ? kJxValueTruncated : kJxOk;
}
