// The directory look-up of the Notes C library, bound by ordinal as the address conversion does.

#include <windows.h>

#include <string>

#include <gtest/gtest.h>
#include "contracts/notes_name_lookup.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using namespace tess::notes_c;

// Calls the library's functions by ordinal and reads a look-up result the way a C caller has to. A
// look-up fills a buffer handle; the handle is locked to get a pointer, and from there the walk
// goes from name to match to item, each step taking the pointer the previous one returned. The
// fixture writes the directory file, loads the library and binds the functions before each test.
class NameLookupLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(testDir() / "names_directory.json", R"({"servers": {"Mail1": {"$Users": {
        "John Smith/Sales/Acme": {"ShortName": ["jsmith", "john.smith@acme.com"], "Level": 3},
        "Jane Doe/Acme": {"ShortName": "jdoe"}}}}})");
    library = LoadLibraryA((binDir() / kLibraryName).string().c_str());
    ASSERT_NE(library, nullptr);
    lookup = bind<NameLookupFn>(kOrdinalNameLookup);
    lockObject = bind<LockObjectFn>(kOrdinalLockObject);
    unlockObject = bind<UnlockObjectFn>(kOrdinalUnlockObject);
    memFree = bind<MemFreeFn>(kOrdinalMemFree);
    nextName = bind<LocateNextNameFn>(kOrdinalLocateNextName);
    nextMatch = bind<LocateNextMatchFn>(kOrdinalLocateNextMatch);
    locateItem = bind<LocateItemFn>(kOrdinalLocateItem);
    textEntry = bind<GetTextListEntryFn>(kOrdinalGetTextListEntry);
  }
  void TearDown() override { FreeLibrary(library); }

  template <typename Fn>
  Fn bind(WORD ordinal) {
    // MAKEINTRESOURCEA carries the ordinal in the low word of the name pointer, which is how
    // GetProcAddress tells it from a string. A missing ordinal is reported by number and the
    // binding goes on.
    const auto address = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
    EXPECT_NE(address, nullptr) << ordinal;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
  }

  // The texts of item 0 of every match of one name, "; "-joined, as the caller builds them.
  std::string shortNames(const char* server, const std::string& name, WORD* matches) {
    // Item names are packed one after another, each ended by a NUL, and the look-up is told their
    // count, 2. The NULs are appended as characters because a plain C string would end at the
    // first.
    const std::string items = std::string("ShortName") + '\0' + "Level" + '\0';
    DHANDLE buffer = 0;
    if (lookup(server, 0, 1, "$Users", 1, name.c_str(), 2, items.c_str(), &buffer)) return "<failed>";
    void* locked = lockObject(buffer);
    void* entry = nextName(locked, nullptr, matches);
    std::string out;
    // A null previous match asks for the first one; after that each match is handed back to get
    // the next, until null.
    for (void* match = nextMatch(locked, entry, nullptr); match; match = nextMatch(locked, entry, match)) {
      WORD type = 0, size = 0;
      // Items are addressed by their position in the packed names, so 0 is ShortName.
      const void* data = locateItem(match, 0, &type, &size);
      if (!data) continue;
      if (type == kTypeText) out += std::string(static_cast<const char*>(data), size);
      char text[512];
      // The type is tested before textEntry is called, so the loop body runs for text lists alone.
      // It ends at the first index that gives a non-zero status: for John Smith, indexes 0 and 1
      // are joined and index 2 stops it.
      for (WORD i = 0; type == kTypeTextList && textEntry(match, 0, i, text, sizeof text) == 0; ++i)
        out += (i ? "; " : "") + std::string(text);
    }
    // This call gets the same count pointer as the first, so the callers' check of the count
    // relies on the end of the names leaving it unchanged.
    EXPECT_FALSE(nextName(locked, entry, matches));
    unlockObject(buffer);
    EXPECT_EQ(memFree(buffer), 0);
    EXPECT_NE(memFree(buffer), 0);  // freed once only
    return out;
  }

  HMODULE library = nullptr;
  NameLookupFn lookup = nullptr;
  LockObjectFn lockObject = nullptr;
  UnlockObjectFn unlockObject = nullptr;
  MemFreeFn memFree = nullptr;
  LocateNextNameFn nextName = nullptr;
  LocateNextMatchFn nextMatch = nullptr;
  LocateItemFn locateItem = nullptr;
  GetTextListEntryFn textEntry = nullptr;
};

TEST_F(NameLookupLibrary, AnswersShortNamesFromTheDirectory) {
  const struct {
    const char* server;
    const char* name;
    const char* expected;
    WORD matches;
  } cases[] = {
      {"Mail1", "John Smith/Sales/Acme", "jsmith; john.smith@acme.com", 1},
      {"mail1", "jane doe/acme", "jdoe", 1},
      {"Mail1", "Nobody/Acme", "", 0},
  };
  for (const auto& [server, name, expected, matches] : cases) {
    // 99 is no expected count, so a look-up that never writes the count cannot pass for the zero
    // matches of Nobody.
    WORD found = 99;
    EXPECT_EQ(shortNames(server, name, &found), expected) << name;
    EXPECT_EQ(found, matches) << name;
  }
  DHANDLE buffer = 0;
  EXPECT_EQ(lookup("Other", 0, 1, "$Users", 1, "Jane Doe/Acme", 1, "ShortName", &buffer),
            kStatusNoSuchServer);
}

TEST_F(NameLookupLibrary, NumbersAndMissingItemsOfAMatch) {
  const std::string items = std::string("Level") + '\0' + "Absent" + '\0';
  DHANDLE buffer = 0;
  ASSERT_EQ(lookup("Mail1", 0, 1, "$Users", 1, "John Smith/Sales/Acme", 2, items.c_str(), &buffer), 0);
  void* locked = lockObject(buffer);
  WORD matches = 0, type = 0, size = 0;
  void* match = nextMatch(locked, nextName(locked, nullptr, &matches), nullptr);
  ASSERT_NE(match, nullptr);
  // The pointer leads into the locked buffer, so the number has to be read before the buffer is
  // freed.
  const auto* level = static_cast<const double*>(locateItem(match, 0, &type, &size));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(type, kTypeNumber);
  EXPECT_EQ(*level, 3.0);
  // Index 1 was asked for but John Smith has no such item; index 2 lies past the two names asked
  // for. Both give null.
  EXPECT_EQ(locateItem(match, 1, &type, &size), nullptr);
  EXPECT_EQ(locateItem(match, 2, &type, &size), nullptr);
  char text[4];
  EXPECT_EQ(textEntry(match, 0, 0, text, sizeof text), kStatusEndOfList);  // a number has no text entries
  memFree(buffer);
}

}  // namespace
}  // namespace tess::test
