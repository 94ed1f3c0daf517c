// The entries that every in-process COM server DLL exports the same way. Include this header in
// exactly one source file of the DLL, which also defines tess::com::dllClasses(); the DLL still
// writes its own DllRegisterServer and DllUnregisterServer.
#pragma once

#include <span>

#include "base/com_server.h"

namespace tess::com {
std::span<const ClassInfo> dllClasses();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  return tess::com::onDllMain(instance, reason);
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return tess::com::getClassObject(tess::com::dllClasses(), clsid, iid, out);
}

STDAPI DllCanUnloadNow() { return tess::com::canUnloadNow(); }
