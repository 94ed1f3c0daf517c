// TV4Korvane.exe: the program the user starts.
#include <windows.h>

#include "frontend/application.h"

// exitApplication runs only after a successful start and a finished message loop; any other start
// result exits with 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const auto started = tv4::startApplication(instance, tv4::installedOptions());
  if (started != tv4::StartResult::kRunning) return 0;
  const int code = tv4::runMessageLoop();
  tv4::exitApplication();
  return code;
}
