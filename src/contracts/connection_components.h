// FWNXlatorConnect.dll and FWNXlatorOptions.dll: the phone connection and connection options
// components, created through COM for one use each. The front end calls them by slot; the
// first three slots of each are IUnknown's. What a slot does inside is the component's own.
#pragma once

#include <unknwn.h>
#include <windows.h>

// The interfaces themselves, IFWNXlatorConnect and IFWNXlatorOptions, with their slots.
#include "idl/engine_private.h"

#include "contracts/phone_connector.h"

inline constexpr const CLSID& CLSID_FWNXlatorConnect = phone::kConnectClass;
inline constexpr const CLSID& CLSID_FWNXlatorOptions = phone::kOptionsClass;

// The status that CheckConnection reports when another application holds the serial port.
inline constexpr int kConnectStatusPortInUse = 7;
