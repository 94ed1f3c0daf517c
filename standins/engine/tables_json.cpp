// The JSON form of a table database: applications with their sections, field lists with their
// fields (flags by name), and maps.
#include "tables_json.h"

#include <map>
#include <nlohmann/json.hpp>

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

}  // namespace tess::standins
