// The field catalogue: the standard field codes (JXFieldCode) of each section type, sorted by
// code, with the match flags that the automatic mapping reads.
#pragma once

#include <cstdint>
#include <span>

namespace tess::sdk {

struct FieldCatalogueRow {
  std::int32_t code;
  std::int32_t matchFlags;
  std::uint32_t fieldFlags;  // default flags of a field with this code
  std::int32_t type;         // JXFieldType letter
  const char* name;
};

// Match flags read by the automatic mapping.
inline constexpr std::int32_t kMatchFreeField = 0x04;  // may go to a free field of the other list
inline constexpr std::int32_t kMatchKeyField = 0x200;
inline constexpr std::int32_t kMatchDataField = 0x400;

inline constexpr std::int32_t kCodeApplicationSpecific = 17000;
inline constexpr std::int32_t kCodeFreeField = 17001;

inline constexpr int kLastSectionType = 9;

// The catalogue of a section type; empty for a type above 9 or below 0.
std::span<const FieldCatalogueRow> fieldCatalogue(int sectionType);

}  // namespace tess::sdk
