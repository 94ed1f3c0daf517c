/*
 * Finds rows in a section's field table by linear search, either by engine label, which is first
 * turned into a number, or by phone field ID; no match gives an empty result.
 */
#include "phone/data/field_rows.h"

#include <charconv>
#include <cstring>

namespace tess::phone_data {

std::span<const FieldTableEntry> sectionRows(int section) {
  const FieldTableEntry* table = nullptr;
  int count = 0;
  if (!GetFieldTable(section, &table, &count) || count < 1) return {};
  return {table, static_cast<std::size_t>(count - 1)};
}

std::optional<int> labelNumber(const char* label) {
  if (!label || !*label) return std::nullopt;
  const std::size_t length = strnlen(label, 16);
  int value = 0;
  const auto [end, error] = std::from_chars(label, label + length, value);
  // The whole text must be a number: "12" gives 12, while "12a" and "-3" give nothing.
  if (error != std::errc() || end != label + length || value < 0) return std::nullopt;
  return value;
}

std::optional<FoundRow> rowByLabel(int section, const char* label) {
  const auto number = labelNumber(label);
  if (!number) return std::nullopt;
  const auto rows = sectionRows(section);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].index == *number) return FoundRow{&rows[i], static_cast<int>(i)};
  return std::nullopt;
}

std::optional<FoundRow> rowByFieldId(int section, int fieldId) {
  const auto rows = sectionRows(section);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].fieldId == fieldId) {
      // A negative image offset means the field has no place in the image, so the search ends with
      // nothing.
      if (rows[i].imageOffset < 0) return std::nullopt;
      return FoundRow{&rows[i], static_cast<int>(i)};
    }
  return std::nullopt;
}

}  // namespace tess::phone_data
