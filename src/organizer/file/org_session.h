// The Organizer session: the API session and the open Organizer file, which outlast the single
// translations of a synchronisation. Its address is the session handle that the engine keeps in
// the context record.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_status.h"
#include "organizer/api/org_api_library.h"

namespace tess::organizer {

// Application codes of the Organizer side that change behaviour.
inline constexpr std::int32_t kOldReleaseAppCode = 134;  // files of the older release
inline constexpr std::int32_t kNotesBasedAppCode = 135;  // Organizer data kept in a Notes database

// The top-level window of a running Organizer program.
inline constexpr const char* kOrganizerWindowClass = "TzBook";

struct OrgSession {
  std::int32_t appCode = 0;
  std::int32_t apiHandle = 0;     // from the API's start, 0 until the first translation starts it
  std::int32_t fileHandle = 0;    // the open file, 0 when none is open
  std::int32_t fileFlag = 0;      // the file flag found set (and cleared) at the open, set again at the end
  std::int32_t madeByCreate = 0;  // 1 when the create function began the session and its close ends it
  char openPath[MAX_PATH] = {};   // the data file that is open
};

// A new session for an application code: 4003 without memory, 4178 (reported) when the
// Notes-based Organizer is running.
JXStatus beginOrgSession(std::int32_t appCode, OrgSession** out);
// Closes the file (its flag set again first when it was found set), ends the API and frees
// the block. A null session does nothing.
void endOrgSession(OrgSession* session);

// The Organizer file library of the process, loaded at its first use from the plug-in's
// folder (or the search path) and kept; null when it cannot be loaded.
const OrgApiLibrary* orgApi();

// The folder of the module that holds this code, with a final backslash.
std::string ownModuleFolder();

}  // namespace tess::organizer
