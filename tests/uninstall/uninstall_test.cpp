// Uninstall.dll driven through its export, against a real folder tree and the registry. The
// process's HKEY_LOCAL_MACHINE is redirected below the test's own HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/proc_address.h"
#include "contracts/uninstall.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using tess::test::binDir;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

// Gives each test a redirected registry and a freshly loaded DLL. A test lays out a folder, stores
// its path with storeFolder, calls initialize_ and compares the tree that is left.
class Uninstaller : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Machine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              machine_.put(), nullptr),
              ERROR_SUCCESS);
    // From here on HKEY_LOCAL_MACHINE means the test's key for the whole process, the DLL
    // included. It has to happen before storeFolder or the DLL touches the registry, or they would
    // reach the machine's real keys.
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_.get()), ERROR_SUCCESS);
    library_.reset(LoadLibraryA((binDir() / "Uninstall.dll").string().c_str()));
    ASSERT_TRUE(library_);
    initialize_ = tess::procAddress<UninstEntryFn>(library_.get(), kUninstInitializeExport);
    ASSERT_NE(initialize_, nullptr);
  }
  // A null key restores the predefined one. GoogleTest calls this even when SetUp failed half way,
  // so the redirection does not outlast the test.
  void TearDown() override { RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr); }

  // Without `terminated` the value is stored with no zero behind it, which the registry allows for
  // a REG_SZ value.
  void storeFolder(const std::string& text, bool terminated = true) {
    tess::UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS);
    // Stored as the registry keeps it, in UTF-16, so that a value without its zero stays so.
    const std::wstring wide(text.begin(), text.end());
    // The size is in bytes: "C:" takes 6 with its zero and 4 without.
    const DWORD size = static_cast<DWORD>((wide.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    ASSERT_EQ(RegSetValueExW(key.get(), kAppPathsFolderValueW, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(wide.c_str()), size),
              ERROR_SUCCESS);
  }

  // A typical installation: components, the engine's data folders, leftovers and files to keep.
  static void layOut(const fs::path& folder, bool withHelper = true) {
    // The names keep.logger, keep.bakery and keep.inif start their extensions with a doomed one.
    // Windows can match such files to a pattern like *.log through their short names, so they show
    // whether the real extension is compared.
    for (const char* name : {"FWNXLATOR.dll", "Brackwater.fil", "jxxmarsh.dll", "TV4Korvane.exe",
                             "readme.txt", "a.bak", "b.CFG", "c.caf", "d.psf", "Korvane.log", "e.ini",
                             "keep.logger", "keep.bakery", "keep.inif", "sub/inner.log"})
      writeFile(folder / name, "x");
    writeFile(folder / "JXDATA/jxsync.cnt", "x");
    writeFile(folder / "JXDATA/Contacts/state.tlm", "x");
    writeFile(folder / "JXDATA/Contacts/deeper/more.dat", "x");
    writeFile(folder / "JXDATA.CFG/user.cfg", "x");
    // The double goes in under the name of the real helper, which is how the uninstaller comes to
    // load it.
    if (withHelper) fs::copy_file(binDir() / "fwnregdll_double.dll", folder / "FWNRegDLL.DLL");
  }

  // Every file and folder below `folder`, as relative paths with forward slashes.
  static std::set<std::string> tree(const fs::path& folder) {
    // The iterator does not enter directory links by default, so a link counts as one entry.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
  }

  // The paths in the order in which the helper received them. The helper writes to the current
  // folder, so this relies on that being the test's folder.
  static std::vector<std::string> unregistered() {
    std::vector<std::string> lines;
    std::string all = readFile(testDir() / "unregistered.txt");
    // Each line ends with a newline, so "a\nb\n" gives "a" and "b", and the search then fails at
    // the end without adding an empty line.
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }

  tess::UniqueRegKey machine_;
  tess::UniqueModule library_;
  // Points into library_, so it can be called only while that is loaded.
  UninstEntryFn initialize_ = nullptr;
};

TEST_F(Uninstaller, UnregistersThenRemovesDataFoldersAndLeftovers) {
  const fs::path folder = testDir() / "Program Files" / "Tessaline";
  layOut(folder);
  // The folder is stored without a closing backslash here and with one in the next test, and both
  // forms must work. The space in its path must not split it either.
  storeFolder(folder.string());

  EXPECT_EQ(initialize_(1, 2, 3), 0);

  const std::string base = folder.string() + "\\";
  // A vector, not a set, because the order of the calls is checked too. TV4Korvane.exe is not
  // among the files to unregister.
  EXPECT_EQ(unregistered(), (std::vector<std::string>{base + "FWNXLATOR.dll", base + "Brackwater.fil",
                                                      base + "jxxmarsh.dll"}));
  // The components themselves are the installer's to delete; only leftovers with a matching
  // real extension go, and nothing in sub-folders.
  EXPECT_EQ(tree(folder), (std::set<std::string>{"FWNXLATOR.dll", "Brackwater.fil", "jxxmarsh.dll",
                                                 "TV4Korvane.exe", "readme.txt", "keep.logger", "keep.bakery",
                                                 "keep.inif", "sub", "sub/inner.log", "FWNRegDLL.DLL"}));
}

// Only the helper's double writes unregistered.txt, so its absence shows that nothing was
// unregistered, while the clean-up and the result stay the same.
TEST_F(Uninstaller, WithoutTheHelperStillCleansUp) {
  const fs::path folder = testDir() / "Tessaline";
  layOut(folder, false);
  storeFolder(folder.string() + "\\");

  EXPECT_EQ(initialize_(0, 0, 0), 0);
  EXPECT_FALSE(fs::exists(testDir() / "unregistered.txt"));
  EXPECT_FALSE(fs::exists(folder / "JXDATA"));
  EXPECT_FALSE(fs::exists(folder / "Korvane.log"));
  EXPECT_TRUE(fs::exists(folder / "FWNXLATOR.dll"));
}

TEST_F(Uninstaller, LeavesWhatItMustNotOrCannotRemove) {
  const fs::path folder = testDir() / "Tessaline";
  layOut(folder);
  // A sub-folder whose name starts with a dot is kept with its contents, and JXDATA therefore
  // stays as well.
  writeFile(folder / "JXDATA/.private/kept.dat", "x");
  writeFile(folder / "locked.log", "x");
  writeFile(folder / "JXDATA/Contacts/readonly.tlm", "x");
  SetFileAttributesA((folder / "JXDATA/Contacts/readonly.tlm").string().c_str(), FILE_ATTRIBUTE_READONLY);
  // Opened with no sharing at all, so the file cannot be deleted as long as this handle lives,
  // which is to the end of the test.
  tess::UniqueFileHandle held(CreateFileA((folder / "locked.log").string().c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  storeFolder(folder.string());

  EXPECT_EQ(initialize_(0, 0, 0), 0);

  const auto left = tree(folder);
  for (const char* kept : {"JXDATA/.private/kept.dat", "JXDATA/Contacts/readonly.tlm", "locked.log"})
    EXPECT_TRUE(left.count(kept)) << kept;
  // One file that cannot be deleted does not end the work: its neighbours, the deeper folder and
  // the other leftovers still go, and the result is still 0.
  for (const char* gone :
       {"JXDATA/jxsync.cnt", "JXDATA/Contacts/state.tlm", "JXDATA/Contacts/deeper", "e.ini", "JXDATA.CFG"})
    EXPECT_FALSE(left.count(gone)) << gone;
  // Windows does not delete a read-only file in the ordinary way, so the attribute is taken off to
  // let the test's folder be cleared.
  SetFileAttributesA((folder / "JXDATA/Contacts/readonly.tlm").string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Uninstaller, DoesNotFollowALinkOutOfTheDataFolder) {
  const fs::path folder = testDir() / "Tessaline";
  layOut(folder);
  writeFile(testDir() / "Elsewhere/precious.dat", "x");
  // Creating a link can need a privilege or a system setting, so a refusal skips the test and does
  // not fail it.
  if (!CreateSymbolicLinkA((folder / "JXDATA/link").string().c_str(),
                           (testDir() / "Elsewhere").string().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
    GTEST_SKIP() << "this system makes no directory links";
  storeFolder(folder.string());

  EXPECT_EQ(initialize_(0, 0, 0), 0);
  EXPECT_TRUE(fs::exists(testDir() / "Elsewhere/precious.dat"));
  // The data folder goes completely, so the link itself is removed while its target keeps its
  // file.
  EXPECT_FALSE(fs::exists(folder / "JXDATA"));
}

// `folder` padded with "\." to the most that the value may hold, so that no terminating
// zero fits behind it.
std::string fillsTheValue(std::string folder) {
  while (folder.size() + 2 <= MAX_PATH) folder += "\\.";
  // MAX_PATH is 260. A path of even length reaches it in steps of two, while an odd one stops at
  // 259 and needs this last backslash. The added parts leave the path naming the same folder.
  if (folder.size() < MAX_PATH) folder += "\\";
  return folder;
}

// The current folder stands for whatever an unusable path would land on.
TEST_F(Uninstaller, RemovesNothingWithoutAUsableFolder) {
  layOut(testDir());
  // One snapshot serves all the cases, since each of them must leave the tree as it was.
  const auto before = tree(testDir());

  const struct {
    const char* what;
    std::string stored;
    bool terminated;
  } cases[] = {
      {"empty", "", true},
      {"relative", "Tessaline", true},
      {"rooted without a drive", "\\", true},
      {"a drive without a folder", "C:", true},
      {"a drive's root", "C:\\", true},
      {"climbing to a root", "C:\\Tessaline\\..", true},
      {"unterminated", fillsTheValue(testDir().string()), false},
  };
  for (const auto& [what, stored, terminated] : cases) {
    // Each call overwrites the value of the case before.
    storeFolder(stored, terminated);
    EXPECT_EQ(initialize_(0, 0, 0), 0) << what;
    // The helper is in place here, so an equal tree also shows that it was not called: it would
    // have left unregistered.txt in this folder.
    EXPECT_EQ(tree(testDir()), before) << what;
  }

  // Without the key there is no value to read at all, which must end like an unusable one.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPathsKey);
  EXPECT_EQ(initialize_(0, 0, 0), 0);
  EXPECT_EQ(tree(testDir()), before);
}

TEST_F(Uninstaller, UnInitializeDoesNothing) {
  layOut(testDir());
  // The stored folder is a usable one with files to remove, so a clean-up by this export would
  // show in the tree.
  storeFolder(testDir().string());
  const auto before = tree(testDir());
  const auto uninitialize = tess::procAddress<UninstEntryFn>(library_.get(), kUninstUnInitializeExport);
  ASSERT_NE(uninitialize, nullptr);
  EXPECT_EQ(uninitialize(0, 0, 0), 0);
  EXPECT_EQ(tree(testDir()), before);
}

}  // namespace
