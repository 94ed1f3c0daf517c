/*
 * Creates the phone connection and options components through COM, drives them for the front end's
 * commands, and registers the phone-side DLLs. Login and the phone options both go through
 * connectPhone, which returns a component only when the check call itself worked; the phone's own
 * answer comes separately in a status. The functions that create components rely on COM being
 * initialized on the calling thread, while the registration opens and closes OLE itself for each
 * DLL.
 */
#include "frontend/components.h"

#include <ole2.h>
#include <wrl/client.h>

#include "base/proc_address.h"
#include "contracts/connection_components.h"
#include "contracts/kx9utils.h"
#include "frontend/resource.h"
#include "frontend/text.h"

using Microsoft::WRL::ComPtr;

namespace tv4 {
namespace {

// Only in-process servers qualify: a class registered solely as a separate executable is not found
// with these flags.
constexpr DWORD kComponentContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// The options pages that the front end opens; what they show is the component's.
constexpr int kOptionsConnectionPage = 0;
constexpr int kOptionsConnectionValue = 2;
constexpr int kOptionsPhonePage = 2;
constexpr int kOptionsResultSize = 260;
// The connection component's mode for a phone check.
constexpr int kConnectModeCheck = 1;

// Registered in this order. Each name is appended to the folder as it stands.
constexpr const char* kComponentDlls[] = {"FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll",
                                          "FWNApi.dll"};

using RegisterServerFn = HRESULT(STDAPICALLTYPE*)();

// The component, or null after its message was shown; `created` says why it is missing.
template <typename Interface>
ComPtr<Interface> createComponent(const CLSID& classId, const IID& interfaceId, UINT missingText,
                                  HRESULT* created = nullptr) {
  ComPtr<Interface> component;
  HRESULT result = CoCreateInstance(classId, nullptr, kComponentContext, interfaceId,
                                    reinterpret_cast<void**>(component.GetAddressOf()));
  // A success code with a null pointer becomes a failure, so a successful result here means a
  // usable pointer.
  if (SUCCEEDED(result) && !component) result = E_NOINTERFACE;
  // Stored before the failure branch, so that the caller gets the code on both outcomes.
  if (created) *created = result;
  if (FAILED(result)) {
    FWNLog_Printf(kLogError, "TV4Korvane : component creation failed with 0x%08lx",
                  static_cast<unsigned long>(result));
    messageBox(missingText, MB_OK | MB_ICONERROR);
    return nullptr;
  }
  return component;
}

void showPortInUse(const char* where) {
  MessageBoxA(GetFocus(), loadString(IDS_PORT_IN_USE).c_str(), loadString(IDS_PORT_IN_USE_TITLE).c_str(),
              MB_OK | MB_ICONWARNING);
  FWNLog_Printf(kLogError, "TV4Korvane : %s : Failed with %d. Port kept Open by some other application",
                where, kConnectStatusPortInUse);
}

// Creates the connection component and tries the phone; `interactive` is its slot 8 setting.
// Returns the component with `status` filled, or null after a failure already reported.
ComPtr<IFWNXlatorConnect> connectPhone(int interactive, long& status, HRESULT& result) {
  // A null return may leave this at 0, which is also the value for a phone that answered. Callers
  // must therefore test the pointer before the status.
  status = 0;
  auto connection = createComponent<IFWNXlatorConnect>(CLSID_FWNXlatorConnect, IID_IFWNXlatorConnect,
                                                       IDS_CONNECT_MISSING, &result);
  if (!connection) return nullptr;
  connection->SetInteractive(interactive);
  connection->SetMode(kConnectModeCheck);
  // Replaces the creation result, so from here on `result` tells how the check call went, not what
  // the phone answered.
  result = connection->CheckConnection(&status, 0);
  if (FAILED(result)) {
    FWNLog_Printf(kLogError, "TV4Korvane : Connect failed with 0x%08lx", static_cast<unsigned long>(result));
    return nullptr;
  }
  return connection;
}

}  // namespace

// Folds three kinds of outcome into one result: status 0 gives S_OK, a port in use shows its box
// and gives E_FAIL, and any other status gives E_FAIL without a box here.
HRESULT tryLogin() {
  long status = 0;
  HRESULT result = S_OK;
  auto connection = connectPhone(0, status, result);
  // The fallback keeps a null component from being returned as success.
  if (!connection) return FAILED(result) ? result : E_FAIL;
  if (status == 0) return S_OK;
  if (status == kConnectStatusPortInUse) showPortInUse("TryLogin()");
  return E_FAIL;
}

void showConnectionOptions() {
  auto options =
      createComponent<IFWNXlatorOptions>(CLSID_FWNXlatorOptions, IID_IFWNXlatorOptions, IDS_OPTIONS_MISSING);
  if (!options) return;
  options->SetInteractive(1);
  if (FAILED(options->EnablePhoneChoice(1))) return;
  if (FAILED(options->EnablePortChoice(1))) return;
  // DoOptions takes a pointer, so the constant needs a variable of its own.
  int value = kOptionsConnectionValue;
  options->DoOptions(kOptionsConnectionPage, &value);
}

void showPhoneOptions() {
  long status = 0;
  HRESULT result = S_OK;
  auto connection = connectPhone(1, status, result);
  if (!connection) return;
  if (status == kConnectStatusPortInUse) {
    showPortInUse("OnPhoneOptions()");
    return;
  }
  if (status != 0) {
    messageBox(IDS_CANNOT_CONNECT, MB_OK | MB_ICONWARNING);
    return;
  }
  // The connection window comes first; if it fails, the options page is not opened.
  if (FAILED(connection->ShowConnection())) return;
  auto options =
      createComponent<IFWNXlatorOptions>(CLSID_FWNXlatorOptions, IID_IFWNXlatorOptions, IDS_OPTIONS_MISSING);
  if (!options) return;
  options->SetInteractive(1);
  // What the second argument points to depends on the page: a zeroed buffer of 260 characters
  // here, an int for the connection page.
  char optionsResult[kOptionsResultSize] = {};
  options->DoOptions(kOptionsPhonePage, optionsResult);
}

// Tries every DLL even after a failure, and a later failure replaces an earlier one: if the second
// gives 3 and the fourth gives 5, the result is 5 and the log has both. `folder` must end with a
// separator.
int registerComponentDlls(const std::string& folder) {
  int last = kRegistered;
  for (const char* name : kComponentDlls) {
    int result = kRegistered;
    // S_FALSE, for a thread that already has OLE, counts as success and still needs its
    // OleUninitialize below.
    if (FAILED(OleInitialize(nullptr))) {
      result = kOleFailed;
    } else {
      // Keeps the system's critical-error boxes away during the load; the old mode is put back
      // whether or not the load works.
      const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
      const std::string path = folder + name;
      // With this flag the DLL's own dependencies are searched for from its folder, which requires
      // `path` to be absolute.
      if (const HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        const auto registerServer = tess::procAddress<RegisterServerFn>(library, "DllRegisterServer");
        if (!registerServer)
          result = kNoRegisterEntry;
        else if (FAILED(registerServer()))
          result = kRegisterFailed;
        FreeLibrary(library);
      } else {
        result = kLoadFailed;
      }
      SetErrorMode(oldMode);
      OleUninitialize();
    }
    if (result != kRegistered) {
      FWNLog_Printf(kLogError, "TV4Korvane : registering %s failed with %d", name, result);
      last = result;
    }
  }
  return last;
}

}  // namespace tv4
