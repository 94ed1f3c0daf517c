/*
 * Shows the settings dialog and edits a copy of the entries, which replaces the caller's list only
 * on OK. The dialog procedure fills the controls when the dialog opens and reads them back when OK
 * is pressed. Each row stands for a fixed section, and the row number is added to the base
 * identifiers to find its controls.
 */
#include "mapping_dialog.h"

#include <string>

#include "jxsync_resources.h"

namespace tess::jxsync {
namespace {

constexpr int kRows = 3;
// The order must agree with the rows of the dialog template: contacts, to-dos, appointments.
constexpr std::int16_t kRowSections[kRows] = {3, 4, 0};
// The position in this list is stored as the mode, so the order must follow EntryMode.
constexpr const char* kModeNames[] = {"Off", "Import", "Synchronize"};

struct DialogState {
  std::vector<Entry>* entries;
  const char* title;
};

// The first entry of a section wins; a duplicate further on is neither shown nor changed. Null
// when the section has no entry.
Entry* entryOfRow(std::vector<Entry>& entries, int row) {
  for (auto& e : entries)
    if (e.sectionType == kRowSections[row]) return &e;
  return nullptr;
}

void fill(HWND dialog, std::vector<Entry>& entries) {
  for (int row = 0; row < kRows; ++row) {
    Entry* e = entryOfRow(entries, row);
    const HWND app = GetDlgItem(dialog, IDC_JXSYNC_APPLICATION + row);
    const HWND mode = GetDlgItem(dialog, IDC_JXSYNC_MODE + row);
    // An application name that is not in the table shows as the first one, and OK then stores that
    // one.
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(std::size(kApplications)); ++i) {
      SendMessageA(app, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kApplications[i].name));
      if (e && e->application == kApplications[i].name) chosen = i;
    }
    SendMessageA(app, CB_SETCURSEL, chosen, 0);
    for (const char* name : kModeNames) SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(mode, CB_SETCURSEL, e ? e->mode : std::uint16_t{kModeOff}, 0);
    SetDlgItemTextA(dialog, IDC_JXSYNC_DATA_FILE + row, e ? e->dataFile.c_str() : "");
  }
}

void take(HWND dialog, std::vector<Entry>& entries) {
  for (int row = 0; row < kRows; ++row) {
    Entry* e = entryOfRow(entries, row);
    if (!e) {
      // Adding may move the vector's storage, so the pointer is taken from the new last element.
      // No pointer from an earlier row is in use by then.
      entries.push_back({});
      e = &entries.back();
      e->sectionType = kRowSections[row];
    }
    const auto app = SendDlgItemMessageA(dialog, IDC_JXSYNC_APPLICATION + row, CB_GETCURSEL, 0, 0);
    // With nothing selected the control answers CB_ERR, which is -1, and the entry keeps its
    // application. The mode below is treated alike.
    if (app >= 0 && app < static_cast<LRESULT>(std::size(kApplications)))
      e->application = kApplications[app].name;
    const auto mode = SendDlgItemMessageA(dialog, IDC_JXSYNC_MODE + row, CB_GETCURSEL, 0, 0);
    if (mode >= kModeOff && mode <= kModeSynchronise) e->mode = static_cast<std::uint16_t>(mode);
    char file[MAX_PATH] = {};
    GetDlgItemTextA(dialog, IDC_JXSYNC_DATA_FILE + row, file, MAX_PATH);
    e->dataFile = file;
  }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<DialogState*>(lParam);
      // Kept in the dialog so that later messages find the state. It lives on the stack of
      // runMappingDialog, which does not return before the modal dialog has ended.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (state->title && *state->title) SetWindowTextA(dialog, state->title);
      fill(dialog, *state->entries);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        take(dialog, *state->entries);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool runMappingDialog(HINSTANCE module, HWND owner, const char* title, std::vector<Entry>& entries) {
  std::vector<Entry> edited = entries;
  DialogState state{&edited, title};
  const INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_JXSYNC_SETTINGS), owner, dialogProc,
                                         reinterpret_cast<LPARAM>(&state));
  // Covers Cancel as well as a dialog that could not be created, for which the result is -1.
  if (result != IDOK) return false;
  entries = edited;
  return true;
}

}  // namespace tess::jxsync
