// In-process COM server plumbing shared by every COM component of the product.

#include "base/com_server.h"

#include <oleauto.h>

#include "base/bounded_text.h"
#include "base/handles.h"

namespace tess::com {
namespace {

// Raised by every living RefCounted object and by LockServer(TRUE). Atomic because objects may be
// created and released on different threads.
std::atomic<LONG> g_moduleLocks{0};

// Null until onDllMain runs at process attach. modulePath() passes it on, and with null Windows
// would name the executable instead of the DLL.
HMODULE g_module = nullptr;

// Hands creation to one class's create function. Made by getClassObject for each request. As a
// RefCounted object it also holds the module while a client keeps it.
class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(CreateFunction create) : create_(create) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused because the objects answer IUnknown themselves and have no way to
    // pass it on to an outer object.
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    // Each TRUE must be matched by one FALSE, since both move the same count that living objects
    // use.
    lock ? lockModule() : unlockModule();
    return S_OK;
  }

 private:
  CreateFunction create_;
};

// Opens the key if it exists and creates it otherwise, so registering again overwrites the old
// values. A null `name` sets the key's default value.
LSTATUS setString(HKEY parent, const std::string& subKey, const char* name, const std::string& value) {
  UniqueRegKey key;
  const LSTATUS status =
      RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The size of a REG_SZ value includes its terminating zero.
  return RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1));
}

std::string narrow(const std::wstring& text) {
  // With -1 as the length, the size includes the terminating zero: 0 means failure and 1 an empty
  // text, and both give an empty string.
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size - 1));
  return out;
}

// Links a ProgID to its class. `currentVersion` is given only for the version-independent name,
// whose CurVer then points to the versioned one.
LSTATUS registerProgId(const char* progId, const std::string& clsid, const char* description,
                       const char* currentVersion) {
  const std::string key = progId;
  LSTATUS status = setString(HKEY_CLASSES_ROOT, key, nullptr, description);
  if (status == ERROR_SUCCESS) status = setString(HKEY_CLASSES_ROOT, key + "\\CLSID", nullptr, clsid);
  if (status == ERROR_SUCCESS && currentVersion)
    status = setString(HKEY_CLASSES_ROOT, key + "\\CurVer", nullptr, currentVersion);
  return status;
}

// Each write runs only while `status` is still success, so the first error is the one returned,
// and keys written before it stay in place. The optional fields are skipped when null, but `clsid`
// and `description` must be set.
HRESULT registerClass(const ClassInfo& info) {
  const std::string clsid = guidText(*info.clsid);
  const std::string classKey = "CLSID\\" + clsid;
  const std::string path = narrow(modulePath());
  LSTATUS status = setString(HKEY_CLASSES_ROOT, classKey, nullptr, info.description);
  if (status == ERROR_SUCCESS)
    status = setString(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", nullptr, path);
  if (status == ERROR_SUCCESS && info.threadingModel)
    status =
        setString(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", "ThreadingModel", info.threadingModel);
  if (status == ERROR_SUCCESS && info.progId)
    status = setString(HKEY_CLASSES_ROOT, classKey + "\\ProgID", nullptr, info.progId);
  if (status == ERROR_SUCCESS && info.versionIndependentProgId)
    status = setString(HKEY_CLASSES_ROOT, classKey + "\\VersionIndependentProgID", nullptr,
                       info.versionIndependentProgId);
  if (status == ERROR_SUCCESS && info.typeLib)
    status = setString(HKEY_CLASSES_ROOT, classKey + "\\TypeLib", nullptr, guidText(*info.typeLib));
  if (status == ERROR_SUCCESS && info.progId)
    status = registerProgId(info.progId, clsid, info.description, nullptr);
  if (status == ERROR_SUCCESS && info.versionIndependentProgId)
    status = registerProgId(info.versionIndependentProgId, clsid, info.description, info.progId);
  return HRESULT_FROM_WIN32(status);
}

HRESULT registerTypeLib() {
  ITypeLib* library = nullptr;
  std::wstring path = modulePath();
  // REGKIND_NONE only loads the library; the registration is the separate call below, which also
  // sets the help folder.
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  std::wstring folder = moduleFolder();
  hr = RegisterTypeLib(library, path.data(), folder.data());
  library->Release();
  return hr;
}

}  // namespace

void lockModule() { ++g_moduleLocks; }
void unlockModule() { --g_moduleLocks; }
// S_FALSE tells COM to keep the DLL loaded, as an object or a lock still needs its code.
HRESULT canUnloadNow() { return g_moduleLocks.load() == 0 ? S_OK : S_FALSE; }

void setModule(HMODULE module) { g_module = module; }

BOOL onDllMain(HINSTANCE instance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    setModule(instance);
    // Thread attach and detach are not used here, so Windows need not report them.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
HMODULE module() { return g_module; }

std::wstring modulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the buffer size is returned, so only a smaller length
    // proves it whole. Otherwise the buffer doubles, 260 to 520 to 1040, and the call is repeated.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring moduleFolder() {
  std::wstring path = modulePath();
  const auto slash = path.find_last_of(L"\\/");
  // The cut keeps the slash, so a file name can be appended directly. An empty path gives an empty
  // folder.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

LSTATUS writeClassesString(const std::string& subKey, const char* name, const std::string& value) {
  return setString(HKEY_CLASSES_ROOT, subKey, name, value);
}

std::string moduleFolderAnsi() { return narrow(moduleFolder()); }

// The registry form with braces and upper-case digits. The first two bytes of Data4 make up the
// fourth group and the other six the last.
std::string guidText(const GUID& guid) {
  return formatString("{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                      guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                      guid.Data4[6], guid.Data4[7]);
}

HRESULT getClassObject(std::span<const ClassInfo> classes, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ClassInfo& info : classes) {
    if (!IsEqualCLSID(clsid, *info.clsid)) continue;
    auto* factory = make<ClassFactory>(info.create);
    if (!factory) return E_OUTOFMEMORY;
    // The new factory starts with one reference and a successful query adds the caller's. The
    // Release then drops the first, so the caller holds the only one, or the factory frees itself
    // if `iid` is not supported.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Stops at the first class that fails, and the type library is registered only after all classes
// succeeded.
HRESULT registerServer(std::span<const ClassInfo> classes, bool registerTypeLibrary) {
  for (const ClassInfo& info : classes) {
    const HRESULT hr = registerClass(info);
    if (FAILED(hr)) return hr;
  }
  return registerTypeLibrary ? registerTypeLib() : S_OK;
}

// The results of the deletions are not looked at, so a key that is already gone does not keep the
// rest from being removed.
HRESULT unregisterServer(std::span<const ClassInfo> classes, const GUID* typeLib) {
  for (const ClassInfo& info : classes) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + guidText(*info.clsid)).c_str());
    if (info.progId) RegDeleteTreeA(HKEY_CLASSES_ROOT, info.progId);
    if (info.versionIndependentProgId) RegDeleteTreeA(HKEY_CLASSES_ROOT, info.versionIndependentProgId);
  }
  // Removes the library's whole key, with every version registered below it.
  if (typeLib) RegDeleteTreeA(HKEY_CLASSES_ROOT, ("TypeLib\\" + guidText(*typeLib)).c_str());
  return S_OK;
}

}  // namespace tess::com
