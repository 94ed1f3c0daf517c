// CJXRec: reads, writes, deletes and accepts one record by walking the field array. Its virtual
// operations keep their slot order; the destructor follows them.
#pragma once

#include "contracts/jx_context.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/trans_state.h"

class CJXRec {
 public:
  // Takes the field array from the state.
  explicit CJXRec(const JXTransState* st) : fields(st ? st->pFields : nullptr) {}
  CJXRec(const CJXRec&) = delete;
  CJXRec& operator=(const CJXRec&) = delete;

  virtual JXStatus WriteRecord(JXEnvContext* ctx, JXTransState* st);   // 0
  virtual JXStatus DeleteRecord(JXEnvContext* ctx, JXTransState* st);  // 1
  virtual JXStatus ReadRecord(JXEnvContext* ctx, JXTransState* st);    // 2
  virtual JXStatus AcceptRecord(JXEnvContext* ctx, JXTransState* st);  // 3

  virtual ~CJXRec() = default;

  // Clears the record index and both id texts, then takes them from "_RecordID" and "_UniqueID"
  // where records carry them: 0, 4088 or 4090.
  JXStatus LocateRecord(JXEnvContext* ctx, JXTransState* st);

  CJXFA* fields;
};
