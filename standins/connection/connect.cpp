// FWNXlatorConnect.dll: checks that the phone answers on the configured port and stores the
// phone's database and user identifiers for the next synchronisation. Status 7 means that
// another application holds the serial port.

#include <windows.h>

#include <string>

#include "base/bounded_text.h"
#include "base/com_dll_entries.h"
#include "base/com_server.h"
#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "contracts/link_api.h"
#include "contracts/phone_connector.h"
#include "idl/engine_private.h"

namespace {

constexpr char kEmulatorPrefix[] = "Emulator";

std::string port() {
  char value[129] = {};
  RegHKCU_GetStringValue(kConnectionKey, "Port", value, sizeof value);
  return value;
}

// Whether the serial port can be opened now; an emulator needs none.
bool portIsFree(const std::string& name) {
  if (name.rfind(kEmulatorPrefix, 0) == 0 || name.empty()) return true;
  const std::string device = "\\\\.\\" + name;
  tess::UniqueFileHandle file(
      CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (file) return true;
  const DWORD error = GetLastError();
  return error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION;
}

class Connection final : public tess::com::ComObject<IFWNXlatorConnect> {
 public:
  HRESULT STDMETHODCALLTYPE CheckConnection(long* status, long) override {
    if (!status) return E_POINTER;
    *status = check();
    status_ = *status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ShowConnection() override {
    if (status_ == kLinkOk || !prompt_) return S_OK;
    const std::string where = port();
    const std::string text =
        status_ == kLinkPortInUse
            ? tess::formatString("The serial port %s is used by another application.", where.c_str())
            : tess::formatString("The phone did not answer on %s (error %ld).", where.c_str(), status_);
    MessageBoxA(GetFocus(), text.c_str(), "Connection", MB_OK | MB_ICONWARNING);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPrompt(long prompt) override {
    prompt_ = prompt != 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetInteractive(long interactive) override {
    prompt_ = interactive != 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMode(long mode) override {
    mode_ = mode;
    return S_OK;
  }

 private:
  long check() const {
    const std::string where = port();
    if (!portIsFree(where)) return kLinkPortInUse;
    tess::UniqueModule link(LoadLibraryA(KX9_IsUseEmulatorDirect() ? "KX9DBAccess.dll" : "Linkora.dll"));
    if (!link) return kLinkFailed;
    const auto getIds =
        reinterpret_cast<KX9GetIDsFn>(reinterpret_cast<void*>(GetProcAddress(link.get(), "KX9GetIDs")));
    if (!getIds) return kLinkFailed;
    int dbId = 0;
    int userId = 0;
    const int result = getIds(&dbId, &userId);
    if (result != kLinkOk) return result;
    RegHKCU_SetStringValue(kConnectionKey, "DBID", std::to_string(dbId).c_str());
    RegHKCU_SetStringValue(kConnectionKey, "UserID", std::to_string(userId).c_str());
    return kLinkOk;
  }

  long mode_ = 0;
  long status_ = 0;
  bool prompt_ = true;
};

constexpr tess::com::ClassInfo kClasses[] = {
    {&phone::kConnectClass, "FWNXlatorConnect Class", "FWNXlatorConnect.FWNXlatorConnect.1",
     "FWNXlatorConnect.FWNXlatorConnect", "Apartment", nullptr, &tess::com::createInstance<Connection>},
};

}  // namespace

std::span<const tess::com::ClassInfo> tess::com::dllClasses() { return kClasses; }

STDAPI DllRegisterServer() { return tess::com::registerServer(kClasses, false); }
STDAPI DllUnregisterServer() { return tess::com::unregisterServer(kClasses, nullptr); }
