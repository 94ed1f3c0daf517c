// FWNRegDLL.DLL: the installer's registration helper, which lies beside the installed product.
// The uninstaller loads it from the installation folder and looks its export up by name.
#pragma once

#include <windows.h>

// Unregisters the component file at `path` (a full path). The uninstaller ignores the result.
using FWNUnRegisterDllFn = int(WINAPI*)(const char* path);
inline constexpr const char kFwnRegDllName[] = "FWNRegDLL.DLL";
inline constexpr const char kFwnUnRegisterDllExport[] = "FWNUnRegisterDll";
