// Resource ids of jxxorg32res.dll, the Organizer plug-in's resource library, which lies
// beside the plug-in together with the two empty Organizer files. Read by the resource
// compiler as well, hence plain macros.
#pragma once

#define ORG_RES_RTF_HEADER 112          /* RCDATA: the opening of a note's RTF, NUL-terminated */
#define ORG_RES_RTF_PARAGRAPH 113       /* string: added after every line of a note */
#define ORG_RES_RTF_CLOSING 114         /* string: ends the RTF of a note */
#define ORG_RES_RTF_TAB 115             /* string: stands for a tab */
#define ORG_RES_ALARM_SOUND 200         /* string: the sound of a new alarm */
#define ORG_RES_PLANNER_KEYS 205        /* string: the Planner key names, "|"-separated, at most 15 */
#define ORG_RES_DEFAULT_PLANNER_KEY 221 /* string: the key id of a Planner entry without one */

/* Dialog "LOGIN": asks for the password of a protected Organizer file. */
#define ORG_RES_LOGIN_FILE 1001     /* static: the file's name */
#define ORG_RES_LOGIN_PASSWORD 1002 /* edit: the password */
/* Dialog "SECTION": picks one section of a file. */
#define ORG_RES_SECTION_LIST 1003 /* list box: the section names */

#ifndef RC_INVOKED
namespace tess::organizer {
inline constexpr const char* kResourceLibrary = "jxxorg32res.dll";
inline constexpr const char* kLoginDialog = "LOGIN";
inline constexpr const char* kSectionDialog = "SECTION";
inline constexpr int kMaxRtfStringLength = 31;  // strings 113 to 115
inline constexpr int kMaxPlannerKeys = 15;
// The empty Organizer files that a first import starts from.
inline constexpr const char* kOldReleaseTemplate = "or4_file.jx";  // application code 134
inline constexpr const char* kFileTemplate = "orgfil32.jx";        // every other code
}  // namespace tess::organizer
#endif
