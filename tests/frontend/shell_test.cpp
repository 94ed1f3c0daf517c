// The program's shell: one instance, the tray messages, the About box, the log and help.
#include <filesystem>

#include "connection_doubles.h"
#include "frontend/main_frame.h"
#include "frontend/resource.h"
#include "frontend_fixture.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tv4test {
namespace {

namespace fs = std::filesystem;

// Runs `inspect` on the UI thread as soon as a window of `windowClass` titled `title` is up
// (a modal loop of the program is then running); `inspect` must close it. Only windows of this
// thread count: other test programs share the display.
struct Watch {
  // Compared with the whole class name, so a partial name finds nothing.
  const char* windowClass;
  // A null title accepts any window of the class; otherwise the whole title must be equal.
  const char* title;
  std::function<void(HWND)> inspect;
  // Set before inspect runs, so a timer tick that arrives while inspect is still at work returns
  // at once.
  bool seen = false;
};
// A timer callback gets no pointer of the caller's, so the watch reaches it through this global.
// The Watch itself stays a local of the test that made it.
Watch* g_watch = nullptr;

// Called by EnumThreadWindows for one window after another. TRUE goes on to the next one; FALSE
// ends the search with the match stored through the pointer in found, so the first match wins.
BOOL CALLBACK matchWatched(HWND window, LPARAM found) {
  char windowClass[64] = {};
  char title[128] = {};
  GetClassNameA(window, windowClass, sizeof windowClass);
  GetWindowTextA(window, title, sizeof title);
  if (!IsWindowVisible(window) || lstrcmpA(windowClass, g_watch->windowClass) != 0 ||
      (g_watch->title && lstrcmpA(title, g_watch->title) != 0))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The timer belongs to the thread, not to a window, so a modal loop dispatches it too. Until a
// matching window is visible, a tick changes nothing and the next one looks again.
void CALLBACK watchTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (!g_watch || g_watch->seen) return;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), matchWatched, reinterpret_cast<LPARAM>(&found));
  if (!found) return;
  g_watch->seen = true;
  // For a timer without a window, KillTimer needs the id that the system chose, which arrives here
  // as a parameter. Stopping it before inspect keeps it from firing inside any loop that inspect
  // runs.
  KillTimer(nullptr, id);
  // Paints what is still waiting to be painted, child controls included, so that a screenshot
  // taken by inspect shows a finished window.
  RedrawWindow(found, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  g_watch->inspect(found);
}

// The items of the next popup menu that this thread tracks, read when the menu is opened (the
// owner is sent WM_INITMENUPOPUP) and closed once it is on screen (WM_ENTERIDLE). A menu that
// the system closes early, because another program took the foreground, is still seen whole.
struct MenuWatch {
  // Held as GetMenuItemID reports them: 0 for a separator and UINT(-1) for an item that opens a
  // submenu.
  std::vector<UINT> items;
  bool opened = false;
  std::function<void()> onScreen;
};
MenuWatch* g_menuWatch = nullptr;

// A WH_CALLWNDPROC hook sees sent messages before the window procedure does, so the items are read
// as they stand before the owner handles WM_INITMENUPOPUP.
LRESULT CALLBACK menuHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && g_menuWatch) {
    // Once opened is set, a later popup such as a submenu adds nothing to the items.
    if (call->message == WM_INITMENUPOPUP && !g_menuWatch->opened) {
      const auto menu = reinterpret_cast<HMENU>(call->wParam);
      for (int i = 0; i < GetMenuItemCount(menu); ++i) g_menuWatch->items.push_back(GetMenuItemID(menu, i));
      g_menuWatch->opened = true;
    } else if (call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU && g_menuWatch->opened) {
      // WM_ENTERIDLE can come several times for one menu. Clearing onScreen after its call limits
      // it to one screenshot, while EndMenu may be repeated.
      if (g_menuWatch->onScreen) g_menuWatch->onScreen();
      g_menuWatch->onScreen = nullptr;
      EndMenu();
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Should the menu loop never fall idle, the menu is closed from its timer instead.
void CALLBACK closeOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (g_menuWatch && g_menuWatch->opened) EndMenu();
}

class Shell : public FrontEnd {
 protected:
  // Call this before the step that opens the window, because the modal loop then holds up the rest
  // of the test. The watch must live until the window has been found.
  void watch(Watch& w) {
    g_watch = &w;
    SetTimer(nullptr, 0, 20, watchTimer);
  }
};

TEST_F(Shell, MainWindowShowsTheFormAndWorksFromTheKeyboard) {
  start();
  char title[128] = {};
  GetWindowTextA(main(), title, sizeof title);
  EXPECT_STREQ(title, "Tessaline for Korvane Quillo");
  const LONG style = GetWindowLongA(main(), GWL_STYLE);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(GetMenu(main()), nullptr);

  pumpFor(100);
  screenshot("main-window");

  // Every visible control lies inside the client area.
  RECT client{};
  GetClientRect(main(), &client);
  // Treats the rectangle as two points and turns them into screen coordinates, the same ones that
  // GetWindowRect gives for the controls below.
  MapWindowPoints(main(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  // The controls are children of the form, which is itself the first child of the main window,
  // hence the two GetWindow steps.
  const HWND form = GetWindow(main(), GW_CHILD);
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT area{};
    GetWindowRect(child, &area);
    EXPECT_TRUE(area.left >= client.left && area.right <= client.right && area.top >= client.top &&
                area.bottom <= client.bottom)
        << GetDlgCtrlID(child);
  }

  // Tab moves through the picture buttons to Exit and Help; Space presses the focused one.
  SetForegroundWindow(main());
  const HWND synch = GetDlgItem(form, IDC_SYNCH);
  SetFocus(synch);
  std::vector<int> order;
  // The focus is read before the Tab is sent, so the first entry is the starting button and the
  // fifth is reached after four Tabs.
  for (int i = 0; i < 5; ++i) {
    order.push_back(GetDlgCtrlID(GetFocus()));
    // Built by hand and given straight to the program's own dispatch, which has to do the keyboard
    // handling; the message never passes through the queue.
    MSG tab{form, WM_KEYDOWN, VK_TAB, 0};
    tv4::dispatchMessage(tab);
  }
  EXPECT_EQ(order, (std::vector<int>{IDC_SYNCH, IDC_SETUP, IDC_VIEWLOG, IDC_EXIT, IDC_HELP_BUTTON}));

  SetFocus(GetDlgItem(form, IDC_VIEWLOG));
  SendMessageA(GetDlgItem(form, IDC_VIEWLOG), BM_CLICK, 0, 0);
  pumpFor(50);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Log file does not exist."});
}

TEST_F(Shell, PictureButtonsPostTheirCommands) {
  start();
  const HWND form = GetWindow(main(), GW_CHILD);
  SendMessageA(form, WM_COMMAND, IDC_SYNCH, 0);
  pumpFor(50);
  // Recorded engine calls begin with their number, and engineCalls(2) picks those numbered 2.
  // Counting after the pump also covers a command that the form posts onward.
  EXPECT_EQ(engineCalls(2).size(), 1u);  // synchronize
  SendMessageA(form, WM_COMMAND, IDC_MAPPING, 0);
  pumpFor(50);
  EXPECT_EQ(engineCalls(6).size(), 1u);  // mapping
  SendMessageA(form, WM_COMMAND, IDC_PHONE_OPTIONS, 0);
  pumpFor(50);
  EXPECT_EQ(connectionCalls().front(), "8 1");  // phone options
  SendMessageA(form, WM_COMMAND, IDC_EXIT, 0);
  EXPECT_TRUE(pumpUntil([&] { return main() == nullptr; }));
}

TEST_F(Shell, SecondInstanceBringsTheFirstForward) {
  start();
  ShowWindow(main(), SW_MINIMIZE);
  pumpFor(50);
  ASSERT_TRUE(IsIconic(main()));
  // Starting again in the same process with the same options must report the running instance; the
  // minimized window is then restored.
  EXPECT_EQ(tv4::startApplication(GetModuleHandleA(nullptr), options_), tv4::StartResult::kOtherInstance);
  pumpFor(50);
  EXPECT_FALSE(IsIconic(main()));
}

TEST_F(Shell, SecondProgramEndsAtOnce) {
  options_.windowClass = "TV4KorvaneClass";  // the program's own: the only test that uses it
  start();
  ShowWindow(main(), SW_MINIMIZE);
  pumpFor(50);
  const std::string program = (tess::test::binDir() / "TV4Korvane.exe").string();
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  // Quoted so that a path with blanks stays one argument, and kept in a std::string because
  // CreateProcessA takes a writable command line.
  std::string commandLine = "\"" + program + "\"";
  ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  tess::UniqueKernelHandle processHandle(process.hProcess);
  CloseHandle(process.hThread);
  // Polls with a zero timeout between messages. A blocking wait would stop this thread from
  // handling whatever the second program sends to the first window.
  EXPECT_TRUE(pumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }));
  // Starts at 1 so that a failed GetExitCodeProcess cannot pass for the expected 0.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(pumpUntil([&] { return !IsIconic(main()); }));
}

TEST_F(Shell, SingleTrayClickSynchronizesAndDoubleClickOnlyShows) {
  options_.singleClickMilliseconds = 100;
  start();
  ShowWindow(main(), SW_HIDE);
  // Both messages are queued before the pump runs, so the double click arrives within the 100 ms
  // wait. Pumping for 300 ms outlasts that wait, and a synchronisation still pending would show up
  // as engine call 2.
  PostMessageA(main(), tv4::trayMessage(), 0, WM_LBUTTONUP);
  PostMessageA(main(), tv4::trayMessage(), 0, WM_LBUTTONDBLCLK);
  pumpFor(300);
  EXPECT_TRUE(engineCalls(2).empty());
  EXPECT_TRUE(IsWindowVisible(main()));

  PostMessageA(main(), tv4::trayMessage(), 0, WM_LBUTTONUP);
  EXPECT_TRUE(pumpUntil([&] { return !engineCalls(2).empty(); }));
}

TEST_F(Shell, TrayMenuOffersOpenOrHide) {
  start();
  const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, menuHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  const UINT_PTR closer = SetTimer(nullptr, 0, 20, closeOpenMenu);
  // Opens the tray menu once and returns its items. The hook and the closing timer stay installed
  // between calls; what changes is the MenuWatch they write to.
  auto menuItems = [&] {
    MenuWatch w;
    w.onScreen = [&] { screenshot(IsWindowVisible(main()) ? "tray-menu-visible" : "tray-menu-hidden"); };
    g_menuWatch = &w;
    PostMessageA(main(), tv4::trayMessage(), 0, WM_RBUTTONUP);
    // The menu's own loop runs inside the dispatch of the tray message: once the pump returns
    // with the menu seen, the menu is closed again.
    EXPECT_TRUE(pumpUntil([&] { return w.opened; }));
    pumpFor(50);
    // The hook and the timer outlive w, so the global must be cleared before w goes out of scope.
    g_menuWatch = nullptr;
    return w.items;
  };
  const UINT submenu = static_cast<UINT>(-1);
  // The part of the menu that is the same in both states; 0 stands for a separator. Just the entry
  // put in front of it differs, Hide while the window is visible and Open while it is hidden.
  const std::vector<UINT> rest = {0, submenu, ID_FILE_SYNCHRONIZE, 0, ID_APP_ABOUT, ID_APP_EXIT};
  auto expected = rest;
  expected.insert(expected.begin(), ID_TRAY_HIDE);
  EXPECT_EQ(menuItems(), expected);

  command(ID_TRAY_HIDE);
  EXPECT_FALSE(IsWindowVisible(main()));
  expected.front() = ID_TRAY_OPEN;
  EXPECT_EQ(menuItems(), expected);
  command(ID_TRAY_OPEN);
  EXPECT_TRUE(IsWindowVisible(main()));
  KillTimer(nullptr, closer);
  UnhookWindowsHookEx(hook);
}

TEST_F(Shell, AboutBoxShowsTheVersionFromTheSystemMenu) {
  start();
  std::string version;
  // #32770 is the system's class for dialog boxes, so the title is what tells this one from
  // others.
  Watch w{"#32770", "About Tessaline for Korvane Quillo", [&](HWND about) {
            char text[128] = {};
            GetDlgItemTextA(about, IDC_VERSION, text, sizeof text);
            version = text;
            screenshot("about-box");
            // Posted rather than sent, so the key passes through the dialog's own message loop,
            // which turns Enter into the default button.
            PostMessageA(about, WM_KEYDOWN, VK_RETURN, 0);  // Enter presses OK
          }};
  watch(w);
  const HMENU system = GetSystemMenu(main(), FALSE);
  char entry[128] = {};
  GetMenuStringA(system, IDM_ABOUTBOX, entry, sizeof entry, MF_BYCOMMAND);
  EXPECT_STREQ(entry, "About Tessaline for Korvane Quillo...");
  PostMessageA(main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  EXPECT_TRUE(pumpUntil([&] { return w.seen; }));
  pumpFor(50);
  EXPECT_EQ(version, "Version 1.0.0  (Build 17)");
}

TEST_F(Shell, ViewLogStartsTheViewerOnTheQuotedLog) {
  // The folder has a blank in its name, so an unquoted log path would reach the viewer as two
  // arguments.
  options_.programFolder = (tess::test::testDir() / "Program Files" / "Tessaline").string() + "\\";
  const fs::path log = fs::path(options_.programFolder) / "JXData" / "Korvane.log";
  tess::test::writeFile(log, "Begin Sync\n");
  // The first viewer does not exist, so the program has to move on to logViewers[1], the one the
  // command line below must name.
  options_.logViewers.insert(options_.logViewers.begin(),
                             (tess::test::testDir() / "no-notepad.exe").string());
  start();
  command(ID_VIEW_LOG);
  const fs::path seen = tess::test::testDir() / "viewer.txt";
  // The viewer creates the file before it writes to it, so existence alone could let the test read
  // an empty file.
  ASSERT_TRUE(pumpUntil([&] { return fs::exists(seen) && fs::file_size(seen) > 0; }));
  EXPECT_EQ(tess::test::readFile(seen), "\"" + options_.logViewers[1] + "\" \"" + log.string() + "\"");
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(Shell, ViewLogSaysWhatIsMissing) {
  // An empty log counts as no log: the first expected message is the one for a missing file.
  tess::test::writeFile(tess::test::testDir() / "JXData" / "Korvane.log", "");
  start();
  command(ID_VIEW_LOG);  // empty
  tess::test::writeFile(tess::test::testDir() / "JXData" / "Korvane.log", "x");
  options_.logViewers.clear();
  // The changed viewer list is used by a new start. Boxes seen before the restart are kept, so
  // both messages are compared in order.
  restart();
  command(ID_VIEW_LOG);  // no viewer
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{"Log file does not exist.", "Cannot find a viewer for the log file."}));
}

TEST_F(Shell, HelpShowsOurTextWithoutAHelpFile) {
  start();
  const HWND form = GetWindow(main(), GW_CHILD);
  SendMessageA(form, WM_COMMAND, IDC_HELP_BUTTON, 0);
  HELPINFO help{sizeof help};
  SendMessageA(form, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  const auto boxes = tess::test::seenMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Tessaline for Korvane Quillo Help");
  // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
  EXPECT_EQ(boxes[0].text.rfind("Tessaline keeps the contacts", 0), 0u);
}

}  // namespace
}  // namespace tv4test
