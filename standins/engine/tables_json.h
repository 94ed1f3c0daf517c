// Reads a table database model from its readable JSON form (see tables/phone.json).
#pragma once

#include <optional>
#include <string>

#include "tables_builder.h"

namespace tess::standins {

// The model, or nothing (with `error` set) when the text is not a valid description.
std::optional<TablesModel> tablesFromJson(const std::string& text, std::string* error);

// Adds the applications, field lists, maps and character maps of `more` after those of `into`;
// the maps of `more` keep naming its own field lists.
void mergeTables(TablesModel& into, const TablesModel& more);

}  // namespace tess::standins
