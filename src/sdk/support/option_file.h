// jxoptcfg.cfg, the private-profile option file beside the error log. A key that is missing is
// written back with its default, so the file lists every switch that the SDK has consulted.
#pragma once

#include <string>

// The integer of [section] key; a missing or empty key is written back as `fallback`.
int JXOptReadInt(const char* section, const char* key, int fallback);
// Takes the option file (and the default log) from a folder that the engine names.
void JXOptSetDir(const char* directory);

namespace tess::sdk {

// The section of the SDK's own switches, read as "JXWIN" and written as "jxwin".
inline constexpr char kSwitchSection[] = "JXWIN";
inline constexpr char kSwitchSectionWritten[] = "jxwin";
inline constexpr char kGeneralSection[] = "General";

// Reads a switch of the SDK's own section.
int readSwitch(const char* key, int fallback);
std::string optionFilePath();

}  // namespace tess::sdk
