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

// The applications the engine offers, with their plug-ins and their ids in tables.vrb.
struct Application {
  const char* name;
  const char* shortName;
  const char* plugIn;
  const char* alternatePlugIn;
  std::int16_t id;
  std::int16_t contactsSection, toDosSection, appointmentsSection;
  bool alwaysFullListing;  // lists every record without announcing it
  std::int16_t sectionOf(std::int16_t sectionType) const {
    return sectionType == 3 ? contactsSection : (sectionType == 4 ? toDosSection : appointmentsSection);
  }
};
inline constexpr Application kApplications[] = {
    {"Lotus Organizer 97", "jxxorg32", "jxxorg32.fil", "jxxorg32.dll", 133, 6, 4, 1, true},
    {"Lotus Notes 5.0", "JXX_LNts", "jxx_LNts.fil", "JXX_LNts.dll", 128, 3, 2, 1, false},
};

// The phone in tables.vrb: its application id, and its section of an engine record type.
inline constexpr std::int16_t kPhoneApplication = 2;
constexpr std::int16_t phoneSectionOf(std::int16_t sectionType) {
  return sectionType == 3 ? 1 : (sectionType == 4 ? 2 : 3);
}
const Application* findApplication(const std::string& name);

const char* sectionName(std::int16_t sectionType);

}  // namespace tess::jxsync
