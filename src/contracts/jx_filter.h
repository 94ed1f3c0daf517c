// CJXFilter: the session's user filter object, which the engine supplies in the context record
// (with the path of the filter file) and the SDK fills, evaluates and empties.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct CJXFilter {
  std::int32_t compilable;  // 0: the filter cannot be compiled
  char path[260];           // the filter file
  // The SDK's own: the ids to combine, the readable expression and the postfix list. Made by
  // JXFilterInit and freed by JXFilterFree; the engine leaves it alone.
  void* compiled;
};

#pragma pack(pop)
