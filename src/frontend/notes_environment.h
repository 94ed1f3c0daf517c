// Lotus Notes must be on the search path before a run that uses it: its folder, taken from
// the machine's Notes installation, is added to the process's PATH once.
#pragma once

#include <string>

#include "frontend/engine.h"

namespace tv4 {

enum class NotesEnvironment {
  kNotNeeded,  // no active entry synchronises with Notes
  kReady,      // Notes' folder is on the PATH; its helper library may be loaded
  kFailed,     // the user was told why
};

NotesEnvironment prepareNotesEnvironment(Engine& engine);

// `path` with `folder` appended (lower-cased, after a ';') unless it holds it already.
std::string pathWithFolder(const std::string& path, const std::string& folder);

}  // namespace tv4
