// FieldAutoMapper: pairs the fields of two field lists of one section type by their standard
// codes, the catalogue's match flags and their group structure, writing each pair into both
// descriptors' mapped index (-1 unpaired). Pairs are always one-to-one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "contracts/jx_fields.h"
#include "sdk/tables/field_catalogue.h"
#include "sdk/tables/table_file.h"

namespace tess::sdk {

// A field-list block in memory: its head, its descriptors and its first 240 bytes.
struct FieldList {
  FieldListHead head;
  std::vector<JXFieldDesc> fields;
  std::vector<std::uint8_t> leading;  // head and first descriptor as stored

  static FieldList fromBlock(std::span<const std::uint8_t> block);
};

class FieldAutoMapper {
 public:
  // Selects the catalogue of a section type: 0, or -1 for an invalid type.
  int Init(int sectionType);
  // Pairs the two lists in place: 0, or -1 or the code of the failing pass.
  int AutoMap(FieldList& first, FieldList& second);

 private:
  int findCatalogueRow(std::int32_t code);
  std::int32_t matchFlagsOf(std::int32_t code);

  int sectionPass(FieldList& first, FieldList& second);
  void codeMatching(FieldList& first, FieldList& second);
  void freeFields(FieldList& from, FieldList& to);
  void freeFieldHeads(FieldList& first, FieldList& second);
  void crossApplicationPairs(FieldList& first, FieldList& second);
  void groups(FieldList& first, FieldList& second);
  int descriptionPass(FieldList& first, FieldList& second, std::int32_t d, std::int32_t t, std::int32_t b,
                      std::int32_t n);
  int toDoDates(FieldList& first, FieldList& second);

  std::span<const FieldCatalogueRow> catalogue_;
  int lastRow_ = -1;
  int sectionType_ = -1;
};

}  // namespace tess::sdk
