// The phases through which the engine calls JXExport and JXImport, one call a step, and the
// parts of their finish that the two share.
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/bounded_text.h"
#include "contracts/jx_status.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/support/messages.h"
#include "sdk/support/option_file.h"

namespace tess::sdk {

HMODULE hookSetUpText(JXEnvContext* context) {
  char text[kKeyTextSize] = {};
  HMODULE messages = context->messageModule;
  JXLoadMsg(&messages, kSetUpText, text, sizeof text);
  JXLogHook(context, text);
  return messages;
}

JXStatus logRecordCount(JXEnvContext* context, HMODULE messages, int number) {
  if (!context->sessionLogOn) return kJxOk;
  const std::string count = std::to_string(static_cast<std::int32_t>(context->recordsProcessed));
  return JXLogAppend(context, messages, number, count.c_str(), nullptr);
}

JXStatus stepPhase(JXEnvContext* context, const PhaseSteps& steps) {
  if (context->optionDirOn == 1) JXOptSetDir(std::string(fixedText(context->optionDir)).c_str());
  switch (context->phase) {
    case kJxPhaseStart: {
      const JXStatus started = steps.start(context);
      if (started != kJxOk) return started;
      const JXStatus yielded = JXYield(context);
      if (yielded == kJxOk) context->phase = kJxPhaseRecords;
      return yielded;
    }
    case kJxPhaseRecords: {
      if (steps.readsNothing && steps.readsNothing(*context)) {
        context->phase = kJxPhaseFinish;
        return kJxOk;
      }
      const JXStatus step = steps.record(context);
      if (step == kJxEndOfFile) {
        context->phase = kJxPhaseFinish;
      } else if (step != kJxOk) {
        return step;
      }
      return JXYield(context);
    }
    case kJxPhaseFinish: {
      const JXStatus finished = steps.finish(context);
      return finished != kJxOk ? finished : JXYield(context);
    }
    default:
      return JXUTErr(steps.source, context->phase, kJxCannotComplete, kJxCannotComplete);
  }
}

}  // namespace tess::sdk
