// The one wrapper of private-profile (.ini-style) files: whole values of any length in, and
// writes that say whether they reached the file.
#pragma once

#include <optional>
#include <string>

namespace tess {

class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The whole value, or nothing when the key is missing.
  std::optional<std::string> read(const char* section, const char* key) const;
  std::string read(const char* section, const char* key, const std::string& fallback) const {
    return read(section, key).value_or(fallback);
  }
  // A decimal value; a missing or non-numeric one gives the fallback.
  int readInt(const char* section, const char* key, int fallback) const;

  bool write(const char* section, const char* key, const std::string& value) const;
  bool writeInt(const char* section, const char* key, int value) const;
  bool remove(const char* section, const char* key) const;
  bool removeSection(const char* section) const;
  // Makes the system write its cached profile data out.
  static void flush();

 private:
  std::string path_;
};

}  // namespace tess
