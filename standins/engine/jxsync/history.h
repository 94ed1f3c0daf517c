// The history of one configured entry: the pairs of records that the last run left in step,
// with what each side held. Stored as JSON under JXDATA; every byte of a value is kept (a
// value's bytes are written as the characters U+0000-U+00FF).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reconcile.h"

namespace tess::jxsync {

std::string historyToJson(const std::vector<HistoryPair>& pairs);
// Nothing when the text is not a history file.
std::optional<std::vector<HistoryPair>> historyFromJson(const std::string& text);

}  // namespace tess::jxsync
