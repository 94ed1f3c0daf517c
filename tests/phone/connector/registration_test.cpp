// FWNXlator's self-registration, through the entries of the built DLL.
#include <windows.h>

#include <gtest/gtest.h>

#include "com_fixture.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

// The keys below are relative to the classes part of the registry, which the fixture's
// classesString and classesKeyExists read.
constexpr char kClassKey[] = "CLSID\\{23C0217B-6876-11D3-A726-444553540000}";
constexpr char kHelpKey[] =
    "CLSID\\{23C0217B-6876-11D3-A726-444553540000}\\Implemented Help Systems\\"
    "{994F5110-3F91-11D2-AE6F-00104B220B5A}";
constexpr char kOkKey[] = "CLSID\\{23C0217B-6876-11D3-A726-444553540000}\\OkToUnInstall";
// Holds one subkey for each installed product; whether any remain decides the OkToUnInstall value.
constexpr char kProductsKey[] = "CLSID\\{23C0217B-6876-11D3-A726-444553540000}\\Implemented Products";

// Looks up an export and gives it the type F. Nothing checks that F matches the real signature, so
// the caller must get it right; a missing export comes back as null. The step through void* avoids
// a direct cast between unrelated function types, which some compilers warn about.
template <typename F>
F entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the built DLL and calls its registration exports directly, without creating any of its
// objects.
class Registration : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    module_ = LoadLibraryA((binDir() / "FWNXlator.dll").string().c_str());
    ASSERT_NE(module_, nullptr);
    registerServer_ = entry<HRESULT(STDAPICALLTYPE*)()>(module_, "DllRegisterServer");
    unregisterServer_ = entry<HRESULT(STDAPICALLTYPE*)()>(module_, "DllUnregisterServer");
    install_ = entry<HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR)>(module_, "DllInstall");
    ASSERT_TRUE(registerServer_ && unregisterServer_ && install_);
  }
  void TearDown() override {
    // This also runs when loading failed in SetUp, hence the check. The three function pointers
    // are dead once the library is freed.
    if (module_) FreeLibrary(module_);
    ComTest::TearDown();
  }

  HMODULE module_ = nullptr;
  HRESULT(STDAPICALLTYPE* registerServer_)() = nullptr;
  HRESULT(STDAPICALLTYPE* unregisterServer_)() = nullptr;
  HRESULT(STDAPICALLTYPE* install_)(BOOL, LPCWSTR) = nullptr;
};

TEST_F(Registration, WritesTheClassProgIdsTypeLibraryAndHelpFile) {
  ASSERT_EQ(registerServer_(), S_OK);
  const std::string folder = binDir().string() + "\\";
  EXPECT_EQ(classesString(kClassKey), "ConnectorManager Class");
  EXPECT_EQ(classesString(std::string(kClassKey) + "\\ProgID"), "ConnectorManager.ConnectorManager.1");
  EXPECT_EQ(classesString(std::string(kClassKey) + "\\VersionIndependentProgID"),
            "ConnectorManager.ConnectorManager");
  EXPECT_EQ(classesString(std::string(kClassKey) + "\\TypeLib"), "{23C0217A-6876-11D3-A726-444553540000}");
  const auto server = classesString(std::string(kClassKey) + "\\InprocServer32");
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(server);
  // Windows paths ignore case, and the DLL may register its path in a different case from
  // binDir().
  EXPECT_EQ(_stricmp(server->c_str(), (folder + "FWNXlator.dll").c_str()), 0) << *server;
  // No threading model is registered, so COM creates the object in the process's main
  // single-threaded apartment.
  EXPECT_FALSE(classesString(std::string(kClassKey) + "\\InprocServer32", "ThreadingModel"));
  EXPECT_EQ(classesString(kOkKey), "0");
  EXPECT_EQ(classesString("ConnectorManager.ConnectorManager.1\\CLSID"),
            "{23C0217B-6876-11D3-A726-444553540000}");
  EXPECT_EQ(classesString("ConnectorManager.ConnectorManager\\CurVer"),
            "ConnectorManager.ConnectorManager.1");
  EXPECT_TRUE(classesKeyExists("TypeLib\\{23C0217A-6876-11D3-A726-444553540000}"));
  const auto help = classesString(std::string(kHelpKey) + "\\HelpFile");
  ASSERT_TRUE(help);
  EXPECT_EQ(_stricmp(help->c_str(), (folder + "FWN.cnt").c_str()), 0) << *help;
  EXPECT_EQ(classesString(std::string(kHelpKey) + "\\HelpString"), "FWN 1.0 Connector Help");
}

// Two products are installed and removed one at a time. DllUnregisterServer succeeds both times
// but sets OkToUnInstall to 1 only after Beta, the last one, is gone.
TEST_F(Registration, MayBeUninstalledOnlyWhenNoProductRemains) {
  ASSERT_EQ(registerServer_(), S_OK);
  EXPECT_EQ(install_(TRUE, L"Alpha"), S_OK);
  EXPECT_EQ(install_(TRUE, L"Beta"), S_OK);
  EXPECT_TRUE(classesKeyExists(std::string(kProductsKey) + "\\Alpha"));
  EXPECT_TRUE(classesKeyExists(std::string(kProductsKey) + "\\Beta"));

  EXPECT_EQ(install_(FALSE, L"Alpha"), S_OK);
  EXPECT_EQ(unregisterServer_(), S_OK);
  EXPECT_EQ(classesString(kOkKey), "0");
  // Removing a product deletes its own subkey, and Beta's entry is what keeps the value at 0.
  EXPECT_FALSE(classesKeyExists(std::string(kProductsKey) + "\\Alpha"));

  EXPECT_EQ(install_(FALSE, L"Beta"), S_OK);
  EXPECT_EQ(unregisterServer_(), S_OK);
  EXPECT_EQ(classesString(kOkKey), "1");
  // Nothing else is unregistered: other products of the engine may still use the class.
  EXPECT_EQ(classesString(kClassKey), "ConnectorManager Class");
}

// DllRegisterServer alone records no product, so the first unregistering already finds none and
// sets the value to 1.
TEST_F(Registration, UnregisteringWithoutAnInstallAllowsUninstalling) {
  ASSERT_EQ(registerServer_(), S_OK);
  EXPECT_EQ(unregisterServer_(), S_OK);
  EXPECT_EQ(classesString(kOkKey), "1");
}

TEST_F(Registration, AnEmptyProductNameAllowsUninstalling) {
  ASSERT_EQ(registerServer_(), S_OK);
  EXPECT_EQ(install_(TRUE, L"Alpha"), S_OK);
  // Removing a product that was never installed succeeds and leaves the others alone.
  EXPECT_EQ(install_(FALSE, L"Missing"), S_OK);  // Alpha remains
  EXPECT_EQ(unregisterServer_(), S_OK);
  EXPECT_EQ(classesString(kOkKey), "0");
  // An empty name does not look for a product called that: afterwards Alpha no longer holds the
  // class back, and the value becomes 1.
  EXPECT_EQ(install_(FALSE, L""), S_OK);
  EXPECT_EQ(unregisterServer_(), S_OK);
  EXPECT_EQ(classesString(kOkKey), "1");
}

}  // namespace
}  // namespace tess::test

namespace tess::test {
namespace {

// Uses the base fixture, since Registration would load the connector's DLL instead. The entry
// helper is still visible because all unnamed namespaces of one source file are the same.
TEST_F(ComTest, TheDataServerRegistersItsClassAndTypeLibrary) {
  const HMODULE module = LoadLibraryA((binDir() / "FWNApi.dll").string().c_str());
  ASSERT_NE(module, nullptr);
  const auto registerServer = entry<HRESULT(STDAPICALLTYPE*)()>(module, "DllRegisterServer");
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);
  const std::string classKey = "CLSID\\{23C02173-6876-11D3-A726-444553540000}";
  EXPECT_EQ(classesString(classKey + "\\ProgID"), "KX9XlatorDataApi.KX9XlatorDataApi.1");
  EXPECT_EQ(classesString(classKey + "\\VersionIndependentProgID"), "KX9XlatorDataApi.KX9XlatorDataApi");
  EXPECT_EQ(classesString(classKey + "\\TypeLib"), "{23C02172-6876-11D3-A726-444553540000}");
  // As with the connector's class, no threading model is written.
  EXPECT_FALSE(classesString(classKey + "\\InprocServer32", "ThreadingModel"));
  EXPECT_EQ(classesString("KX9XlatorDataApi.KX9XlatorDataApi.1\\CLSID"),
            "{23C02173-6876-11D3-A726-444553540000}");
  EXPECT_TRUE(classesKeyExists("TypeLib\\{23C02172-6876-11D3-A726-444553540000}"));
}

}  // namespace
}  // namespace tess::test
