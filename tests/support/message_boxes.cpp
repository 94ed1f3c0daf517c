/*
 * A background thread goes over the top-level windows every 20 ms, notes the caption and text of
 * each message box of this process and posts a button press to it. Tests talk to that thread
 * through globals: g_lock guards the list of seen boxes and the set of answered ones, while the
 * chosen answer and the running flag are atomics.
 */
#include "support/message_boxes.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace tess::test {
namespace {

// The id of a message box's text control.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr DWORD kPollMilliseconds = 20;

std::mutex g_lock;
std::vector<SeenMessageBox> g_seen;
std::set<HWND> g_answered;  // a box stays on screen for a moment after it was answered
std::atomic<int> g_answer{0};
std::atomic<bool> g_running{false};
std::thread g_watcher;

std::string windowText(HWND window) {
  char text[2048] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

BOOL CALLBACK checkChild(HWND child, LPARAM onlyButtonsFlag) {
  const int id = GetDlgCtrlID(child);
  if (id == kMessageBoxTextId) return TRUE;
  char childClass[32] = {};
  GetClassNameA(child, childClass, sizeof childClass);
  if (lstrcmpiA(childClass, "Static") == 0) return TRUE;  // the icon
  // The flag is only ever cleared, so one foreign child settles it: an edit field, say, or a
  // button whose id lies outside 1 to 11.
  if (lstrcmpiA(childClass, "Button") != 0 || id < IDOK || id > IDCONTINUE)
    *reinterpret_cast<bool*>(onlyButtonsFlag) = false;
  return TRUE;
}

// A message box is a dialog with the text control and nothing but push buttons besides it.
bool isMessageBox(HWND window) {
  char cls[32] = {};
  GetClassNameA(window, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(window)) return false;
  if (!GetDlgItem(window, kMessageBoxTextId)) return false;
  bool onlyButtons = true;
  EnumChildWindows(window, checkChild, reinterpret_cast<LPARAM>(&onlyButtons));
  return onlyButtons;
}

BOOL CALLBACK findDefault(HWND child, LPARAM found) {
  char childClass[32] = {};
  GetClassNameA(child, childClass, sizeof childClass);
  // The button type is a number in the low style bits, not a set of flags, so it is masked and
  // compared whole; an automatic check box (3) also has bit 1 set.
  if (lstrcmpiA(childClass, "Button") == 0 &&
      (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    *reinterpret_cast<int*>(found) = GetDlgCtrlID(child);
    return FALSE;
  }
  return TRUE;
}

int defaultButton(HWND box) {
  int found = 0;
  EnumChildWindows(box, findDefault, reinterpret_cast<LPARAM>(&found));
  if (found) return found;
  const LRESULT def = SendMessageA(box, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

BOOL CALLBACK answerBox(HWND window, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() || !isMessageBox(window)) return TRUE;
  {
    std::lock_guard lock(g_lock);
    if (!g_answered.insert(window).second) return TRUE;
    g_seen.push_back({windowText(window), windowText(GetDlgItem(window, kMessageBoxTextId))});
  }
  int button = g_answer.load();
  // With IDYES chosen, a box that has just an OK button gets its default pressed instead.
  if (!button || !GetDlgItem(window, button)) button = defaultButton(window);
  // Posted rather than sent, so the watcher does not wait while the box's own thread handles the
  // click.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
  return TRUE;
}

}  // namespace

void startMessageBoxWatcher() {
  g_running = true;
  g_watcher = std::thread([] {
    while (g_running) {
      EnumWindows(answerBox, 0);
      Sleep(kPollMilliseconds);
    }
  });
}

void stopMessageBoxWatcher() {
  g_running = false;
  // A std::thread destroyed while still joinable ends the process, hence the join.
  if (g_watcher.joinable()) g_watcher.join();
}

void setMessageBoxAnswer(int buttonId) { g_answer = buttonId; }

std::vector<SeenMessageBox> seenMessageBoxes() {
  std::lock_guard lock(g_lock);
  return g_seen;
}

void clearSeenMessageBoxes() {
  std::lock_guard lock(g_lock);
  g_seen.clear();
}

}  // namespace tess::test
