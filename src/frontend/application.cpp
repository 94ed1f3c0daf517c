#include "frontend/application.h"

#include <commctrl.h>
#include <ole2.h>

#include <memory>

#include "contracts/kx9utils.h"
#include "frontend/main_frame.h"
#include "frontend/progress.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

Options g_options;
HINSTANCE g_instance = nullptr;
bool g_classRegistered = false;
bool g_oleInitialized = false;
std::unique_ptr<MainFrame> g_frame;

// Brings the running instance forward, with its last pop-up when it has one.
bool activateOtherInstance() {
  const HWND other = FindWindowA(g_options.windowClass.c_str(), nullptr);
  if (!other) return false;
  SetForegroundWindow(other);
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  const HWND popup = GetLastActivePopup(other);
  if (popup && popup != other) SetForegroundWindow(popup);
  return true;
}

bool registerWindowClass() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainFrame::windowProc;
  windowClass.hInstance = g_instance;
  windowClass.hIcon = LoadIconA(g_instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = g_options.windowClass.c_str();
  return RegisterClassA(&windowClass) != 0;
}

}  // namespace

const Options& options() { return g_options; }
HINSTANCE instance() { return g_instance; }

StartResult startApplication(HINSTANCE instance, const Options& options) {
  g_instance = instance;
  g_options = options;

  if (FAILED(OleInitialize(nullptr))) {
    MessageBoxA(nullptr, loadString(IDS_OLE_INIT_FAILED).c_str(), appTitle().c_str(), MB_OK);
    return StartResult::kFailed;
  }
  g_oleInitialized = true;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  if (activateOtherInstance()) {
    exitApplication();
    return StartResult::kOtherInstance;
  }
  if (!registerWindowClass()) {
    FWNLog_Printf(kLogError, "Class Registration Failed\n");
    exitApplication();
    return StartResult::kFailed;
  }
  g_classRegistered = true;

  // The program's settings key, under which the connection settings live.
  const std::string settingsKey = "Software\\" + loadString(IDS_REGISTRY_KEY) + "\\" + appTitle();
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS)
    RegCloseKey(key);

  g_frame = std::make_unique<MainFrame>();
  if (!g_frame->create(g_options.windowClass.c_str())) {
    exitApplication();
    return StartResult::kFailed;
  }
  return StartResult::kRunning;
}

void exitApplication() {
  g_frame.reset();
  if (g_classRegistered) UnregisterClassA(g_options.windowClass.c_str(), g_instance);
  g_classRegistered = false;
  if (g_oleInitialized) OleUninitialize();
  g_oleInitialized = false;
}

void dispatchMessage(MSG& message) {
  if (ProgressDialog* progress = currentProgressDialog();
      progress && progress->window() && IsDialogMessageA(progress->window(), &message))
    return;
  if (g_frame && g_frame->preTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

int runMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) dispatchMessage(message);
  return static_cast<int>(message.wParam);
}

}  // namespace tv4
