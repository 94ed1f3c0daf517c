// The switches of the library's call gate, as they lie in memory shared within one process.
// The library is linked into the Notes plug-in, out of reach of a test that loads the plug-in:
// when the test has created the block named for its own process before the plug-in's first
// call, that copy of the library counts its calls and fails the armed one through the block.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace lnstandin {

struct CallGate {
  std::int32_t failAt;   // the call, counted from the last arming, that fails; 0 none
  std::uint32_t status;  // the LNSTATUS it fails with
  std::int32_t calls;    // calls made since the last arming
};

inline std::string callGateName(DWORD processId) { return "TessNotesCallGate-" + std::to_string(processId); }

}  // namespace lnstandin
