// The Planner's keys: up to 15 named rows (resource string 205, "|"-separated), looked up
// by name without regard to case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tess::organizer {

class PlannerKeys {
 public:
  static constexpr std::size_t kRows = 15;
  static constexpr std::size_t kMaxName = 63;

  // The rows of a "|"-separated list, in order; missing rows are empty, names cut to fit.
  static PlannerKeys parse(std::string_view list);

  // The row of a key name (an empty name finds the first empty row).
  std::optional<int> rowOf(std::string_view name) const;
  // The name of a row; empty outside the table.
  std::string_view name(int row) const;

 private:
  std::array<std::string, kRows> rows_;
};

}  // namespace tess::organizer
