// Uninstall.dll: unregisters the product's components, deletes the engine's data folders and
// removes the leftover data, configuration and log files of the installation folder.
// It keeps no state, writes no log and shows no message.
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "base/handles.h"
#include "base/proc_address.h"
#include "contracts/fwnregdll.h"
#include "contracts/uninstall.h"
#include "uninstall/cleanup.h"

namespace {

using tess::uninstall::deleteByExtension;
using tess::uninstall::deleteTree;

// The App Paths value holds at most this many characters, its terminating zero included.
constexpr DWORD kMaxFolderChars = MAX_PATH;

// Unregistered in this order, each only when it is there.
constexpr std::array kRegisteredFiles = {"FWNXLATOR.dll", "TRQServer.dll", "Brackwater.fil", "jxx_exp.fil",
                                         "jxxmarsh.dll"};
constexpr std::array kDataFolders = {"JXDATA", "JXDATA.CFG"};
constexpr std::array kLeftoverExtensions = {"bak", "cfg", "caf", "psf", "log", "ini"};

// The stored installation folder, or nothing when there is none or it cannot be read whole.
// It is read as the registry keeps it, in UTF-16, so that a value stored without its zero is
// seen as such rather than quietly completed.
std::optional<std::string> storedFolder() {
  tess::UniqueRegKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return std::nullopt;
  wchar_t buffer[kMaxFolderChars] = {};
  DWORD type = 0;
  DWORD size = sizeof buffer;
  if (RegQueryValueExW(key.get(), kAppPathsFolderValueW, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                       &size) != ERROR_SUCCESS)
    return std::nullopt;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t) || size % sizeof(wchar_t))
    return std::nullopt;
  const DWORD length = size / sizeof(wchar_t) - 1;
  if (buffer[length] != L'\0') return std::nullopt;

  // The rest of the product works in the ANSI code page: a folder it cannot name is left alone.
  char folder[kMaxFolderChars * 2] = {};
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, buffer, static_cast<int>(length),
                                        folder, sizeof folder - 1, nullptr, &lossy);
  if (lossy || (length && !bytes)) return std::nullopt;
  return std::string(folder, static_cast<std::size_t>(bytes));
}

bool isFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void unregister(const std::string& folder, const std::string& path) {
  const std::string helper = folder + "\\" + kFwnRegDllName;
  tess::UniqueModule library(LoadLibraryExA(helper.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return;
  const auto unregisterDll = tess::procAddress<FWNUnRegisterDllFn>(library.get(), kFwnUnRegisterDllExport);
  if (unregisterDll) unregisterDll(path.c_str());
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

extern "C" LONG WINAPI UninstInitialize(DWORD, DWORD, DWORD) {
  const auto stored = storedFolder();
  if (!stored) return 0;
  const auto folder = tess::uninstall::installationFolder(*stored);
  if (!folder) return 0;

  for (const char* name : kRegisteredFiles) {
    const std::string path = *folder + "\\" + name;
    if (isFile(path)) unregister(*folder, path);
  }
  for (const char* name : kDataFolders) deleteTree(*folder, name);
  for (const char* extension : kLeftoverExtensions) deleteByExtension(*folder, extension);
  return 0;
}

extern "C" LONG WINAPI UninstUnInitialize(DWORD, DWORD, DWORD) { return 0; }
