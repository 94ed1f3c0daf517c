// The form that fills the main window: three picture buttons with their captions, Exit and
// Help. Its buttons post their commands to the main window.
#pragma once

#include <windows.h>

#include <array>

#include "base/handles.h"

namespace tv4 {

class FormView {
 public:
  // Creates the form inside `frame`; its size is the frame's new client size.
  bool create(HWND frame);
  HWND window() const { return window_; }
  SIZE size() const;
  void focusFirstButton();

 private:
  struct PictureButton {
    int id;
    const char* name;  // its bitmaps are name + U, D, F and X
    std::array<tess::UniqueGdiObject, 4> bitmaps;
  };

  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void loadPictureButtons();
  void setFonts();
  void drawButton(const DRAWITEMSTRUCT& item);
  void onCommand(int id);

  HWND window_ = nullptr;
  HWND frame_ = nullptr;
  std::array<PictureButton, 4> buttons_{
      {{1005, "SYNCH", {}}, {1006, "SETUP", {}}, {1007, "SETUP", {}}, {1011, "VIEWLOG", {}}}};
  std::array<tess::UniqueGdiObject, 3> fonts_;
};

// Shows the program's help (context 505), or a short text of ours when there is no help file.
void showHelp(HWND owner);

}  // namespace tv4
