// The program's strings and message boxes.
#pragma once

#include <windows.h>

#include <string>

namespace tv4 {

// String `id` of the program's string table, empty when there is none.
std::string loadString(UINT id);

// A box with string `id`, owned by the main window (or the focus window when `owner` is null).
int messageBox(UINT id, UINT flags, HWND owner = nullptr);
int messageBoxText(const std::string& text, UINT flags, HWND owner = nullptr);

// The application's title, string IDS_APP_TITLE.
std::string appTitle();

}  // namespace tv4
