// Replacing a file whole, so that a reader, or the next start after a crash, finds either the
// old bytes or the new ones, never a mixture and never nothing.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tess {

// Writes `bytes` to a new temporary file beside `path`, flushes it to the disk and moves it over
// `path`, which need not exist yet. On failure the file at `path` is left as it was, the
// temporary file is removed and the cause is returned.
std::error_code replaceFileWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tess
