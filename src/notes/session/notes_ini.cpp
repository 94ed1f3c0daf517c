// The session's settings: read from the configuration, option and state files at every
// category's start, written back to the state file at its end, and imported once from the
// per-user settings file of a sibling product.
#include <string>

#include "base/lazy.h"
#include "base/profile_file.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "sdk/support/text.h"

namespace tess::notes {
namespace {

constexpr char kSettings[] = "Settings";
constexpr char kDefaultPassPhrase[] = "Amber Kettle Harbour";

// The folder of the per-user settings file, named by CurrentUser.ini.
std::string userSettingsPath(const std::string& configDir) {
  const std::string user = ProfileFile(withBackslash(configDir) + "CurrentUser.ini")
                               .read("Current User", "User", "")
                               .substr(0, 127);
  const std::string folder =
      user.empty() ? withBackslash(configDir) : withBackslash(configDir) + user + ".cfg\\";
  return folder + "MossburyData.ini";
}

// The scrambled form of a password, sized so that it is never cut.
std::optional<std::string> scrambled(const std::string& password) {
  std::string hex(2 * ((password.size() + 7) / 8) * 8 + 1, '\0');
  if (JXScrambleToHex(password.c_str(), hex.data(), static_cast<int>(hex.size())) != kJxOk)
    return std::nullopt;
  hex.resize(hex.find('\0'));
  return hex;
}

std::string configDirCopy;

}  // namespace

void setNotesConfigDir(const std::string& directory) { configDirCopy = directory; }

namespace {
tess::Lazy<C_LotusNotes_Ini> g_notesIni;
}  // namespace

C_LotusNotes_Ini& notesIni() { return g_notesIni.get(); }

void C_LotusNotes_Ini::ImportUserSettings(const NotesConfig& config) {
  ProfileFile user(userSettingsPath(configDirCopy));
  if (user.read("TV Settings", "Force Load", "0") != "1") return;

  std::string password;
  if (const std::string stored = user.read("Notes Settings", "Password", ""); !stored.empty()) {
    const std::string plain =
        DecryptString(stored, config.readString(kSettings, "ImportPassPhrase", kDefaultPassPhrase));
    const auto hex = scrambled(plain);
    if (!hex) {
      // Refused whole rather than stored cut; the old password stays.
      JXUTErrS(kSourceIni, __LINE__, "The imported Notes password could not be stored", kJxOutputTooSmall);
      return;
    }
    password = *hex;
  }
  notesIni().Password = password;
  config.writeString(kSettings, "Password", password);

  if (const std::string ini = user.read("Notes Settings", "NotesINI", ""); !ini.empty())
    config.writeString(kSettings, "NotesINI", ini);
  config.writeString("Common", "Hide UI", user.read("TV Settings", "Hide UI", "0"));
  if (const std::string names = user.read("Notes Settings", "NamesDatabase", ""); !names.empty())
    config.writeString(kSettings, "NamesDatabase", names);
  user.write("TV Settings", "Force Load", "0");
}

JXStatus C_LotusNotes_Ini::Initialize(const NotesConfig& config, bool serverMode) {
  C_LotusNotes_Ini& ini = notesIni();
  ini = {};
  C_LotusNotes_Global* global = notesGlobal();
  if (!global)
    return JXUTErrS(kSourceIni, 114, "Globals not allocated in Initialize", kJxFieldListInconsistent);
  if (!serverMode) ImportUserSettings(config);

  const ProfileFile state(global->stateFile);
  ini.JournalDatabase = config.readString(kSettings, "JournalDatabase", "Journal");
  ini.NamesDatabase = config.readString(kSettings, "NamesDatabase", "Names");
  ini.PreviousJournalDB = state.read(kSettings, "PreviousJournalDB", "");
  ini.NotesINI = withBackslash(config.readString(kSettings, "NotesINI", ""));
  ini.PreviousMailDBID = state.read(kSettings, "PreviousMailDBID", "");
  ini.PreviousNamesDB = state.read(kSettings, "PreviousNamesDB", "");

  if (!serverMode) {
    ini.Password = config.readString(kSettings, "Password", "");
    return kJxOk;
  }
  ini.AddressBookPrevServerName = state.read(kSettings, "AddressBookPrevServerName", "");
  ini.AddressBookPrevName = state.read(kSettings, "AddressBookPrevName", "");
  ini.Password =
      ProfileFile(withBackslash(pluginDirectory()) + "jxoptcfg.cfg").read("Lotus_Notes", "Password", "");
  ini.ServerName = config.readString(kSettings, "ServerName", "");
  ini.UserName = config.readString(kSettings, "UserName", "");
  ini.CanonicalName = config.readString(kSettings, "CanonicalName", "");
  ini.PublicAddressBook = config.readString(kSettings, "PublicAddressBook", "");
  ini.AddressBookServerName = config.readString(kSettings, "AddressBookServerName", "");
  ini.AddressBookName = config.readString(kSettings, "AddressBookName", "");

  const struct {
    const char* key;
    const std::string& value;
  } required[] = {{"ServerName", ini.ServerName},
                  {"UserName", ini.UserName},
                  {"CanonicalName", ini.CanonicalName},
                  {"PublicAddressBook", ini.PublicAddressBook}};
  std::string missing;
  for (const auto& [key, value] : required)
    if (value.empty()) missing += std::string(key) + " ";
  if (!missing.empty()) {
    const std::string text = "Required values missing from JXX_LNTS.CFG file (" + missing + ")";
    return JXUTErrS(kSourceIni, 309, text.c_str(), kJxConfigIncomplete);
  }
  ini.MailFile = config.readString(kSettings, "MailFile", "");
  ini.Owner = config.readString(kSettings, "Owner", "");
  ini.EmailFoldersOK = config.readInt(kSettings, "EmailFoldersOK").value_or(0);
  return kJxOk;
}

JXStatus C_LotusNotes_Ini::Finalize(const NotesConfig& config, bool serverMode, int category) {
  C_LotusNotes_Global* global = notesGlobal();
  if (!global)
    return JXUTErrS(kSourceIni, 360, "Globals not allocated in Finalize", kJxFieldListInconsistent);
  const C_LotusNotes_Ini& ini = notesIni();
  const ProfileFile state(global->stateFile);
  // Each "previous" key belongs to one category: a run of another category must not make
  // the next run of this one a fast one.
  if (category == kCategoryJournal) state.write(kSettings, "PreviousJournalDB", ini.JournalDatabase);
  if (!ini.CurrentMailDBID.empty() && ini.CurrentMailDBID != state.read(kSettings, "PreviousMailDBID", ""))
    state.write(kSettings, "PreviousMailDBID", ini.CurrentMailDBID);
  if (category == kCategoryAddress) {
    state.write(kSettings, "PreviousNamesDB", ini.NamesDatabase);
    if (serverMode) {
      state.write(kSettings, "AddressBookPrevServerName", ini.AddressBookServerName);
      state.write(kSettings, "AddressBookPrevName", ini.AddressBookName);
    }
  }
  if (ini.EmailFoldersOK == kEmailFoldersVerifiedNow) config.writeInt(kSettings, "EmailFoldersOK", 1);
  return kJxOk;
}

}  // namespace tess::notes
