// FWNRegDLL.DLL: the registration helper that the installer leaves beside the product, so that
// its uninstall step can unregister each component by its full path.
#include <windows.h>

#include "contracts/fwnregdll.h"
#include "registration.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Returns a RegistrationResult: 0 when the component unregistered itself.
extern "C" int WINAPI FWNUnRegisterDll(const char* path) {
  return tess::installer::callRegistrationEntry(path ? path : "", tess::installer::Registration::kUnregister);
}
