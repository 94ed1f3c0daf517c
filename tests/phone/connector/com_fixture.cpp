/*
 * Gives a test COM on its own thread and a class registry of its own, and lets it create component
 * classes that are not registered there. The fixture's set-up has to run before a RegisteredClass
 * is made, and that object must be gone before the tear-down ends COM. The registry helpers read
 * through the redirected HKEY_CLASSES_ROOT.
 */
#include "com_fixture.h"

#include <objbase.h>

#include "contracts/kx9utils.h"
#include "support/test_env.h"

namespace tess::test {

void ComTest::SetUp() {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &classes_, nullptr),
            ERROR_SUCCESS);
  // From here on this process sees the test's key wherever it opens HKEY_CLASSES_ROOT.
  ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);
}

void ComTest::TearDown() {
  // The redirection is lifted before the key behind it is closed.
  RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  // Tear-down also runs after a set-up that failed, when the key may still be null.
  if (classes_) RegCloseKey(classes_);
  CoUninitialize();
}

std::optional<std::string> classesString(const std::string& key, const char* name) {
  char value[1024] = {};
  // One byte is held back so that the text always ends in a zero.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  // A missing key, a value of another type and a text too long for the buffer all end here.
  if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, &type, value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::string(value);
}

std::string useEmulatedPhone() {
  std::string store = (testDir() / "phone.json").string();
  RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - Direct");
  RegHKCU_SetStringValue(kConnectionKey, "PhoneStore", store.c_str());
  return store;
}

bool classesKeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

}  // namespace tess::test

#include "support/test_env.h"

namespace tess::test {

RegisteredClass::RegisteredClass(const std::string& dll, REFCLSID clsid) {
  module_ = LoadLibraryA((binDir() / dll).string().c_str());
  // On this and the later failures the cookie stays 0, which ok() reports.
  if (!module_) return;
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  const auto get =
      reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
  IClassFactory* factory = nullptr;
  if (!get || FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return;
  CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  // The registration holds a reference of its own, so the local one can go.
  factory->Release();
}

RegisteredClass::RegisteredClass(REFCLSID clsid, IClassFactory* factory) {
  CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
}

RegisteredClass::~RegisteredClass() {
  if (cookie_) CoRevokeClassObject(cookie_);
  // The module stays loaded: objects of it may outlive the test's last reference here.
}

}  // namespace tess::test
