// The history of one configured entry: the pairs of records that the last run left in step,
// with what each side held. Stored as JSON under JXDATA; every byte of a value is kept (a
// value's bytes are written as the characters U+0000-U+00FF).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reconcile.h"

namespace tess::jxsync {

// `phoneStamp`: the stamp under which the phone counts its changes since the run that left
// these pairs, or 0 when the next run must read every record of the phone.
std::string historyToJson(const std::vector<HistoryPair>& pairs, std::uint32_t phoneStamp = 0);
// Nothing when the text is not a history file. A file without a stamp gives 0.
std::optional<std::vector<HistoryPair>> historyFromJson(const std::string& text,
                                                        std::uint32_t* phoneStamp = nullptr);

}  // namespace tess::jxsync
