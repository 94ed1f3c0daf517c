/*
 * Builds the button form as a dialog owned by the main window, paints its picture buttons, and
 * turns clicks into commands posted to the frame. create() makes the window first, because the
 * bitmaps and fonts are then fitted to its controls. The dialog procedure reaches the object
 * through DWLP_USER. The object owns the bitmaps and fonts that the controls show, so it must
 * outlive the dialog.
 */
#include "frontend/form_view.h"

#include <string>

#include "base/bounded_text.h"
#include "frontend/application.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

constexpr DWORD kHelpContext = 505;
constexpr char kHelpExtension[] = ".HLP";

// These values index both kStateSuffix and a button's bitmaps, so all three must keep the same
// order.
enum BitmapState { kUp, kDown, kFocused, kDisabled };
constexpr char kStateSuffix[] = {'U', 'D', 'F', 'X'};

// Where each form button sends the main window.
struct ButtonCommand {
  int control;
  UINT command;
};
// Help has no row, since onCommand handles it without the main window's commands.
constexpr ButtonCommand kButtonCommands[] = {
    {IDC_EXIT, ID_APP_EXIT},           {IDC_SYNCH, ID_FILE_SYNCHRONIZE},
    {IDC_MAPPING, ID_OPTIONS_MAPPING}, {IDC_SETUP, ID_OPTIONS_CONNECTION},
    {IDC_VIEWLOG, ID_VIEW_LOG},        {IDC_PHONE_OPTIONS, ID_OPTIONS_PHONE},
};

// The hidden statics' fonts: a new face and height on each one's own font.
struct StaticFont {
  int control;
  const char* face;
  int points;
};
// The row number is also the index into fonts_, which has three slots; a fourth row needs a larger
// array.
constexpr StaticFont kStaticFonts[] = {
    {IDC_REGISTERED_SIGN, "Frutiger", 12},
    {IDC_TITLE_TEXT, "Frutiger", 20},
    {IDC_TM_SIGN, "Times New Roman", 10},
};

// The parts are joined without a separator, so programFolder has to end with one.
std::string helpFile() { return options().programFolder + loadString(IDS_HELP_NAME) + kHelpExtension; }

}  // namespace

// The text box appears both when the file is missing and when WinHelp refuses to open it.
void showHelp(HWND owner) {
  const std::string file = helpFile();
  if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES &&
      WinHelpA(owner, file.c_str(), HELP_CONTEXT, kHelpContext))
    return;
  MessageBoxA(owner, loadString(IDS_HELP_TEXT).c_str(), loadString(IDS_HELP_TITLE).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

bool FormView::create(HWND frame) {
  frame_ = frame;
  // `this` travels to WM_INITDIALOG as its lParam. Messages during this call arrive before window_
  // is set.
  window_ = CreateDialogParamA(instance(), MAKEINTRESOURCEA(IDD_FORM), frame, dialogProc,
                               reinterpret_cast<LPARAM>(this));
  if (!window_) return false;
  loadPictureButtons();
  setFonts();
  ShowWindow(window_, SW_SHOW);
  return true;
}

SIZE FormView::size() const {
  RECT area{};
  GetWindowRect(window_, &area);
  return {area.right - area.left, area.bottom - area.top};
}

void FormView::focusFirstButton() { SetFocus(GetDlgItem(window_, IDC_SYNCH)); }

void FormView::loadPictureButtons() {
  for (auto& button : buttons_) {
    // For "SYNCH" this loads SYNCHU, SYNCHD, SYNCHF and SYNCHX. A bitmap that is not found leaves
    // its slot empty, which drawButton allows for.
    for (int state = kUp; state <= kDisabled; ++state) {
      const std::string name = std::string(button.name) + kStateSuffix[state];
      button.bitmaps[state].reset(LoadImageA(instance(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    }
    // A picture button takes the size of its bitmap.
    BITMAP bitmap{};
    if (button.bitmaps[kUp] && GetObjectA(button.bitmaps[kUp].get(), sizeof bitmap, &bitmap))
      SetWindowPos(GetDlgItem(window_, button.id), nullptr, 0, 0, bitmap.bmWidth, bitmap.bmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormView::setFonts() {
  const HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  for (std::size_t i = 0; i < std::size(kStaticFonts); ++i) {
    const HWND control = GetDlgItem(window_, kStaticFonts[i].control);
    LOGFONTA font{};
    const auto current = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    // A control that reports no font of its own keeps its look, because there is nothing to derive
    // the new one from.
    if (!current || !GetObjectA(current, sizeof font, &font)) continue;
    // A negative height means the character height without internal leading. At 96 pixels per
    // inch, 20 points become 20 * 96 / 72, rounded to 27, so -27 is stored.
    font.lfHeight = -MulDiv(kStaticFonts[i].points, pixelsPerInch, 72);
    // Zero lets the system choose a width that suits the new height; the old font's width would
    // distort it.
    font.lfWidth = 0;
    tess::copyText(font.lfFaceName, kStaticFonts[i].face);
    fonts_[i].reset(CreateFontIndirectA(&font));
    if (fonts_[i]) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[i].get()), FALSE);
  }
}

void FormView::drawButton(const DRAWITEMSTRUCT& item) {
  for (const auto& button : buttons_) {
    if (button.id != static_cast<int>(item.CtlID)) continue;
    BitmapState state = kUp;
    // The order matters: a pressed button normally has the focus too, so testing the focus first
    // would hide the pressed picture.
    if (item.itemState & ODS_DISABLED)
      state = kDisabled;
    else if (item.itemState & ODS_SELECTED)
      state = kDown;
    else if (item.itemState & ODS_FOCUS)
      state = kFocused;
    // A missing state picture falls back to the raised one; without that either, nothing is drawn.
    HGDIOBJ bitmap = button.bitmaps[state] ? button.bitmaps[state].get() : button.bitmaps[kUp].get();
    if (!bitmap) return;
    const HDC memory = CreateCompatibleDC(item.hDC);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
           item.rcItem.bottom - item.rcItem.top, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before that is deleted, since it is kept for the
    // next drawing.
    SelectObject(memory, old);
    DeleteDC(memory);
    return;
  }
}

void FormView::onCommand(int id) {
  if (id == IDC_HELP_BUTTON) {
    showHelp(frame_);
    return;
  }
  // Posted, not sent, so the dialog procedure returns before a command opens windows of its own.
  for (const auto& [control, command] : kButtonCommands)
    if (control == id) PostMessageA(frame_, WM_COMMAND, command, 0);
}

INT_PTR CALLBACK FormView::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, and some messages arrive before that.
  auto* self = reinterpret_cast<FormView*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      return FALSE;  // the frame sets the focus when it is shown
    case WM_DRAWITEM:
      if (self) self->drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // Other notifications from controls are dropped. A zero lParam marks a command that no
      // control sent.
      if (self && (HIWORD(wParam) == BN_CLICKED || lParam == 0)) self->onCommand(LOWORD(wParam));
      return TRUE;
    case WM_HELP:
      if (self) showHelp(self->frame_);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace tv4
