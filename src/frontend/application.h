// The program: start (one instance per session), the message loop, and exit.
#pragma once

#include <windows.h>

#include "frontend/options.h"

namespace tv4 {

// What start decided.
enum class StartResult {
  kRunning,        // the main window is up
  kOtherInstance,  // another instance was brought forward; end this one
  kFailed,         // the message was shown or logged; end
};

StartResult startApplication(HINSTANCE instance, const Options& options);
// Ends what start began: the main window if it is still there, then the window class and OLE.
void exitApplication();
// Runs the message loop until the program quits; returns the exit code.
int runMessageLoop();
// Routes one message through the program's dialogs, then to its window.
void dispatchMessage(MSG& message);

// The options that the program was started with.
const Options& options();
HINSTANCE instance();

}  // namespace tv4
