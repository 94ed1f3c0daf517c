// The module of FWNXlator.dll: its one creatable class, its log and its strings.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "base/com_server.h"

namespace tess::connector {

std::span<const com::ClassInfo> connectorClasses();

// Opens the module's log ("XLator") the first time.
void openLog();

// A string of the module's string table.
std::string loadString(UINT id);

// An error box (no title) owned by the window with the focus.
void showLoadFailure(UINT stringId);

}  // namespace tess::connector
