#include "uninstall/cleanup.h"

#include <windows.h>

#include <vector>

#include "base/bounded_text.h"
#include "base/handles.h"

namespace tess::uninstall {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveAbsolute(std::string_view path) {
  return path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
         isSeparator(path[2]);
}

bool isUnc(std::string_view path) { return path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]); }

// "C:\" or "\\server\share": a root, which no installation folder may be.
bool isRoot(std::string_view full) {
  if (isDriveAbsolute(full)) return full.size() <= 3;
  std::size_t separators = 0;
  for (std::size_t i = 2; i < full.size(); ++i)
    if (isSeparator(full[i])) ++separators;
  return separators < 2;  // \\server\share\folder has two past the leading pair
}

std::string joined(const std::string& folder, std::string_view name) {
  return formatString("%s\\%.*s", folder.c_str(), static_cast<int>(name.size()), name.data());
}

bool isLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

std::string_view extensionOf(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// Every entry of a folder that matches `pattern`, without "." and "..".
std::vector<WIN32_FIND_DATAA> entries(const std::string& pattern) {
  std::vector<WIN32_FIND_DATAA> found;
  WIN32_FIND_DATAA data{};
  UniqueFindHandle find(FindFirstFileA(pattern.c_str(), &data));
  if (!find) return found;
  do {
    const std::string_view name = data.cFileName;
    if (name != "." && name != "..") found.push_back(data);
  } while (FindNextFileA(find.get(), &data));
  return found;
}

}  // namespace

std::optional<std::string> installationFolder(std::string_view stored) {
  if (stored.empty() || !(isDriveAbsolute(stored) || isUnc(stored))) return std::nullopt;
  const std::string asked(stored);
  const DWORD needed = GetFullPathNameA(asked.c_str(), 0, nullptr, nullptr);
  if (!needed) return std::nullopt;
  std::string full(needed, '\0');
  const DWORD length = GetFullPathNameA(asked.c_str(), needed, full.data(), nullptr);
  if (!length || length >= needed) return std::nullopt;
  full.resize(length);
  while (full.size() > 3 && isSeparator(full.back())) full.pop_back();
  if (isRoot(full)) return std::nullopt;
  return full;
}

void deleteTree(const std::string& folder, const std::string& name) {
  const std::string top = joined(folder, name);
  const DWORD attributes = GetFileAttributesA(top.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (!isLink(attributes)) {
    for (const auto& entry : entries(joined(top, "*.*"))) {
      const std::string_view entryName = entry.cFileName;
      const bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (!directory) {
        DeleteFileA(joined(top, entryName).c_str());
      } else if (isLink(entry.dwFileAttributes)) {
        RemoveDirectoryA(joined(top, entryName).c_str());  // the link, not what it points to
      } else if (entryName.front() != '.') {
        deleteTree(top, std::string(entryName));
      }
    }
  }
  RemoveDirectoryA(top.c_str());
}

void deleteByExtension(const std::string& folder, std::string_view extension) {
  for (const auto& entry : entries(
           joined(folder, formatString("*.%.*s", static_cast<int>(extension.size()), extension.data())))) {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!equalsNoCase(extensionOf(entry.cFileName), extension)) continue;
    DeleteFileA(joined(folder, entry.cFileName).c_str());
  }
}

}  // namespace tess::uninstall
