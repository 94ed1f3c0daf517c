// A stand-in for the installer's registration helper: it records each path that it is asked to
// unregister, one a line, in "unregistered.txt" of the current folder.
#include <windows.h>

#include <cstdio>

extern "C" int WINAPI FWNUnRegisterDll(const char* path) {
  if (FILE* out = std::fopen("unregistered.txt", "ab")) {
    std::fprintf(out, "%s\n", path);
    std::fclose(out);
  }
  return 0;
}
