// Settings under HKEY_CURRENT_USER, and the emulator switches taken from "Port".
//
// A value that is missing, of another type, or longer than the caller's buffer reads as
// missing: the caller never sees a cut or foreign value.
#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"
#include "base/module_of.h"
#include "contracts/kx9utils.h"
#include "utils/module.h"

namespace {

constexpr char kPortValue[] = "Port";
constexpr int kPortSize = 128;
constexpr std::string_view kEmulatorPlp = "Emulator - PLP";
constexpr std::string_view kEmulatorDirect = "Emulator - Direct";

tess::UniqueRegKey openKey(const char* key, REGSAM access, bool create) {
  tess::UniqueRegKey handle;
  if (!key) return handle;
  if (create)
    RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, access, nullptr, handle.put(), nullptr);
  else
    RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, access, handle.put());
  return handle;
}

std::string port() {
  char value[kPortSize] = {};
  RegHKCU_GetStringValue(kConnectionKey, kPortValue, value, sizeof value);
  return value;
}

}  // namespace

namespace tess::utils {

std::string moduleFolder() {
  const HMODULE self = tess::moduleContaining(reinterpret_cast<const void*>(&moduleFolder));
  std::vector<char> path(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameA(self, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  std::string folder(path.data(), length);
  const auto slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}

}  // namespace tess::utils

KX9UTILS_API int RegHKCU_GetStringValue(const char* key, const char* name, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const auto handle = openKey(key, KEY_QUERY_VALUE, false);
  if (!handle) return 0;

  // One byte more than the caller's buffer tells a value that fills it exactly, unterminated,
  // from one that is too long.
  std::vector<char> data(static_cast<std::size_t>(size) + 1);
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(data.size());
  if (RegQueryValueExA(handle.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return 0;
  const std::size_t length = strnlen(data.data(), bytes);
  if (length >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, data.data(), length);
  buffer[length] = '\0';
  return 1;
}

KX9UTILS_API void RegHKCU_SetStringValue(const char* key, const char* name, const char* text) {
  const auto handle = openKey(key, KEY_SET_VALUE, true);
  if (!handle || !text) return;
  RegSetValueExA(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
}

KX9UTILS_API void RegHKCU_SetDwordValue(const char* key, const char* name, DWORD value) {
  const auto handle = openKey(key, KEY_SET_VALUE, true);
  if (!handle) return;
  RegSetValueExA(handle.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

KX9UTILS_API int RegHKCU_GetDwordValue(const char* key, const char* name, DWORD* value) {
  if (!value) return 0;
  const auto handle = openKey(key, KEY_QUERY_VALUE, false);
  if (!handle) return 0;
  DWORD type = 0;
  DWORD data = 0;
  DWORD bytes = sizeof data;
  if (RegQueryValueExA(handle.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || bytes != sizeof data)
    return 0;
  *value = data;
  return 1;
}

KX9UTILS_API BOOL KX9_IsUseEmulatorDirect() { return port() == kEmulatorDirect; }

KX9UTILS_API BOOL KX9_IsUseEmulator() {
  const std::string value = port();
  return value == kEmulatorPlp || value == kEmulatorDirect;
}
