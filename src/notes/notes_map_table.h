// The Notes items whose fields have handlers of their own in place of the ordinary reads,
// writes and adjustments.
#pragma once

#include "sdk/translator/cjx_xlate.h"

namespace tess::notes {

inline constexpr int kNotesMapRows = 34;
extern const JXXHandlerEntry kNotesMapTable[kNotesMapRows + 1];

}  // namespace tess::notes
