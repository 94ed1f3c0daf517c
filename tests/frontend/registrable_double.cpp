// A stand-in for a self-registering COM server and for other libraries that are only loaded:
// DllRegisterServer appends the file's own name to "registered.txt" of the current folder.
#include <windows.h>

#include <cstdio>

namespace {
HMODULE g_module = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

extern "C" HRESULT WINAPI DllRegisterServer() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(g_module, path, MAX_PATH);
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  if (FILE* out = std::fopen("registered.txt", "ab")) {
    std::fprintf(out, "%s\n", name);
    std::fclose(out);
  }
  return S_OK;
}
