// The connection and options components against the emulated phone: the log-in that stores the
// phone's identifiers, a phone line that another process holds (status 7, from the connection
// component and from the data access server), and the options dialog driven through its window.
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <string>
#include <thread>

#include "com_fixture.h"
#include "contracts/connection_components.h"
#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "idl/data_api.h"
#include "phone/phone_seed.h"
#include "standins/engine/services/engine_objects.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr std::uint32_t kDbId = 2718;
constexpr int kContacts = 3;
// Must match the suite and test name of the holder below, as it is passed on as the test filter.
constexpr char kHolderTest[] = "LineHolder.DISABLED_KeepsThePhonesLine";
constexpr char kStoreVariable[] = "TESS_HELD_STORE";
constexpr char kReadyVariable[] = "TESS_HELD_READY";
constexpr char kReleaseVariable[] = "TESS_HELD_RELEASE";
constexpr DWORD kHolderStartMs = 30000;

// When the buffer is too small the call returns the size it needs, not a length, so a value that
// is too long is treated like a missing one.
std::string environment(const char* name) {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::string setting(const char* name) {
  char value[129] = {};
  RegHKCU_GetStringValue(kConnectionKey, name, value, sizeof value);
  return value;
}

// Another process with a synchronisation session open on the phone: this test program again,
// running only the holder below.
class Holder {
 public:
  // Starts the second process and returns when it holds the line, has ended, or has used up its
  // time. A failure shows in holding().
  explicit Holder(const std::string& store) {
    // The process number keeps the event names of two test programs running side by side apart.
    const std::string tag = std::to_string(GetCurrentProcessId());
    const std::string readyName = "TessHeldReady" + tag, releaseName = "TessHeldRelease" + tag;
    // Manual-reset events stay signalled, so it does not matter whether the waiting side arrives
    // before or after the signal.
    ready_ = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    release_ = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    // The child gets a copy of this environment when it is created, so the variables have to be
    // set before that.
    SetEnvironmentVariableA(kStoreVariable, store.c_str());
    SetEnvironmentVariableA(kReadyVariable, readyName.c_str());
    SetEnvironmentVariableA(kReleaseVariable, releaseName.c_str());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The holder test is disabled to keep it out of normal runs, so the flag is needed to run it
    // here. The quotes allow for blanks in the program's path.
    std::string command =
        std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + kHolderTest;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
      return;
    process_ = process.hProcess;
    CloseHandle(process.hThread);
    // Waiting for the process as well ends the wait at once when the child fails early, instead of
    // after 30 seconds. Index 0 is the ready event, so only that counts as holding.
    const HANDLE either[] = {ready_, process_};
    holding_ = WaitForMultipleObjects(2, either, FALSE, kHolderStartMs) == WAIT_OBJECT_0;
  }
  ~Holder() {
    // Harmless after an earlier release(), which left process_ null.
    release();
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  bool holding() const { return holding_; }
  // Ends the holder's session and waits for it to go.
  void release() {
    SetEvent(release_);
    // Waits until the process is gone, so that its session is closed before the caller tries the
    // line again.
    if (process_) WaitForSingleObject(process_, kHolderStartMs);
    if (process_) CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  HANDLE ready_ = nullptr, release_ = nullptr, process_ = nullptr;
  bool holding_ = false;
};

// Run only inside a Holder's process.
TEST(LineHolder, DISABLED_KeepsThePhonesLine) {
  const std::string store = environment(kStoreVariable);
  // Started without a Holder, the test stops here before it changes the settings.
  ASSERT_FALSE(store.empty());
  RegHKCU_SetStringValue(kConnectionKey, "PhoneStore", store.c_str());
  const HMODULE library = LoadLibraryA("KX9DBAccess.dll");
  ASSERT_NE(library, nullptr);
  // Taking the type from the header's declaration keeps the signature and calling convention in
  // step with it.
  const auto openSync = reinterpret_cast<decltype(&SyncOpenSession)>(
      reinterpret_cast<void*>(GetProcAddress(library, "SyncOpenSession")));
  const auto closeSync = reinterpret_cast<decltype(&SyncCloseSession)>(
      reinterpret_cast<void*>(GetProcAddress(library, "SyncCloseSession")));
  ASSERT_EQ(openSync(kDbId), 0);
  const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, environment(kReadyVariable).c_str());
  const HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, environment(kReleaseVariable).c_str());
  ASSERT_TRUE(ready && release);
  // Signalled only once the session is open, since the parent tries the line right after this.
  SetEvent(ready);
  // The limit lets this process end even if its parent dies without releasing it.
  WaitForSingleObject(release, kHolderStartMs);
  // The session is closed while the library's code is still loaded.
  closeSync(0, 0);
  FreeLibrary(library);
}

// Sets up a seeded phone and both components, so that the same line can be tried through either of
// them.
class HeldLine : public ComTest {
 protected:
  void SetUp() override {
    // COM must be running before the classes below are registered with it.
    ComTest::SetUp();
    store_ = useEmulatedPhone();
    seedRecord(store_, kDbId, phone::kContacts, {{0, phoneText("Smith")}});
    connectClass_.emplace("FWNXlatorConnect.dll", CLSID_FWNXlatorConnect);
    dataClass_.emplace("FWNApi.dll", CLSID_FWNXlatorDataApi);
    ASSERT_TRUE(connectClass_->ok() && dataClass_->ok());
    // Forgets earlier message boxes, because the test counts them.
    clearSeenMessageBoxes();
  }
  void TearDown() override {
    // Both registrations are revoked before the base class shuts COM down.
    connectClass_.reset();
    dataClass_.reset();
    ComTest::TearDown();
  }

  long checkConnection() {
    ComPtr<IFWNXlatorConnect> connect;
    EXPECT_EQ(CoCreateInstance(CLSID_FWNXlatorConnect, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorConnect,
                               reinterpret_cast<void**>(connect.GetAddressOf())),
              S_OK);
    if (!connect) return -1;
    // Starts at -1, so a call that leaves the status alone is not mistaken for 0, the answer of a
    // free line.
    long status = -1;
    EXPECT_EQ(connect->CheckConnection(&status, 0), S_OK);
    EXPECT_EQ(connect->ShowConnection(), S_OK);
    return status;
  }

  HRESULT startDataServer() {
    ComPtr<engine::Reporter> reporter;
    // Attach takes over the new object's reference without adding one, so the pointer's release is
    // the last.
    reporter.Attach(com::make<engine::Reporter>());
    ComPtr<engine::Utility> utility;
    utility.Attach(com::make<engine::Utility>(reporter.Get()));
    ComPtr<IFWNXlatorDataApi> api;
    EXPECT_EQ(CoCreateInstance(CLSID_FWNXlatorDataApi, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorDataApi,
                               reinterpret_cast<void**>(api.GetAddressOf())),
              S_OK);
    if (!api) return E_FAIL;
    const HRESULT started = api->StartUp(nullptr, utility.Get(), kContacts);
    // Called after a failed start too, so no half-started server is left for the next step.
    api->ShutDown(0);
    return started;
  }

  std::string store_;
  std::optional<RegisteredClass> connectClass_, dataClass_;
};

TEST_F(HeldLine, IsReportedAsAPortInUseUntilItsHolderLetsGo) {
  Holder holder(store_);
  ASSERT_TRUE(holder.holding()) << "the holding process did not open its session";

  EXPECT_EQ(checkConnection(), kConnectStatusPortInUse);
  EXPECT_EQ(setting("DBID"), "") << "nothing was read from the phone";
  // The refused log-in stored no identifier. It is put in by hand so that a missing one is not
  // what makes the data server fail.
  RegHKCU_SetStringValue(kConnectionKey, "DBID", std::to_string(kDbId).c_str());
  EXPECT_TRUE(FAILED(startDataServer()));
  const auto boxes = seenMessageBoxes();
  // One box from the connection check and one from the data server. An ASSERT, as both are indexed
  // next.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "The serial port Emulator - Direct is used by another application.");
  EXPECT_EQ(boxes[1].caption, "Error during Sync");

  holder.release();
  // Removed again, so that the value found below must come from the new log-in.
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kConnectionKey, "DBID");
  EXPECT_EQ(checkConnection(), 0);
  EXPECT_EQ(setting("DBID"), std::to_string(kDbId));
  EXPECT_EQ(startDataServer(), S_OK);
}

// ---- The options dialog ----------------------------------------------------------------------

constexpr char kDialogTitle[] = "Phone connection";
constexpr int kPortList = 1001;

// Carries the handle out of the EnumWindows callback, which has one pointer-sized argument for it.
struct FoundDialog {
  HWND window = nullptr;
};

// TRUE goes on to the next window, FALSE ends the search. The process check passes over a window
// of the same title in another program, and the visibility check waits until the dialog is really
// shown.
BOOL CALLBACK findOwnDialog(HWND window, LPARAM found) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window) || std::string(title) != kDialogTitle)
    return TRUE;
  reinterpret_cast<FoundDialog*>(found)->window = window;
  return FALSE;
}

HWND waitForDialog() {
  // Looks every 10 ms for up to 20 seconds. The unsigned difference stays right when the tick
  // count wraps to 0.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(10)) {
    FoundDialog found;
    EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&found));
    if (found.window) return found.window;
  }
  return nullptr;
}

std::string chosenPort(HWND dialog) {
  char text[129] = {};
  GetWindowTextA(GetDlgItem(dialog, kPortList), text, sizeof text);
  return text;
}

class ConnectionOptions : public ComTest {};

TEST_F(ConnectionOptions, TheDialogShowsThePortAndStoresTheOneChosen) {
  // OK stores the port picked in the dialog; Cancel leaves the one that was there.
  const struct {
    int button;
    const char* stored;
  } cases[] = {{IDOK, "Emulator - Direct"}, {IDCANCEL, "COM2"}};
  RegisteredClass optionsClass("FWNXlatorOptions.dll", CLSID_FWNXlatorOptions);
  ASSERT_TRUE(optionsClass.ok());
  for (const auto& [button, stored] : cases) {
    // Set anew for both cases, because the OK case has overwritten it.
    RegHKCU_SetStringValue(kConnectionKey, "Port", "COM2");
    ComPtr<IFWNXlatorOptions> options;
    ASSERT_EQ(CoCreateInstance(CLSID_FWNXlatorOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorOptions,
                               reinterpret_cast<void**>(options.GetAddressOf())),
              S_OK);
    std::string shown;
    // DoOptions does not return while the dialog is open, so a second thread plays the user. The
    // button is copied in under its own name, since capturing a structured binding directly is not
    // allowed before C++20.
    std::thread user([&, button = button] {
      const HWND dialog = waitForDialog();
      // If no dialog turns up, "shown" stays empty and the check below fails.
      if (!dialog) return;
      shown = chosenPort(dialog);
      // The -1 searches the list from the top. The message is sent, so the choice is made before
      // the click is posted.
      SendDlgItemMessageA(dialog, kPortList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("Emulator - Direct"));
      // Posted, not sent, so this thread does not wait while the dialog closes.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    });
    long answer = 0;
    EXPECT_EQ(options->DoOptions(4, &answer), S_OK);
    // The join makes it certain that the thread has finished with "shown" before it is read.
    user.join();
    EXPECT_EQ(shown, "COM2") << "the dialog opens on the port in the settings";
    EXPECT_EQ(answer, button);
    EXPECT_EQ(setting("Port"), stored);
  }
}

TEST_F(ConnectionOptions, ShowsNothingWhenNotInteractive) {
  RegisteredClass optionsClass("FWNXlatorOptions.dll", CLSID_FWNXlatorOptions);
  ComPtr<IFWNXlatorOptions> options;
  ASSERT_EQ(CoCreateInstance(CLSID_FWNXlatorOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorOptions,
                             reinterpret_cast<void**>(options.GetAddressOf())),
            S_OK);
  ASSERT_EQ(options->SetInteractive(0), S_OK);
  long answer = 0;
  // No thread is there to press a button, so a dialog opened here would hold up the test. The
  // answer 0 is neither IDOK nor IDCANCEL.
  EXPECT_EQ(options->DoOptions(4, &answer), S_OK);
  EXPECT_EQ(answer, 0);
}

}  // namespace
}  // namespace tess::test
