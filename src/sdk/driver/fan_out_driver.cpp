// The repeat fan-out as the drivers run it: each instance goes to the engine or the intermediate
// file on an export, to the translator's write-fanned entry on an import, with a session-log line
// and the engine's turn between instances.
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_values.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/context_format.h"
#include "sdk/support/dates.h"

namespace {

constexpr int kInstanceWritten = 4526;

JXStatus sendExported(JXEnvContext* context) {
  if (tess::sdk::engineMode(*context)) {
    const JXStatus put = JXTIFPutRecord(context);
    return put == kJxOk || put == kJxEngineRecordStored ? kJxOk : put;
  }
  const JXStatus written = JXIFWriteRecord(
      tess::sdk::intermediateFile(context), static_cast<JXIFTable*>(context->intermediateTable),
      context->recordBuffer, static_cast<std::uint16_t>(context->recordBufferSize));
  return written == kJxOk ? kJxOk : JXMapInterfaceError(written);
}

// The instance goes to the translator, which writes it as a single item.
JXStatus sendImported(JXEnvContext* context) {
  const JXCallback entry = context->callbacks.writeFanned;
  if (!entry) return JXUTErr(tess::sdk::kImportSource, __LINE__, kJxNoPutCallback, kJxNoPutCallback);
  return tess::sdk::callEntry(context, entry);
}

JXStatus afterInstance(JXEnvContext* context, std::int32_t day) {
  if (context->sessionLogOn) {
    const JXDateTimeFormat format = tess::sdk::contextFormat(*context);
    char date[kJxFormattedSize] = {};
    JXFormatDayNum(&format, day, date);
    if (const JXStatus logged = JXLogAppend(context, context->messageModule, kInstanceWritten, date, nullptr);
        logged != kJxOk)
      return logged;
  }
  return JXYield(context);
}

void warn(JXEnvContext* context, JXStatus code, const char* field) {
  JXRecAddWarning(context, field, static_cast<std::int16_t>(code));
}

}  // namespace

JXStatus JXFanOutRepeat(JXEnvContext* context, const JXRepeatRule* rule, int cap) {
  const bool exporting = context->callKind == 1;
  const JXFanOutAccess access{JXRecordFieldAccess(), exporting ? sendExported : sendImported, afterInstance,
                              warn, exporting};
  return JXFanOutRepeatWith(context, rule, cap, access);
}
