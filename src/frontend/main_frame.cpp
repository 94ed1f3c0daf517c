/*
 * Runs the main window: it routes menu, button, tray and timer messages to the commands and keeps
 * a second engine command from starting during a run. Buttons, tray clicks and timers mostly post
 * messages instead of calling the commands, so nearly everything meets in handle() and
 * onCommand(). The engine is loaded before the window is created, because WM_CREATE already calls
 * it. Once the window is destroyed window_ is null, and the destructor relies on that.
 */
#include "frontend/main_frame.h"

#include "contracts/kx9utils.h"
#include "frontend/application.h"
#include "frontend/resource.h"
#include "frontend/shell_commands.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

// The mouse messages that the tray icon's owner forwards.
enum TrayMouse : UINT {
  // onTrayMessage receives these from the lParam of the tray message.
  kLeftUp = WM_LBUTTONUP,
  kLeftDoubleClick = WM_LBUTTONDBLCLK,
  kRightUp = WM_RBUTTONUP
};

// The tray menu's sub-menus.
enum TrayMenu : int { kLeftButtonMenu = 0, kMenuWhenHidden = 1, kMenuWhenVisible = 2 };

// The first flag of the supported-systems record; the meaning is the engine's.
constexpr int kSupportedSystemsFirstFlag = 0x81;

// The low four bits of a system command are the system's own.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// There is no sizing border or maximize box, so the frame stays at the size of its form. The size
// calculation in create() must use this same style.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Set by the constructor and cleared by the destructor, which allows for one MainFrame at a time.
MainFrame* g_frame = nullptr;
UINT g_trayMessage = 0;
UINT g_performSyncMessage = 0;

}  // namespace

HWND mainWindow() { return g_frame ? g_frame->window() : nullptr; }
UINT trayMessage() { return g_trayMessage; }
UINT performSyncMessage() { return g_performSyncMessage; }

MainFrame::MainFrame()
    : tablesPath_(options().programFolder + "Tables.vrb"),
      countersPath_(options().programFolder + "jxsync.cnt"),
      backupPath_(options().programFolder + "jxsync.bak") {
  // The count covers every slot of the array; the flags after the first stay zero from the
  // member's initializer.
  supportedSystems_.count = static_cast<int>(std::size(supportedSystems_.flags));
  supportedSystems_.flags[0] = kSupportedSystemsFirstFlag;
  g_frame = this;
  static char logName[] = "TV4Xyz";
  FWNLog_Initialize(logName, nullptr, nullptr);
  // Registering the same name gives the same number in every process of the session, so another
  // program can address this window by name.
  g_trayMessage = RegisterWindowMessageA("TV4KorvaneTrayMsg");
  g_performSyncMessage = RegisterWindowMessageA("TV4KorvanePerformSyncMsg");
}

// The timers and the progress dialog go before the window they belong to, and g_frame is cleared
// last, so mainWindow() still works during the teardown.
MainFrame::~MainFrame() {
  killTimer(kSingleClickTimer);
  killTimer(kRunStartTimer);
  progress_.reset();
  setCurrentProgressDialog(nullptr);
  notewell_.reset();
  // After a normal close window_ is already null. Otherwise this call runs handle() once more, so
  // the members must still be alive.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  g_frame = nullptr;
}

bool MainFrame::create(const char* windowClass) {
  // A failed load does not stop the window from opening; the engine's methods then report the
  // missing engine themselves.
  engine_.load(options().engineLibrary);
  window_ = CreateWindowExA(0, windowClass, appTitle().c_str(), kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance(), this);
  if (!window_) return false;
  if (!form_.create(window_)) return false;

  // The frame takes the size of its form.
  const SIZE form = form_.size();
  // The rectangle grows outwards from the form: with borders of 8, a form 400 wide gives left -8
  // and right 408, so the window is 416 wide.
  RECT outer{0, 0, form.cx, form.cy};
  AdjustWindowRectEx(&outer, kFrameStyle, FALSE, 0);
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  form_.focusFirstButton();
  return true;
}

// Gives the form its Tab, arrow and Enter keys. A message used here must not be dispatched again.
bool MainFrame::preTranslate(MSG& message) {
  return form_.window() && IsDialogMessageA(form_.window(), &message);
}

LRESULT CALLBACK MainFrame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainFrame*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // CreateWindowExA has not returned yet, but WM_CREATE follows inside it and its handler needs
    // window_.
    self->window_ = window;
  }
  auto* self = reinterpret_cast<MainFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // WM_GETMINMAXINFO, for one, arrives before WM_NCCREATE, when no object is attached.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainFrame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // A failed registration leaves 0, which equals WM_NULL, and showTrayMenu posts WM_NULL itself.
  // Without the second test that would count as a tray message.
  if (message == g_trayMessage && g_trayMessage) {
    onTrayMessage(static_cast<UINT>(lParam));
    return 0;
  }
  if (message == g_performSyncMessage && g_performSyncMessage) {
    executeSync();
    return 0;
  }
  switch (message) {
    case WM_CREATE:
      onCreate();
      return 0;
    case WM_COMMAND:
      if (onCommand(LOWORD(wParam))) return 0;
      break;
    case WM_TIMER:
      onTimer(wParam);
      return 0;
    case WM_SYSCOMMAND:
      // The mask turns 0xF012 into 0xF010, for example. IDM_ABOUTBOX must have its low four bits
      // clear, or it could never match.
      if ((wParam & kSystemCommandMask) == IDM_ABOUTBOX) {
        PostMessageA(window_, WM_COMMAND, ID_APP_ABOUT, 0);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && form_.window()) {
        // A focus already inside the form stays where it is. The default handling is skipped, as
        // it would give the focus to the frame itself.
        const HWND focus = GetFocus();
        if (!focus || !IsChild(form_.window(), focus)) form_.focusFirstButton();
      }
      return 0;
    case WM_CLOSE:
      if (runInProgress()) return 0;  // the engine is working; it must end first
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // The timers go first, since killTimer needs window_.
      killTimer(kSingleClickTimer);
      killTimer(kRunStartTimer);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

void MainFrame::onCreate() {
  // With an empty text the system menu is left as it is.
  const std::string about = loadString(IDS_ABOUT_MENU);
  if (const HMENU system = GetSystemMenu(window_, FALSE); system && !about.empty()) {
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, IDM_ABOUTBOX, about.c_str());
  }
  // The record is a member, so the address handed over stays valid as long as the frame exists.
  engine_.setApplicationFiles(instance(), tablesPath_, countersPath_, backupPath_, supportedSystems_);
}

// Either sign is enough: the dialog object exists, or the engine is translating.
bool MainFrame::runInProgress() const { return progress_ != nullptr || translating_; }

bool MainFrame::onCommand(UINT id) {
  // About, the log and the tray's show and hide commands are not in this list, so they keep
  // working during a run.
  switch (id) {
    case ID_FILE_SYNCHRONIZE:
    case ID_OPTIONS_MAPPING:
    case ID_OPTIONS_CONNECTION:
    case ID_OPTIONS_PHONE:
    case ID_APP_EXIT:
      // The progress dialog pumps messages: a second engine command now would shut the
      // engine down under the run.
      if (runInProgress()) {
        FWNLog_Printf(kLogInfo, "TV4Korvane : command %u ignored during a synchronization", id);
        return true;
      }
      break;
    default:
      break;
  }
  switch (id) {
    case ID_FILE_SYNCHRONIZE:
      onFileSynchronize();
      return true;
    case ID_OPTIONS_MAPPING:
      onOptionsMapping();
      return true;
    case ID_OPTIONS_CONNECTION:
      onOptionsConnection();
      return true;
    case ID_OPTIONS_PHONE:
      onPhoneOptions();
      return true;
    case ID_APP_EXIT:
      // Goes through WM_CLOSE, so the button, the menu and the close box share one exit path and
      // its run check.
      PostMessageA(window_, WM_CLOSE, 0, 0);
      return true;
    case ID_APP_ABOUT:
      showAboutBox(window_);
      return true;
    case ID_VIEW_LOG:
      viewLog();
      return true;
    case ID_TRAY_OPEN:
      ShowWindow(window_, SW_SHOW);
      return true;
    case ID_TRAY_HIDE:
      ShowWindow(window_, SW_HIDE);
      return true;
    default:
      return false;
  }
}

// A double click arrives as up, double click, up. The first up starts the timer, the double click
// sets the flag, and the second up restarts the timer. When it fires, onTimer finds the flag at 1,
// starts no synchronization and clears it. A single click leaves the flag at 0, so the
// synchronization starts after the delay.
void MainFrame::onTrayMessage(UINT mouseMessage) {
  switch (mouseMessage) {
    case kLeftUp:
      startTimer(kSingleClickTimer, options().singleClickMilliseconds);
      break;
    case kLeftDoubleClick:
      doubleClicked_ = 1;
      ShowWindow(window_, SW_SHOW);
      break;
    case kRightUp:
      showTrayMenu();
      break;
    default:
      break;
  }
}

void MainFrame::showTrayMenu() {
  const HMENU menu = LoadMenuA(instance(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
  if (!menu) return;
  const HMENU popup = GetSubMenu(menu, IsWindowVisible(window_) ? kMenuWhenVisible : kMenuWhenHidden);
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu closes when the user clicks elsewhere only while its owner is in front.
  SetForegroundWindow(window_);
  TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
  // A known need of tray menus: the extra message makes the menu close properly the next time it
  // is opened.
  PostMessageA(window_, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

void MainFrame::startTimer(UINT_PTR id, unsigned milliseconds) {
  UINT_PTR& slot = id == kSingleClickTimer ? singleClickTimer_ : runStartTimer_;
  // Setting a timer whose id is already running replaces it, so the delay counts from the last
  // call.
  slot = SetTimer(window_, id, milliseconds, nullptr);
}

void MainFrame::killTimer(UINT_PTR id) {
  UINT_PTR& slot = id == kSingleClickTimer ? singleClickTimer_ : runStartTimer_;
  // The slot is zero when no timer runs, so repeated calls do nothing.
  if (slot && window_) KillTimer(window_, slot);
  slot = 0;
}

void MainFrame::onTimer(UINT_PTR id) {
  if (id == kSingleClickTimer) {
    // Windows timers repeat until killed; this makes it fire once.
    killTimer(kSingleClickTimer);
    // Posted as a command, so it passes the run check in onCommand.
    if (doubleClicked_ != 1) PostMessageA(window_, WM_COMMAND, ID_FILE_SYNCHRONIZE, 0);
    doubleClicked_ = 0;
  } else if (id == kRunStartTimer) {
    killTimer(kRunStartTimer);
    PostMessageA(window_, g_performSyncMessage, 0, 0);
  }
}

}  // namespace tv4
