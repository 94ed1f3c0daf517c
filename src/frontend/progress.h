// The synchronisation progress dialog and the progress callback through which the engine, the
// translators and the phone link drive it during a run.
#pragma once

#include <windows.h>

#include <string>

namespace tv4 {

// SyncPhase: the phase that the engine reports with progress codes 3, 5 and 9.
enum SyncPhase : int {
  kPhaseNone = 0,
  kPhaseReadingPhone = 10,
  kPhaseReadingOther = 20,
  kPhaseComparing = 30,  // and then writing to the phone
  kPhaseWritingOther = 40,
};

inline constexpr int kNoStatusText = -1;

// What the callback keeps between calls of one run; reset before and after each run.
struct RunState {
  int phase = kPhaseNone;
  int engineWindow = 0;  // the engine's window, as the engine passes it
  int statusText = kNoStatusText;
};
RunState& runState();
void resetRunState();

class ProgressDialog {
 public:
  // Disables `owner`, shows the dialog centred on it (on the desktop when it is minimised).
  explicit ProgressDialog(HWND owner);
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  HWND window() const { return window_; }
  void setText(const std::string& text);
  void setTitle(const std::string& title);
  void setRange(int upper);
  void resetPosition();
  // Advances by `count`, never past the range's width.
  void step(int count);
  void bringToTop();
  void sendToBottom();
  bool cancelled() const { return cancelled_; }

  // Handles every waiting message, as the main loop would; false when the program is quitting.
  static bool pumpMessages();

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void centre();

  HWND owner_;
  HWND window_ = nullptr;
  HWND bar_ = nullptr;
  std::string text_;
  std::string title_;
  int cancelled_ = 0;
  int upper_ = 100;
  int position_ = 0;
};

// The dialog of the run in progress, or null; the callback does nothing without one.
ProgressDialog* currentProgressDialog();
void setCurrentProgressDialog(ProgressDialog* dialog);

}  // namespace tv4

// Exported as _ProgressCallback@12 and registered with the engine for each run. Returns 0.
extern "C" int WINAPI ProgressCallback(int code, int value1, int value2);
