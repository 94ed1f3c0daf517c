// The password prompt and the small window helpers: centring and context help.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_context.h"

// What the password prompt is given and gives back. Its template "PASSWORD" and its texts come
// from `module`: edit 4101, help button 4102, prompt text 4103, second edit 4104.
struct JXPasswordPrompt {
  HMODULE module;
  HWND owner;
  char optionDir[260];
  char helpFile[260];
  char dataFile[260];
  char answer[25];  // at most 24 characters and the terminator
  std::int16_t mode;
};

enum JXPromptMode : std::int16_t { kJxPromptFilePassword = 0, kJxPromptSecond = 1, kJxPromptThird = 2 };

inline constexpr int kJxPasswordEdit = 4101;
inline constexpr int kJxPasswordHelp = 4102;
inline constexpr int kJxPasswordText = 4103;
inline constexpr int kJxPasswordEdit2 = 4104;
inline constexpr int kJxMaxPassword = 24;

JXStatus JXPromptPassword(JXEnvContext* context, JXPasswordPrompt* prompt);
// 0, 4017 when cancelled or unattended, or the dialog's own failure.
JXStatus JXPromptDialog(JXEnvContext* context, JXPasswordPrompt* prompt, int mode);

void JXCenterWindow(HWND parent, HWND window, bool keepOnScreen);
void JXSetHelpContext(HWND window, int helpContext);
void JXShowHelp(HWND window, const char* helpFile);
void JXRemoveHelpContext(HWND window);
