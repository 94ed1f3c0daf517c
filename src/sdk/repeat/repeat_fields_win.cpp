// Reading and writing a record's repeat fields, _repBasic and _repExcl.

#include <algorithm>
#include <cstring>

#include "contracts/jx_fields.h"
#include "sdk/fields/field_values.h"
#include "sdk/repeat/error_log_reporter.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/repeat/rule_writing.h"

namespace tess::sdk {
namespace {

// Carries a repeat rule between a record's two fields and a JXRepeatRule. Reading takes the basic
// field first, because its exclusion count sizes the list read next; writing has the rule checked
// and encoded before the first put. The list sits in a locked global block that belongs to the
// rule until JXFreeRepeat. The plain entry points are the With forms bound to the current record's
// field access.
constexpr const char* kSource = "repeat_fields_win.cpp";

// The excluded days of _repExcl, into memory the rule owns. 0, 4007 or 4003.
JXStatus readExclusions(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access) {
  const std::int32_t count = rule->basic.exclusionCount;
  // Success without a list: the pointers stay null as readBasic set them, which is why it has to
  // run first.
  if (count <= 0) return kJxOk;
  const auto bytes = static_cast<SIZE_T>(count) * sizeof(std::int32_t);
  // A movable block has a fixed address only while locked, so it stays locked as long as
  // rule->exclusions points into it.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* days = memory ? static_cast<std::int32_t*>(::GlobalLock(memory)) : nullptr;
  if (!days) {
    if (memory) ::GlobalFree(memory);
    return JXUTErrS(kSource, __LINE__, kRepeatExclusionsField, kJxNoMemory);
  }
  std::int32_t size = static_cast<std::int32_t>(bytes);
  const auto status = access.get(context, kRepeatExclusionsField, reinterpret_cast<char*>(days), &size);
  // The length must match the count exactly: 3 exclusions need 12 bytes. With only 8, the third
  // day would be uninitialised memory.
  if (status != kJxOk || size != static_cast<std::int32_t>(bytes)) {
    ::GlobalUnlock(memory);
    ::GlobalFree(memory);
    return JXUTErrS(kSource, __LINE__, kRepeatExclusionsField, kJxCannotGetPutField);
  }
  // The rule takes ownership only here; the failure paths above free the block themselves.
  rule->exclusionMemory = memory;
  rule->exclusions = days;
  return kJxOk;
}

JXStatus readBasic(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access) {
  char value[kRepeatRuleSize] = {};
  std::int32_t size = sizeof value;
  const auto status = access.get(context, kRepeatBasicField, value, &size);
  // A truncated value is accepted, so a field longer than the buffer does not fail the read.
  if (status != kJxOk && status != kJxValueTruncated) return kJxCannotGetPutField;
  // The bytes go through the decoder and encoder instead of being copied straight, so the rule
  // holds the form that encodeRepeatRule produces. A negative length counts as empty.
  const auto read = encodeRepeatRule(decodeRepeatRule(
      {reinterpret_cast<const std::uint8_t*>(value), static_cast<std::size_t>(std::max(size, 0))}));
  std::memcpy(&rule->basic, read.data(), sizeof rule->basic);
  // The old pointers are overwritten, not freed, so a rule that still owns a list must go through
  // JXFreeRepeat before it is read into again.
  rule->exclusionMemory = nullptr;
  rule->exclusions = nullptr;
  return kJxOk;
}

}  // namespace
}  // namespace tess::sdk

using namespace tess::sdk;

JXStatus JXGetRepeatWith(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access) {
  if (!rule) return kJxCannotGetPutField;
  if (readBasic(context, rule, access) != kJxOk)
    return JXUTErrS(kSource, __LINE__, kRepeatBasicField, kJxCannotGetPutField);
  // If this fails, rule->basic is already filled and keeps its count, but the list is null.
  return readExclusions(context, rule, access);
}

JXStatus JXGetRepeatFieldsWith(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access) {
  // A missing basic field is an ordinary answer here and, unlike in JXGetRepeatWith, adds no log
  // entry of its own.
  if (!rule || readBasic(context, rule, access) != kJxOk) return 0;
  const auto status = readExclusions(context, rule, access);
  if (status == kJxNoMemory) return status;
  return status == kJxOk ? 1 : 0;
}

JXStatus JXPutRepeatWith(JXEnvContext* context, const JXRepeatRule* rule, const char* startField,
                         const char* endField, const JXRepeatFieldAccess& access) {
  if (!rule) return kJxInvalidRepeatType;
  RuleToWrite out;
  const auto status = prepareRuleForWriting(ruleOf(*rule), startField ? startField : "",
                                            endField ? endField : "", out, errorLog());
  // An accepted rule may still have nothing to write; both fields are then left alone and the
  // result is 0.
  if (status != kJxOk || !out.writes) return status;
  if (access.put(context, kRepeatBasicField, out.basic.data(), static_cast<std::int32_t>(out.basic.size())) !=
      kJxOk)
    return JXUTErrS(kSource, __LINE__, kRepeatBasicField, kJxCannotGetPutField);
  // The basic field is already written by now, so a failure here leaves the record with the new
  // rule but not its new exclusions.
  if (!out.exclusions.empty() && access.put(context, kRepeatExclusionsField, out.exclusions.data(),
                                            static_cast<std::int32_t>(out.exclusions.size())) != kJxOk)
    return JXUTErrS(kSource, __LINE__, kRepeatExclusionsField, kJxCannotGetPutField);
  return kJxOk;
}

const JXRepeatFieldAccess& JXRecordFieldAccess() {
  static const JXRepeatFieldAccess access{
      JXFldGet, [](JXEnvContext* context, const char* name, const void* value, std::int32_t length) {
        return JXFldPutRaw(context, name, static_cast<const char*>(value), length, kJxTypeBinary, false);
      }};
  return access;
}

JXStatus JXGetRepeat(JXEnvContext* context, JXRepeatRule* rule) {
  return JXGetRepeatWith(context, rule, JXRecordFieldAccess());
}

JXStatus JXGetRepeatFields(JXEnvContext* context, JXRepeatRule* rule) {
  return JXGetRepeatFieldsWith(context, rule, JXRecordFieldAccess());
}

JXStatus JXPutRepeat(JXEnvContext* context, const JXRepeatRule* rule, const char* startField,
                     const char* endField) {
  return JXPutRepeatWith(context, rule, startField, endField, JXRecordFieldAccess());
}

void JXFreeRepeat(JXRepeatRule* rule) {
  // The memory handle marks ownership: a rule whose list came from elsewhere has none and is left
  // untouched.
  if (!rule || !rule->exclusionMemory) return;
  ::GlobalUnlock(rule->exclusionMemory);
  ::GlobalFree(rule->exclusionMemory);
  rule->exclusionMemory = nullptr;
  rule->exclusions = nullptr;
}
