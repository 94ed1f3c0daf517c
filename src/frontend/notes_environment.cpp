/*
 * Adds the Notes program folder to this process's PATH when an active engine entry uses Notes. The
 * entries are checked first, so without such an entry neither the registry nor the PATH is
 * touched. Each failure shows its own message before kFailed is returned.
 */
#include "frontend/notes_environment.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "frontend/options.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

constexpr char kNotesApplication[] = "Lotus Notes 5.0";
constexpr char kNotesKey[] = "Software\\Lotus\\Notes\\5.0";
constexpr char kNotesPathValue[] = "Path";

std::string lowered(std::string text) {
  // The unsigned parameter matters: std::tolower is undefined for negative values, which plain
  // char gives for letters above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool usesNotes(Engine& engine) {
  const int count = engine.entryCount();
  for (int i = 0; i < count; ++i) {
    jxsync::EntryRecord entry;
    // A nonzero result means the entry could not be read; it is passed over like an inactive one.
    if (engine.readEntry(i, entry, nullptr) || entry.mode == jxsync::kModeInactive) continue;
    // The engine's text may fill the whole array, and strcmp needs a zero.
    entry.applicationName[sizeof entry.applicationName - 1] = '\0';
    if (std::strcmp(entry.applicationName, kNotesApplication) == 0) return true;
  }
  return false;
}

// Notes' program folder, as its installation recorded it.
std::optional<std::string> notesFolder() {
  tess::UniqueRegKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNotesKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  // This first call asks only for the type and the size.
  if (RegQueryValueExA(key.get(), kNotesPathValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // Registry strings need not end in a zero, so one byte is added; the resize below cuts at the
  // first zero.
  std::string folder(size + 1, '\0');
  if (RegQueryValueExA(key.get(), kNotesPathValue, nullptr, &type, reinterpret_cast<BYTE*>(folder.data()),
                       &size) != ERROR_SUCCESS)
    return std::nullopt;
  folder.resize(std::strlen(folder.c_str()));
  // An empty folder would count as found in any path.
  if (folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace

// "C:\Windows" with "C:\Notes" gives "C:\Windows;c:\notes". Letter case is ignored in the search,
// and a path that has the folder comes back unchanged.
std::string pathWithFolder(const std::string& path, const std::string& folder) {
  const std::string lowerFolder = lowered(folder);
  if (lowered(path).find(lowerFolder) != std::string::npos) return path;
  return path + ";" + lowerFolder;
}

NotesEnvironment prepareNotesEnvironment(Engine& engine) {
  if (!usesNotes(engine)) return NotesEnvironment::kNotNeeded;
  const auto folder = notesFolder();
  if (!folder) {
    messageBox(IDS_NOTES_NOT_INSTALLED, MB_OK | MB_ICONERROR);
    return NotesEnvironment::kFailed;
  }
  const auto path = environmentVariable("PATH");
  // Changes only this process and the children it starts later.
  if (!path || !SetEnvironmentVariableA("PATH", pathWithFolder(*path, *folder).c_str())) {
    FWNLog_Printf(kLogError, "TV4Korvane : cannot add \"%s\" to the PATH", folder->c_str());
    messageBox(IDS_NOTES_NOT_IN_PATH, MB_OK | MB_ICONERROR);
    return NotesEnvironment::kFailed;
  }
  return NotesEnvironment::kReady;
}

}  // namespace tv4
