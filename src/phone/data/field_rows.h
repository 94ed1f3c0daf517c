// Lookups over the phone field tables by what the servers know of a field: the engine's label
// (a decimal text), the record type, or the phone field ID.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "phone/fields/field_tables.h"

namespace tess::phone_data {

// The rows of a phone section's table, the end row excluded; empty for another section.
std::span<const FieldTableEntry> sectionRows(int section);

// The decimal value of an engine label; nothing for a null, empty or non-decimal label.
std::optional<int> labelNumber(const char* label);

struct FoundRow {
  const FieldTableEntry* row;
  int position;  // in the table
};

// The row whose engine label index is `label`'s value.
std::optional<FoundRow> rowByLabel(int section, const char* label);
// The row of a field ID, as the image offsets place it.
std::optional<FoundRow> rowByFieldId(int section, int fieldId);

}  // namespace tess::phone_data
