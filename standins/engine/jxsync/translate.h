// One synchronisation run over the configured entries: per section, read the phone and the PC
// application, reconcile with the history, write both sides, and keep the new history.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entries.h"
#include "pc_side.h"

namespace tess::jxsync {

// The engine's own result codes (the plug-ins' and the connector's codes pass unchanged).
enum EngineError : int {
  kErrorNoSession = 15201,
  kErrorNoEntries = 15202,
  kErrorPhoneRead = 15203,
  kErrorPhoneWrite = 15204,
  kErrorApplication = 15205,
  kErrorPlugIn = 15206,
  kErrorFieldMap = 15207,
  kErrorUnknownApplication = 15208,
  kErrorLogIn = 15215,
};

struct RunContext {
  RunSettings settings;
  std::string tablesFolder;  // where tables.vrb lies
  JXProgressCallback frontEnd = nullptr;
  // The stamp under which a section read whole has the phone count its changes from then on:
  // one for the whole run, set when it starts.
  std::uint32_t freshStamp = 0;
};

// 0, or the first failure; every section is tried unless the run was cancelled.
int translate(RunContext& run, const std::vector<Entry>& entries);

// The engine's text for a result code, empty when it has none.
std::string errorText(int code);

}  // namespace tess::jxsync
