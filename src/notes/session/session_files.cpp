// The files and the environment a Notes session starts from: paths, PATH, the private copy of
// the user's Notes.ini.
#include <windows.h>

#include <string>
#include <vector>

#include "base/profile_file.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "sdk/support/files.h"

namespace tess::notes {
namespace {

constexpr char kNotesIni[] = "Notes.ini";
constexpr char kPasswordAddIn[] = "jxx_lnts_pwd";

// A multibyte-aware search: a match may not start on the trail byte of a double-byte character.
bool pathHolds(const std::string& path, const std::string& directory) {
  for (std::size_t at = 0; at + directory.size() <= path.size();) {
    if (path.compare(at, directory.size(), directory) == 0) {
      const std::size_t end = at + directory.size();
      if (end == path.size() || path[end] == ';') return true;
    }
    at += ::IsDBCSLeadByte(static_cast<BYTE>(path[at])) && at + 1 < path.size() ? 2 : 1;
  }
  return false;
}

std::string windowsDirectory() {
  std::vector<char> buffer(MAX_PATH);
  UINT length = ::GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
  }
  return std::string(buffer.data(), length < buffer.size() ? length : 0);
}

}  // namespace

std::optional<std::string> BuildPath(const std::string& directory, const std::string& name) {
  if (directory.empty() && name.empty()) return std::nullopt;
  std::string folder = directory;
  if (!folder.empty() && folder.find('.') == std::string::npos && folder.back() != '\\') folder += '\\';
  // Whatever follows the last backslash is a file name, not part of the folder.
  const auto lastSlash = folder.find_last_of('\\');
  if (lastSlash != std::string::npos)
    folder.resize(lastSlash + 1);
  else if (folder.size() >= 2 && folder[1] == ':')
    folder.resize(2);
  else
    folder.clear();
  if (!name.empty() && name.front() == '\\' && !folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder + name;
}

std::string translatorConfigPath(const std::string& configDir) {
  return withBackslash(configDir) + "JXX_LNTS.CFG";
}

bool PrependPath(const std::string& directory) {
  const DWORD needed = ::GetEnvironmentVariableA("PATH", nullptr, 0);
  std::string path;
  if (needed > 0) {
    path.resize(needed);
    const DWORD length = ::GetEnvironmentVariableA("PATH", path.data(), needed);
    path.resize(length < needed ? length : 0);
  }
  if (path.size() >= directory.size() && pathHolds(path, directory)) return true;
  const std::string changed = path.empty() ? directory + ";" : directory + ";" + path;
  return ::SetEnvironmentVariableA("PATH", changed.c_str()) != 0;
}

JXStatus CopyNotesIni(const NotesConfig& config, const std::string& target) {
  std::string source = withBackslash(config.readString("Settings", "NotesINI", "")) + kNotesIni;
  if (!JXFileExists(source.c_str())) {
    source = withBackslash(windowsDirectory()) + kNotesIni;
    if (!JXFileExists(source.c_str())) return kJxNotesIniMissing;
  }
  if (const JXStatus copied = JXUT_CopyFile(source.c_str(), target.c_str()); copied != kJxOk)
    return JXUTErrL(kSourceApi, 4350, copied, -1);
  ProfileFile(target).write("Notes", "EXTMGR_ADDINS", kPasswordAddIn);
  ProfileFile::flush();
  return kJxOk;
}

}  // namespace tess::notes
