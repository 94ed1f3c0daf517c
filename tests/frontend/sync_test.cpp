// A synchronisation from the main window's command to the engine's end, through the real
// windows and the engine double.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <functional>

#include "base/proc_address.h"
#include "connection_doubles.h"
#include "contracts/kx9utils.h"
#include "frontend/main_frame.h"
#include "frontend/progress.h"
#include "frontend/resource.h"
#include "frontend/text.h"
#include "frontend_fixture.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tv4test {
namespace {

constexpr std::uint16_t kAppointments = 0;
constexpr std::uint16_t kContacts = 3;
constexpr std::uint16_t kToDos = 4;
constexpr std::uint16_t kSynchronise = 2;  // any active mode but import
constexpr std::uint16_t kImport = 1;

// What the step hook saw of the progress dialog.
struct Seen {
  // The five vectors grow together, one element for each step played, so index i means the same
  // step in all of them.
  std::vector<std::string> texts;
  std::vector<int> positions;
  std::vector<bool> mainEnabled;
  std::vector<DWORD> callbackWindows;
  std::vector<HWND> dialogs;
};
// The engine takes a plain function as its hook, so what it records and what a test adds to it are
// held in globals.
Seen g_seen;
std::function<void(int)> g_onStep;

// Null while no progress dialog exists, which is how the tests check that it has gone.
HWND dialogWindow() {
  const auto* dialog = tv4::currentProgressDialog();
  return dialog ? dialog->window() : nullptr;
}

// Called by the engine double with the index of a step in the script. Everything is recorded
// before g_onStep runs, so an action of the test shows in later steps and not in the one that
// triggered it.
void recordStep(int index) {
  const HWND dialog = dialogWindow();
  char text[256] = {};
  GetDlgItemTextA(dialog, IDC_STATUS, text, sizeof text);
  g_seen.texts.push_back(text);
  g_seen.positions.push_back(
      static_cast<int>(SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0)));
  g_seen.mainEnabled.push_back(IsWindowEnabled(tv4::mainWindow()) != FALSE);
  DWORD window = 0;
  RegHKCU_GetDwordValue(kConnectionKey, "ProgressCallback_hWnd", &window);
  g_seen.callbackWindows.push_back(window);
  g_seen.dialogs.push_back(dialog);
  if (g_onStep) g_onStep(index);
}

class Synchronize : public FrontEnd {
 protected:
  // The globals outlive a test, so they are emptied here. The base SetUp must come first, since
  // the hook is looked up in the engine module that engine_ holds.
  void SetUp() override {
    FrontEnd::SetUp();
    g_seen = {};
    g_onStep = nullptr;
    tess::procAddress<decltype(&JxDouble_SetStepHook)>(engine_.get(), "JxDouble_SetStepHook")(recordStep);
  }
  // The index of the script step at which the engine double noticed the cancellation.
  int cancelStep() {
    return tess::procAddress<decltype(&JxDouble_CancelStep)>(engine_.get(), "JxDouble_CancelStep")();
  }

  // Starts a synchronisation and waits until the engine session is closed again.
  void synchronize() {
    // Engine call 9 closes the session. Counting the earlier ones first lets a test synchronise
    // twice, with the second wait not satisfied by the first run's call.
    const auto shutDowns = engineCalls(9).size();
    command(ID_FILE_SYNCHRONIZE);
    // A failed ASSERT leaves just this helper; the test that called it goes on.
    ASSERT_TRUE(pumpUntil([&] { return engineCalls(9).size() > shutDowns; }));
    // Call 9 is recorded while the command may still be running, so messages left after it are
    // handled before the test looks at the windows.
    pumpFor(20);
  }
};

TEST_F(Synchronize, RunsTheEngineWithTheDialogAndClosesEverythingAfter) {
  setEntries({entry(kContacts, kSynchronise), entry(kAppointments, kSynchronise)});
  // Each step is a code with two values. Its position in this list is the index given to
  // recordStep, so the twelve steps have the indexes 0 to 11.
  setScript({{3, kEngineWindowToken, 10},
             {14, 0, 0},
             {15, 0, 4},
             {2, 0, 0},
             {2, 0, 0},
             {3, kEngineWindowToken, 20},
             {14, 0, 0},
             {2, 0, 0},
             {9, 0, 30},
             {19, 0, 10},
             {20, 0, 0},
             {20, 0, 0}});
  g_onStep = [](int index) {
    if (index == 5) FrontEnd::screenshot("progress-dialog");
  };
  start();
  synchronize();

  const auto calls = engineCalls();
  const std::vector<std::string> expectedOrder = {"2 JXDATA 0", "3 3", "16", "7 Korvane.log", "9"};
  // Looks for the expected calls in this order and lets others stand between them. If 16 came
  // before \"3 3\", next would wait at 2 for another 16 and end below 5.
  std::size_t next = 0;
  for (const auto& call : calls)
    if (next < expectedOrder.size() && call == expectedOrder[next]) ++next;
  EXPECT_EQ(next, expectedOrder.size()) << testing::PrintToString(calls);

  // What the user saw while the run went on.
  ASSERT_EQ(g_seen.texts.size(), 12u);
  EXPECT_EQ(g_seen.texts[0], tv4::loadString(IDS_PREPARING));
  EXPECT_EQ(g_seen.texts[3], " Reading records from Korvane...");
  // At step 5 the bar stands at 2, after the two code 2 steps at indexes 3 and 4.
  EXPECT_EQ(g_seen.positions[5], 2);
  // Step 7 comes after the second code 3 step at index 5, which carries 20 where the first carried
  // 10. The text at step 10 likewise follows the code 9 step at index 8.
  EXPECT_EQ(g_seen.texts[7], " Reading records from other application...");
  EXPECT_EQ(g_seen.texts[10], " Writing records to Korvane...");
  // The bar has started again for the writing part: at step 11 it counts the single code 20 step
  // before it, at index 10.
  EXPECT_EQ(g_seen.positions[11], 1);
  for (std::size_t i = 0; i < g_seen.texts.size(); ++i) {
    EXPECT_FALSE(g_seen.mainEnabled[i]) << i;
    // The registry value is a DWORD, so the window handle is cut to 32 bits before comparing.
    // Using dialogs[0] throughout also shows that one dialog serves the whole run.
    EXPECT_EQ(g_seen.callbackWindows[i], static_cast<DWORD>(reinterpret_cast<UINT_PTR>(g_seen.dialogs[0])));
  }
  EXPECT_EQ(connectionDword("ProgressCallback_StartID"), 1041u);
  EXPECT_EQ(connectionDword("ProgressCallback_EndID"), 1042u);

  // Afterwards: no dialog, no window for the phone link to write to, a usable main window.
  EXPECT_EQ(dialogWindow(), nullptr);
  // dialogWindow() shows that the program has let go of its dialog; this shows that the window
  // itself is destroyed.
  EXPECT_FALSE(IsWindow(g_seen.dialogs[0]));
  EXPECT_EQ(connectionDword("ProgressCallback_hWnd"), 0u);
  EXPECT_TRUE(IsWindowEnabled(main()));
  EXPECT_TRUE(boxTexts().empty()) << testing::PrintToString(boxTexts());
  EXPECT_EQ(connectionCalls(), (std::vector<std::string>{"8 0", "10 1", "3 0"}));
  EXPECT_EQ(tv4::runState().phase, 0);
  EXPECT_EQ(tv4::runState().statusText, -1);
}

TEST_F(Synchronize, CancelReachesTheEngineAtItsNextCheck) {
  setEntries({entry(kContacts, kSynchronise)});
  // Seven steps, with the code 22 check at index 4. Escape is posted at index 1, steps 2 and 3
  // still run, and the engine stops at index 4, so five steps are played and the last two are not.
  setScript({{3, kEngineWindowToken, 10}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {22, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  g_onStep = [](int index) {
    if (index == 1) PostMessageA(dialogWindow(), WM_KEYDOWN, VK_ESCAPE, 0);  // the keyboard's Cancel
  };
  start();
  synchronize();

  EXPECT_EQ(cancelStep(), 4);  // the code-22 check, not the steps before it
  EXPECT_EQ(tess::procAddress<decltype(&JxDouble_StepsPlayed)>(engine_.get(), "JxDouble_StepsPlayed")(), 5);
  ASSERT_GE(g_seen.dialogs.size(), 4u);
  EXPECT_TRUE(g_seen.dialogs[3] == g_seen.dialogs[0]);  // Cancel leaves the dialog up until the engine ends
  EXPECT_EQ(dialogWindow(), nullptr);
}

TEST_F(Synchronize, AsksBeforeAnImportAndStopsWhenTheUserCancels) {
  // Two imports that need the question, an ordinary synchronisation, and an import of to-dos that
  // is exempt through noImportCheck. The flag for to-dos therefore stays 0 while the other two
  // become 1.
  setEntries({entry(kContacts, kImport), entry(kToDos, kSynchronise), entry(kAppointments, kImport), [] {
                auto skipped = entry(kToDos, kImport);
                skipped.noImportCheck = 1;
                return skipped;
              }()});
  start();
  // Set before the run, because the box is answered while synchronize() is still waiting.
  tess::test::setMessageBoxAnswer(IDCANCEL);
  synchronize();

  // One box covers both imports.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{tv4::loadString(IDS_IMPORT_QUESTION)});
  // Cancelling prevents engine call 7, yet the session is still closed with call 9, which
  // synchronize() waits for.
  EXPECT_TRUE(engineCalls(7).empty());
  EXPECT_EQ(connectionDword("ImportFlag_Contacts"), 1u);
  EXPECT_EQ(connectionDword("ImportFlag_Appts"), 1u);
  EXPECT_EQ(connectionDword("ImportFlag_ToDos"), 0u);

  tess::test::clearSeenMessageBoxes();
  tess::test::setMessageBoxAnswer(IDOK);
  synchronize();
  EXPECT_EQ(engineCalls(7).size(), 1u);
}

TEST_F(Synchronize, GivesAppointmentsTheirDateRangeOnce) {
  setEntries({entry(kContacts, kSynchronise), entry(kAppointments, kSynchronise)});
  start();
  synchronize();
  EXPECT_EQ(engineCalls(34), std::vector<std::string>{"34 1 15 60 5"});
  EXPECT_EQ(connectionDword("DateRangeSet"), 1u);
  synchronize();
  // The count is still 1 after the second run: DateRangeSet is 1 by then and the range is not
  // given again.
  EXPECT_EQ(engineCalls(34).size(), 1u);
}

TEST_F(Synchronize, WithoutActiveEntriesSaysSoAndShowsNoDialog) {
  // Mode 0 makes the entry inactive. The engine session is opened and closed, but call 16 is never
  // reached.
  setEntries({entry(kContacts, 0)});
  start();
  synchronize();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"No applications configured for synchronization."});
  EXPECT_TRUE(engineCalls(16).empty());
  EXPECT_EQ(dialogWindow(), nullptr);
  EXPECT_EQ(connectionDword("ProgressCallback_hWnd"), 0u);
}

// Every failure shows its message, closes the engine session and leaves the window usable.
TEST_F(Synchronize, FailuresAreShownAndLeaveTheWindowUsable) {
  struct Case {
    const char* what;
    // Receives the fixture as a parameter and runs after its fresh SetUp, so what it sets is not
    // wiped again before the start.
    std::function<void(Synchronize&)> arrange;
    // The complete list of boxes in the order shown; an extra box fails the case as well.
    std::vector<std::string> boxes;
    // Whether the run got as far as engine call 7. It is false where the failure comes earlier.
    bool translated;
  };
  const Case cases[] = {
      {"engine error with its text",
       [](Synchronize& t) {
         t.setResult(7, 42);
         t.setErrorText(42, "Out of paper.");
       },
       {"Out of paper."},
       true},
      {"engine error without a text",
       [](Synchronize& t) { t.setResult(7, 43); },
       {"Unknown error reported."},
       true},
      {"engine does not start",
       [](Synchronize& t) {
         t.setResult(2, 5);
         t.setErrorText(5, "No session.");
       },
       {"No session."},
       false},
      {"callback refused", [](Synchronize& t) { t.setResult(16, 6); }, {"Unknown error reported."}, false},
      {"port held elsewhere",
       [](Synchronize& t) {
         // Status 7 gives two boxes, first the one about the port and then the engine's text for
         // error 15215. Status 3 in the next case gives the second one alone.
         componentScript().connectStatus = 7;
         t.setErrorText(15215, "No phone.");
       },
       {tv4::loadString(IDS_PORT_IN_USE), "No phone."},
       false},
      {"phone unplugged",
       [](Synchronize& t) {
         componentScript().connectStatus = 3;
         t.setErrorText(15215, "No phone.");
       },
       {"No phone."},
       false},
      {"connection component missing",
       [](Synchronize& t) {
         unregisterComponents();
         t.setErrorText(15215, "No phone.");
       },
       {"FWNXlatorConnect.dll failed to load", "No phone."},
       false},
      {"connection refused",
       [](Synchronize&) { componentScript().connectResult = E_FAIL; },
       {"Unknown error reported."},
       false},
  };
  for (const auto& [what, arrange, boxes, translated] : cases) {
    SCOPED_TRACE(what);
    // Gives each case a new fixture inside one test. The first TearDown ends the fixture that the
    // framework set up, and the framework's own TearDown ends that of the last case.
    TearDown();
    SetUp();
    setEntries({entry(kContacts, kSynchronise)});
    setScript({{3, kEngineWindowToken, 10}});
    arrange(*this);
    start();
    synchronize();
    EXPECT_EQ(boxTexts(), boxes);
    EXPECT_EQ(engineCalls(7).size(), translated ? 1u : 0u);
    // Every opening call 2 is matched by a closing call 9, even in the case where call 2 itself
    // reports the error.
    EXPECT_EQ(engineCalls(2).size(), engineCalls(9).size());
    EXPECT_EQ(dialogWindow(), nullptr);
    EXPECT_EQ(connectionDword("ProgressCallback_hWnd"), 0u);
    EXPECT_TRUE(IsWindowEnabled(main()));
  }
}

TEST_F(Synchronize, PortBoxHasItsOwnTitle) {
  setEntries({entry(kContacts, kSynchronise)});
  componentScript().connectStatus = 7;
  start();
  synchronize();
  const auto boxes = tess::test::seenMessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].caption, "Communication Port Usage Error");
}

// The dialog pumps messages; commands from the tray must not reach the engine meanwhile.
TEST_F(Synchronize, IgnoresEngineCommandsAndExitDuringARun) {
  setEntries({entry(kContacts, kSynchronise)});
  setScript({{3, kEngineWindowToken, 10}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  // Posts the commands at step 1 of 4, so they are waiting while the dialog pumps messages during
  // the remaining steps.
  g_onStep = [](int index) {
    if (index != 1) return;
    for (UINT id :
         {ID_FILE_SYNCHRONIZE, ID_OPTIONS_MAPPING, ID_OPTIONS_CONNECTION, ID_OPTIONS_PHONE, ID_APP_EXIT})
      PostMessageA(tv4::mainWindow(), WM_COMMAND, id, 0);
    PostMessageA(tv4::mainWindow(), WM_CLOSE, 0, 0);
  };
  start();
  synchronize();
  // Handles what is still in the queue, so a command that was merely delayed until after the run
  // would show in the counts below.
  pumpFor(50);

  EXPECT_EQ(engineCalls(2).size(), 1u);
  EXPECT_EQ(engineCalls(9).size(), 1u);
  EXPECT_TRUE(optionsCalls().empty());
  EXPECT_TRUE(IsWindow(main()));
  EXPECT_EQ(tess::procAddress<decltype(&JxDouble_StepsPlayed)>(engine_.get(), "JxDouble_StepsPlayed")(), 4);
}

TEST_F(Synchronize, NotesEntryNeedsNotesInstalled) {
  // No registry key for Lotus Notes is made here, unlike in the next two tests, and the run ends
  // before engine call 7.
  setEntries({entry(kContacts, kSynchronise, "Lotus Notes 5.0")});
  start();
  synchronize();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{
                            "Lotus Notes 5.0 was not installed properly. Please reinstall it again."});
  EXPECT_TRUE(engineCalls(7).empty());
}

TEST_F(Synchronize, NotesFolderJoinsALongPathOnce) {
  tess::UniqueRegKey notes;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Lotus\\Notes\\5.0", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, notes.put(), nullptr),
            ERROR_SUCCESS);
  const char folder[] = "C:\\Lotus\\Notes";
  // The size of a REG_SZ value includes its terminating null, which sizeof of the array counts.
  RegSetValueExA(notes.get(), "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
  std::string longPath(2000, 'p');
  // Puts a semicolon at 100, 200 and so on up to 1900, which makes 20 entries in a path of 2000
  // characters.
  for (std::size_t i = 100; i < longPath.size(); i += 100) longPath[i] = ';';
  SetEnvironmentVariableA("PATH", longPath.c_str());

  setEntries({entry(kContacts, kSynchronise, "Lotus Notes 5.0")});
  start();
  synchronize();
  // The second run finds the folder already in the path. The expected end appears once, in lower
  // case, for a total of 2015 characters.
  synchronize();

  char path[4096] = {};
  GetEnvironmentVariableA("PATH", path, sizeof path);
  EXPECT_EQ(std::string(path), longPath + ";c:\\lotus\\notes");
  EXPECT_EQ(engineCalls(7).size(), 2u);
  EXPECT_TRUE(boxTexts().empty()) << testing::PrintToString(boxTexts());
}

TEST_F(Synchronize, NotesHelperMissingStopsTheRun) {
  tess::UniqueRegKey notes;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Lotus\\Notes\\5.0", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  notes.put(), nullptr);
  // Nine bytes: the eight characters of the folder and the terminating null.
  RegSetValueExA(notes.get(), "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\Notes"), 9);
  // The registry names a Notes folder this time, so it is the absence of this library that ends
  // the run.
  std::filesystem::remove(tess::test::testDir() / "Notewell.dll");
  setEntries({entry(kContacts, kSynchronise, "Lotus Notes 5.0")});
  start();
  synchronize();
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"Unable to location Lotus Notes 5.0 in the system environment path."});
  EXPECT_TRUE(engineCalls(7).empty());
}

TEST_F(Synchronize, WithoutTheEngineSaysSoAndStaysUsable) {
  options_.engineLibrary = (tess::test::testDir() / "missing.dll").string();
  start();
  // Sends the command directly, because synchronize() waits for engine call 9, which cannot come
  // when no engine is loaded.
  command(ID_FILE_SYNCHRONIZE);
  pumpFor(50);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"jxsync.dll failed to load"});
  EXPECT_TRUE(IsWindowEnabled(main()));
}

}  // namespace
}  // namespace tv4test
