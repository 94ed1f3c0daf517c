// The Notes helper library that the front end loads from its own folder before a run with Lotus
// Notes and frees after it. Loading it proves that the Notes program folder is usable; it keeps
// no state and exports nothing.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
