#include "phone/connector/registration.h"

#include <comcat.h>
#include <wrl/client.h>

#include <vector>

#include "base/bounded_text.h"
#include "base/com_server.h"
#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "idl/connector.h"
#include "phone/connector/category_ids.h"
#include "phone/connector/module.h"

namespace tess::connector {
namespace {

constexpr char kProductsKey[] = "Implemented Products";
constexpr char kOkToUninstallKey[] = "OkToUnInstall";
constexpr char kCategoryResource[] = "_ORRIN_VRB_ENABLED_PRODUCTS_";
constexpr std::size_t kMaxProductName = 100;

// Whether the component may be uninstalled: set at load, cleared while a product still uses it.
int g_okToUninstall = 1;

std::string classKeyPath() { return "CLSID\\" + com::guidText(CLSID_ConnectorManager); }

HRESULT registerCategories() {
  const HMODULE module = com::module();
  const HRSRC found = FindResourceA(module, kCategoryResource, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) {
    OutputDebugStringA("Cannot load CATEGORY_INFO_RESOURCE resource.\n");
    return S_OK;
  }
  const HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!bytes) return E_FAIL;
  const auto fields = categoryFirstFields({bytes, SizeofResource(module, found)});
  if (!fields) return E_FAIL;

  std::vector<CATID> categories;
  for (const std::uint32_t first : *fields) {
    CATID id = {0x994F5110, 0x3F91, 0x11D2, {0xAE, 0x6F, 0x00, 0x10, 0x4B, 0x22, 0x0B, 0x5A}};
    id.Data1 = first;
    categories.push_back(id);
  }
  Microsoft::WRL::ComPtr<ICatRegister> registrar;
  HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(registrar.GetAddressOf()));
  if (FAILED(hr)) return hr;
  return registrar->RegisterClassImplCategories(CLSID_ConnectorManager, static_cast<ULONG>(categories.size()),
                                                categories.data());
}

HRESULT registerHelpFile() {
  UniqueRegKey classKey;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, classKeyPath().c_str(), 0, KEY_ALL_ACCESS, classKey.put()) !=
      ERROR_SUCCESS)
    return E_FAIL;
  const std::string helpSystem = classKeyPath() + "\\Implemented Help Systems\\" + kHelpSystemKey;
  if (com::writeClassesString(helpSystem + "\\HelpFile", nullptr, com::moduleFolderAnsi() + kHelpFileName) !=
          ERROR_SUCCESS ||
      com::writeClassesString(helpSystem + "\\HelpString", nullptr, kHelpString) != ERROR_SUCCESS)
    return E_FAIL;
  return S_OK;
}

std::string productName(const wchar_t* commandLine) {
  if (!commandLine) return {};
  const std::wstring wide(commandLine, wcsnlen(commandLine, kMaxProductName));
  char narrow[kMaxProductName * 2 + 1] = {};
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), narrow, sizeof narrow - 1,
                      nullptr, nullptr);
  return narrow;
}

void addImplementedProduct(const std::string& product) {
  UniqueRegKey key;
  const std::string path = classKeyPath() + "\\" + kProductsKey + "\\" + product;
  RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
}

// Removes the product; true when no product remains.
bool removeImplementedProduct(const std::string& product) {
  UniqueRegKey products;
  const std::string path = classKeyPath() + "\\" + kProductsKey;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, products.put()) != ERROR_SUCCESS)
    return false;
  DWORD count = 0;
  if (RegQueryInfoKeyA(products.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  if (RegDeleteKeyA(products.get(), product.c_str()) == ERROR_SUCCESS && count > 0) --count;
  return count == 0;
}

}  // namespace

HRESULT registerConnectorServer() {
  openLog();
  FWNLog_Printf(kLogInfo, "DllRegisterServer() entered");
  HRESULT hr = com::registerServer(connectorClasses(), true);
  if (SUCCEEDED(hr) &&
      com::writeClassesString(classKeyPath() + "\\" + kOkToUninstallKey, nullptr, "0") != ERROR_SUCCESS)
    hr = E_FAIL;
  if (FAILED(hr)) {
    FWNLog_Printf(kLogError, "_Module.RegisterServer() failed with %ld", static_cast<long>(hr));
    return hr;
  }
  hr = registerCategories();
  if (FAILED(hr)) {
    FWNLog_Printf(kLogError, "RegisterCategories() failed with %ld", static_cast<long>(hr));
    return hr;
  }
  hr = registerHelpFile();
  if (FAILED(hr)) FWNLog_Printf(kLogError, "RegisterHelpFile() failed with %ld", static_cast<long>(hr));
  return hr;
}

HRESULT unregisterConnectorServer() {
  // The registration stays: the engine's other products may still use the connector. The
  // installer reads this flag to decide whether to remove the file.
  if (g_okToUninstall) {
    UniqueRegKey ok;
    const std::string path = classKeyPath() + "\\" + kOkToUninstallKey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, ok.put()) == ERROR_SUCCESS)
      RegSetValueExA(ok.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
  }
  return S_OK;
}

HRESULT installForProduct(bool install, const wchar_t* commandLine) {
  const std::string product = productName(commandLine);
  if (product.empty()) {
    g_okToUninstall = 1;
  } else if (install) {
    addImplementedProduct(product);
  } else {
    g_okToUninstall = 0;
    if (removeImplementedProduct(product)) g_okToUninstall = 1;
  }
  return S_OK;
}

}  // namespace tess::connector
