// Replacing a file whole on Windows: the move with write-through returns only once the new
// directory entry is on the disk.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "base/handles.h"
#include "base/replace_file.h"
#include "base/scope_exit.h"

namespace tess {

namespace {

// A name beside `path` that no other writer in this or another process picks at the same time.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  auto temporary = path;
  temporary += L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
  return temporary;
}

std::error_code lastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

}  // namespace

std::error_code replaceFileWhole(const std::filesystem::path& path, std::string_view bytes) {
  const auto temporary = temporaryBeside(path);
  // Declared before the file, so that the file is closed before its removal.
  ScopeExit removeTemporary([&] { DeleteFileW(temporary.c_str()); });
  UniqueFileHandle file(
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const auto error = lastError();
    removeTemporary.dismiss();  // it was never made, and the name may be someone else's
    return error;
  }

  constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), piece, &written, nullptr)) return lastError();
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file.get())) return lastError();
  file.reset();

  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  removeTemporary.dismiss();
  return {};
}

}  // namespace tess
