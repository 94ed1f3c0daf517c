// The session start and end: the private Notes.ini, the password add-in's parameters, PATH,
// the settings import, the state file's "previous" keys and the server hold.
#include <windows.h>

#include <cryptopp/default.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

#include "base/bounded_text.h"
#include "notes/session/notes_status.h"
#include "notes_session_fixture.h"
#include "sdk/support/text.h"

namespace tess::test {
namespace {

using notes::notesGlobal;
using NotesSessionStart = NotesPluginSession;

std::string encrypted(const std::string& plain, const std::string& passPhrase) {
  std::string hex;
  CryptoPP::StringSource source(
      plain, true,
      new CryptoPP::LegacyEncryptor(passPhrase.c_str(),
                                    new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex))));
  return hex;
}

std::string unscrambled(const std::string& hex) {
  std::string plain(hex.size() / 2 + 1, '\0');
  if (!JXUnscrambleFromHex(hex.c_str(), plain.data(), static_cast<int>(plain.size())))
    return "<not scrambled>";
  return plain.c_str();
}

std::string path() {
  std::string value(32768, '\0');
  value.resize(::GetEnvironmentVariableA("PATH", value.data(), static_cast<DWORD>(value.size())));
  return value;
}

TEST_F(NotesSessionStart, PreparesTheNotesIniThePasswordAddInAndPath) {
  ASSERT_EQ(begin(), kJxOk);
  ASSERT_NE(notesGlobal(), nullptr);
  EXPECT_TRUE(notes::notesSessionBegun());
  EXPECT_TRUE(notesGlobal()->sessionOk);
  EXPECT_EQ(notesGlobal()->session().GetUserName().str(), "CN=John Smith/OU=Sales/O=Acme");

  const ProfileFile privateIni((configDir() / "Notes.ini").string());
  EXPECT_EQ(privateIni.read("Notes", "EXTMGR_ADDINS", ""), "jxx_lnts_pwd");
  EXPECT_EQ(privateIni.read("Notes", "MailFile", ""), "mail\\jsmith.nsf");
  const ProfileFile addIn((configDir() / "jxx_lnts_pwd.cfg").string());
  EXPECT_TRUE(
      tess::equalsNoCase(addIn.read("Pwd_Params", "pwdFile", ""), (configDir() / "JXX_LNTS.CFG").string()));
  EXPECT_EQ(addIn.read("Pwd_Params", "pwdSect", ""), "Settings");

  const std::string plugin = notes::pluginDirectory();
  EXPECT_EQ(path().rfind(plugin.substr(0, plugin.size() - 1) + ";", 0), 0u) << path();
  EXPECT_EQ(
      *notesGlobal()->emailForms,
      "(Memo),(Personal Stationery),(Notice),(Reply),(Phone Message),(NonDelivery Report)(Return Receipt)");

  EXPECT_EQ(notes::EndNotesSession(), kJxOk);
  EXPECT_EQ(notesGlobal(), nullptr);
  EXPECT_FALSE(notes::notesSessionBegun());
  EXPECT_EQ(notes::notesSessionPointer(), nullptr);
}

TEST_F(NotesSessionStart, FailsWithoutANotesIniADataFolderOrASession) {
  config().write("Settings", "NotesINI", (testDir() / "nowhere").string());
  EXPECT_EQ(begin(), kJxNotesIniMissing);
  EXPECT_EQ(notesGlobal(), nullptr);

  config().write("Settings", "NotesINI", notesDir().string());
  void* value = nullptr;
  EXPECT_EQ(notes::BeginNotesSession(nullptr, {configDir().string(), std::nullopt}, &value),
            kJxCannotComplete);
  EXPECT_EQ(notesGlobal(), nullptr);

  // A Notes session that does not start leaves no state behind.
  LNStandinFailCall(1, LNERR_NOTES_INI);
  EXPECT_EQ(begin(), kJxLogonFailed);
  EXPECT_EQ(notesGlobal(), nullptr);
}

TEST_F(NotesSessionStart, DumpPathAndEmailSettingsComeFromTheConfiguration) {
  const std::string dump = (testDir() / "dump.txt").string();
  writeFile(dump, "old");
  const ProfileFile settings((configDir() / "jxx_lnts.cfg").string());
  settings.write("Settings", "DUMPADDR", dump);
  settings.write("Settings", "EMAILRECS", "25");
  settings.write("Settings", "EMAILFORMS", "(Bulletin)");
  ASSERT_EQ(begin(), kJxOk);
  EXPECT_FALSE(std::filesystem::exists(dump));
  EXPECT_EQ(notesGlobal()->dumpPath.value_or(""), dump);
  EXPECT_EQ(notesGlobal()->emailRecordLimit, 25);
  EXPECT_EQ(notesGlobal()->emailForms->rfind("(Bulletin)(Memo),", 0), 0u);
}

TEST(NotesPath, IsPrependedOnlyWhenTheFolderIsNotAlreadyAnEntry) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"C:\\bin", "C:\\plug;C:\\bin"},
      {"C:\\plug;C:\\bin", "C:\\plug;C:\\bin"},
      {"C:\\bin;C:\\plug", "C:\\bin;C:\\plug"},
      {"C:\\plugin;C:\\bin", "C:\\plug;C:\\plugin;C:\\bin"},
  };
  for (const auto& [before, after] : cases) {
    ::SetEnvironmentVariableA("PATH", before);
    EXPECT_TRUE(notes::PrependPath("C:\\plug"));
    EXPECT_EQ(path(), after) << before;
  }
  // A PATH far longer than any fixed buffer is kept whole.
  const std::string longPath = "C:\\bin;" + std::string(5000, 'x');
  ::SetEnvironmentVariableA("PATH", longPath.c_str());
  EXPECT_TRUE(notes::PrependPath("C:\\plug"));
  EXPECT_EQ(path(), "C:\\plug;" + longPath);
}

TEST(NotesPath, BuildPathJoinsFolderAndName) {
  const struct {
    const char* directory;
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\data", "jxx_lnts.tlm", "C:\\data\\jxx_lnts.tlm"},
      {"C:\\data\\", "\\x.ini", "C:\\data\\x.ini"},
      {"C:\\data\\old.ini", "new.ini", "C:\\data\\new.ini"},
      {"", "Notes.ini", "Notes.ini"},
  };
  for (const auto& [directory, name, path] : cases)
    EXPECT_EQ(notes::BuildPath(directory, name).value_or("?"), path);
  EXPECT_FALSE(notes::BuildPath("", ""));
}

class NotesSettingsImport : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    ProfileFile((configDir() / "CurrentUser.ini").string()).write("Current User", "User", "jsmith");
    config().write("Settings", "Password", "0011223344556677");
  }
  static ProfileFile user() {
    return ProfileFile((configDir() / "jsmith.cfg" / "MossburyData.ini").string());
  }
};

TEST_F(NotesSettingsImport, TakesThePasswordOnceAndScramblesIt) {
  std::filesystem::create_directories(configDir() / "jsmith.cfg");
  user().write("TV Settings", "Force Load", "1");
  user().write("TV Settings", "Hide UI", "1");
  const std::string longPassword(300, 'p');  // longer than any fixed field
  user().write("Notes Settings", "Password", encrypted(longPassword, "Amber Kettle Harbour"));
  user().write("Notes Settings", "NamesDatabase", "Contacts");

  ASSERT_EQ(begin(), kJxOk);
  EXPECT_EQ(unscrambled(config().read("Settings", "Password", "")), longPassword);
  EXPECT_EQ(notes::notesIni().Password, config().read("Settings", "Password", ""));
  EXPECT_EQ(config().read("Settings", "NamesDatabase", ""), "Contacts");
  EXPECT_EQ(config().read("Common", "Hide UI", ""), "1");
  EXPECT_EQ(user().read("TV Settings", "Force Load", ""), "0");

  // A second session imports nothing.
  config().write("Settings", "NamesDatabase", "Names");
  notes::EndNotesSession();
  ASSERT_EQ(begin(), kJxOk);
  EXPECT_EQ(config().read("Settings", "NamesDatabase", ""), "Names");
}

TEST_F(NotesSettingsImport, AnEmptyOrUndecryptablePasswordClearsTheStoredOne) {
  std::filesystem::create_directories(configDir() / "jsmith.cfg");
  notes::setNotesConfigDir(configDir().string() + "\\");
  for (const std::string& stored : {std::string(), encrypted("secret", "another phrase")}) {
    config().write("Settings", "Password", "0011223344556677");
    user().write("TV Settings", "Force Load", "1");
    user().write("Notes Settings", "Password", stored);
    notes::C_LotusNotes_Ini::ImportUserSettings(notesConfig());
    EXPECT_EQ(config().read("Settings", "Password", "?"), "");
    EXPECT_EQ(user().read("TV Settings", "Force Load", ""), "0");
  }
}

TEST_F(NotesSessionStart, FinalizeRecordsOnlyTheCategoryThatRan) {
  config().write("Settings", "JournalDatabase", "Diary");
  config().write("Settings", "NamesDatabase", "Contacts");
  ASSERT_EQ(begin(), kJxOk);
  ASSERT_EQ(notes::C_LotusNotes_Ini::Finalize(notesConfig(), false, notes::kCategoryJournal), kJxOk);
  EXPECT_EQ(state().read("Settings", "PreviousJournalDB", ""), "Diary");
  EXPECT_FALSE(state().read("Settings", "PreviousNamesDB"));
  EXPECT_FALSE(state().read("Settings", "PreviousMailDBID"));

  notes::notesIni().CurrentMailDBID = "00AB00CD11223344";
  ASSERT_EQ(notes::C_LotusNotes_Ini::Finalize(notesConfig(), false, notes::kCategoryAddress), kJxOk);
  EXPECT_EQ(state().read("Settings", "PreviousNamesDB", ""), "Contacts");
  EXPECT_EQ(state().read("Settings", "PreviousMailDBID", ""), "00AB00CD11223344");

  notes::EndNotesSession();
  EXPECT_EQ(notes::C_LotusNotes_Ini::Finalize(notesConfig(), false, notes::kCategoryJournal),
            kJxFieldListInconsistent);
}

TEST_F(NotesSessionStart, AServerHoldKeepsOneNotesSessionAcrossSessions) {
  ASSERT_EQ(notes::NotesServerStartup(), kJxOk);
  ASSERT_EQ(begin(), kJxOk);
  LNNotesSession* first = notes::notesSessionPointer();
  notes::EndNotesSession();
  EXPECT_EQ(notes::notesSessionPointer(), first);
  ASSERT_EQ(begin(), kJxOk);
  EXPECT_EQ(notes::notesSessionPointer(), first);
  notes::EndNotesSession();
  EXPECT_TRUE(first->IsInitialized());

  EXPECT_EQ(notes::NotesServerShutdown(), kJxOk);
  EXPECT_EQ(notes::notesSessionPointer(), nullptr);
  EXPECT_FALSE(notes::notesServerHold());
  EXPECT_EQ(notes::NotesServerShutdown(), kJxOk);
}

}  // namespace
}  // namespace tess::test
