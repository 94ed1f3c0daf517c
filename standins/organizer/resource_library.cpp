// jxxorg32res.dll holds resources only; this is its entry point.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
