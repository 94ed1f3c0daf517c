// tess-press.exe [--wait SECONDS]
//
// Presses Synchronize in a running TV4Korvane, as a user would from the tray, and waits for the
// run to end. Every message box that the program shows meanwhile is printed and answered with
// its default button. The exit code is 0 only when the progress window came and went without a
// message box: the front end shows one for every failure of a run.
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char kMainWindowClass[] = "TV4KorvaneClass";
constexpr const char kProgressTitle[] = "Synchronization Progress";
constexpr const char kDialogClass[] = "#32770";
constexpr UINT kSynchronizeCommand = 32771;
constexpr int kMessageTextId = 0xFFFF;  // the text control of a standard message box

enum ExitCode : int { kSucceeded = 0, kFailed = 1, kNoProgram = 2, kTimedOut = 3, kBadArguments = 4 };

struct Dialogs {
  DWORD process = 0;
  bool progress = false;
  HWND messageBox = nullptr;
};

BOOL CALLBACK findDialogs(HWND window, LPARAM parameter) {
  auto& found = *reinterpret_cast<Dialogs*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != found.process || !IsWindowVisible(window)) return TRUE;
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string_view(className) != kDialogClass) return TRUE;
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string_view(title) == kProgressTitle)
    found.progress = true;
  else if (GetDlgItem(window, kMessageTextId))
    found.messageBox = window;
  return TRUE;
}

std::string windowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Answers a message box with its default button and returns what it said.
std::string answer(HWND box) {
  auto text = windowText(GetDlgItem(box, kMessageTextId));
  const auto defaultId = LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0));
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(defaultId ? defaultId : IDOK, BN_CLICKED), 0);
  return text;
}

// The N of "--wait N": a whole number of seconds above zero, or nothing.
std::optional<long> waitSeconds(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono;
  auto wait = seconds(600);
  if (argc == 3 && std::string_view(argv[1]) == "--wait") {
    const auto given = waitSeconds(argv[2]);
    if (!given) {
      std::cerr << "--wait takes a whole number of seconds\n";
      return kBadArguments;
    }
    wait = seconds(*given);
  }
  const auto deadline = steady_clock::now() + wait;
  constexpr auto kPoll = milliseconds(50);

  HWND main = nullptr;
  while (!(main = FindWindowA(kMainWindowClass, nullptr))) {
    if (steady_clock::now() > deadline) {
      std::cerr << "TV4Korvane is not running\n";
      return kNoProgram;
    }
    std::this_thread::sleep_for(kPoll);
  }
  Dialogs dialogs;
  GetWindowThreadProcessId(main, &dialogs.process);
  PostMessageA(main, WM_COMMAND, kSynchronizeCommand, 0);

  bool progressSeen = false, failed = false;
  while (steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPoll);
    dialogs.progress = false;
    dialogs.messageBox = nullptr;
    EnumWindows(findDialogs, reinterpret_cast<LPARAM>(&dialogs));
    if (dialogs.messageBox) {
      std::cout << "TV4Korvane says: " << answer(dialogs.messageBox) << '\n';
      failed = true;
      continue;
    }
    if (dialogs.progress) {
      progressSeen = true;
    } else if (progressSeen || failed) {
      // The front end closes the progress window before it reports a failure: once the main
      // window answers again, any box about the run is on the screen.
      DWORD_PTR ignored = 0;
      SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
      dialogs.messageBox = nullptr;
      EnumWindows(findDialogs, reinterpret_cast<LPARAM>(&dialogs));
      if (!dialogs.messageBox && !dialogs.progress) return failed ? kFailed : kSucceeded;
    }
  }
  std::cerr << "the synchronisation did not end in time\n";
  return kTimedOut;
}
