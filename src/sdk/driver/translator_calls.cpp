// Calls into the translator layer. Its create function is the plug-in's own, bound when the
// plug-in is linked; nothing else of the drivers needs it.
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"

namespace tess::sdk {

JXStatus callCreate(JXEnvContext* context) {
  void* translator = context->translator;
  const JXStatus status = JXTranslatorCreate ? JXTranslatorCreate(context, &translator) : kJxInternalError;
  context->translator = translator;
  return status;
}

JXStatus callEntry(JXEnvContext* context, JXCallback entry) {
  void* translator = context->translator;
  const JXStatus status = entry(context, &translator);
  context->translator = translator;
  return status;
}

}  // namespace tess::sdk
