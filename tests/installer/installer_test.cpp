// The installer and its registration helper, run in the test's own process against the built
// product: HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are redirected below the test's own
// HKEY_CURRENT_USER, so registrations land where the test can read them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/proc_address.h"
#include "contracts/fwnregdll.h"
#include "contracts/kx9utils.h"
#include "contracts/uninstall.h"
#include "installer.h"
#include "org_store.h"
#include "phone_model.h"
#include "registration.h"
#include "sample_data.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using tess::test::binDir;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

// The libraries that must appear as in-process servers after an install. The other product files
// are copied without being looked for there.
constexpr const char* kComponents[] = {"FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll",
                                       "FWNApi.dll"};

// Windows paths compare without case; the components register the path they were loaded by.
std::string lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives no value when the key or the name is missing, when the type is not REG_SZ, or when the
// text does not fit. A null name reads the key's default value.
std::optional<std::string> stringValue(HKEY root, const std::string& subKey, const char* name) {
  char buffer[1024] = {};
  // Keeps the last byte of the zeroed buffer out of reach, so the text is terminated in any case.
  DWORD size = sizeof buffer - 1;
  if (RegGetValueA(root, subKey.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::string(buffer);
}

class Installer : public testing::Test {
 protected:
  void SetUp() override {
    redirect(HKEY_LOCAL_MACHINE, "Machine", machine_);
    redirect(HKEY_CLASSES_ROOT, "Classes", classes_);
    target_ = testDir() / "Program Files" / "Tessaline";
  }
  void TearDown() override {
    // A null key ends the redirection. It holds for the whole process, so leaving it in place
    // would send later tests to this test's keys.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  }

  // Creates a key below HKEY_CURRENT_USER and makes the predefined root stand for it. The open key
  // is kept in the fixture member passed in.
  static void redirect(HKEY root, const char* name, tess::UniqueRegKey& key) {
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(root, key.get()), ERROR_SUCCESS);
  }

  // Goes through the real argument parser, then installs or uninstalls as the options say.
  // Arguments that do not parse fail the test and return kExitUsage without touching anything.
  tess::installer::ExitCode run(std::vector<std::string> arguments) {
    std::string error;
    const auto options = tess::installer::parseArguments(arguments, error);
    EXPECT_TRUE(options) << error;
    if (!options) return tess::installer::kExitUsage;
    // Emptied for each run, so a test that runs twice reads the log of the latest run alone.
    log_.str({});
    return options->uninstall ? tess::installer::uninstall(options->target, log_)
                              : tess::installer::install(*options, log_);
  }

  // The in-process servers registered below HKEY_CLASSES_ROOT\CLSID, by their file's path.
  static std::set<std::string> registeredServers() {
    std::set<std::string> servers;
    tess::UniqueRegKey classes;
    // No CLSID key at all means that nothing is registered, so the empty set is the right answer
    // and not an error.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, classes.put()) != ERROR_SUCCESS)
      return servers;
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites length with the length of the name found, so it must be set to the
      // full buffer size again each time round.
      DWORD length = sizeof name;
      // The end of the list is reported as a failure too, and that is how the loop normally ends.
      if (RegEnumKeyExA(classes.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      // The path is the default value of InprocServer32, hence the null name. Classes without that
      // key are passed over.
      if (const auto path = stringValue(classes.get(), std::string(name) + "\\InprocServer32", nullptr))
        servers.insert(lower(*path));
    }
    return servers;
  }

  // Puts an installed file's path in the same lower-case form as registeredServers(), so the two
  // can be compared directly.
  std::string installed(const char* name) const { return lower((target_ / name).string()); }

  tess::UniqueRegKey machine_, classes_;
  fs::path target_;
  std::ostringstream log_;
};

TEST_F(Installer, LaysOutRegistersAndTellsTheUninstallerWhereItLies) {
  ASSERT_EQ(run({"--source", binDir().string(), target_.string()}), tess::installer::kExitDone) << log_.str();

  for (const char* name : {"TV4Korvane.exe", "KX9Utils.dll", "Uninstall.dll", "FWNRegDLL.dll", "FWNApi.dll",
                           "FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll"})
    EXPECT_EQ(readFile(target_ / name), readFile(binDir() / name)) << name;
  // The installer takes the product's files from the source folder, not everything that lies
  // there.
  EXPECT_FALSE(fs::exists(target_ / "installer_tests.exe"));

  EXPECT_EQ(stringValue(HKEY_LOCAL_MACHINE, kAppPathsKey, kAppPathsFolderValue), target_.string());
  // The null name reads the key's default value, which holds the program's full path, while the
  // named value above holds the folder.
  EXPECT_EQ(stringValue(HKEY_LOCAL_MACHINE, kAppPathsKey, nullptr), (target_ / "TV4Korvane.exe").string());

  const auto servers = registeredServers();
  for (const char* name : kComponents) EXPECT_TRUE(servers.count(installed(name))) << name;
  // size goes in as the room available and must match a DWORD. registered starts at 0, so the
  // check for 1 proves that the value was read.
  DWORD registered = 0, size = sizeof registered;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, kConnectionKey, "Registered", RRF_RT_REG_DWORD, nullptr,
                         &registered, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(registered, 1u);
}

TEST_F(Installer, AMissingComponentFailsTheInstallAndLeavesItUnmarked) {
  const fs::path source = testDir() / "source";
  fs::create_directories(source);
  // The source has the other three components but not FWNApi.dll. Copying gets through with what
  // is there, and it is the registration that fails, with the file's name in the log.
  for (const char* name :
       {"TV4Korvane.exe", "KX9Utils.dll", "FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll"})
    fs::copy_file(binDir() / name, source / name);
  EXPECT_EQ(run({"--source", source.string(), target_.string()}), tess::installer::kExitRegisterFailed);
  EXPECT_NE(log_.str().find("FWNApi.dll"), std::string::npos) << log_.str();
  DWORD registered = 0, size = sizeof registered;
  // The value must be absent altogether, so a failed install cannot be taken for a finished one.
  EXPECT_NE(RegGetValueA(HKEY_CURRENT_USER, kConnectionKey, "Registered", RRF_RT_REG_DWORD, nullptr,
                         &registered, &size),
            ERROR_SUCCESS);
}

TEST_F(Installer, UninstallRemovesTheProductItsRegistrationsAndLeftoversButNotForeignFiles) {
  ASSERT_EQ(run({"--source", binDir().string(), "--sample-data", target_.string()}),
            tess::installer::kExitDone)
      << log_.str();
  // The first two files are made after the install, as the running product would leave them, and
  // must go although they were never installed. The letter belongs to neither group and must stay.
  writeFile(target_ / "JXDATA/Contacts/state.tlm", "x");
  writeFile(target_ / "FWNLog.log", "x");
  writeFile(target_ / "letter.txt", "the user's own");

  EXPECT_EQ(run({"--uninstall", target_.string()}), tess::installer::kExitDone) << log_.str();

  std::set<std::string> left;
  // The walk reports folders as well as files, so Sample Data is listed itself and a JXDATA folder
  // left empty would be noticed. generic_string gives the forward slashes used in the expected
  // set.
  for (const auto& entry : fs::recursive_directory_iterator(target_))
    left.insert(fs::relative(entry.path(), target_).generic_string());
  // The user's data stays: the letter and the sample stores, which may hold real records by now.
  EXPECT_EQ(left, (std::set<std::string>{"letter.txt", "Sample Data", "Sample Data/phone.json",
                                         "Sample Data/phone-settings.json", "Sample Data/Sample.or4"}));
  // Both sides are in lower case, so a server left registered under the target folder is found
  // however its path was written.
  for (const auto& server : registeredServers())
    EXPECT_EQ(server.find(lower(target_.string())), std::string::npos) << server;
  tess::UniqueRegKey appPaths;
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, KEY_READ, appPaths.put()), ERROR_SUCCESS);
}

TEST_F(Installer, UninstallingAnotherFolderThanTheRegisteredOneTouchesNothing) {
  ASSERT_EQ(run({"--source", binDir().string(), target_.string()}), tess::installer::kExitDone) << log_.str();
  writeFile(target_ / "FWNLog.log", "x");
  const fs::path other = testDir() / "Other";
  fs::create_directories(other);
  // The other folder gets its own Uninstall.dll, so the refusal comes from the folder not being
  // the registered one rather than from a missing library.
  fs::copy_file(binDir() / "Uninstall.dll", other / "Uninstall.dll");

  EXPECT_EQ(run({"--uninstall", other.string()}), tess::installer::kExitUninstallFailed);
  EXPECT_TRUE(fs::exists(target_ / "FWNLog.log"));
  EXPECT_TRUE(fs::exists(other / "Uninstall.dll"));
  EXPECT_EQ(stringValue(HKEY_LOCAL_MACHINE, kAppPathsKey, kAppPathsFolderValue), target_.string());
  EXPECT_TRUE(registeredServers().count(installed("FWNApi.dll")));
}

TEST_F(Installer, TheHelperUnregistersAnInstalledComponent) {
  ASSERT_EQ(run({"--source", binDir().string(), target_.string()}), tess::installer::kExitDone) << log_.str();
  // Loaded from the installed copy, which shows that the helper works from the target folder. The
  // module stays loaded as long as helper lives, and unregister must not be called after that.
  tess::UniqueModule helper(LoadLibraryA((target_ / kFwnRegDllName).string().c_str()));
  ASSERT_TRUE(helper);
  const auto unregister = tess::procAddress<FWNUnRegisterDllFn>(helper.get(), kFwnUnRegisterDllExport);
  ASSERT_NE(unregister, nullptr);

  EXPECT_EQ(unregister((target_ / "FWNApi.dll").string().c_str()), tess::installer::kRegistrationDone);
  // Read after the call, so it shows the new state: one component is gone and another is still
  // registered.
  const auto servers = registeredServers();
  EXPECT_FALSE(servers.count(installed("FWNApi.dll")));
  EXPECT_TRUE(servers.count(installed("FWNXlator.dll")));
}

// A file that cannot be loaded and a section that does not exist both count as 0, so an
// expectation of at least 2 also checks that the file is readable.
std::size_t organizerRecords(const fs::path& file, std::string_view section) {
  tess::orgapi::OrgError error{};
  auto store = tess::orgstandin::Store::load(file.string(), error);
  if (!store) return 0;
  const auto* found = store->section(section);
  return found ? found->records.size() : 0;
}

TEST_F(Installer, SampleDataGivesBothStoresRecordsOfEveryKind) {
  ASSERT_EQ(run({"--source", binDir().string(), "--sample-data", target_.string()}),
            tess::installer::kExitDone)
      << log_.str();
  const fs::path samples = target_ / tess::installer::kSampleFolderName;
  const fs::path store = samples / tess::installer::kPhoneStoreName;

  // parse and at throw on damaged text or a missing name, which the framework reports as a failure
  // of this test.
  const auto settings = nlohmann::json::parse(readFile(samples / tess::installer::kPhoneSettingsName));
  EXPECT_EQ(fs::path(settings.at("store").get<std::string>()), store);

  phone::PhoneModel phone(store);
  ASSERT_FALSE(phone.damaged());
  for (const auto cls : {phone::kContacts, phone::kToDos, phone::kAppointments}) {
    EXPECT_GE(phone.section(cls).records.size(), 2u) << int(cls);
    for (const auto& [id, record] : phone.section(cls).records) EXPECT_EQ(record.mark, phone::kMarkChanged);
  }
  const fs::path organizer = samples / tess::installer::kOrganizerFileName;
  for (const char* section : {"Address", "To Do", "Calendar"})
    EXPECT_GE(organizerRecords(organizer, section), 2u) << section;

  // The engine synchronises every section of the two, and the emulated phone is the port.
  const auto entries = nlohmann::json::parse(
      readFile(target_ / tess::installer::kEngineFolderName / tess::installer::kEngineEntriesName));
  // The set drops repeated sections, so the comparison below asks for exactly 0, 3 and 4, whatever
  // number of entries there are. The synchronisation tests use these for appointments, contacts
  // and to-dos, and mode 2 for an ordinary synchronisation.
  std::set<int> sections;
  for (const auto& entry : entries.at("entries")) {
    sections.insert(entry.at("section").get<int>());
    EXPECT_EQ(entry.at("application"), "Lotus Organizer 97");
    EXPECT_EQ(fs::path(entry.at("dataFile").get<std::string>()), organizer);
    EXPECT_EQ(entry.at("mode"), 2);
  }
  EXPECT_EQ(sections, (std::set<int>{0, 3, 4}));
  EXPECT_EQ(stringValue(HKEY_CURRENT_USER, kConnectionKey, "Port"), "Emulator - Direct");
  // A missing value becomes an empty path and fails the comparison, where reading the empty
  // optional would throw.
  EXPECT_EQ(fs::path(stringValue(HKEY_CURRENT_USER, kConnectionKey, "PhoneStore").value_or("")), store);
}

TEST_F(Installer, SampleDataKeepsThePortTheUserChose) {
  // The port must be stored before the install. Without one, as in the test above, the sample data
  // sets the emulator instead.
  tess::UniqueRegKey key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kConnectionKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            key.put(), nullptr),
            ERROR_SUCCESS);
  // Five bytes: the four characters of the port and the terminating null.
  RegSetValueExA(key.get(), "Port", 0, REG_SZ, reinterpret_cast<const BYTE*>("COM3"), 5);
  ASSERT_EQ(run({"--source", binDir().string(), "--sample-data", target_.string()}),
            tess::installer::kExitDone)
      << log_.str();
  EXPECT_EQ(stringValue(HKEY_CURRENT_USER, kConnectionKey, "Port"), "COM3");
}

// The table database is made from the field lists that the build carries; a damaged list fails
// the installation rather than leaving an engine without its maps.
TEST_F(Installer, MakesTheTableDatabaseFromTheFieldLists) {
  ASSERT_EQ(run({"--source", binDir().string(), target_.string()}), tess::installer::kExitDone) << log_.str();
  EXPECT_GT(fs::file_size(target_ / "tables.vrb"), 0u);
  // The database is made during the install rather than copied, yet it must be entered in the list
  // of installed files. The line break in the search ties the match to the end of an entry.
  EXPECT_NE(readFile(target_ / tess::installer::kInstalledListName).find("tables.vrb\n"), std::string::npos);

  const fs::path source = testDir() / "source";
  fs::create_directories(source);
  fs::copy_file(binDir() / "TV4Korvane.exe", source / "TV4Korvane.exe");
  // The text breaks off inside an array, so it cannot be parsed. The failure counts as one of
  // copying, and the log names the list.
  writeFile(source / "organizer_tables.json", "{\"applications\": [");
  // A different target folder, so nothing from the first install can stand in for what this one
  // fails to make.
  EXPECT_EQ(run({"--source", source.string(), (testDir() / "second").string()}),
            tess::installer::kExitCopyFailed);
  EXPECT_NE(log_.str().find("organizer_tables.json"), std::string::npos) << log_.str();
}

TEST_F(Installer, ASecondInstallKeepsSampleDataTheUserChanged) {
  const std::vector<std::string> arguments = {"--source", binDir().string(), "--sample-data",
                                              target_.string()};
  ASSERT_EQ(run(arguments), tess::installer::kExitDone) << log_.str();
  const fs::path samples = target_ / tess::installer::kSampleFolderName;
  const fs::path store = samples / tess::installer::kPhoneStoreName;
  const fs::path organizer = samples / tess::installer::kOrganizerFileName;
  {
    // Changes the store as a user would, by deleting a contact through the phone model. The block
    // ends the model's life before the file is read below.
    phone::PhoneModel phone(store);
    std::uint8_t session = 0;
    // deleteRecord needs the session number that this call fills in.
    ASSERT_EQ(phone.openSession(phone::kContacts, false, false, &session), phone::kReplyOk);
    // A copy of the id, because the record it comes from is removed by the next call.
    const auto first = phone.section(phone::kContacts).records.begin()->first;
    ASSERT_EQ(phone.deleteRecord(session, first, nullptr), phone::kReplyOk);
  }
  const std::string changedStore = readFile(store);
  // The three files are changed in three ways: a deleted record, a replaced text and a removed
  // file. The second install must keep the first two as they are and make the third again.
  writeFile(samples / tess::installer::kPhoneSettingsName, "{\"store\": \"elsewhere.json\"}");
  fs::remove(organizer);

  ASSERT_EQ(run(arguments), tess::installer::kExitDone) << log_.str();
  EXPECT_EQ(readFile(store), changedStore);
  EXPECT_EQ(readFile(samples / tess::installer::kPhoneSettingsName), "{\"store\": \"elsewhere.json\"}");
  EXPECT_GE(organizerRecords(organizer, "Address"), 2u);  // a removed file comes back
}

TEST(InstallerArguments, RefusesWhatItCannotInstallInto) {
  // In order: no arguments, an option without its value, an unknown option, two targets, the root
  // of a drive, and sample data together with uninstalling.
  const struct {
    std::vector<std::string> arguments;
  } cases[] = {
      {{}},
      {{"--source"}},
      {{"--frobnicate", "C:\\Tessaline"}},
      {{"C:\\One", "C:\\Two"}},
      {{"C:\\"}},
      {{"--uninstall", "--sample-data", "C:\\Tessaline"}},
  };
  for (const auto& [arguments] : cases) {
    std::string error;
    EXPECT_FALSE(tess::installer::parseArguments(arguments, error)) << testing::PrintToString(arguments);
    EXPECT_FALSE(error.empty());
  }
}

TEST(InstallerArguments, StoresTheFolderWholeAndWithoutItsTrailingBackslash) {
  std::string error;
  // A relative folder is completed with the current one, so the trailing backslash goes and the
  // result is the current folder followed by Tessaline. With no --source given, the source falls
  // back to the folder of the built programs.
  const std::vector<std::string> arguments = {"Tessaline\\"};
  const auto options = tess::installer::parseArguments(arguments, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->target, fs::current_path() / "Tessaline");
  EXPECT_EQ(options->source, binDir());
}

TEST(RegistrationHelper, ReportsEachFailureByItsResult) {
  tess::UniqueModule helper(LoadLibraryA((binDir() / kFwnRegDllName).string().c_str()));
  ASSERT_TRUE(helper);
  const auto unregister = tess::procAddress<FWNUnRegisterDllFn>(helper.get(), kFwnUnRegisterDllExport);
  ASSERT_NE(unregister, nullptr);
  // Begins like a program file but cannot be loaded, and is reported with the same result as a
  // file that does not exist.
  writeFile(testDir() / "not-a-library.dll", "MZ but nothing more");
  // The table below holds bare pointers into these strings, so they must be named variables that
  // outlive it.
  const std::string missing = (testDir() / "missing.dll").string();
  const std::string garbage = (testDir() / "not-a-library.dll").string();
  // A real library that loads but has no entry for unregistering, which sets this case apart from
  // the ones where no file can be loaded.
  const std::string noEntry = (binDir() / "KX9Utils.dll").string();
  const struct {
    const char* path;
    int result;
  } cases[] = {
      {nullptr, tess::installer::kRegistrationNoFile},
      {"", tess::installer::kRegistrationNoFile},
      {missing.c_str(), tess::installer::kRegistrationNoFile},
      {garbage.c_str(), tess::installer::kRegistrationNoFile},
      {noEntry.c_str(), tess::installer::kRegistrationNoEntry},
  };
  // A null path is a case of its own and cannot be printed as text, so the message names it
  // instead.
  for (const auto& [path, result] : cases) EXPECT_EQ(unregister(path), result) << (path ? path : "null");
}

}  // namespace
