#include "base/profile_file.h"

#include <windows.h>

#include <charconv>
#include <vector>

namespace tess {
namespace {

constexpr DWORD kFirstSize = 256;
constexpr DWORD kLargestSize = 1u << 20;
// Returned by the system for a key that is missing: a text that no value holds.
constexpr char kMissing[] = "\x01\x02missing\x03";

}  // namespace

std::optional<std::string> ProfileFile::read(const char* section, const char* key) const {
  // The system cuts a value to the buffer and says so only by filling it: grow until it fits.
  for (DWORD size = kFirstSize; size <= kLargestSize; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length = GetPrivateProfileStringA(section, key, kMissing, buffer.data(), size, path_.c_str());
    if (length + 1 < size) {
      std::string value(buffer.data(), length);
      if (value == kMissing) return std::nullopt;
      return value;
    }
  }
  return std::nullopt;
}

int ProfileFile::readInt(const char* section, const char* key, int fallback) const {
  const auto text = read(section, key);
  if (!text) return fallback;
  int value = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  while (begin < end && *begin == ' ') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop != begin ? value : fallback;
}

bool ProfileFile::write(const char* section, const char* key, const std::string& value) const {
  return WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str()) != 0;
}

bool ProfileFile::writeInt(const char* section, const char* key, int value) const {
  return write(section, key, std::to_string(value));
}

bool ProfileFile::remove(const char* section, const char* key) const {
  return WritePrivateProfileStringA(section, key, nullptr, path_.c_str()) != 0;
}

bool ProfileFile::removeSection(const char* section) const {
  return WritePrivateProfileStringA(section, nullptr, nullptr, path_.c_str()) != 0;
}

void ProfileFile::flush() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr); }

}  // namespace tess
