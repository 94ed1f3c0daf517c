// The Notes error trace of the email store.

#include "notes/email/notes_calls.h"

#include <algorithm>
#include <string>

#include "base/bounded_text.h"
#include "contracts/jx_status.h"

namespace tess::notes {

void traceNotesError(std::string_view operation, LNSTATUS status) {
  constexpr int kMessageSize = 512;
  char text[kMessageSize] = {};
  const int room = kMessageSize - static_cast<int>(std::min<size_t>(operation.size(), kMessageSize - 1));
  LNGetErrorMessageText(status, text, room);
  const std::string line =
      std::string(operation) + text + formatString(" (error #%d)", static_cast<int>(status));
  JXUTTrace0(line.c_str());
}

}  // namespace tess::notes
