// The progress callback's codes against a real progress dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "frontend/progress.h"
#include "frontend/resource.h"

namespace {

struct Call {
  int code;
  int value1;
  int value2;
};

// Gives each test a live dialog over a visible owner window. Tests feed codes to ProgressCallback
// and read the outcome from the dialog's own controls, not from the dialog object.
class Progress : public testing::Test {
 protected:
  void SetUp() override {
    // The progress bar's window class must be registered before a dialog that contains one is
    // created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    owner_ = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    dialog_ = std::make_unique<tv4::ProgressDialog>(owner_);
    // ProgressCallback takes no dialog argument, so it finds its target through this global
    // pointer.
    tv4::setCurrentProgressDialog(dialog_.get());
    tv4::resetRunState();
  }
  void TearDown() override {
    // The pointer is cleared before the dialog dies, so no callback can reach a destroyed one; the
    // owner goes last because the dialog was created over it.
    tv4::setCurrentProgressDialog(nullptr);
    dialog_.reset();
    DestroyWindow(owner_);
  }
  void play(const std::vector<Call>& calls) {
    for (const auto& [code, value1, value2] : calls)
      EXPECT_EQ(ProgressCallback(code, value1, value2), 0) << code;
  }
  std::string text() {
    char buffer[256] = {};
    GetDlgItemTextA(dialog_->window(), IDC_STATUS, buffer, sizeof buffer);
    return buffer;
  }
  int position() {
    return static_cast<int>(SendDlgItemMessageA(dialog_->window(), IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0));
  }
  int upper() {
    // With FALSE the bar returns the upper end of its range.
    return static_cast<int>(SendDlgItemMessageA(dialog_->window(), IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0));
  }

  HWND owner_ = nullptr;
  std::unique_ptr<tv4::ProgressDialog> dialog_;
};

TEST_F(Progress, DisablesItsOwnerWhileItLives) {
  EXPECT_FALSE(IsWindowEnabled(owner_));
  EXPECT_TRUE(IsWindowVisible(dialog_->window()));
  // Destroying the dialog is what must enable the owner again. TearDown later finds dialog_ empty,
  // and its reset then does nothing.
  dialog_.reset();
  tv4::setCurrentProgressDialog(nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Each case plays its codes on a new dialog and checks the final state. In the case with repeated
// ranges, 19 sets the upper end to 8, two 20s move the bar to 2, and the second 19 lowers the end
// to 6 while the bar stays at 2.
TEST_F(Progress, CodesMoveTextAndBar) {
  const struct {
    const char* what;
    std::vector<Call> calls;
    // Empty means the text is not checked for this case, not that it must be empty.
    std::string text;
    int position;
    int upper;
  } cases[] = {
      {"phase text resets the bar",
       {{15, 0, 10}, {2, 0, 0}, {9, 0, 20}, {14, 0, 0}},
       " Reading records from other application...",
       0,
       10},
      {"reading the phone", {{3, 0, 10}, {14, 0, 0}}, " Reading records from Korvane...", 0, 100},
      {"comparing", {{9, 0, 30}, {14, 0, 0}}, "Comparing records...", 0, 100},
      {"writing to the other side",
       {{9, 0, 40}, {14, 0, 0}},
       " Writing records to other application...",
       0,
       100},
      {"unknown phase shows nothing", {{9, 0, 50}, {14, 0, 0}}, "Preparing to process records...", 0, 100},
      {"writing to the phone once, range each time",
       {{9, 0, 30}, {19, 0, 8}, {20, 0, 0}, {20, 0, 0}, {19, 0, 6}},
       " Writing records to Korvane...",
       2,
       6},
      {"records done in phase 20 do not move", {{9, 0, 20}, {15, 0, 5}, {20, 0, 0}, {20, 0, 0}}, "", 0, 5},
      {"records done in phase 30 move", {{9, 0, 30}, {15, 0, 5}, {20, 0, 0}}, "", 1, 5},
      {"a step past the range stops at its end", {{15, 0, 2}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}}, "", 2, 2},
      {"preparing", {{2, 0, 0}, {25, 0, 0}}, " Preparing to process records...", 0, 100},
      {"compaction notices",
       {{1000, 0, 0}},
       "Application is busy writing records to the phone. This may take a long time. Please wait.......",
       1,
       2},
      {"compaction ends", {{1000, 0, 0}, {1001, 0, 0}}, "", 2, 2},
      {"codes it does not know",
       {{8, 0, 0}, {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {21, 0, 0}, {77, 1, 2}},
       "Preparing to process records...",
       0,
       100},
  };
  for (const auto& [what, calls, expectedText, expectedPosition, expectedUpper] : cases) {
    SCOPED_TRACE(what);
    // The first pass takes down what gtest set up, and gtest's own TearDown handles the last pass,
    // so the calls stay paired.
    TearDown();
    SetUp();
    play(calls);
    if (!expectedText.empty()) {
      EXPECT_EQ(text(), expectedText);
    }
    EXPECT_EQ(position(), expectedPosition);
    EXPECT_EQ(upper(), expectedUpper);
  }
}

TEST_F(Progress, WritingTextIsSetOnceInPhase30) {
  // Code 9 with 30 selects the phase, and the first 19 then sets the writing text and a range of
  // 8.
  play({{9, 0, 30}, {19, 0, 8}});
  EXPECT_EQ(tv4::runState().statusText, IDS_WRITING_PHONE);
  // Code 2 moves the bar from 0 to 1, which makes a reset by the second 19 visible.
  play({{2, 0, 0}, {19, 0, 8}});
  EXPECT_EQ(position(), 1);  // a second 19 does not reset the bar
}

// Code 1000 puts its own notice in the dialog, while the run state must go on naming the text that
// was set before it.
TEST_F(Progress, CompactionKeepsTheStatusTextId) {
  play({{3, 0, 10}, {14, 0, 0}, {1000, 0, 0}});
  EXPECT_EQ(tv4::runState().statusText, IDS_READING_PHONE);
}

// The two buttons must have the effect of codes 1000 and 1001: the start sets a range of 2 with
// the bar at 1, the end moves it to 2.
TEST_F(Progress, HiddenButtonsAreTheLinksWayIn) {
  SendMessageA(dialog_->window(), WM_COMMAND, IDC_COMPACT_START, 0);
  EXPECT_EQ(upper(), 2);
  EXPECT_EQ(position(), 1);
  SendMessageA(dialog_->window(), WM_COMMAND, IDC_COMPACT_END, 0);
  EXPECT_EQ(position(), 2);
}

TEST_F(Progress, HidesAndShowsOnRequest) {
  play({{23, 0, 0}});
  EXPECT_FALSE(IsWindowVisible(dialog_->window()));
  play({{24, 0, 0}});
  EXPECT_TRUE(IsWindowVisible(dialog_->window()));
}

// Uses no fixture, so no dialog exists. The codes must still answer 0, and the 10 they carry must
// not end up as the phase.
TEST(ProgressWithoutDialog, DoesNothing) {
  tv4::setCurrentProgressDialog(nullptr);
  for (int code : {2, 3, 14, 22, 1000}) EXPECT_EQ(ProgressCallback(code, 1, 10), 0);
  EXPECT_EQ(tv4::runState().phase, 0);
}

}  // namespace
