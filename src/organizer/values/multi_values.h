// Organizer multi-values (field type 1030): texts each ended by a NUL, the list ended by an
// empty text. The engine sees them joined by ", ".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::organizer {

// The items of a stored list, up to its empty item or its end.
std::vector<std::string_view> multiValueItems(std::string_view stored);

// The engine's text of a stored list: its items joined by ", ".
std::string joinMultiValue(std::string_view stored);

// The list to store for an engine text. A text with commas is the whole list, cut at each
// comma, with up to five blanks after a comma dropped. A single text replaces the first
// item of the existing list and keeps the other items that differ from it. Empty items are
// left out, since an empty item would end the list; an empty text stores an empty list.
// The result is in the stored form, its final empty item included.
std::string multiValueToStore(std::string_view text, std::optional<std::string_view> existing);

}  // namespace tess::organizer
