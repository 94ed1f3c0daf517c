// Linkora.dll as its callers see it: bound by name, over the emulated phone of Tarnwick.dll
// serving the phone stand-in's data.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "phone/link/apdu/link_result.h"
#include "phone_model.h"
#include "support/test_env.h"

namespace {

// Binds Linkora.dll's functions by name and runs them against a phone whose data lives in a JSON
// store file. The fixture writes the phone's settings file, points the environment and the
// registry at it, and only then loads the library. Tests then bind what they call from the current
// library handle, so a reload needs fresh bindings. One test also opens the store file with a
// PhoneModel of its own, to see what the phone kept rather than what the library reports. The
// table below is in ordinal order.
constexpr const char* kExports[] = {
    "KX9GetIDs",
    "KX9Shutdown",
    "OBJListModifyItem",
    "OBJListRead",
    "OBJListReadItem",
    "SyncAbortSession",
    "SyncBeginSynchro",
    "SyncCloseSession",
    "SyncEndSynchro",
    "SyncOpenSession",
    "UDSCancelTransactionOperation",
    "UDSCloseSession",
    "UDSCommitTransactionOperation",
    "UDSCreateRecord",
    "UDSDBCompaction",
    "UDSDeleteRecord",
    "UDSGetFieldPresent",
    "UDSGetFieldValue",
    "UDSGetMemoryInfo",
    "UDSOpenSession",
    "UDSSetRecordAsSync",
    "UDSSyncGetAllIDList",
    "UDSSyncGetChangeList",
    "UDSUpdateRecord",
};

class OverTarnwick : public ::testing::Test {
 protected:
  void SetUp() override { load(); }
  void TearDown() override {
    if (library) FreeLibrary(library);
  }

  // Loads the library over a phone that serves the test's store; `faults` are the link's fault
  // switches, read by the phone when the library starts it.
  void load(const std::string& faults = "") {
    // A test that wants faults calls this again after SetUp has already loaded the library. The
    // earlier copy is released first, and function pointers bound from it must not be used
    // afterwards.
    if (library) FreeLibrary(library);
    store = tess::test::testDir() / "phone-data.json";
    const auto settings = tess::test::testDir() / "phone.json";
    std::string path = store.string();
    // A backslash would start an escape inside the JSON string, while Windows file calls accept
    // forward slashes as well.
    for (auto& c : path)
      if (c == '\\') c = '/';
    // The faults text is pasted between the inner braces as it stands, so it must be a list of
    // JSON members: "disconnectAt": 2 gives {"faults": {"disconnectAt": 2}}, and the default empty
    // text gives an empty object.
    tess::test::writeFile(settings,
                          "{\"store\": \"" + path + "\", \"link\": {\"faults\": {" + faults + "}}}");
    SetEnvironmentVariableA("TESS_PHONE_CONFIG", settings.string().c_str());
    RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - PLP");
    library = LoadLibraryA("Linkora.dll");
    // A fatal failure here during SetUp keeps the test body from running, so no test binds
    // functions from a null handle.
    ASSERT_NE(library, nullptr);
  }

  template <typename F>
  F* bind(const char* name) {
    // F is a function type, taken with decltype from the contract header's declaration, which
    // needs no import of the function itself. A name that is not exported gives a null pointer.
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }

  std::filesystem::path store;
  HMODULE library = nullptr;
};

TEST(LinkoraLibrary, EveryExportIsThereByNameAndOrdinal) {
  // A serial port that is never opened: loading alone touches nothing.
  RegHKCU_SetStringValue(kConnectionKey, "Port", "COM8");
  const HMODULE library = LoadLibraryA("Linkora.dll");
  ASSERT_NE(library, nullptr);
  // Ordinal n is compared with entry n - 1: ordinal 1 must be KX9GetIDs and ordinal 24
  // UDSUpdateRecord. Both lookups have to give the same address, so moving a name within the table
  // fails the test even though the export exists.
  for (int ordinal = 1; ordinal <= 24; ++ordinal) {
    const auto byName = GetProcAddress(library, kExports[ordinal - 1]);
    EXPECT_NE(byName, nullptr) << kExports[ordinal - 1];
    EXPECT_EQ(reinterpret_cast<void*>(byName),
              reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))))
        << ordinal;
  }
  EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(OverTarnwick, ARecordWrittenIsReadBack) {
  const auto getIds = bind<decltype(KX9GetIDs)>("KX9GetIDs");
  const auto openSync = bind<decltype(SyncOpenSession)>("SyncOpenSession");
  const auto begin = bind<decltype(SyncBeginSynchro)>("SyncBeginSynchro");
  const auto end = bind<decltype(SyncEndSynchro)>("SyncEndSynchro");
  const auto closeSync = bind<decltype(SyncCloseSession)>("SyncCloseSession");
  const auto open = bind<decltype(UDSOpenSession)>("UDSOpenSession");
  const auto create = bind<decltype(UDSCreateRecord)>("UDSCreateRecord");
  const auto commit = bind<decltype(UDSCommitTransactionOperation)>("UDSCommitTransactionOperation");
  const auto present = bind<decltype(UDSGetFieldPresent)>("UDSGetFieldPresent");
  const auto value = bind<decltype(UDSGetFieldValue)>("UDSGetFieldValue");
  const auto allIds = bind<decltype(UDSSyncGetAllIDList)>("UDSSyncGetAllIDList");
  const auto modifyList = bind<decltype(OBJListModifyItem)>("OBJListModifyItem");
  const auto readItem = bind<decltype(OBJListReadItem)>("OBJListReadItem");
  const auto memory = bind<decltype(UDSGetMemoryInfo)>("UDSGetMemoryInfo");

  // Starting at -1 shows that the 0 expected from a fresh store was written by the call.
  int dbId = -1, userId = -1;
  ASSERT_EQ(getIds(&dbId, &userId), kLinkSuccess);
  EXPECT_EQ(dbId, 0);
  ASSERT_EQ(openSync(31337), kLinkSuccess);
  int mode = 0;
  ASSERT_EQ(begin(3, 1, &mode, 0), kLinkSuccess);

  unsigned char session = 0;
  ASSERT_EQ(open(3, 1, 0, &session), kLinkSuccess);
  ASSERT_NE(session, 0);
  // A text value is a 32-bit length followed by that many characters, with no terminator.
  struct {
    std::int32_t length = 5;
    char text[5] = {'L', 'u', 'n', 'c', 'h'};
  } subject;
  // The date is packed with the year in the upper 16 bits, the month in the next byte and the day
  // in the lowest: 29 December 2026 becomes 0x07EA0C1D.
  const std::uint32_t date = (2026u << 16) | (12u << 8) | 29u;
  ASSERT_EQ(create(session, 5, &subject, 0), kLinkSuccess);  // "Subject"
  ASSERT_EQ(create(session, 0, &date, 0), kLinkSuccess);     // "Date"
  long recordId = 0;
  unsigned char compact = 0;
  ASSERT_EQ(commit(session, &recordId, &compact), kLinkSuccess);

  // Element 0 receives the number of fields and the field IDs follow it, hence the extra element.
  int fields[1 + kLinkMaxFieldsPresent] = {};
  ASSERT_EQ(present(session, recordId, fields), kLinkSuccess);
  EXPECT_EQ(fields[0], 2);
  // The zero fill ends the text for the std::string below, which skips the four length bytes and
  // reads up to a null.
  char buffer[185] = {};
  unsigned char more = 1;
  ASSERT_EQ(value(session, recordId, 5, buffer, &more), kLinkSuccess);
  EXPECT_EQ(std::string(buffer + 4), "Lunch");
  std::uint32_t back = 0;
  ASSERT_EQ(value(session, recordId, 0, &back, &more), kLinkSuccess);
  EXPECT_EQ(back, date);

  // The header's second member tells the library how many entries fit, so it has to agree with the
  // eight allocated here. The copies through memcpy avoid reading structures directly out of a
  // byte vector.
  std::vector<std::uint8_t> list(sizeof(LinkIdListHeader) + 8 * sizeof(LinkIdEntry));
  const LinkIdListHeader header{0, 8, 0};
  std::memcpy(list.data(), &header, sizeof header);
  ASSERT_EQ(allIds(session, list.data()), kLinkSuccess);
  std::int32_t total = 0, first = 0;
  std::memcpy(&total, list.data(), 4);
  std::memcpy(&first, list.data() + sizeof header, 4);
  EXPECT_EQ(total, 1);
  EXPECT_EQ(first, recordId);

  unsigned char item = 0;
  const struct {
    std::int32_t length = 4;
    char text[4] = {'H', 'o', 'm', 'e'};
  } category;
  // The second argument, 1, asks for a new category; its ID comes back in item and is what the
  // next call reads.
  ASSERT_EQ(modifyList(1, 1, &item, &category), kLinkSuccess);
  LinkCategoryName name{};
  ASSERT_EQ(readItem(1, item, &name), kLinkSuccess);
  EXPECT_EQ(std::string(name.name, static_cast<std::size_t>(name.length)), "Home");

  unsigned long used = 0, wasted = 0, avail = 0;
  ASSERT_EQ(memory(3, &used, &wasted, &avail), kLinkSuccess);
  EXPECT_GT(used, 0u);

  ASSERT_EQ(end(3, 777), kLinkSuccess);
  ASSERT_EQ(closeSync(5, 1), kLinkSuccess);

  // The phone kept it all.
  phone::PhoneModel kept(store);
  EXPECT_EQ(kept.dbId(), 31337u);
  EXPECT_EQ(kept.userId(), 5u);
  EXPECT_EQ(kept.section(phone::kAppointments).stamp, 777u);
  ASSERT_EQ(kept.section(phone::kAppointments).records.size(), 1u);
  EXPECT_EQ(
      kept.section(phone::kAppointments).records.at(static_cast<std::uint32_t>(recordId)).fields.at(5).data,
      "Lunch");
}

TEST_F(OverTarnwick, ASessionAfterAPulledCableReachesThePhone) {
  // The cable is pulled where the phone should answer the opening of the synchronisation: the
  // class it attached is left behind, with the link gone under it.
  load(R"("disconnectAt": 2)");
  // Bound after the reload, because the addresses from SetUp's copy of the library went with it.
  const auto openSync = bind<decltype(SyncOpenSession)>("SyncOpenSession");
  const auto closeSync = bind<decltype(SyncCloseSession)>("SyncCloseSession");
  const auto open = bind<decltype(UDSOpenSession)>("UDSOpenSession");
  EXPECT_EQ(openSync(31337), kLinkFailure);

  // The next run, in the same process, is served as if nothing had happened.
  ASSERT_EQ(openSync(31337), kLinkSuccess);
  unsigned char session = 0;
  ASSERT_EQ(open(1, 1, 0, &session), kLinkSuccess);
  EXPECT_NE(session, 0);
  ASSERT_EQ(closeSync(0, 0), kLinkSuccess);
  EXPECT_EQ(phone::PhoneModel(store).dbId(), 31337u);

  // And with the link closed the library goes when it is let go.
  FreeLibrary(library);
  // Keeps TearDown from releasing the library a second time.
  library = nullptr;
  // Threads may still be ending after FreeLibrary returns, so the module gets up to 100 waits of
  // 10 ms, about a second, to disappear. GetModuleHandleA adds no reference and so does not keep
  // it loaded.
  for (int i = 0; i < 100 && GetModuleHandleA("Linkora.dll"); ++i) Sleep(10);
  EXPECT_EQ(GetModuleHandleA("Linkora.dll"), nullptr) << "no thread of the broken link holds it";
}

TEST_F(OverTarnwick, UnloadingWithTheLinkUpReturns) {
  const auto openSync = bind<decltype(SyncOpenSession)>("SyncOpenSession");
  ASSERT_EQ(openSync(1), kLinkSuccess);
  // No SyncCloseSession comes first: the point is that unloading returns instead of waiting
  // forever on a link that is still up.
  EXPECT_TRUE(FreeLibrary(library));
  library = nullptr;
}

}  // namespace
