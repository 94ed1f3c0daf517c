// The commands that need no engine: the About box and the log viewer.
#pragma once

#include <windows.h>

#include <string>

namespace tv4 {

void showAboutBox(HWND owner);
// Opens the session log in the first viewer that starts; says so when there is no log.
void viewLog();
// "Version <product version>  (Build <private build>)" from the program's version resource.
std::string versionText(const std::string& pattern);

}  // namespace tv4
