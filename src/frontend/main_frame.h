// The main window: its form of picture buttons, the tray messages, the two timers, the system
// menu, and every command that reaches the sync engine.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/handles.h"
#include "contracts/jxsync.h"
#include "frontend/engine.h"
#include "frontend/form_view.h"
#include "frontend/progress.h"

namespace tv4 {

class MainFrame {
 public:
  MainFrame();
  ~MainFrame();
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  bool create(const char* windowClass);
  HWND window() const { return window_; }
  // Keyboard handling of the form; true when the message was used.
  bool preTranslate(MSG& message);

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  enum TimerId : UINT_PTR { kSingleClickTimer = 1, kRunStartTimer = 2 };

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void onCreate();
  bool onCommand(UINT id);
  void onTrayMessage(UINT mouseMessage);
  void onTimer(UINT_PTR id);
  void showTrayMenu();
  void startTimer(UINT_PTR id, unsigned milliseconds);
  void killTimer(UINT_PTR id);
  bool runInProgress() const;

  // The engine commands, in sync_commands.cpp and settings_commands.cpp.
  void onFileSynchronize();
  void executeSync();
  void onOptionsMapping();
  void onOptionsConnection();
  void onPhoneOptions();
  void syncErrorPath(int code);
  void showEngineError(int code);
  void endRunDialog();
  bool askImportConfirmation();
  void setDefaultDateRanges();
  int countActiveEntries();

  HWND window_ = nullptr;
  std::string tablesPath_;
  std::string countersPath_;
  std::string backupPath_;
  jxsync::SupportedSystems supportedSystems_{};
  UINT_PTR singleClickTimer_ = 0;
  UINT_PTR runStartTimer_ = 0;
  int doubleClicked_ = 0;
  std::unique_ptr<ProgressDialog> progress_;
  tess::UniqueModule notewell_;
  bool translating_ = false;
  Engine engine_;
  FormView form_;
};

// The main window, or null before it is created and after it is gone.
HWND mainWindow();

// The registered messages of the main window.
UINT trayMessage();
UINT performSyncMessage();

}  // namespace tv4
