// Runs the real front end inside the test process: its windows, its registry (the test's
// own HKEY_CURRENT_USER, and HKEY_LOCAL_MACHINE redirected below it), the engine double
// bound by ordinal, and the component doubles served through COM.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "frontend/application.h"
#include "jxsync_double.h"

namespace tv4test {

// An engine entry: section type, mode, application.
jxsync::EntryRecord entry(std::uint16_t sectionType, std::uint16_t mode,
                          const char* application = "Organizer");

class FrontEnd : public testing::Test {
 public:
  // What the engine double answers at `ordinal`, and its text for error `code`.
  void setResult(int ordinal, int result);
  void setErrorText(int code, const char* text);
  // Writes a picture of the screen to $TV4_SCREENSHOTS/name.bmp when that folder is set.
  static void screenshot(const char* name);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with the entries given; the main window is then up.
  void start();
  // Ends the program and starts it again with the current options.
  void restart();
  void setEntries(const std::vector<jxsync::EntryRecord>& entries);
  void setScript(const std::vector<JxDoubleStep>& steps);

  // Sends a command to the main window as its buttons and menus do, then lets it run.
  void command(UINT id);
  // Handles messages until `done` holds; false when it does not within a few seconds.
  bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);
  void pumpFor(DWORD milliseconds);

  // The engine's calls so far, and those whose ordinal is `ordinal`.
  std::vector<std::string> engineCalls();
  std::vector<std::string> engineCalls(int ordinal);
  DWORD connectionDword(const char* name);
  std::vector<std::string> boxTexts();

  HWND main() const;
  tess::UniqueModule engine_;
  tv4::Options options_;
  tess::UniqueRegKey machine_;
};

}  // namespace tv4test
