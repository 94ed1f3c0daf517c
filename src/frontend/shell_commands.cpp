#include "frontend/shell_commands.h"

#include <windows.h>

#include <vector>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "frontend/application.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

constexpr char kVersionBlock[] = "\\StringFileInfo\\040904B0\\";

std::string versionValue(const std::vector<char>& data, const char* name) {
  char* value = nullptr;
  UINT length = 0;
  const std::string query = std::string(kVersionBlock) + name;
  if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
    return {};
  return std::string(tess::fixedText({value, length}));
}

// Fills the two "%s" of `pattern` in turn; text around them stays as it is.
std::string fillTwo(const std::string& pattern, const std::string& first, const std::string& second) {
  std::string out;
  const std::string* values[] = {&first, &second};
  std::size_t used = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (used < 2 && pattern.compare(i, 2, "%s") == 0) {
      out += *values[used++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

INT_PTR CALLBACK aboutProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char pattern[256] = {};
      GetDlgItemTextA(window, IDC_VERSION, pattern, sizeof pattern);
      SetDlgItemTextA(window, IDC_VERSION, versionText(pattern).c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Starts `viewer` on `file`, both quoted; false when it does not start.
bool startViewer(const std::string& viewer, const std::string& file) {
  std::string commandLine = "\"" + viewer + "\" \"" + file + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(viewer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

std::string versionText(const std::string& pattern) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  char shortPath[MAX_PATH] = {};
  if (!GetShortPathNameA(path, shortPath, MAX_PATH)) tess::copyText(shortPath, path);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(shortPath, &handle);
  std::vector<char> data(size);
  if (!size || !GetFileVersionInfoA(shortPath, 0, size, data.data())) return fillTwo(pattern, "", "");
  return fillTwo(pattern, versionValue(data, "ProductVersion"), versionValue(data, "PrivateBuild"));
}

void showAboutBox(HWND owner) {
  DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_ABOUTBOX), owner, aboutProc, 0);
}

void viewLog() {
  const std::string path = options().programFolder + loadString(IDS_DATA_FOLDER) + loadString(IDS_LOG_NAME);
  WIN32_FILE_ATTRIBUTE_DATA file{};
  const bool present = GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file) &&
                       !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                       (file.nFileSizeLow || file.nFileSizeHigh);
  if (!present) {
    messageBox(IDS_NO_LOG, MB_OK | MB_ICONWARNING);
    return;
  }
  for (const auto& viewer : options().logViewers)
    if (startViewer(viewer, path)) return;
  FWNLog_Printf(kLogError, "TV4Korvane : no viewer started for \"%s\"", path.c_str());
  messageBox(IDS_NO_VIEWER, MB_OK | MB_ICONWARNING);
}

}  // namespace tv4
