// The engine's settings dialog: per phone section, the PC application, its data file, and
// whether the section is off, imported into the phone or synchronised.
#pragma once

#include <windows.h>

#include <vector>

#include "entries.h"

namespace tess::jxsync {

// True when the user pressed OK; `entries` then holds the choices.
bool runMappingDialog(HINSTANCE module, HWND owner, const char* title, std::vector<Entry>& entries);

}  // namespace tess::jxsync
