#include "frontend/text.h"

#include "frontend/main_frame.h"
#include "frontend/resource.h"

namespace tv4 {

std::string loadString(UINT id) {
  char buffer[4096] = {};
  const int copied = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

std::string appTitle() { return loadString(IDS_APP_TITLE); }

int messageBoxText(const std::string& text, UINT flags, HWND owner) {
  if (!owner) owner = mainWindow();
  if (owner && !IsWindowEnabled(owner)) owner = GetActiveWindow();
  return MessageBoxA(owner, text.c_str(), appTitle().c_str(), flags);
}

int messageBox(UINT id, UINT flags, HWND owner) { return messageBoxText(loadString(id), flags, owner); }

}  // namespace tv4
