// The plumbing of an in-process COM server without a framework: the module's lock count, a
// reference-counted object base, a class factory, DllGetClassObject over a table of classes,
// and registration of those classes and of the module's embedded type library.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <atomic>
#include <new>
#include <span>
#include <string>
#include <tuple>
#include <utility>

namespace tess::com {

// Objects and locks alive in this module; DllCanUnloadNow answers S_OK at zero.
void lockModule();
void unlockModule();
HRESULT canUnloadNow();

// The module the helper serves, kept by DllMain so registration can name its path.
void setModule(HMODULE module);
// What a COM DLL's DllMain does: keeps the module at process attach. Always TRUE.
BOOL onDllMain(HINSTANCE instance, DWORD reason);
HMODULE module();
std::wstring modulePath();
std::wstring moduleFolder();     // with a trailing backslash
std::string moduleFolderAnsi();  // the same in the ANSI code page

// A counted object that holds the module while it lives. Derived classes answer
// QueryInterface through queryInterface() and keep their interfaces as bases.
class RefCounted {
 public:
  RefCounted() { lockModule(); }
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

 protected:
  virtual ~RefCounted() { unlockModule(); }
  ULONG addRefImpl() { return ++refs_; }
  ULONG releaseRef() { return --refs_; }

 private:
  std::atomic<ULONG> refs_{1};
};

// The one place that allocates COM objects: a new T holding one reference, or null when memory
// runs out. The object frees itself at its last Release.
template <typename T, typename... Args>
T* make(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Creates a T (constructed with one reference) and asks it for `iid`.
template <typename T>
HRESULT createInstance(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  T* object = make<T>();
  if (!object) return E_OUTOFMEMORY;
  const HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

// A COM object that implements `Interfaces` (the first is its IUnknown). QueryInterface answers
// each listed interface by its __uuidof; baseInterface() may add the IIDs of their bases.
template <typename... Interfaces>
class ComObject : public Interfaces..., public RefCounted {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return addRefImpl(); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = releaseRef();
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) *out = static_cast<First*>(this);
    ((*out == nullptr && IsEqualIID(iid, __uuidof(Interfaces)) ? void(*out = static_cast<Interfaces*>(this))
                                                               : void()),
     ...);
    if (!*out) *out = baseInterface(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

 protected:
  virtual void* baseInterface(REFIID) { return nullptr; }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
};

using CreateFunction = HRESULT (*)(REFIID iid, void** out);

// One creatable class of the module and what its registration holds.
struct ClassInfo {
  const CLSID* clsid;
  const char* description;               // default value of the class key
  const char* progId;                    // may be null
  const char* versionIndependentProgId;  // may be null
  const char* threadingModel;            // null: no value, objects live in the creator's apartment
  const GUID* typeLib;                   // null: no TypeLib value
  CreateFunction create;
};

// DllGetClassObject over the module's classes.
HRESULT getClassObject(std::span<const ClassInfo> classes, REFCLSID clsid, REFIID iid, void** out);

// Writes the class keys, the ProgIDs and, when `registerTypeLibrary`, the embedded type library
// (resource 1) under HKEY_CLASSES_ROOT. Returns the first failure.
HRESULT registerServer(std::span<const ClassInfo> classes, bool registerTypeLibrary);
// Removes what registerServer wrote.
HRESULT unregisterServer(std::span<const ClassInfo> classes, const GUID* typeLib);

std::string guidText(const GUID& guid);

// Creates `subKey` below HKEY_CLASSES_ROOT as needed and sets a string value in it (a null
// name sets the default value).
LSTATUS writeClassesString(const std::string& subKey, const char* name,
                           const std::string& value);  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

}  // namespace tess::com
