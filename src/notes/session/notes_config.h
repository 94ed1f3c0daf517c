// The translator's configuration file as the Notes translator reads it: an empty value counts
// as a missing one, as the SDK's configuration object treats it.
#pragma once

#include <optional>
#include <string>

#include "base/profile_file.h"

namespace tess::notes {

class NotesConfig {
 public:
  explicit NotesConfig(std::string path) : file_(std::move(path)) {}

  const std::string& path() const { return file_.path(); }
  std::optional<std::string> readString(const char* section, const char* key) const {
    if (file_.path().empty()) return std::nullopt;
    auto value = file_.read(section, key);
    if (!value || value->empty()) return std::nullopt;
    return value;
  }
  std::string readString(const char* section, const char* key, const char* fallback) const {
    return readString(section, key).value_or(fallback);
  }
  std::optional<int> readInt(const char* section, const char* key) const {
    if (file_.path().empty()) return std::nullopt;
    const int value = file_.readInt(section, key, -1);
    if (value == -1) return std::nullopt;
    return value;
  }
  bool writeString(const char* section, const char* key, const std::string& value) const {
    return !file_.path().empty() && file_.write(section, key, value);
  }
  bool writeInt(const char* section, const char* key, int value) const {
    return !file_.path().empty() && file_.write(section, key, std::to_string(static_cast<unsigned>(value)));
  }

 private:
  ProfileFile file_;
};

}  // namespace tess::notes
