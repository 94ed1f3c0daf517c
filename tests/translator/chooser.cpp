// jxchoose.dll as the tests need it: its answer is the environment's TESS_CHOOSER_ANSWER.
#include <windows.h>

#include <cstdlib>

#include "contracts/jx_context.h"

extern "C" __declspec(dllexport) JXStatus __stdcall ChooseRecords(JXEnvContext*) {
  char answer[16] = {};
  return GetEnvironmentVariableA("TESS_CHOOSER_ANSWER", answer, sizeof answer)
             ? static_cast<JXStatus>(std::strtol(answer, nullptr, 10))
             : 0;
}
