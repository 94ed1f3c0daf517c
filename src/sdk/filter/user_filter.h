// Stored user filters over the engine context: loading a record from the filter file (upgrading
// and writing it back when it is old), the session's set-up and the verdict on each record.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "contracts/jx_context.h"
#include "contracts/jx_filter.h"
#include "contracts/jx_status.h"

// One record of the filter file, whose slot number is the filter id.
class CJXUserFilter {
 public:
  CJXUserFilter(std::int32_t id, std::string path) : id_(id), path_(std::move(path)) {}

  // Reads (and when old, upgrades and writes back) the record, splits its fields, and gives
  // expression 1 alone, or with `both` the stored text from L1 on. 1 or 0.
  int Load(std::string& out, bool both);

  const std::string& name() const { return name_; }
  const std::string& expression2() const { return expression2_; }
  std::int16_t a() const { return a_; }
  std::int16_t b() const { return b_; }
  std::int16_t c() const { return c_; }
  std::int32_t d() const { return d_; }
  std::int32_t e() const { return e_; }

 private:
  std::int32_t id_;
  std::string path_;
  std::string name_;
  std::string expression2_;
  std::int16_t a_ = 0, b_ = 0, c_ = 0;
  std::int32_t d_ = 0, e_ = 0;
};

// The session's filter: compiles the stored expressions of the filter id, marks a confidential
// field, binds the field names. 0, 4094 or 4172.
JXStatus JXFilterInit(JXEnvContext* context);
void JXFilterFree(JXEnvContext* context);

// How the field values reach the filter: (context, field name, buffer, in: its size, out: the
// value's length), with the results of the field access (0, 4001, 4010, 4040, ...).
using JXFilterFieldGetter = JXStatus (*)(JXEnvContext* context, const char* name, char* buffer,
                                         std::int32_t* size);

// Judges the current record and sets the context's rejection flag when it is filtered out.
// 0 or 4094.
JXStatus JXFilterEvaluateWith(JXEnvContext* context, JXFilterFieldGetter getter);

// The same with the field values of the current record as the field layer gives them.
JXStatus JXFilterEvaluate(JXEnvContext* context);

// Copies the external name of a mapped field into `out`; 0, or -1 when the name is not mapped.
int JXFldExtName(JXEnvContext* context, const char* fieldName, char* out, int size);
