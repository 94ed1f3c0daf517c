// Move-only owners of Win32 handles: each frees its handle once, in its destructor.
#pragma once

#include <windows.h>

#include <utility>

#include "base/scope_exit.h"

namespace tess {

template <typename T, T Invalid, auto Close>
class UniqueHandle {
 public:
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
  explicit operator bool() const { return handle_ != Invalid; }

  // The address of the slot, for APIs that return a handle through an out parameter.
  T* put() {
    reset();
    return &handle_;
  }

  T release() { return std::exchange(handle_, Invalid); }

  void reset(T handle = Invalid) {
    const T old = std::exchange(handle_, handle);
    if (old != Invalid) Close(old);
  }

 private:
  T handle_ = Invalid;
};

namespace handle_detail {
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
}  // namespace handle_detail

// Kernel objects that use null for "none": events, threads, mutexes, processes.
using UniqueKernelHandle = UniqueHandle<HANDLE, nullptr, handle_detail::closeHandle>;
// Files and serial ports, which use INVALID_HANDLE_VALUE.
using UniqueFileHandle = UniqueHandle<HANDLE, INVALID_HANDLE_VALUE, handle_detail::closeHandle>;
using UniqueFindHandle = UniqueHandle<HANDLE, INVALID_HANDLE_VALUE, handle_detail::findClose>;
using UniqueRegKey = UniqueHandle<HKEY, nullptr, handle_detail::closeKey>;
using UniqueModule = UniqueHandle<HMODULE, nullptr, handle_detail::freeModule>;
using UniqueGlobal = UniqueHandle<HGLOBAL, nullptr, handle_detail::globalFree>;
using UniqueLocal = UniqueHandle<HLOCAL, nullptr, handle_detail::localFree>;
using UniqueWindow = UniqueHandle<HWND, nullptr, handle_detail::destroyWindow>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, nullptr, handle_detail::deleteObject>;
using UniqueIcon = UniqueHandle<HICON, nullptr, handle_detail::destroyIcon>;
using UniqueDc = UniqueHandle<HDC, nullptr, handle_detail::deleteDc>;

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
