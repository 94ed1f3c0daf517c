// FWNXlatorOptions.dll: the dialog in which the user chooses the serial port of the phone or one
// of the emulators; the choice is the "Port" value of the connection settings.

#include <windows.h>

#include <cstring>

#include <string>

#include "base/com_dll_entries.h"
#include "base/com_server.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "idl/engine_private.h"

namespace {

constexpr int kDialogId = 100;
constexpr int kPortList = 1001;
constexpr const char* kChoices[] = {"COM1",
                                    "COM2",
                                    "COM3",
                                    "COM4",
                                    "COM5",
                                    "COM6",
                                    "COM7",
                                    "COM8",
                                    "COM9",
                                    "Emulator - PLP",
                                    "Emulator - Direct"};

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char current[129] = {};
      RegHKCU_GetStringValue(kConnectionKey, "Port", current, sizeof current);
      const HWND list = GetDlgItem(dialog, kPortList);
      for (const char* choice : kChoices)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
      const LRESULT found =
          SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
      SendMessageA(list, CB_SETCURSEL, found == CB_ERR ? 0 : static_cast<WPARAM>(found), 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char chosen[129] = {};
        GetDlgItemTextA(dialog, kPortList, chosen, sizeof chosen);
        RegHKCU_SetStringValue(kConnectionKey, "Port", chosen);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

class Options final : public tess::com::ComObject<IFWNXlatorOptions> {
 public:
  HRESULT STDMETHODCALLTYPE DoOptions(long, void* data) override {
    if (!interactive_) return S_OK;
    const INT_PTR answer =
        DialogBoxParamA(tess::com::module(), MAKEINTRESOURCEA(kDialogId), GetFocus(), dialogProc, 0);
    if (answer == -1) return HRESULT_FROM_WIN32(GetLastError());
    if (data) {
      const long value = static_cast<long>(answer);
      std::memcpy(data, &value, sizeof value);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnablePortChoice(long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnablePhoneChoice(long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetInteractive(long interactive) override {
    interactive_ = interactive != 0;
    return S_OK;
  }

 private:
  bool interactive_ = true;
};

constexpr tess::com::ClassInfo kClasses[] = {
    {&phone::kOptionsClass, "FWNXlatorOptions Class", "FWNXlatorOptions.FWNXlatorOptions.1",
     "FWNXlatorOptions.FWNXlatorOptions", "Apartment", nullptr, &tess::com::createInstance<Options>},
};

}  // namespace

std::span<const tess::com::ClassInfo> tess::com::dllClasses() { return kClasses; }

STDAPI DllRegisterServer() { return tess::com::registerServer(kClasses, false); }
STDAPI DllUnregisterServer() { return tess::com::unregisterServer(kClasses, nullptr); }
