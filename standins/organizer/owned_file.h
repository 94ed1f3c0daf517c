// A move-only owner of a Win32 file handle, closed when it goes.
#pragma once

#include <windows.h>

#include <utility>

namespace tess::orgstandin {

// Uses INVALID_HANDLE_VALUE as the one empty state, which moves leave behind in their source, so
// that a handle has one owner to close it, while get() lends it without giving it up.
class OwnedFile {
 public:
  OwnedFile() = default;
  explicit OwnedFile(HANDLE handle) : handle_(handle) {}
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  OwnedFile(OwnedFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  OwnedFile& operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~OwnedFile() { reset(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    // The member is emptied before CloseHandle runs, so a second reset() finds nothing to close.
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace tess::orgstandin
