// The SDK's entry points for repeat rules that work on the engine context: the next occurrence,
// whether an item falls in a range, and its occurrence list.
#pragma once

#include <windows.h>

#include "contracts/jx_context.h"
#include "contracts/jx_record_action.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"
#include "sdk/repeat/repeat_rule.h"

// The occurrence after *previous (-1: the first one), stored in both *next and *previous; for a
// single item *next holds the start and is left as it is. 0 or 4008.
JXStatus JXRepeatNext(const JXRepeatRule* rule, std::int32_t* next, std::int32_t* previous);

// 1 when the rule has an occurrence day in the range, 0 when none, else an error.
JXStatus JXUnfold(JXEnvContext* context, std::int32_t rangeStart, std::int32_t rangeEnd,
                  const JXRepeatRule* rule);

// The occurrence list of `rule`: *count positive days, *entries in all (excluded days negative),
// into the context's occurrence buffer, which *buffer is pointed at. A range start of -1 takes the
// context's range. 0, 4003, 4008, 4094 or 4129.
JXStatus JXUnfoldItem(JXEnvContext* context, const JXRepeatRule* rule, int wanted, std::int32_t today,
                      std::int32_t rangeStart, std::int32_t rangeEnd, const std::int16_t* limits,
                      const std::int32_t** buffer, int* count, int* entries);

// Frees the occurrence buffer at the end of the session.
void JXFreeOccurrences(JXEnvContext* context);

namespace tess::sdk {

// The portable rule of a stored one, with its exclusion list.
Recurrence ruleOf(const JXRepeatRule& rule);

// Context versions from which the repeat range and the instance limits are there.
inline constexpr std::int16_t kContextVersionRepeatRange = 25;
inline constexpr std::int16_t kContextVersionInstanceLimits = 26;

}  // namespace tess::sdk

// How the repeat fields reach the current record, as the field access of the SDK provides it:
// `get` reads a field's value (in: the buffer's size, out: the value's length; 4007 or another
// failure when the record lacks it), `put` writes a field's raw bytes.
struct JXRepeatFieldAccess {
  JXStatus (*get)(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size);
  JXStatus (*put)(JXEnvContext* context, const char* name, const void* value, std::int32_t length);
};

// Reads _repBasic and, with a positive exclusion count, _repExcl into a list the rule owns until
// JXFreeRepeat. 0, 4007 (a field missing) or 4003 (no memory).
JXStatus JXGetRepeatWith(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access);
// The same for the unfolding on export: 1 with a rule, 0 without one or when _repExcl cannot be
// read, 4003 without memory.
JXStatus JXGetRepeatFieldsWith(JXEnvContext* context, JXRepeatRule* rule, const JXRepeatFieldAccess& access);
// Checks the rule and writes both fields: 0, 4008 (refused), 4007 (not written).
JXStatus JXPutRepeatWith(JXEnvContext* context, const JXRepeatRule* rule, const char* startField,
                         const char* endField, const JXRepeatFieldAccess& access);
// The same through the field values of the current record.
JXStatus JXGetRepeat(JXEnvContext* context, JXRepeatRule* rule);
JXStatus JXGetRepeatFields(JXEnvContext* context, JXRepeatRule* rule);
JXStatus JXPutRepeat(JXEnvContext* context, const JXRepeatRule* rule, const char* startField,
                     const char* endField);
// The field access of the current record that the plain entry points use.
const JXRepeatFieldAccess& JXRecordFieldAccess();

// Frees the exclusion list that JXGetRepeat allocated.
void JXFreeRepeat(JXRepeatRule* rule);

// What a fan-out needs of the driver besides the record's fields: sending one instance out (on
// export the engine's PutRecord or an intermediate-file record, on import the translator's extra
// callback), the session-log line and the engine's turn after each instance but the last
// (anything but 0 ends the fan-out), and the warnings it notes on a field.
struct JXFanOutAccess {
  JXRepeatFieldAccess fields;
  JXStatus (*sendInstance)(JXEnvContext* context);
  JXStatus (*afterInstance)(JXEnvContext* context, std::int32_t day);
  void (*warn)(JXEnvContext* context, JXStatus code, const char* fieldName);
  bool exporting = true;
};

// Writes one plain record per occurrence of `rule` in the session's range, at most `cap` of them
// (or the instance limits), with the start, end and alarm dates moved to each occurrence.
// 0, or the failure that ended it.
JXStatus JXFanOutRepeatWith(JXEnvContext* context, const JXRepeatRule* rule, int cap,
                            const JXFanOutAccess& access);
