// The entries of one side of the run's field map in the context, as a span.
#pragma once

#include <span>

#include "contracts/jx_context.h"
#include "contracts/jx_fields.h"

namespace tess::sdk {

inline std::span<const JXFieldMapEntry> mapSide(const JXContextMapBlock& map, bool source) {
  const auto* entries = source ? map.source : map.target;
  const auto count = source ? map.sourceCount : map.targetCount;
  if (!entries || count <= 0) return {};
  return {entries, static_cast<std::size_t>(count)};
}

}  // namespace tess::sdk
