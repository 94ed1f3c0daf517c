#include "frontend/progress.h"

#include <commctrl.h>

#include <algorithm>

#include "frontend/application.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

// Progress codes: sent by the engine and the translators, 1000 and 1001 by the phone link
// through the dialog's hidden buttons.
enum ProgressCode : int {
  kStep = 2,
  kSectionStart = 3,
  kSectionNext = 5,
  kPhase = 9,
  kShowPhaseText = 14,
  kRange = 15,
  kWritingRange = 19,
  kRecordDone = 20,
  kCheckCancel = 22,
  kHideDialog = 23,
  kShowDialog = 24,
  kPreparing = 25,
  kCompactStart = 1000,
  kCompactEnd = 1001,
};

RunState g_runState;
ProgressDialog* g_dialog = nullptr;

UINT phaseText(int phase) {
  switch (phase) {
    case kPhaseReadingPhone:
      return IDS_READING_PHONE;
    case kPhaseReadingOther:
      return IDS_READING_OTHER;
    case kPhaseComparing:
      return IDS_COMPARING;
    case kPhaseWritingOther:
      return IDS_WRITING_OTHER;
    default:
      return 0;
  }
}

void showStatus(ProgressDialog& dialog, UINT id) {
  g_runState.statusText = static_cast<int>(id);
  dialog.setText(loadString(id));
  dialog.resetPosition();
}

void passCancelToEngine(const ProgressDialog& dialog) {
  if (!dialog.cancelled() || !g_runState.engineWindow) return;
  const HWND engine = reinterpret_cast<HWND>(static_cast<INT_PTR>(g_runState.engineWindow));
  SendMessageA(engine, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void handle(ProgressDialog& dialog, int code, int value1, int value2) {
  switch (code) {
    case kStep:
    case kCompactEnd:
      dialog.step(1);
      break;
    case kSectionStart:
    case kSectionNext:
      g_runState.engineWindow = value1;
      g_runState.phase = value2;
      if (dialog.cancelled())
        passCancelToEngine(dialog);
      else
        dialog.bringToTop();
      break;
    case kPhase:
      g_runState.phase = value2;
      break;
    case kShowPhaseText:
      if (const UINT id = phaseText(g_runState.phase))
        showStatus(dialog, id);
      else
        g_runState.statusText = kNoStatusText;
      break;
    case kRange:
      dialog.setRange(value2);
      break;
    case kWritingRange:
      if (g_runState.phase == kPhaseComparing && g_runState.statusText != IDS_WRITING_PHONE)
        showStatus(dialog, IDS_WRITING_PHONE);
      dialog.setRange(value2);
      break;
    case kRecordDone:
      if (g_runState.phase > kPhaseReadingOther) dialog.step(1);
      break;
    case kCheckCancel:
      passCancelToEngine(dialog);
      break;
    case kHideDialog:
      dialog.sendToBottom();
      break;
    case kShowDialog:
      ShowWindow(dialog.window(), SW_SHOW);
      dialog.bringToTop();
      break;
    case kPreparing:
      showStatus(dialog, IDS_PREPARING);
      break;
    case kCompactStart:
      dialog.setText(loadString(IDS_PHONE_BUSY));  // the status text id stays as it was
      dialog.resetPosition();
      dialog.setRange(2);
      dialog.step(1);
      break;
    default:
      break;  // codes that the dialog does not show
  }
}

}  // namespace

RunState& runState() { return g_runState; }
void resetRunState() { g_runState = RunState{}; }

ProgressDialog* currentProgressDialog() { return g_dialog; }
void setCurrentProgressDialog(ProgressDialog* dialog) { g_dialog = dialog; }

ProgressDialog::ProgressDialog(HWND owner) : owner_(owner) {
  if (owner_) EnableWindow(owner_, FALSE);
  window_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PROGRESS), owner_, dialogProc,
                               reinterpret_cast<LPARAM>(this));
  if (!window_) return;
  bar_ = GetDlgItem(window_, IDC_PROGRESS_BAR);
  setRange(upper_);
  centre();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
}

ProgressDialog::~ProgressDialog() {
  if (owner_) EnableWindow(owner_, TRUE);
  if (window_) DestroyWindow(window_);
  if (owner_ && IsWindowVisible(owner_)) SetForegroundWindow(owner_);
}

void ProgressDialog::centre() {
  RECT area{};
  if (owner_ && !IsIconic(owner_) && IsWindowVisible(owner_))
    GetWindowRect(owner_, &area);
  else
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT own{};
  GetWindowRect(window_, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  const int x = area.left + (area.right - area.left - width) / 2;
  const int y = area.top + (area.bottom - area.top - height) / 2;
  SetWindowPos(window_, nullptr, std::max(0, x), std::max(0, y), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressDialog::setText(const std::string& text) {
  text_ = text;
  if (window_) SetDlgItemTextA(window_, IDC_STATUS, text_.c_str());
}

void ProgressDialog::setTitle(const std::string& title) {
  title_ = title;
  if (window_) SetWindowTextA(window_, title_.c_str());
}

void ProgressDialog::setRange(int upper) {
  upper_ = std::max(0, upper);
  position_ = std::min(position_, upper_);
  if (bar_) SendMessageA(bar_, PBM_SETRANGE32, 0, upper_);
  if (bar_) SendMessageA(bar_, PBM_SETPOS, position_, 0);
}

void ProgressDialog::resetPosition() {
  position_ = 0;
  if (bar_) SendMessageA(bar_, PBM_SETPOS, 0, 0);
}

void ProgressDialog::step(int count) {
  position_ = std::clamp(position_ + count, 0, upper_);
  if (bar_) SendMessageA(bar_, PBM_SETPOS, position_, 0);
}

void ProgressDialog::bringToTop() {
  if (window_) SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ProgressDialog::sendToBottom() {
  if (!window_) return;
  SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(window_, SW_HIDE);
}

bool ProgressDialog::pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    dispatchMessage(message);
  }
  return true;
}

INT_PTR CALLBACK ProgressDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ProgressDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND:
      if (!self) return FALSE;
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          self->cancelled_ = 1;
          return TRUE;  // the dialog stays until the engine ends
        case IDC_COMPACT_START:
          ProgressCallback(kCompactStart, 0, 0);
          return TRUE;
        case IDC_COMPACT_END:
          ProgressCallback(kCompactEnd, 0, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace tv4

extern "C" int WINAPI ProgressCallback(int code, int value1, int value2) {
  using namespace tv4;
  ProgressDialog* dialog = currentProgressDialog();
  if (!dialog || !dialog->window()) return 0;  // registered for a run only; nothing to show outside one
  const auto pumpWhenVisible = [] {
    ProgressDialog* current = currentProgressDialog();
    if (current && IsWindowVisible(current->window())) ProgressDialog::pumpMessages();
  };
  pumpWhenVisible();
  // The pump may have ended the run's dialog; look it up again.
  dialog = currentProgressDialog();
  if (dialog) handle(*dialog, code, value1, value2);
  pumpWhenVisible();
  return 0;
}
