// The engine's configured entries: per phone section, the PC application, its data file and
// whether the section is off, imported into the phone or synchronised. Kept in entries.json
// under JXDATA.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess::jxsync {

enum EntryMode : std::uint16_t { kModeOff = 0, kModeImport = 1, kModeSynchronise = 2 };

struct Entry {
  std::int16_t sectionType = 0;  // 0 appointments, 3 contacts, 4 to-dos
  std::string application;
  std::string dataFile;
  std::uint16_t mode = kModeOff;
  std::uint16_t range[3] = {0, 0, 0};  // the front end's date range words
};

// The three sections, off, when nothing is configured yet.
std::vector<Entry> defaultEntries();
std::string entriesToJson(const std::vector<Entry>& entries);
std::optional<std::vector<Entry>> entriesFromJson(const std::string& text);

// The applications the engine offers, with their plug-ins.
struct Application {
  const char* name;
  const char* shortName;
  const char* plugIn;
  const char* alternatePlugIn;
  std::int16_t id;  // in tables.vrb
};
inline constexpr Application kApplications[] = {
    {"Lotus Organizer 97", "jxxorg32", "jxxorg32.fil", "jxxorg32.dll", 3},
    {"Lotus Notes 5.0", "JXX_LNts", "jxx_LNts.fil", "JXX_LNts.dll", 4},
};
const Application* findApplication(const std::string& name);

const char* sectionName(std::int16_t sectionType);

}  // namespace tess::jxsync
