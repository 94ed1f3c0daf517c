// jxsync.dll's entries as the front end calls them by ordinal: the configured entries, their
// date ranges, the error texts, and the settings dialog. The engine is copied into the test's
// own folder, so its JXDATA lies there.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "contracts/jxsync.h"
#include "entries.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

// GetProcAddress takes an ordinal in place of a name when the number sits in the low word of the
// pointer and the rest is zero. An ordinal that is not exported gives a null pointer, which SetUp
// checks for.
template <typename Fn>
Fn bind(HMODULE module, ::jxsync::Ordinal n) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(module, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(n)))));
}

// Loads the copied engine for each test and binds its entries. No session is opened here: the
// tests call init themselves, since some of them check what the entries do before it.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder());
    fs::copy_file(binDir() / "jxsync.dll", folder() / "jxsync.dll", fs::copy_options::overwrite_existing);
    module_ = LoadLibraryA((folder() / "jxsync.dll").string().c_str());
    // A fatal failure in SetUp skips the test body but still runs TearDown, which is why TearDown
    // looks at module_ first.
    ASSERT_NE(module_, nullptr);
    init = bind<::jxsync::InitializeExFn>(module_, ::jxsync::kInitializeEx);
    shutDown = bind<::jxsync::ShutDownFn>(module_, ::jxsync::kShutDown);
    count = bind<::jxsync::EntryCountFn>(module_, ::jxsync::kEntryCount);
    read = bind<::jxsync::ReadEntryFn>(module_, ::jxsync::kReadEntry);
    write = bind<::jxsync::WriteEntryFn>(module_, ::jxsync::kWriteEntry);
    translate = bind<::jxsync::TranslateFn>(module_, ::jxsync::kTranslate);
    errorText = bind<::jxsync::ErrorTextFn>(module_, ::jxsync::kErrorText);
    dialog = bind<::jxsync::MappingDialogFn>(module_, ::jxsync::kMappingDialog);
    application = bind<::jxsync::EntryApplicationFn>(module_, ::jxsync::kEntryApplication);
    ASSERT_TRUE(init && shutDown && count && read && write && translate && errorText && dialog &&
                application);
  }
  // The session must end while the engine's code is still loaded, so shutDown comes before
  // FreeLibrary. It also runs when init was refused, as in the damaged file test.
  void TearDown() override {
    if (module_) {
      shutDown();
      FreeLibrary(module_);
    }
  }
  static fs::path folder() { return testDir() / "engine"; }
  static fs::path entriesFile() { return folder() / "JXDATA" / "entries.json"; }
  // The buffer starts out zeroed, so a code for which the engine writes nothing reads as an empty
  // string.
  std::string text(int code) {
    char buffer[256] = {};
    errorText(code, buffer, sizeof buffer);
    return buffer;
  }

  HMODULE module_ = nullptr;
  ::jxsync::InitializeExFn init = nullptr;
  ::jxsync::ShutDownFn shutDown = nullptr;
  ::jxsync::EntryCountFn count = nullptr;
  ::jxsync::ReadEntryFn read = nullptr;
  ::jxsync::WriteEntryFn write = nullptr;
  ::jxsync::TranslateFn translate = nullptr;
  ::jxsync::ErrorTextFn errorText = nullptr;
  ::jxsync::MappingDialogFn dialog = nullptr;
  ::jxsync::EntryApplicationFn application = nullptr;
};

TEST_F(Engine, OffersThePhonesThreeSectionsAndKeepsTheirDateRanges) {
  EXPECT_EQ(count(), 0) << "no session yet";
  ASSERT_EQ(init(nullptr, nullptr, "JXDATA", 0), 0);
  ASSERT_EQ(count(), 3);
  // Contacts, to-dos and appointments, in the same order as the rows of the settings dialog.
  const std::uint16_t types[] = {3, 4, 0};
  for (int i = 0; i < 3; ++i) {
    ::jxsync::EntryRecord entry{};
    ::jxsync::DateRange range{};
    ASSERT_EQ(read(i, &entry, &range), 0);
    EXPECT_EQ(entry.sectionType, types[i]);
    EXPECT_EQ(entry.mode, ::jxsync::kModeInactive);
    EXPECT_STREQ(entry.applicationName, "Lotus Organizer 97");
  }
  ::jxsync::EntryRecord entry{};
  // Valid indexes are 0 to 2, so 3 is the first one refused.
  EXPECT_NE(read(3, &entry, nullptr), 0);

  ::jxsync::DateRange range{};
  // Three different values, so that a swapped or dropped one would show after the reload.
  range.range[0] = 15, range.range[1] = 60, range.range[2] = 5;
  ASSERT_EQ(write(2, &entry, &range), 0);
  // Only a new session proves that the range was stored and not just held in memory.
  shutDown();
  ASSERT_EQ(init(nullptr, nullptr, "JXDATA", 0), 0);
  ::jxsync::DateRange back{};
  ASSERT_EQ(read(2, &entry, &back), 0);
  EXPECT_EQ(back.range[0], 15);
  EXPECT_EQ(back.range[1], 60);
  EXPECT_EQ(back.range[2], 5);

  char section[100] = {}, app[100] = {};
  int sectionValue = 0, appValue = 0;
  ASSERT_EQ(application(0, section, 100, &sectionValue, app, 100, &appValue), 0);
  EXPECT_STREQ(section, "Contacts");
  EXPECT_STREQ(app, "Lotus Organizer 97");
}

TEST_F(Engine, RunsNothingWithoutAnActiveEntryOrASession) {
  // Without a session the result is 15201. After init the session exists but its three entries are
  // still inactive, so the same call gives 15202.
  EXPECT_EQ(translate("Korvane.log"), 15201);
  ASSERT_EQ(init(nullptr, nullptr, "JXDATA", 0), 0);
  const int result = translate("Korvane.log");
  EXPECT_EQ(result, 15202);
  EXPECT_EQ(text(result), "No applications configured for synchronization.");
  EXPECT_EQ(text(15215), "Cannot connect to the phone. Check the connection and try again.");
  EXPECT_EQ(text(12345), "");
  // The log's bare name ends up inside JXDATA, and even a run that starts no application records
  // how it ended.
  EXPECT_NE(readFile(folder() / "JXDATA" / "Korvane.log").find("Synchronization ended (15202)"),
            std::string::npos);
}

TEST_F(Engine, LeavesADamagedEntriesFileAsItIs) {
  // This is well-formed JSON, but section 9 is none of the three the engine offers. Init has to
  // fail and leave the file alone, because putting defaults in its place would lose the user's
  // settings.
  const std::string damaged = R"({"entries":[{"section":9}]})";
  writeFile(entriesFile(), damaged);
  EXPECT_NE(init(nullptr, nullptr, "JXDATA", 0), 0);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(readFile(entriesFile()), damaged);
}

// Answers the settings dialog once it is up: this process's dialog, found by its title.
struct DialogAnswer {
  // Gets the dialog's window and must close it, or the test stays inside the dialog call.
  std::function<void(HWND)> answer;
  // Set before answer runs, so that a timer tick arriving while answer sends its messages does not
  // answer a second time.
  bool seen = false;
};
// A timer callback has no argument for data of its own, so the pending answer is reached through
// this pointer. It points at a local of the running test and goes back to null when the dialog has
// returned.
DialogAnswer* g_answer = nullptr;

// Runs from the dialog's own message loop, since the test is blocked in the dialog call until the
// box closes. Ticks that come before the window exists find nothing and leave the timer running
// for the next try.
void CALLBACK answerTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (!g_answer || g_answer->seen) return;
  const HWND found = FindWindowA("#32770", "Engine settings");
  DWORD process = 0;
  // Another process may show a dialog with the same title at the same time; comparing process ids
  // keeps this test from answering it.
  if (!found || !GetWindowThreadProcessId(found, &process) || process != GetCurrentProcessId()) return;
  g_answer->seen = true;
  // A timer without a window gets its id from the system, so the id passed in is the one to stop.
  KillTimer(nullptr, id);
  g_answer->answer(found);
}

TEST_F(Engine, TheSettingsDialogChoosesPerSectionTheApplicationItsFileAndTheOperation) {
  ASSERT_EQ(init(nullptr, nullptr, "JXDATA", 0), 0);
  DialogAnswer answer{[](HWND d) {
    // To-dos (the second row): Lotus Notes, a data file, import; appointments: synchronise.
    SendDlgItemMessageA(d, 1101, CB_SETCURSEL, 1, 0);
    // The last digit of a control's id is its row, counted from 0: 1111 is the data file of row 1,
    // and 1121 and 1122 are the operations of rows 1 and 2. CB_SETCURSEL sends the dialog no
    // notice of a change, so the choices have to be read from the controls when OK arrives.
    SetDlgItemTextA(d, 1111, "C:\\mail\\user.nsf");
    SendDlgItemMessageA(d, 1121, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(d, 1122, CB_SETCURSEL, 2, 0);
    SendMessageA(d, WM_COMMAND, IDOK, 0);
  }};
  g_answer = &answer;
  // The timer has to be set before the dialog opens, because the next call does not return until
  // the dialog is answered.
  SetTimer(nullptr, 0, 20, answerTimer);
  ASSERT_EQ(dialog("Engine settings", 0, 0), 0);
  g_answer = nullptr;
  ASSERT_TRUE(answer.seen);

  const auto entries = jxsync::entriesFromJson(readFile(entriesFile()));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  // Row 0 was not touched, and OK stores it as off.
  EXPECT_EQ((*entries)[0].mode, jxsync::kModeOff);
  EXPECT_EQ((*entries)[1].application, "Lotus Notes 5.0");
  EXPECT_EQ((*entries)[1].dataFile, "C:\\mail\\user.nsf");
  EXPECT_EQ((*entries)[1].mode, jxsync::kModeImport);
  EXPECT_EQ((*entries)[2].mode, jxsync::kModeSynchronise);
  EXPECT_EQ(count(), 3);

  // Cancel keeps what was there.
  DialogAnswer cancel{[](HWND d) {
    // On row 2 the same choice was stored as synchronise, so if Cancel saved anything, row 0 would
    // no longer be off.
    SendDlgItemMessageA(d, 1120, CB_SETCURSEL, 2, 0);
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  }};
  g_answer = &cancel;
  SetTimer(nullptr, 0, 20, answerTimer);
  ASSERT_EQ(dialog("Engine settings", 0, 0), 0);
  g_answer = nullptr;
  EXPECT_EQ(jxsync::entriesFromJson(readFile(entriesFile()))->at(0).mode, jxsync::kModeOff);
}

}  // namespace
}  // namespace tess::test
