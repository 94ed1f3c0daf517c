// A logging library for the tests: it takes over the error entry only, writing otsslog.txt.
#include <cstdio>

#include "contracts/jx_status.h"

extern "C" __declspec(dllexport) JXStatus
    OtSSLog_Error(const char* source, int line, JXStatus code, JXStatus result) {
  if (FILE* out = std::fopen("otsslog.txt", "ab")) {
    std::fprintf(out, "%s %d %d %d\n", source, line, code, result);
    std::fclose(out);
  }
  return result;
}
