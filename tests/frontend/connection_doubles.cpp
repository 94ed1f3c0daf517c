/*
 * Serves two COM components from inside the test process, so code that creates them by class id
 * gets these objects instead of installed ones. registerComponents publishes a class factory for
 * each; a creation request reaches the factory, which builds a new object that logs its calls and
 * answers from the shared script. The script and the two call lists are globals that outlive the
 * objects, so a test can fill them before a run and read them after the objects are released. COM
 * must be initialized before registering, and unregistering must come before COM is shut down.
 */
#include "connection_doubles.h"

#include <windows.h>

#include "contracts/connection_components.h"

namespace tv4test {
namespace {

ComponentScript g_script;
std::vector<std::string> g_connectionCalls;
std::vector<std::string> g_optionsCalls;
DWORD g_connectionCookie = 0;
DWORD g_optionsCookie = 0;

// Supplies IUnknown for a single interface. The count starts at 1, and that first reference
// belongs to whoever called new.
template <typename Interface>
class Unknown : public Interface {
 public:
  explicit Unknown(const IID& iid) : iid_(iid) {}
  virtual ~Unknown() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == iid_) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because references_ is gone once the object deletes itself.
    // The virtual destructor lets that delete destroy the derived class.
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }

 private:
  IID iid_;
  ULONG references_ = 1;
};

class Connection : public Unknown<IFWNXlatorConnect> {
 public:
  Connection() : Unknown(IID_IFWNXlatorConnect) {}
  HRESULT STDMETHODCALLTYPE CheckConnection(long* status, long reserved) override {
    // The leading number is the method's slot in the interface, where IUnknown takes 0 to 2; a
    // call with reserved 0 is logged as "3 0".
    g_connectionCalls.push_back("3 " + std::to_string(reserved));
    *status = g_script.connectStatus;
    return g_script.connectResult;
  }
  HRESULT STDMETHODCALLTYPE ShowConnection() override {
    g_connectionCalls.push_back("4");
    return g_script.settingsResult;
  }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPrompt(long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetInteractive(long interactive) override {
    g_connectionCalls.push_back("8 " + std::to_string(interactive));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMode(long mode) override {
    g_connectionCalls.push_back("10 " + std::to_string(mode));
    return S_OK;
  }
};

class Options : public Unknown<IFWNXlatorOptions> {
 public:
  Options() : Unknown(IID_IFWNXlatorOptions) {}
  // For page 0, data must point to an int: a value of 2 is logged as "3 0 2". For another page
  // data is not touched, so page 2 is logged as "3 2".
  HRESULT STDMETHODCALLTYPE DoOptions(long page, void* data) override {
    // Page 0 carries an int in and out; the others a result buffer.
    g_optionsCalls.push_back("3 " + std::to_string(page) +
                             (page == 0 ? " " + std::to_string(*static_cast<int*>(data)) : ""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnablePortChoice(long enable) override {
    g_optionsCalls.push_back("5 " + std::to_string(enable));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnablePhoneChoice(long enable) override {
    g_optionsCalls.push_back("6 " + std::to_string(enable));
    return g_script.enablePhoneResult;
  }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetInteractive(long interactive) override {
    g_optionsCalls.push_back("8 " + std::to_string(interactive));
    return S_OK;
  }
};

// A class object lives as long as the test program, so counting its references frees nothing.
template <typename Object>
class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    // The new object holds one reference, a successful QueryInterface makes it two, and Release
    // leaves the caller's one. If the interface is refused, the same Release deletes the object.
    auto* object = new Object();
    const HRESULT result = object->QueryInterface(riid, out);
    object->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

template <typename Object>
DWORD registerFactory(const CLSID& classId) {
  // One factory per component type, reused when the type is registered again.
  static Factory<Object> factory;
  // Stays 0 when the registration fails, and unregisterComponents then skips it.
  DWORD cookie = 0;
  CoRegisterClassObject(classId, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  return cookie;
}

}  // namespace

void registerComponents(bool connection, bool options) {
  if (connection) g_connectionCookie = registerFactory<Connection>(CLSID_FWNXlatorConnect);
  if (options) g_optionsCookie = registerFactory<Options>(CLSID_FWNXlatorOptions);
}

void unregisterComponents() {
  if (g_connectionCookie) CoRevokeClassObject(g_connectionCookie);
  if (g_optionsCookie) CoRevokeClassObject(g_optionsCookie);
  // Clearing the cookies makes a second call do nothing, as when a test unregisters early and
  // TearDown does so again.
  g_connectionCookie = g_optionsCookie = 0;
}

ComponentScript& componentScript() { return g_script; }
std::vector<std::string>& connectionCalls() { return g_connectionCalls; }
std::vector<std::string>& optionsCalls() { return g_optionsCalls; }

}  // namespace tv4test
