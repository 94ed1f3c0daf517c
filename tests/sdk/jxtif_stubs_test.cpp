// The translator-interface stubs against the JXTIF32 stand-in, loaded as a real DLL.
#include "sdk/driver/jxtif_stubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "sdk/support/option_file.h"
#include "support/test_env.h"

using tess::test::binDir;
using tess::test::readFile;
using tess::test::testDir;

namespace {

struct Engine {
  std::unique_ptr<JXEnvContext> context = std::make_unique<JXEnvContext>();
  HMODULE library = nullptr;
  Engine() {
    JXOptSetDir((testDir().string() + "\\").c_str());
    std::memset(context.get(), 0, sizeof *context);
    library = LoadLibraryA((binDir() / "JXTIF32.DLL").string().c_str());
    EXPECT_NE(library, nullptr);
    context->interfaceLibrary = library;
  }
  ~Engine() {
    if (library) FreeLibrary(library);
  }
  JXEnvContext* get() { return context.get(); }
};

JXWord word(const void* p) { return reinterpret_cast<JXWord>(p); }

}  // namespace

TEST(JxtifStubs, ExportedRecordsComeBackToAnImport) {
  Engine e;
  ASSERT_EQ(JXTIFCreate(e.get(), 0, 2), kJxOk);
  ASSERT_EQ(JXTIFInitRecord(e.get()), kJxOk);
  ASSERT_EQ(JXTIFPutField(e.get(), word("Name"), word("Ann Lee"), 7), kJxOk);
  ASSERT_EQ(JXTIFPutFieldEx(e.get(), word("Phone"), word("555-0100"), 8, 'A', 0), kJxOk);
  EXPECT_EQ(JXTIFPutRecord(e.get()), kJxEngineRecordStored);
  ASSERT_EQ(JXTIFClose(e.get()), kJxOk);
  EXPECT_NE(readFile(testDir() / "jxtif32_store.json").find("555-0100"), std::string::npos);

  ASSERT_EQ(JXTIFSetPositionAboveTopRecord(e.get()), kJxOk);
  std::int32_t count = 0;
  ASSERT_EQ(JXTIFHowManyRecords(e.get(), word(&count)), kJxOk);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(JXTIFReadNextRecord(e.get()), kJxOk);
  char value[16];
  std::int32_t length = sizeof value;
  ASSERT_EQ(JXTIFGetAndCopyField(e.get(), word("Name"), 1, word(&length), word(value)), kJxOk);
  EXPECT_STREQ(value, "Ann Lee");
  const char* pointer = nullptr;
  length = 3;
  EXPECT_EQ(JXTIFGetField2(e.get(), word("Phone"), 3, 0, 'A', word(&length), word(&pointer)),
            kJxValueTruncated);
  EXPECT_EQ(std::string(pointer, static_cast<std::size_t>(length)), "555");
  EXPECT_EQ(JXTIFReadNextRecord(e.get()), kJxEngineNoMoreRecords);
  EXPECT_EQ(JXTIFRemoveRecord(e.get(), 1), -1) << "operations the system never calls refuse";
}

TEST(JxtifStubs, AMissingEntryGivesMinus717AndOneLogLine) {
  Engine e;
  e.context->interfaceLibrary = GetModuleHandleA(nullptr);  // a module without those ordinals
  EXPECT_EQ(JXTIFFieldChanged(e.get(), word("Name")), kJxEngineEntryMissing);
  const std::string log = readFile(testDir() / "OtTrace.log");
  EXPECT_NE(log.find("Error 13.-717 at JXTIFFN line"), std::string::npos) << log;
}

TEST(JxtifStubs, NewEpochLoadsItsOwnCopyOfTheLibrary) {
  Engine e;
  const std::string folder = binDir().string();
  EXPECT_EQ(JXTIFNewEpoch(0, folder.c_str(), 0, 0), kJxOk);
  EXPECT_EQ(JXTIFNewEpoch(0, (folder + "\\").c_str(), 0, 0), kJxOk);
  EXPECT_EQ(JXTIFNewEpoch(0, testDir().string().c_str(), 0, 0), kJxInterfaceNotLoaded);
  EXPECT_NE(readFile(testDir() / "OtTrace.log").find("\\JXTIF32.DLL"), std::string::npos);
  EXPECT_FALSE(readFile(testDir() / "OtTrace.log").find("\\\\JXTIF32.DLL") != std::string::npos);
}

TEST(JxtifStubs, TheStandInCanBeToldToFail) {
  Engine e;
  _putenv("TESS_JXTIF_FAIL=32");
  EXPECT_EQ(JXTIFPutRecord(e.get()), kJxCannotWriteRecord);
  _putenv("TESS_JXTIF_FAIL=");
}

TEST(JxtifStubs, ExportOrdinalsFollowTheDecoratedNames) {
  std::vector<const JXTifStub*> byOrdinal;
  std::set<int> library;
  for (const auto& s : kJXTifStubs) {
    byOrdinal.push_back(&s);
    library.insert(s.libraryOrdinal);
  }
  ASSERT_EQ(byOrdinal.size(), 54u);
  EXPECT_EQ(library.size(), 54u);
  std::sort(byOrdinal.begin(), byOrdinal.end(),
            [](auto* a, auto* b) { return a->exportOrdinal < b->exportOrdinal; });
  for (std::size_t i = 0; i < byOrdinal.size(); ++i) {
    EXPECT_EQ(byOrdinal[i]->exportOrdinal, static_cast<int>(10 + i));
    if (i > 0) {
      EXPECT_LT(std::strcmp(byOrdinal[i - 1]->decoratedName, byOrdinal[i]->decoratedName), 0);
    }
  }
  EXPECT_STREQ(byOrdinal[0]->decoratedName, "_JXTIFAcceptOutcome@8");
}
