#include "sdk/transfer/trans_support.h"

#include <string>

#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/messages.h"
#include "sdk/transfer/transfer_status.h"

namespace tess::sdk::transfer {

HMODULE ownModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &module);
  return module;
}

std::string sdkText(int number, const char* fallback) {
  HMODULE module = ownModule();
  char text[256] = {};
  if (JXLoadMsg(&module, number, text, sizeof text) == kJxMsgNotFound) return fallback;
  return text;
}

JXStatus engineFailure(int line, JXStatus code) { return JXUTErr(kSource, line, code, kJxEngineCallFailed); }

LocalRule::~LocalRule() { JXFreeRepeat(&rule); }

}  // namespace tess::sdk::transfer
