// CJXFA: the field array of a translation. Build makes one CJXField per field of the session's
// field map and owns them. Its one virtual operation keeps slot 0; the destructor follows it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_context.h"
#include "sdk/transfer/auto_cleanser.h"
#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/trans_state.h"

class CJXFA {
 public:
  CJXFA() = default;
  CJXFA(const CJXFA&) = delete;
  CJXFA& operator=(const CJXFA&) = delete;

  virtual JXStatus Build(JXEnvContext* ctx, JXTransState* st);  // 0

  virtual ~CJXFA();

  // 4079 outside 0 to count-1.
  JXStatus SetAt(std::int32_t index, CJXField* field);
  // Null outside 0 to count-1.
  CJXField* GetAt(std::int32_t index) const;
  std::int32_t GetCount() const { return count; }

  HGLOBAL memory = nullptr;
  CJXField** fields = nullptr;
  std::int32_t count = 0;  // 0 until built
  const JXFieldMapEntry* entries = nullptr;
  CJXField* repeatField = nullptr;
  CJXField* exclusionField = nullptr;
  CJXField* subtypeField = nullptr;
  AutoCleanser cleanser;
  std::int32_t cleanserOn = 0;
};
