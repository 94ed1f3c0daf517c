// The JSON form of a table database: applications with their sections, field lists with their
// fields (flags by name), and maps.
#include "tables_json.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "base/bounded_text.h"

namespace tess::standins {
namespace {

const std::map<std::string, std::uint32_t> kFlagNames = {
    {"tagged", kJxFieldTagged},
    {"key", kJxFieldKey},
    {"compositeHead", kJxFieldCompositeHead},
    {"dateRange", kJxFieldDateRange},
    {"alwaysPaired", kJxFieldAlwaysPaired},
    {"lineBreaks", kJxFieldJoinWithLineBreak},
    {"angleTag", kJxFieldAngleTag},
    {"alarm", kJxFieldAlarmPart},
    {"start", kJxFieldStart},
    {"end", kJxFieldEnd},
    {"inverted", kJxFieldInverted},
    {"internal", kJxFieldInternal},
    {"raw", kJxFieldRaw},
};

std::uint32_t flagsOf(const nlohmann::json& field) {
  std::uint32_t flags = 0;
  for (const auto& name : field.value("flags", nlohmann::json::array()))
    flags |= kFlagNames.at(name.get<std::string>());
  return flags;
}

}  // namespace

std::optional<TablesModel> tablesFromJson(const std::string& text, std::string* error) {
  try {
    const auto json = nlohmann::json::parse(text);
    TablesModel model;
    for (const auto& a : json.at("applications")) {
      TablesApplication app{a.at("id").get<std::int16_t>(), a.value("name", ""), {}};
      for (const auto& s : a.value("sections", nlohmann::json::array()))
        app.sections.push_back({s.at("id").get<std::int16_t>(), s.at("type").get<std::int16_t>(),
                                s.value("subtype", std::int16_t{0}), s.value("flags", std::uint8_t{0x02})});
      model.applications.push_back(app);
    }
    for (const auto& l : json.at("fieldLists")) {
      TablesFieldList list{l.at("application").get<std::int16_t>(),
                           l.at("section").get<std::int16_t>(),
                           l.at("type").get<std::int16_t>(),
                           l.value("name", ""),
                           {}};
      for (const auto& f : l.at("fields")) {
        const std::string type = f.value("type", "A");
        JXFieldDesc d =
            fieldDesc(f.at("name").get<std::string>(), type.empty() ? 'A' : type[0], f.value("code", 17000),
                      f.value("part", std::int16_t{1}), f.value("maxLength", 64), flagsOf(f));
        d.delimiter = f.value("delimiter", std::int16_t{0});
        d.pairedPart = f.value("paired", std::int16_t{0});
        if (f.contains("label")) copyText(d.label, f.at("label").get<std::string>());
        list.fields.push_back(d);
      }
      model.fieldLists.push_back(list);
    }
    for (const auto& m : json.value("maps", nlohmann::json::array()))
      model.maps.push_back({m.at("sourceList").get<std::int16_t>(), m.at("targetList").get<std::int16_t>(),
                            m.value("name", "Map"), m.value("blockFlags", 0u),
                            m.at("pairs").get<std::vector<std::int16_t>>(),
                            m.value("mapFlags", std::uint16_t{0}), 0});
    model.spareMapRows = json.value("spareMapRows", std::int16_t{64});
    return model;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

void mergeTables(TablesModel& into, const TablesModel& more) {
  const auto offset = static_cast<std::int16_t>(into.fieldLists.size());
  into.applications.insert(into.applications.end(), more.applications.begin(), more.applications.end());
  into.fieldLists.insert(into.fieldLists.end(), more.fieldLists.begin(), more.fieldLists.end());
  for (TablesMap map : more.maps) {
    map.sourceList = static_cast<std::int16_t>(map.sourceList + offset);
    map.targetList = static_cast<std::int16_t>(map.targetList + offset);
    into.maps.push_back(map);
  }
  into.charMaps.insert(into.charMaps.end(), more.charMaps.begin(), more.charMaps.end());
  into.spareMapRows = std::max(into.spareMapRows, more.spareMapRows);
}

}  // namespace tess::standins
