// Writes a table database (tables.vrb) from a readable model: application records, field lists,
// maps and character maps. The engine's installation ships such a file; this builder makes ours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/jx_fields.h"

namespace tess::standins {

struct TablesSection {
  std::int16_t id = 0;
  std::int16_t type = 0;
  std::int16_t subtype = 0;
  std::uint8_t flags = 0x02;  // 0x02: takes part in mapping
};

struct TablesApplication {
  std::int16_t id = 0;  // 1 is the hub
  std::string name;
  std::vector<TablesSection> sections;
};

struct TablesFieldList {
  std::int16_t application = 0;
  std::int16_t section = 0;
  std::int16_t sectionType = 0;
  std::string name;
  std::vector<JXFieldDesc> fields;
};

struct TablesMap {
  std::int16_t sourceList = 0;  // field-list indexes
  std::int16_t targetList = 0;
  std::string name;
  std::uint32_t blockFlags = 0;     // 0x10 default, 0x20 template
  std::vector<std::int16_t> pairs;  // one per source field
  std::uint16_t mapFlags = 0;       // 0x80 default map
  std::int16_t sharesPairsOf = 0;   // non-zero: a placeholder block, the pairs of that map
};

struct TablesModel {
  std::vector<TablesApplication> applications;
  std::vector<TablesFieldList> fieldLists;
  std::vector<TablesMap> maps;  // map index i + 1
  std::vector<std::array<std::uint8_t, 256>> charMaps;
  std::int16_t spareMapRows = 0;  // free map rows (and slots) after the maps
};

std::vector<std::uint8_t> buildTables(const TablesModel& model);

// A descriptor with the members a field list needs.
JXFieldDesc fieldDesc(const std::string& name, char type, std::int32_t code, std::int16_t part = 1,
                      std::int32_t maxLength = 64, std::uint32_t flags = 0);

}  // namespace tess::standins
