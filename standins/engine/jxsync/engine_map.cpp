#include "engine_map.h"

#include <cstring>

#include "base/bounded_text.h"

namespace tess::jxsync {
namespace {

// The engine's own fields, which every record may carry whatever the lists hold.
struct EngineField {
  const char* name;
  char type;
  std::int32_t maxLength;
};
constexpr EngineField kEngineFields[] = {
    {"_UniqueID", kJxTypeText, 255},   {"_RecordID", kJxTypeText, 255},   {"_Delta", kJxTypeText, 1},
    {"_subType", kJxTypeNumber, 10},   {"_repBasic", kJxTypeBinary, 144}, {"_repExcl", kJxTypeBinary, 4000},
    {"_appData", kJxTypeBinary, 4000},
};

// The context that the SDK's loader reads the map for: the first application is the PC's.
struct LoaderContext {
  JXEnvContext context;
  std::uint8_t slack[256];
};

bool hasEntry(const std::vector<JXFieldMapEntry>& entries, const char* name) {
  for (const auto& e : entries)
    if (equalsNoCase(fixedText(e.name), name)) return true;
  return false;
}

JXFieldMapEntry engineEntry(const EngineField& f) {
  JXFieldMapEntry e;
  std::memset(&e, 0, sizeof e);
  copyText(e.name, f.name);
  copyText(e.label, f.name);
  e.part = 1;
  e.type = f.type;
  e.maxLength = f.maxLength;
  e.flags = kJxFieldInternal;
  e.unused = e.next = e.previous = e.mapped = -1;
  return e;
}

std::vector<EngineMap::Field> fieldsOf(const std::vector<JXFieldMapEntry>& side, std::int16_t count,
                                       const std::vector<JXFieldMapEntry>& other) {
  std::vector<EngineMap::Field> fields;
  for (std::int16_t i = 0; i < count; ++i) {
    const auto& e = side[static_cast<std::size_t>(i)];
    if (e.flags & kJxFieldInternal || e.part != 1) continue;
    EngineMap::Field f{std::string(fixedText(e.name)), e.type, e.maxLength, {}, e.code};
    const std::int16_t mapped = e.mapped;
    if (mapped >= 0 && static_cast<std::size_t>(mapped) < other.size())
      f.partner = std::string(fixedText(other[static_cast<std::size_t>(mapped)].name));
    fields.push_back(f);
  }
  return fields;
}

}  // namespace

std::unique_ptr<EngineMap> EngineMap::load(const std::string& tablesFolder, const MapSides& sides,
                                           JXStatus* status) {
  auto loader = std::make_unique<LoaderContext>();
  std::memset(loader.get(), 0, sizeof *loader);
  JXEnvContext& c = loader->context;
  copyText(c.optionDir, tablesFolder);
  c.firstAppId = sides.pcApplication;
  c.firstSectionId = sides.pcSection;
  c.secondAppId = sides.phoneApplication;
  c.secondSectionId = sides.phoneSection;
  c.fieldListSide = 1;
  c.callKind = 1;
  *status = JXLoadTablesMap(&c, &c.map, 0);
  if (*status != kJxOk) return nullptr;

  std::unique_ptr<EngineMap> map(new EngineMap);
  const JXContextMapBlock block = c.map;
  map->pcEntries_.assign(block.source, block.source + block.sourceCount);
  map->phoneEntries_.assign(block.target, block.target + block.targetCount);
  JXFreeFieldMap(&c);

  // The engine's own fields, each paired with its twin on the other side.
  std::vector<EngineField> extras;
  for (const auto& f : kEngineFields)
    if (!hasEntry(map->pcEntries_, f.name) && !hasEntry(map->phoneEntries_, f.name)) extras.push_back(f);
  for (std::size_t i = 0; i < extras.size(); ++i) {
    auto pc = engineEntry(extras[i]);
    auto phone = engineEntry(extras[i]);
    pc.mapped = static_cast<std::int16_t>(map->phoneEntries_.size() + 0);
    phone.mapped = static_cast<std::int16_t>(map->pcEntries_.size() + 0);
    map->pcEntries_.push_back(pc);
    map->phoneEntries_.push_back(phone);
  }

  map->pc_ = fieldsOf(map->pcEntries_, block.sourceCount, map->phoneEntries_);
  map->phone_ = fieldsOf(map->phoneEntries_, block.targetCount, map->pcEntries_);

  JXEngineFieldMap& r = map->record_;
  std::memset(&r, 0, sizeof r);
  r.extraCount = static_cast<std::int16_t>(extras.size());
  r.block.sourceCount = block.sourceCount;
  r.block.targetCount = block.targetCount;
  std::memcpy(r.block.name, block.name, sizeof r.block.name);
  r.block.dateRangeField = r.block.sourceKeyField = r.block.targetKeyField = -1;
  r.block.sourceHead = block.sourceHead;
  r.block.targetHead = block.targetHead;
  r.block.source = map->pcEntries_.data();
  r.block.target = map->phoneEntries_.data();
  return map;
}

EngineMap::~EngineMap() = default;

}  // namespace tess::jxsync
