// The Planner key table.

#include "organizer/values/planner_keys.h"

#include "base/bounded_text.h"

namespace tess::organizer {

// Fills a fixed table from the list and searches it in row order, so a key's row number is its
// position in the list. Rows past the fifteenth are ignored.
PlannerKeys PlannerKeys::parse(std::string_view list) {
  PlannerKeys keys;
  for (std::size_t row = 0; row < kRows && !list.empty(); ++row) {
    const auto bar = list.find('|');
    // Without a further bar, `bar` is npos and the minimum is the name limit.
    keys.rows_[row] = std::string(list.substr(0, std::min(bar, kMaxName)));
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return keys;
}

std::optional<int> PlannerKeys::rowOf(std::string_view name) const {
  for (std::size_t row = 0; row < kRows; ++row)
    if (equalsNoCase(rows_[row], name)) return static_cast<int>(row);
  return std::nullopt;
}

// The view points into this object and must not outlive it.
std::string_view PlannerKeys::name(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < kRows
             ? std::string_view(rows_[static_cast<std::size_t>(row)])
             : std::string_view();
}

}  // namespace tess::organizer
