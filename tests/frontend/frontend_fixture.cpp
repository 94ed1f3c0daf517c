/*
 * Sets up a private environment for each front end test, starts the program in it and drives its
 * message queue from the test's own thread. SetUp redirects the machine registry, loads and resets
 * the engine double, fills the options and registers the COM doubles; a test then scripts the
 * doubles, calls start, posts commands and reads back what the doubles recorded. The pump
 * functions share one loop that drops quit messages, so the program can be ended and started again
 * within one process. TearDown undoes the steps with the program ended first, since it may still
 * use the engine and the components.
 */
#include "frontend_fixture.h"

#include <ole2.h>

#include <filesystem>
#include <sstream>

#include "base/bounded_text.h"
#include "base/proc_address.h"
#include "connection_doubles.h"
#include "contracts/kx9utils.h"
#include "frontend/main_frame.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace tv4test {
namespace {

// The libraries that the program loads from its folder, all played by one small double.
constexpr const char* kLoadedDlls[] = {"FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll",
                                       "FWNApi.dll", "Notewell.dll"};

// Looks an export up by name; callers pass the decltype of its declaration, so the pointer type
// follows the header.
template <typename Fn>
Fn engineEntry(HMODULE engine, const char* name) {
  return tess::procAddress<Fn>(engine, name);
}

}  // namespace

jxsync::EntryRecord entry(std::uint16_t sectionType, std::uint16_t mode, const char* application) {
  jxsync::EntryRecord record{};
  record.sectionType = sectionType;
  record.mode = mode;
  tess::copyText(record.applicationName, application);
  return record;
}

// A failed ASSERT returns from here at once, leaving the later steps undone.
void FrontEnd::SetUp() {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Machine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            machine_.put(), nullptr),
            ERROR_SUCCESS);
  // From here on, what this process reads or writes under HKEY_LOCAL_MACHINE lands in
  // HKEY_CURRENT_USER\Machine.
  ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_.get()), ERROR_SUCCESS);

  const fs::path bin = tess::test::binDir();
  // options_.engineLibrary names this same path, and Windows loads a path once per process, so the
  // program and the fixture share one set of engine globals.
  engine_.reset(LoadLibraryA((bin / "jxsync_double.dll").string().c_str()));
  ASSERT_TRUE(engine_);
  engineEntry<decltype(&JxDouble_Reset)>(engine_.get(), "JxDouble_Reset")();

  // Tests run side by side on one desktop: each process has a main window class of its own.
  options_.windowClass = "TV4KorvaneClass." + std::to_string(GetCurrentProcessId());
  options_.programFolder = tess::test::testDir().string() + "\\";
  options_.engineLibrary = (bin / "jxsync_double.dll").string();
  options_.logViewers = {(bin / "viewer_double.exe").string()};
  options_.singleClickMilliseconds = 1;
  options_.runStartMilliseconds = 1;
  // A table test runs SetUp several times in one test folder; without skip_existing the second
  // round would throw on files already there.
  for (const char* name : kLoadedDlls)
    fs::copy_file(bin / "registrable_double.dll", tess::test::testDir() / name,
                  fs::copy_options::skip_existing);

  // The script and call lists are process globals, so what an earlier test left in them is removed
  // here.
  componentScript() = {};
  connectionCalls().clear();
  optionsCalls().clear();
  registerComponents();
  tess::test::clearSeenMessageBoxes();
  tess::test::setMessageBoxAnswer(0);
}

void FrontEnd::TearDown() {
  tv4::exitApplication();
  // Even with 0 milliseconds the queue is emptied at least once, which also removes the quit
  // message of the closed program.
  pumpFor(0);
  unregisterComponents();
  engine_.reset();
  // A null key ends the redirection, so HKEY_LOCAL_MACHINE means the real one again.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  OleUninitialize();
}

// A failed ASSERT leaves this function but not the calling test, which goes on with its next line.
void FrontEnd::start() {
  ASSERT_EQ(tv4::startApplication(GetModuleHandleA(nullptr), options_), tv4::StartResult::kRunning);
  ASSERT_TRUE(main());
}

// The double copies the records, so the vector may be a temporary.
void FrontEnd::setEntries(const std::vector<jxsync::EntryRecord>& entries) {
  engineEntry<decltype(&JxDouble_SetEntries)>(engine_.get(), "JxDouble_SetEntries")(
      entries.data(), static_cast<int>(entries.size()));
}

void FrontEnd::setScript(const std::vector<JxDoubleStep>& steps) {
  engineEntry<decltype(&JxDouble_SetScript)>(engine_.get(), "JxDouble_SetScript")(
      steps.data(), static_cast<int>(steps.size()));
}

void FrontEnd::setResult(int ordinal, int result) {
  engineEntry<decltype(&JxDouble_SetResult)>(engine_.get(), "JxDouble_SetResult")(ordinal, result);
}

void FrontEnd::setErrorText(int code, const char* text) {
  engineEntry<decltype(&JxDouble_SetErrorText)>(engine_.get(), "JxDouble_SetErrorText")(code, text);
}

HWND FrontEnd::main() const { return tv4::mainWindow(); }

void FrontEnd::command(UINT id) {
  // Posted rather than sent, so the handler runs inside pumpFor. If it opens a modal loop, this
  // function returns after that loop has ended.
  PostMessageA(main(), WM_COMMAND, id, 0);
  pumpFor(50);
}

// A quit message left behind by a closed main window would end the next modal loop at once.
static void pumpWaiting() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    tv4::dispatchMessage(message);
  }
}

bool FrontEnd::pumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32.
  const DWORD start = GetTickCount();
  // Waiting messages are handled before the first check, so done sees their effects.
  pumpWaiting();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    // Wakes on input or after 5 ms, so a condition that depends on time or on another thread is
    // checked again without any message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    pumpWaiting();
  }
  return true;
}

// The engine double is not reset, so its entries, results and recorded calls carry over into the
// second run.
void FrontEnd::restart() {
  tv4::exitApplication();
  pumpWaiting();
  start();
}

void FrontEnd::pumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  // The condition normally ends the wait; the limit lies a second later, so 50 gives a limit of
  // 1050 and does not cut the wait short.
  pumpUntil([&] { return GetTickCount() - start >= milliseconds; }, milliseconds + 1000);
}

std::vector<std::string> FrontEnd::engineCalls() {
  std::vector<std::string> lines;
  std::istringstream all(engineEntry<decltype(&JxDouble_Calls)>(engine_.get(), "JxDouble_Calls")());
  for (std::string line; std::getline(all, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FrontEnd::engineCalls(int ordinal) {
  std::vector<std::string> matching;
  const std::string prefix = std::to_string(ordinal);
  for (const auto& line : engineCalls())
    if (line == prefix || line.rfind(prefix + " ", 0) == 0) matching.push_back(line);
  return matching;
}

DWORD FrontEnd::connectionDword(const char* name) {
  // 0xDEAD stands for a value that could not be read, so tests can tell a missing value from a
  // stored 0.
  DWORD value = 0xDEAD;
  if (!RegHKCU_GetDwordValue(kConnectionKey, name, &value)) return 0xDEAD;
  return value;
}

std::vector<std::string> FrontEnd::boxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : tess::test::seenMessageBoxes()) texts.push_back(box.text);
  return texts;
}

void FrontEnd::screenshot(const char* name) {
  char folder[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("TV4_SCREENSHOTS", folder, MAX_PATH)) return;
  const HDC screen = GetDC(nullptr);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GetDIBits needs a bitmap that is not selected into a device context.
  SelectObject(memory, old);

  BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB};
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 1366 needs 4098 and gets 4100.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
  // A 24-bit picture has no colour table, so the bare header can stand in for a BITMAPINFO.
  GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + sizeof header + pixels.size()), 0, 0,
                        sizeof file + sizeof header};
  std::string content(reinterpret_cast<const char*>(&file), sizeof file);
  content.append(reinterpret_cast<const char*>(&header), sizeof header);
  content.append(pixels.data(), pixels.size());
  tess::test::writeFile(fs::path(folder) / (std::string(name) + ".bmp"), content);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace tv4test
