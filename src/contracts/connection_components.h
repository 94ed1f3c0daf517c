// FWNXlatorConnect.dll and FWNXlatorOptions.dll: the phone connection and connection options
// components, created through COM for one use each. The front end calls them by slot; the
// first three slots of each are IUnknown's. What a slot does inside is the component's own.
#pragma once

#include <unknwn.h>
#include <windows.h>

// {23C02176-6876-11D3-A726-444553540000}
inline constexpr CLSID CLSID_FWNXlatorConnect = {
    0x23C02176, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {23C02174-6876-11D3-A726-444553540000}
inline constexpr IID IID_IFWNXlatorConnect = {
    0x23C02174, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {23C02179-6876-11D3-A726-444553540000}
inline constexpr CLSID CLSID_FWNXlatorOptions = {
    0x23C02179, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {23C02177-6876-11D3-A726-444553540000}
inline constexpr IID IID_IFWNXlatorOptions = {
    0x23C02177, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The status that Connect reports when another application holds the serial port.
inline constexpr int kConnectStatusPortInUse = 7;

struct IFWNXlatorConnect : IUnknown {
  // Slot 3: tries the phone; *status is 0 when it answers, kConnectStatusPortInUse when the
  // port is held elsewhere, any other value when it cannot be reached.
  virtual HRESULT STDMETHODCALLTYPE Connect(int* status, int reserved) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowConnectionSettings() = 0;  // slot 4
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetInteractive(int interactive) = 0;  // slot 8
  virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetConnectMode(int mode) = 0;  // slot 10
};

struct IFWNXlatorOptions : IUnknown {
  // Slot 3: shows or applies the options page `page`; `data` is the page's in-out value.
  virtual HRESULT STDMETHODCALLTYPE ShowOptions(int page, void* data) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE EnablePortChoice(int enable) = 0;   // slot 5
  virtual HRESULT STDMETHODCALLTYPE EnablePhoneChoice(int enable) = 0;  // slot 6
  virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetInteractive(int interactive) = 0;  // slot 8
};
