// What KX9Utils knows of itself.
#pragma once

#include <string>

namespace tess::utils {

// The folder of KX9Utils.dll, without a trailing backslash.
std::string moduleFolder();

}  // namespace tess::utils
