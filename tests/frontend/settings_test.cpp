// The settings commands: mapping, connection (with the components' registration) and options.
#include <filesystem>

#include "base/proc_address.h"
#include "connection_doubles.h"
#include "contracts/kx9utils.h"
#include "frontend/resource.h"
#include "frontend_fixture.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tv4test {
namespace {

constexpr std::uint16_t kContacts = 3;
constexpr std::uint16_t kToDos = 4;

class Settings : public FrontEnd {
 protected:
  // Valid after start has run: the erase needs at least the one call that start causes.
  std::vector<std::string> callsAfterStart() {
    auto calls = engineCalls();
    calls.erase(calls.begin());  // the application files, handed over at creation
    return calls;
  }
  std::string otherApplication() {
    // The buffer starts as "unset", so an empty result shows that an empty string was really
    // written into it.
    char text[101] = "unset";
    RegHKCU_GetStringValue(kConnectionKey, "OtherApplication", text, sizeof text);
    return text;
  }
};

TEST_F(Settings, MainWindowHandsTheEngineItsFilesOnce) {
  start();
  const std::string folder = options_.programFolder;
  // The line ends with the count of supported systems, 8, and the first of their flags, 129.
  EXPECT_EQ(engineCalls(), std::vector<std::string>{"58 " + folder + "Tables.vrb " + folder + "jxsync.cnt " +
                                                    folder + "jxsync.bak Supported Systems 8 129"});
}

TEST_F(Settings, MappingRunsTheEnginesDialogInItsOwnSession) {
  start();
  command(ID_OPTIONS_MAPPING);
  // Ordinal 2 opens the engine session and 9 closes it; the setup calls and the dialog, ordinal 6,
  // must lie between them in this order.
  EXPECT_EQ(callsAfterStart(),
            (std::vector<std::string>{"2 JXDATA 0", "3 3", "17 0 0 1288 0", "23 Tessaline for Korvane Quillo",
                                      "6 Tessaline for Korvane Quillo 0 0", "9"}));
}

TEST_F(Settings, MappingStopsAtTheFirstFailureAndStillShutsDown) {
  // A nonzero answer at ordinal 3 must skip 17, 23 and the dialog, yet the closing 9 still has to
  // come.
  setResult(3, 9);
  start();
  command(ID_OPTIONS_MAPPING);
  EXPECT_EQ(callsAfterStart(), (std::vector<std::string>{"2 JXDATA 0", "3 3", "9"}));
}

TEST_F(Settings, ConnectionRegistersTheComponentsOnceThenShowsTheOptions) {
  // Two entries have mode 2 and count as active; the third has mode 0, and its different name must
  // not affect the result.
  setEntries({entry(kContacts, 2, "Organizer"), entry(kToDos, 2, "Organizer"), entry(kToDos, 0, "Other")});
  start();
  command(ID_OPTIONS_CONNECTION);
  command(ID_OPTIONS_CONNECTION);

  // The file is appended to at each registration, so a second round would show up as repeated
  // names.
  EXPECT_EQ(tess::test::readFile(tess::test::testDir() / "registered.txt"),
            "FWNXlator.dll\nFWNXlatorConnect.dll\nFWNXlatorOptions.dll\nFWNApi.dll\n");
  EXPECT_EQ(connectionDword("Registered"), 1u);
  // Both commands configure the component in full: slots 8, 6 and 5, then page 0 with the value 2.
  EXPECT_EQ(optionsCalls(),
            (std::vector<std::string>{"8 1", "6 1", "5 1", "3 0 2", "8 1", "6 1", "5 1", "3 0 2"}));
  EXPECT_EQ(otherApplication(), "Organizer");
  // Two active entries asked for in each of two commands make 4.
  EXPECT_EQ(engineCalls(74).size(), 4u);  // the active entries only, twice
  // Each session opened with ordinal 2 must also be closed with 9.
  EXPECT_EQ(engineCalls(2).size(), engineCalls(9).size());
}

TEST_F(Settings, ConnectionRetriesAFailedRegistration) {
  // SetUp has already copied this library, so it is removed here to make one registration fail.
  std::filesystem::remove(tess::test::testDir() / "FWNApi.dll");
  start();
  command(ID_OPTIONS_CONNECTION);
  // The mark must be absent after a failure; if it were written, the second command would have no
  // reason to try again.
  EXPECT_EQ(connectionDword("Registered"), 0xDEADu);
  std::filesystem::copy_file(tess::test::binDir() / "registrable_double.dll",
                             tess::test::testDir() / "FWNApi.dll");
  command(ID_OPTIONS_CONNECTION);
  EXPECT_EQ(connectionDword("Registered"), 1u);
}

TEST_F(Settings, OtherApplicationIsEmptyWhenEntriesDiffer) {
  // The first and last names agree and the middle one differs, so comparing just the two ends
  // would miss the difference.
  setEntries(
      {entry(kContacts, 2, "Organizer"), entry(kToDos, 2, "Lotus Notes 5.0"), entry(kToDos, 2, "Organizer")});
  start();
  command(ID_OPTIONS_CONNECTION);
  EXPECT_EQ(otherApplication(), "");
}

TEST_F(Settings, ConnectionStopsAtAFailingOptionsSlot) {
  // Slot 6 fails after slot 8 has succeeded, so the calls to slots 5 and 3 must not appear.
  componentScript().enablePhoneResult = E_FAIL;
  start();
  command(ID_OPTIONS_CONNECTION);
  EXPECT_EQ(optionsCalls(), (std::vector<std::string>{"8 1", "6 1"}));
  EXPECT_EQ(engineCalls(2).size(), 1u);  // the engine's part still runs
}

// Status 0 leads on to slot 4 and then to options page 2. Status 7 and 3 both stop after the check
// in slot 3, leave the options component uncalled and differ in the message shown.
TEST_F(Settings, PhoneOptionsTryThePhoneFirst) {
  const struct {
    const char* what;
    int status;
    std::vector<std::string> connection;
    std::vector<std::string> options;
    std::vector<std::string> boxes;
  } cases[] = {
      {"answers", 0, {"8 1", "10 1", "3 0", "4"}, {"8 1", "3 2"}, {}},
      {"port held",
       7,
       {"8 1", "10 1", "3 0"},
       {},
       {"Configured Communication Port is in use by some other "
        "application. Exit that application and try to synchronize "
        "again."}},
      {"no phone",
       3,
       {"8 1", "10 1", "3 0"},
       {},
       {"Cannot connect to Korvane Mobile Equipment.  Please check the Korvane Connection information."}},
  };
  for (const auto& [what, status, connection, options, boxes] : cases) {
    SCOPED_TRACE(what);
    // Every case needs a new program and empty call lists; TearDown and SetUp provide both.
    TearDown();
    SetUp();
    // Set after SetUp, which resets the script and would wipe an earlier value.
    componentScript().connectStatus = status;
    start();
    command(ID_OPTIONS_PHONE);
    EXPECT_EQ(connectionCalls(), connection);
    EXPECT_EQ(optionsCalls(), options);
    EXPECT_EQ(boxTexts(), boxes);
  }
}

TEST_F(Settings, MissingComponentsAreNamed) {
  // SetUp has published both components, so they are withdrawn before the program tries to create
  // them.
  unregisterComponents();
  start();
  command(ID_OPTIONS_PHONE);
  command(ID_OPTIONS_CONNECTION);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"FWNXlatorConnect.dll failed to load",
                                                  "FWNXlatorOptions.dll failed to load"}));
  // The main window must be usable again after both failures.
  EXPECT_TRUE(IsWindowEnabled(main()));
}

}  // namespace
}  // namespace tv4test
