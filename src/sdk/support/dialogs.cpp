// The password prompt dialog and the window helpers it uses.
#include "sdk/support/dialogs.h"

#include <cctype>
#include <string>

#include "base/bounded_text.h"
#include "base/lazy.h"
#include "sdk/support/files.h"
#include "sdk/support/messages.h"

namespace {

constexpr char kHelpProperty[] = "HelpNo";
constexpr UINT kHelpContextMessage = 1231;
constexpr int kPromptHelpContext = 78;
constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr int kMsgTitleFile = 4521, kMsgTitleTemporary = 4549, kMsgTextFile = 4540;
constexpr int kMsgTitleSecond = 4539, kMsgTextSecond = 4541, kMsgTitleThird = 4547, kMsgTextThird = 4548;
constexpr std::size_t kMessageSize = 512;

std::string message(JXPasswordPrompt* prompt, int number, const char* argument = "") {
  char text[kMessageSize];
  JXLoadMsg(&prompt->module, number, text, sizeof text, {argument});
  return text;
}

void setUpPrompt(HWND dialog, JXPasswordPrompt* prompt) {
  std::string title, text;
  switch (prompt->mode) {
    case kJxPromptFilePassword: {
      char name[256] = {}, extension[256] = {};
      JXSplitPath(prompt->dataFile, nullptr, nullptr, name, extension);
      std::string file = std::string(name) + extension;
      for (auto& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool temporary = tess::equalsNoCase(extension, ".TMP");
      title = temporary ? message(prompt, kMsgTitleTemporary) : message(prompt, kMsgTitleFile, file.c_str());
      text = message(prompt, kMsgTextFile);
      break;
    }
    case kJxPromptSecond:
      title = message(prompt, kMsgTitleSecond);
      text = message(prompt, kMsgTextSecond);
      ::ShowWindow(::GetDlgItem(dialog, kJxPasswordEdit), SW_HIDE);
      ::ShowWindow(::GetDlgItem(dialog, kJxPasswordEdit2), SW_SHOW);
      ::SetDlgItemTextA(dialog, kJxPasswordEdit2, prompt->answer);
      break;
    default:
      title = message(prompt, kMsgTitleThird);
      text = message(prompt, kMsgTextThird);
  }
  ::SetWindowTextA(dialog, title.c_str());
  ::SetDlgItemTextA(dialog, kJxPasswordText, text.c_str());
  ::SendDlgItemMessageA(dialog, kJxPasswordEdit, EM_LIMITTEXT, kJxMaxPassword, 0);
  ::SendDlgItemMessageA(dialog, kJxPasswordEdit2, EM_LIMITTEXT, kJxMaxPassword, 0);
}

// Made with the first prompt of each load of the library.
struct PromptBackground {
  HBRUSH brush = ::CreateSolidBrush(kBackground);
};
tess::Lazy<PromptBackground> g_promptBackground;

INT_PTR CALLBACK promptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const HBRUSH background = g_promptBackground.get().brush;
  auto* prompt = reinterpret_cast<JXPasswordPrompt*>(::GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      prompt = reinterpret_cast<JXPasswordPrompt*>(lParam);
      if (prompt->mode < kJxPromptFilePassword || prompt->mode > kJxPromptThird) {
        ::EndDialog(dialog, -1);
        return TRUE;
      }
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      JXCenterWindow(prompt->owner, dialog, true);
      JXSetHelpContext(dialog, kPromptHelpContext);
      setUpPrompt(dialog, prompt);
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      ::SetBkColor(reinterpret_cast<HDC>(wParam), kBackground);
      return reinterpret_cast<INT_PTR>(background);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          const int edit = prompt->mode == kJxPromptSecond ? kJxPasswordEdit2 : kJxPasswordEdit;
          ::GetDlgItemTextA(dialog, edit, prompt->answer, sizeof prompt->answer);
          ::EndDialog(dialog, 0);
          return TRUE;
        }
        case IDCANCEL:
          ::EndDialog(dialog, kJxCancelled);
          return TRUE;
        case kJxPasswordHelp:
          JXShowHelp(dialog, prompt->helpFile);
          return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      JXRemoveHelpContext(dialog);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

JXStatus JXPromptPassword(JXEnvContext* context, JXPasswordPrompt* prompt) {
  return JXPromptDialog(context, prompt, kJxPromptFilePassword);
}

JXStatus JXPromptDialog(JXEnvContext* context, JXPasswordPrompt* prompt, int mode) {
  if (context->optionFlags & kJxOptionUnattended) return kJxCancelled;
  tess::copyText(prompt->helpFile, tess::fixedText(context->helpFile));
  prompt->mode = static_cast<std::int16_t>(mode);
  const HWND progress = context->progressDialog;
  if (progress) ::EnableWindow(progress, FALSE);
  const INT_PTR result = ::DialogBoxParamA(prompt->module, "PASSWORD", prompt->owner, promptProc,
                                           reinterpret_cast<LPARAM>(prompt));
  // The progress dialog comes back in every case: a cancelled prompt must not leave it dead.
  if (progress) ::EnableWindow(progress, TRUE);
  if (result != 0) return static_cast<JXStatus>(result);
  if (progress) ::SetFocus(progress);
  return kJxOk;
}

void JXCenterWindow(HWND parent, HWND window, bool keepOnScreen) {
  RECT outer, inner;
  ::GetWindowRect(parent ? parent : ::GetDesktopWindow(), &outer);
  ::GetWindowRect(window, &inner);
  const int width = inner.right - inner.left, height = inner.bottom - inner.top;
  int x = (outer.left + outer.right - width) / 2;
  int y = (outer.top + outer.bottom - height) / 2;
  if (keepOnScreen) {
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    if (x + width > desktop.right) x = desktop.right - width;
    if (y + height > desktop.bottom) y = desktop.bottom - height;
    if (x < desktop.left) x = desktop.left;
    if (y < desktop.top) y = desktop.top;
  }
  ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void JXSetHelpContext(HWND window, int helpContext) {
  ::SetPropA(window, kHelpProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(helpContext)));
  if (const HWND parent = ::GetParent(window)) ::SendMessageA(parent, kHelpContextMessage, helpContext, 0);
}

void JXShowHelp(HWND window, const char* helpFile) {
  const auto context = static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropA(window, kHelpProperty)));
  if (context > 0 && helpFile && *helpFile)
    ::WinHelpA(window, helpFile, HELP_CONTEXT, static_cast<ULONG_PTR>(context));
}

void JXRemoveHelpContext(HWND window) { ::RemovePropA(window, kHelpProperty); }
