// What the Notes translator sets up once per synchronisation session: the process-wide Notes
// session, its private Notes.ini, the password add-in's parameters, PATH, the settings of the
// configuration and state files, and the import of settings from the per-user file.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "contracts/jx_status.h"
#include "lncpp.h"
#include "notes/session/notes_config.h"

namespace tess::notes {

// The settings of one session, filled by Initialize and written back by Finalize. Texts are
// kept whole; the stored files have no length limit that a value could overrun.
struct C_LotusNotes_Ini {
  std::string JournalDatabase;
  std::string CurrentMailDBID;
  std::string NamesDatabase;
  std::string NotesINI;
  std::string Password;
  std::string PreviousJournalDB;
  std::string PreviousMailDBID;
  std::string PreviousNamesDB;
  std::string PublicAddressBook;
  std::string ServerName;
  std::string UserName;
  std::string CanonicalName;
  std::string MailFile;
  std::string Owner;
  std::string AddressBookServerName;
  std::string AddressBookName;
  std::string AddressBookPrevServerName;
  std::string AddressBookPrevName;
  std::int32_t EmailFoldersOK = 0;  // 0 not verified, 1 verified, 2 verified now and to be stored

  static JXStatus Initialize(const NotesConfig& config, bool serverMode);
  // Writes the "previous" keys of the category that ran (kCategoryNone: none of them).
  static JXStatus Finalize(const NotesConfig& config, bool serverMode, int category);
  static void ImportUserSettings(const NotesConfig& config);
};

inline constexpr std::int32_t kEmailFoldersVerifiedNow = 2;

C_LotusNotes_Ini& notesIni();

class C_LotusNotes_Xlate;

// The state of one session, reached through one process-wide pointer.
class C_LotusNotes_Global {
 public:
  C_LotusNotes_Global(C_LotusNotes_Xlate* owner, const std::string& notesIni, const std::string& stateFile,
                      bool serverMode);
  ~C_LotusNotes_Global();
  C_LotusNotes_Global(const C_LotusNotes_Global&) = delete;
  C_LotusNotes_Global& operator=(const C_LotusNotes_Global&) = delete;

  void SetEmailForms(const std::string& forms) { emailForms = forms; }
  void SetDumpPath(const std::string& path) {
    if (!path.empty()) dumpPath = path;
  }
  void SetDefaultLogo(const std::string& name) {
    if (!name.empty()) defaultLogo = name;
  }
  void SetOutboxName(const std::string& name) { outboxName = name; }

  LNNotesSession& session() const;

  LNDatabase m_MailDB;
  std::string mailFile;
  std::string owner;
  std::string stateFile;
  std::int32_t emailEngineStamp = 0;
  LNDatetime sessionStart;
  std::int32_t sinceTime = 0;
  std::int32_t dataStamp = 0;
  std::int32_t syncKind = -1;
  bool sessionOk = false;
  bool serverMode = false;
  C_LotusNotes_Xlate* ownerTranslator = nullptr;
  std::string traceLine;
  std::string configDir;
  std::string dataDir;
  std::optional<std::string> emailForms;
  std::string outboxName = "Virtual Outbox";
  int verbosity = 0;
  int emailRecordLimit = 100;
  std::optional<std::string> dumpPath;
  std::optional<std::string> defaultLogo;
};

// Process-wide state of the plug-in.
C_LotusNotes_Global* notesGlobal();
LNNotesSession* notesSessionPointer();
bool notesSessionBegun();
bool notesServerHold();

// What BeginSession needs from the translator base: its two folders (nothing when they cannot
// be built) and the translator that begins the session.
struct SessionFolders {
  std::optional<std::string> configDir;
  std::optional<std::string> dataDir;
};

// The session value handed back is the plug-in's module handle.
JXStatus BeginNotesSession(C_LotusNotes_Xlate* owner, const SessionFolders& folders, void** sessionValue);
JXStatus EndNotesSession();
JXStatus NotesServerStartup();
JXStatus NotesServerShutdown();

// Helpers of the session start, exposed for their own tests.
JXStatus CopyNotesIni(const NotesConfig& config, const std::string& target);
bool PrependPath(const std::string& directory);
// directory + name; nothing when both are empty.
std::optional<std::string> BuildPath(const std::string& directory, const std::string& name);
// The decrypted text, empty when the key check fails or the text is not hexadecimal.
std::string DecryptString(const std::string& hex, const std::string& passPhrase);

// The module file of the plug-in (or of the program that links its code) and its folder.
HMODULE pluginModuleHandle();
std::string pluginDirectory();
// The configuration file of the translator, in the given configuration folder.
std::string translatorConfigPath(const std::string& configDir);

// A folder's path with a final backslash (an empty one stays empty).
inline std::string withBackslash(std::string directory) {
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory;
}

// The process-wide copy of the configuration folder that the settings import reads.
void setNotesConfigDir(const std::string& directory);

// Writes a trace line when any of `bits` is set in the session's verbosity.
void traceIf(int bits, const std::string& line);

}  // namespace tess::notes
