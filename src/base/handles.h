// Move-only owners of Win32 handles: each frees its handle once, in its destructor.
#pragma once

#include <windows.h>

#include <utility>

#include "base/scope_exit.h"

namespace tess {

// Traits name a handle type, its "none" value and how it is freed.
template <typename Traits>
class UniqueHandle {
 public:
  using T = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(T handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  T get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::invalid(); }

  // The address of the slot, for APIs that return a handle through an out parameter.
  T* put() {
    reset();
    return &handle_;
  }

  T release() { return std::exchange(handle_, Traits::invalid()); }

  void reset(T handle = Traits::invalid()) {
    const T old = std::exchange(handle_, handle);
    if (old != Traits::invalid()) Traits::close(old);
  }

 private:
  T handle_ = Traits::invalid();
};

namespace handle_traits {
template <typename H, void (*Close)(H)>
struct NullIsNone {
  using Type = H;
  static H invalid() { return nullptr; }
  static void close(H h) { Close(h); }
};
template <void (*Close)(HANDLE)>
struct InvalidValueIsNone {
  using Type = HANDLE;
  static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) { Close(h); }
};

inline void closeHandle(HANDLE h) { ::CloseHandle(h); }
inline void closeKey(HKEY k) { ::RegCloseKey(k); }
inline void freeModule(HMODULE m) { ::FreeLibrary(m); }
inline void findClose(HANDLE h) { ::FindClose(h); }
inline void globalFree(HGLOBAL g) { ::GlobalFree(g); }
inline void localFree(HLOCAL l) { ::LocalFree(l); }
inline void destroyWindow(HWND w) { ::DestroyWindow(w); }
inline void deleteObject(HGDIOBJ o) { ::DeleteObject(o); }
inline void destroyIcon(HICON i) { ::DestroyIcon(i); }
inline void deleteDc(HDC dc) { ::DeleteDC(dc); }
}  // namespace handle_traits

// Kernel objects that use null for "none": events, threads, mutexes, processes.
using UniqueKernelHandle = UniqueHandle<handle_traits::NullIsNone<HANDLE, handle_traits::closeHandle>>;
// Files and serial ports, which use INVALID_HANDLE_VALUE.
using UniqueFileHandle = UniqueHandle<handle_traits::InvalidValueIsNone<handle_traits::closeHandle>>;
using UniqueFindHandle = UniqueHandle<handle_traits::InvalidValueIsNone<handle_traits::findClose>>;
using UniqueRegKey = UniqueHandle<handle_traits::NullIsNone<HKEY, handle_traits::closeKey>>;
using UniqueModule = UniqueHandle<handle_traits::NullIsNone<HMODULE, handle_traits::freeModule>>;
using UniqueGlobal = UniqueHandle<handle_traits::NullIsNone<HGLOBAL, handle_traits::globalFree>>;
using UniqueLocal = UniqueHandle<handle_traits::NullIsNone<HLOCAL, handle_traits::localFree>>;
using UniqueWindow = UniqueHandle<handle_traits::NullIsNone<HWND, handle_traits::destroyWindow>>;
using UniqueGdiObject = UniqueHandle<handle_traits::NullIsNone<HGDIOBJ, handle_traits::deleteObject>>;
using UniqueIcon = UniqueHandle<handle_traits::NullIsNone<HICON, handle_traits::destroyIcon>>;
using UniqueDc = UniqueHandle<handle_traits::NullIsNone<HDC, handle_traits::deleteDc>>;

// Holds a critical section for the life of the scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION& section) : section_(section) {
    ::EnterCriticalSection(&section_);
  }
  ~CriticalSectionLock() { ::LeaveCriticalSection(&section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace tess
