// What FWNXlator adds to the ordinary registration of an in-process server: the component
// categories it implements, its help file, the products that installed it and whether it may
// be uninstalled.
#pragma once

#include <windows.h>

#include <string>

namespace tess::connector {

inline constexpr char kHelpSystemKey[] = "{994F5110-3F91-11D2-AE6F-00104B220B5A}";
inline constexpr char kHelpFileName[] = "FWN.cnt";
inline constexpr char kHelpString[] = "FWN 1.0 Connector Help";

HRESULT registerConnectorServer();                                    // DllRegisterServer
HRESULT unregisterConnectorServer();                                  // DllUnregisterServer
HRESULT installForProduct(bool install, const wchar_t* commandLine);  // DllInstall

}  // namespace tess::connector
