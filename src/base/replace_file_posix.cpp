// Replacing a file whole on POSIX systems (the host build); Windows has replace_file_win.cpp.
// This file is part of the portable library, so it compiles to nothing on Windows.
#if !defined(_WIN32)

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/replace_file.h"
#include "base/scope_exit.h"

namespace tess {

namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  auto temporary = path;
  temporary += "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
  return temporary;
}

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code replaceFileWhole(const std::filesystem::path& path, std::string_view bytes) {
  const auto temporary = temporaryBeside(path);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return lastError();
  bool keep = false;
  ScopeExit cleanUp([&] {
    if (!keep) unlink(temporary.c_str());
  });
  {
    ScopeExit closeFile([&] { close(fd); });
    while (!bytes.empty()) {
      const ssize_t written = write(fd, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return lastError();
      if (written == 0) return std::make_error_code(std::errc::io_error);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fsync(fd) != 0) return lastError();
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) return lastError();
  keep = true;
  // The new directory entry reaches the disk with its folder.
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return {};
}

}  // namespace tess

#endif
