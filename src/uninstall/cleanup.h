// The uninstaller's file work: which installation folder may be cleaned, and how a folder
// tree or a set of files is removed from it. Failures are ignored: what cannot go stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess::uninstall {

// The installation folder without a trailing backslash, or nothing when `stored` does not
// name one that is safe to clean: an empty, relative or root path never is.
std::optional<std::string> installationFolder(std::string_view stored);

// Removes `folder`\`name` with everything below it. Links are removed, never followed, and a
// sub-folder whose name begins with '.' is left alone (so its parents stay too).
void deleteTree(const std::string& folder, const std::string& name);

// Removes the files of `folder` itself whose extension is `extension` (without the dot).
// The real name decides; a short name that happens to end in it does not.
void deleteByExtension(const std::string& folder, std::string_view extension);

}  // namespace tess::uninstall
