// The field-map record that the engine hands both plug-in calls of a section (context member
// engineFieldMap): the map between the PC application's field list and the phone's, read from
// tables.vrb. The first array is the PC's, the second the phone's, each in its name chain with
// its partners set; the engine's own fields follow the counted entries in both.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/jx_context.h"
#include "sdk/fields/field_map.h"

namespace tess::jxsync {

struct MapSides {
  std::int16_t pcApplication = 0, pcSection = 0;
  std::int16_t phoneApplication = 0, phoneSection = 0;
};

class EngineMap {
 public:
  // Nothing when tables.vrb lacks the lists or a map between them; `status` says why.
  static std::unique_ptr<EngineMap> load(const std::string& tablesFolder, const MapSides& sides,
                                         JXStatus* status);
  ~EngineMap();
  EngineMap(const EngineMap&) = delete;
  EngineMap& operator=(const EngineMap&) = delete;

  JXEngineFieldMap* record() { return &record_; }

  struct Field {
    std::string name;
    char type = 'A';
    std::int32_t maxLength = 0;
    std::string partner;    // the mapped field on the other side, empty when unmapped
    std::int32_t code = 0;  // the standard field code
  };
  // The fields of each side that are not the engine's own, in array order.
  const std::vector<Field>& pcFields() const { return pc_; }
  const std::vector<Field>& phoneFields() const { return phone_; }

 private:
  EngineMap() = default;
  JXEngineFieldMap record_{};
  std::vector<JXFieldMapEntry> pcEntries_, phoneEntries_;
  std::vector<Field> pc_, phone_;
};

}  // namespace tess::jxsync
