// File opening with sharing for readers, text writes, copies, folder clean-up and paths.
#include "sdk/support/files.h"

#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "base/handles.h"

namespace {

constexpr std::size_t kMaxPart = 255;
// An empty text with a real address: copies are never handed a null source.
constexpr std::string_view kNothing = "";

}  // namespace

int JXFileOpen(const char* path, int mode, JXFileStatus* status, HANDLE* file, const char* source, int line) {
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  switch (mode) {
    case kJxFileRead:
      break;
    case kJxFileCreate:
      access = GENERIC_WRITE, disposition = CREATE_ALWAYS;
      break;
    case kJxFileAppend:
      access = GENERIC_WRITE, disposition = OPEN_ALWAYS;
      break;
    case kJxFileReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      if (status) *status = {-1, ERROR_INVALID_PARAMETER};
      return -1;
  }
  *file = ::CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (*file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (status) *status = {-1, error};
    JXUTErrSL(source, line, path, static_cast<long>(error), -1);
    return -1;
  }
  if (mode == kJxFileAppend) ::SetFilePointer(*file, 0, nullptr, FILE_END);
  if (status) *status = {0, 0};
  return 0;
}

void JXFileClose(HANDLE* file, const char* source, int line) {
  if (*file == INVALID_HANDLE_VALUE || *file == nullptr) return;
  if (!::CloseHandle(*file)) JXUTErrL(source, line, static_cast<long>(::GetLastError()), -1);
  *file = INVALID_HANDLE_VALUE;
}

int JXFileWriteText(const char* text, HANDLE* file) {
  const std::string_view t(text ? text : "");
  DWORD written = 0;
  if (!::WriteFile(*file, t.data(), static_cast<DWORD>(t.size()), &written, nullptr) || written != t.size())
    return -1;
  return 0;
}

int JXFileExists(const char* path) {
  if (!path || std::string_view(path).size() >= kJxMaxPath) return 0;
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

JXStatus JXUT_CopyFile(const char* source, const char* target) {
  if (::CopyFileA(source, target, FALSE)) return kJxOk;
  return JXUTErrSL("jxutfile", __LINE__, source, static_cast<long>(::GetLastError()), kJxCopyFailed);
}

JXStatus JXRemoveDir(const char* directory, const char* pattern, bool removeDirectory) {
  const std::string search = std::string(directory) + "\\" + pattern;
  JXStatus result = kJxOk;
  WIN32_FIND_DATAA found;
  tess::UniqueFindHandle find(::FindFirstFileA(search.c_str(), &found));
  if (find) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::string file = tess::formatString("%s\\%s", directory, found.cFileName);
      if (!::DeleteFileA(file.c_str())) {
        JXUTErrSL("jxutfile", __LINE__, file.c_str(), static_cast<long>(::GetLastError()), kJxDeleteFailed);
        result = kJxDeleteFailed;
      }
    } while (::FindNextFileA(find.get(), &found));
  }
  if (removeDirectory && !::RemoveDirectoryA(directory)) {
    JXUTErrSL("jxutfile", __LINE__, directory, static_cast<long>(::GetLastError()), kJxRemoveDirFailed);
    if (result == kJxOk) result = kJxRemoveDirFailed;
  }
  return result;
}

void JXMakePath(char* buffer, const char* drive, const char* directory, const char* name,
                const char* extension) {
  std::string path;
  const std::string_view d(drive ? drive : ""), dir(directory ? directory : ""), n(name ? name : ""),
      e(extension ? extension : "");
  if (!d.empty()) {
    path += d;
    if (d.size() < 2 || d[1] != ':') path += ':';
  }
  if (!dir.empty()) {
    path += dir;
    if (dir.back() != '\\' && dir.back() != '/') path += '\\';
  }
  path += n;
  if (!e.empty()) {
    if (e.front() != '.') path += '.';
    path += e;
  }
  tess::copyText({buffer, kJxMaxPath}, path);
}

void JXSplitPath(const char* path, char* drive, char* directory, char* name, char* extension) {
  std::string_view rest(path ? path : "");
  const auto put = [](char* out, std::string_view part, std::size_t limit) {
    if (out) tess::copyText({out, limit + 1}, part.substr(0, limit));
  };
  const auto colon = rest.find(':');
  std::string_view d = kNothing;
  if (colon < 2) {  // a drive letter and its colon, or a colon alone; npos is never below 2
    d = rest.substr(0, colon + 1);
    rest.remove_prefix(colon + 1);
  }
  put(drive, d, 2);
  const auto slash = rest.find_last_of("\\/");
  const std::string_view dir = slash == std::string_view::npos ? kNothing : rest.substr(0, slash + 1);
  rest.remove_prefix(dir.size());
  put(directory, dir, kMaxPart);
  const auto dot = rest.find_last_of('.');
  put(name, rest.substr(0, dot), kMaxPart);
  put(extension, dot == std::string_view::npos ? kNothing : rest.substr(dot), kMaxPart);
}
