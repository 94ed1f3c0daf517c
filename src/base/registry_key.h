// An owned registry key, opened or created below a root, closed once.
//
// base/handles.h has the general owners, but its two INVALID_HANDLE_VALUE owners do not compile
// with MinGW's g++ (a pointer cast is no template argument), so this header stands alone.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace tess {

class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  RegKey(RegKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegKey& operator=(RegKey&& other) noexcept {
    if (this != &other) {
      close();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  ~RegKey() { close(); }

  static LSTATUS create(HKEY root, const std::string& path, RegKey& out, REGSAM access = KEY_ALL_ACCESS) {
    out.close();
    return RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, access, nullptr, &out.key_, nullptr);
  }
  static LSTATUS open(HKEY root, const std::string& path, RegKey& out, REGSAM access = KEY_READ) {
    out.close();
    return RegOpenKeyExA(root, path.c_str(), 0, access, &out.key_);
  }

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  // Sets a string value; a null name is the key's default value.
  LSTATUS setString(const char* name, const std::string& value) const {
    return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  }

  void close() {
    if (key_) RegCloseKey(std::exchange(key_, nullptr));
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace tess
