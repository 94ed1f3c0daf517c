// FWNXlator.dll: the phone connector's in-process server entries.

#include "phone/connector/module.h"

#include "base/com_dll_entries.h"
#include "contracts/kx9utils.h"
#include "idl/connector.h"
#include "phone/connector/connector_manager.h"
#include "phone/connector/registration.h"

namespace tess::connector {
namespace {

constexpr com::ClassInfo kClasses[] = {
    {&CLSID_ConnectorManager, "ConnectorManager Class", "ConnectorManager.ConnectorManager.1",
     "ConnectorManager.ConnectorManager", nullptr, &LIBID_FWNXLATORLib,
     &com::createInstance<CConnectorManager>},
};

bool g_logOpen = false;

}  // namespace

std::span<const com::ClassInfo> connectorClasses() { return kClasses; }

void openLog() {
  if (g_logOpen) return;
  g_logOpen = true;
  char name[] = "XLator";
  FWNLog_Initialize(name, nullptr, nullptr);
}

std::string loadString(UINT id) {
  char text[256] = {};
  const int length = LoadStringA(com::module(), id, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void showLoadFailure(UINT stringId) {
  MessageBoxA(GetFocus(), loadString(stringId).c_str(), nullptr, MB_OK | MB_ICONERROR);
}

}  // namespace tess::connector

std::span<const tess::com::ClassInfo> tess::com::dllClasses() { return tess::connector::connectorClasses(); }

STDAPI DllRegisterServer() { return tess::connector::registerConnectorServer(); }
STDAPI DllUnregisterServer() { return tess::connector::unregisterConnectorServer(); }
STDAPI DllInstall(BOOL install, LPCWSTR commandLine) {
  return tess::connector::installForProduct(install != FALSE, commandLine);
}
