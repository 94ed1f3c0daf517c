// Calls into the Lotus C++ API from the email store: a failing call may return its status or
// throw it (when throw-all-errors is on), and both come out here as the one status.
#pragma once

#include <string_view>

#include "lncpp.h"
#include "notes/session/notes_status.h"

namespace tess::notes {

// Runs `call` (returning an LNSTATUS) and answers its status, thrown or returned.
template <typename Call>
LNSTATUS notesCall(Call&& call) {
  try {
    return call();
  } catch (LNSTATUS status) {
    return status;
  }
}

// Traces `operation` followed by the status's text and number.
void traceNotesError(std::string_view operation, LNSTATUS status);

}  // namespace tess::notes
