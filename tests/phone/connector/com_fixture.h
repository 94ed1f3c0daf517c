// What the phone connector's tests share: COM started on the test's thread, HKEY_CLASSES_ROOT
// pointed at the test's own HKEY_CURRENT_USER\Software\Classes, and registry reads.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tess::test {

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  HKEY classes_ = nullptr;
};

// The default value (null name) or a named string value of a key below HKEY_CLASSES_ROOT.
std::optional<std::string> classesString(const std::string& key, const char* name = nullptr);
bool classesKeyExists(const std::string& key);

// Points the connection settings at the direct emulator with a store of the test's own, and
// gives that store's path.
std::string useEmulatedPhone();

}  // namespace tess::test

namespace tess::test {

// Makes the classes of a built DLL creatable in this process through CoCreateInstance, without
// the registry, for as long as the object lives.
class RegisteredClass {
 public:
  RegisteredClass(const std::string& dll, REFCLSID clsid);
  RegisteredClass(REFCLSID clsid, IClassFactory* factory);
  ~RegisteredClass();
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;
  bool ok() const { return cookie_ != 0; }

 private:
  HMODULE module_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace tess::test
