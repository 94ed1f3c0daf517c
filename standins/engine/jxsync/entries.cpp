/*
 * Converts the configured entries to and from JSON text and looks up applications and section
 * names in fixed tables. The reader accepts the writer's layout and refuses the whole text when
 * one entry breaks a rule, so a caller gets a full list or nothing. No state is kept here; the
 * caller owns both the list and the file.
 */
#include "entries.h"

#include <nlohmann/json.hpp>

namespace tess::jxsync {

std::vector<Entry> defaultEntries() {
  constexpr std::int16_t kTypes[] = {3, 4, 0};
  std::vector<Entry> entries;
  entries.reserve(std::size(kTypes));
  for (const std::int16_t type : kTypes) {
    Entry entry;
    entry.sectionType = type;
    entry.application = kApplications[0].name;
    entries.push_back(entry);
  }
  return entries;
}

std::string entriesToJson(const std::vector<Entry>& entries) {
  nlohmann::json json;
  json["entries"] = nlohmann::json::array();
  for (const auto& e : entries)
    json["entries"].push_back({{"section", e.sectionType},
                               {"application", e.application},
                               {"dataFile", e.dataFile},
                               {"mode", e.mode},
                               {"range", {e.range[0], e.range[1], e.range[2]}}});
  return json.dump(2);
}

std::optional<std::vector<Entry>> entriesFromJson(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array()) return std::nullopt;
  std::vector<Entry> entries;
  try {
    for (const auto& j : json["entries"]) {
      Entry e;
      // A missing or wrongly typed section throws, and the catch below refuses the text. The other
      // members may be absent and then take their defaults.
      e.sectionType = j.at("section").get<std::int16_t>();
      e.application = j.value("application", "");
      e.dataFile = j.value("dataFile", "");
      e.mode = j.value("mode", std::uint16_t{kModeOff});
      const auto range = j.value("range", nlohmann::json::array());
      // A short range leaves the remaining words at 0 and a long one is cut after three, so [5, 6]
      // is read as 5, 6, 0.
      for (std::size_t i = 0; i < 3 && i < range.size(); ++i) e.range[i] = range[i].get<std::uint16_t>();
      if (e.sectionType != 0 && e.sectionType != 3 && e.sectionType != 4) return std::nullopt;
      if (e.mode > kModeSynchronise) return std::nullopt;
      entries.push_back(e);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return entries;
}

// The match is exact, including case. The result points into the constant table, so it stays valid
// and must not be freed.
const Application* findApplication(const std::string& name) {
  for (const auto& a : kApplications)
    if (name == a.name) return &a;
  return nullptr;
}

const char* sectionName(std::int16_t sectionType) {
  switch (sectionType) {
    case 0:
      return "Appointments";
    case 3:
      return "Contacts";
    case 4:
      return "To-dos";
    default:
      return "Unknown section";
  }
}

}  // namespace tess::jxsync
