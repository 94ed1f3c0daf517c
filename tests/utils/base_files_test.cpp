// The file and module helpers of the ground floor that the log, the settings and the phone's
// store rely on: a file replaced whole, and the module that holds an address.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "base/handles.h"
#include "base/module_of.h"
#include "base/replace_file.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using tess::test::readFile;
using tess::test::testDir;

std::size_t entriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplaceFileWhole, WritesANewFileOrReplacesAnOldOneLeavingNothingElse) {
  const auto folder = testDir() / "store";
  fs::create_directories(folder);
  const auto path = folder / "phone-data.json";

  ASSERT_FALSE(tess::replaceFileWhole(path, "first, and longer than the second"));
  EXPECT_EQ(readFile(path), "first, and longer than the second");
  ASSERT_FALSE(tess::replaceFileWhole(path, "second"));
  EXPECT_EQ(readFile(path), "second");
  ASSERT_FALSE(tess::replaceFileWhole(path, ""));
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file is left beside it";
}

TEST(ReplaceFileWhole, AFailureKeepsTheOldFileAndRemovesTheTemporary) {
  const auto folder = testDir() / "store";
  fs::create_directories(folder);
  const auto path = folder / "phone-data.json";
  tess::test::writeFile(path, "old");
  {
    // Held open without sharing, as another program might: it cannot be replaced now.
    tess::UniqueFileHandle held(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_TRUE(tess::replaceFileWhole(path, "new"));
  }
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(entriesIn(folder), 1u);

  EXPECT_TRUE(tess::replaceFileWhole(testDir() / "missing" / "phone-data.json", "new"))
      << "a folder that does not exist";
}

TEST(ModuleContaining, FindsTheModuleOfAnAddressWithOrWithoutAReference) {
  EXPECT_EQ(tess::moduleContaining(reinterpret_cast<const void*>(&entriesIn)), GetModuleHandleW(nullptr));
  const int onTheStack = 0;
  EXPECT_EQ(tess::moduleContaining(&onTheStack), nullptr);

  // A library that nothing else in this process loads, so its reference count is ours alone.
  HMODULE library = LoadLibraryW(L"FWNXlatorOptions.dll");
  ASSERT_NE(library, nullptr);
  const auto entry = reinterpret_cast<const void*>(GetProcAddress(library, "DllRegisterServer"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(tess::moduleContaining(entry), library);

  const HMODULE referenced = tess::referenceModuleContaining(entry);
  EXPECT_EQ(referenced, library);
  FreeLibrary(library);
  EXPECT_EQ(GetModuleHandleW(L"FWNXlatorOptions.dll"), library) << "the counted reference keeps it loaded";
  FreeLibrary(referenced);
  EXPECT_EQ(GetModuleHandleW(L"FWNXlatorOptions.dll"), nullptr) << "the uncounted look-up took none";
}

}  // namespace
