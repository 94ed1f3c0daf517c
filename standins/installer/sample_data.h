// The sample data that a first installation can add, so that a new user has something to
// synchronise: a phone store, the phone settings that point the emulated phone at it, and an
// Organizer file, each with a few records of every kind, the two sides holding different ones;
// the engine's entries that synchronise every section between them, and the emulated phone as
// the port when none is chosen.
#pragma once

#include <filesystem>
#include <ostream>

namespace tess::installer {

inline constexpr const char kSampleFolderName[] = "Sample Data";
inline constexpr const char kPhoneStoreName[] = "phone.json";
inline constexpr const char kPhoneSettingsName[] = "phone-settings.json";
inline constexpr const char kOrganizerFileName[] = "Sample.or4";
// The engine's data folder below the installation, and its configured entries there.
inline constexpr const char kEngineFolderName[] = "JXDATA";
inline constexpr const char kEngineEntriesName[] = "entries.json";

// Writes each sample file that does not exist yet below `target`; one that exists, perhaps
// changed by the user, is left as it is. `templates` holds the empty Organizer file.
bool addSampleData(const std::filesystem::path& target, const std::filesystem::path& templates,
                   std::ostream& log);

}  // namespace tess::installer
