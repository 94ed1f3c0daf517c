// jxsync.dll's entries, bound by ordinal by the front end (see contracts/jxsync.h), and the
// engine's session: its entries, its window (which takes the progress dialog's Cancel) and
// where it keeps its data: the folder named at initialisation (JXDATA) below the engine's own.
#include <objbase.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/bounded_text.h"
#include "base/replace_file.h"
#include "contracts/jxsync.h"
#include "mapping_dialog.h"
#include "translate.h"

namespace {

using namespace tess::jxsync;

constexpr char kEntriesFile[] = "entries.json";
constexpr char kTablesFile[] = "tables.vrb";
constexpr char kWindowClass[] = "JxSyncEngineWindow";

// The DLL holds one session per process, in this one object. The module handle, tables folder and
// callback can be set before the session opens; calls that need entries or the window test `open`
// first.
struct EngineState {
  HINSTANCE module = nullptr;
  std::string tablesFolder;  // given by the front end, else the engine's folder
  bool open = false;
  HWND owner = nullptr;
  HWND window = nullptr;
  std::string dataFolder;
  std::vector<Entry> entries;
  jxsync::ProgressCallbackFn callback = nullptr;
  bool cancelled = false;
};

EngineState g_engine;

// Uses the handle stored when the DLL was attached, so the result is the folder of the DLL and not
// that of the program that loaded it.
std::string moduleFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(g_engine.module, path, MAX_PATH);
  return std::filesystem::path(path).parent_path().string();
}

// A file that cannot be opened gives an empty string, which entriesFromJson then refuses because
// it is not a JSON object.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The helper's result tests true on failure, hence the negation: true here means that the entries
// are on disk.
bool saveEntries() {
  const auto path = std::filesystem::path(g_engine.dataFolder) / kEntriesFile;
  return !tess::replaceFileWhole(path, entriesToJson(g_engine.entries));
}

LRESULT CALLBACK engineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Cancel only raises a flag, on the thread that created the window and when that thread handles
  // its messages. The run notices it later, through engineProgress or through the pointer in its
  // settings.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    g_engine.cancelled = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window is never shown but can still receive WM_COMMAND. After a shutdown and a
// new start the class is still registered, so the second registration fails and its result is not
// needed.
HWND createEngineWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = engineWindowProc;
  windowClass.hInstance = g_engine.module;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_engine.module, nullptr);
}

// What the plug-ins and the run report progress through: the front end's callback, and the
// user's Cancel as the SDK's cancel code.
JXStatus __stdcall engineProgress(std::int32_t code, std::int32_t a, std::int32_t b) {
  if (g_engine.callback) g_engine.callback(code, a, b);
  return g_engine.cancelled ? kJxCancelled : kJxOk;
}

// The entries outlive a shutdown, so an open session is tested as well as the index. The pointer
// goes into the vector and is good only until the list is changed.
const Entry* entryAt(int index) {
  if (!g_engine.open || index < 0 || index >= static_cast<int>(g_engine.entries.size())) return nullptr;
  return &g_engine.entries[static_cast<std::size_t>(index)];
}

}  // namespace

extern "C" {

int WINAPI JxInitializeEx(HWND window, HINSTANCE, const char* dataFolder, int) {
  // A second call during an open session succeeds and ignores its arguments; the folder and owner
  // of the first call stay in force.
  if (g_engine.open) return 0;
  const std::string name = dataFolder && *dataFolder ? dataFolder : "JXDATA";
  const auto folder = std::filesystem::path(moduleFolder()) / name;
  std::error_code error;
  // The error code is not examined because the directory test that follows decides: a folder that
  // was there already is as good as a new one.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) return kErrorNoSession;
  g_engine.dataFolder = folder.string();
  g_engine.owner = window;
  const auto path = folder / kEntriesFile;
  if (std::filesystem::exists(path)) {
    auto entries = entriesFromJson(readText(path));
    // A damaged file is left as it is for the user to mend; nothing runs until then.
    if (!entries) return kErrorNoEntries;
    g_engine.entries = *entries;
  } else {
    // The defaults live in memory only; entries.json first appears when a dialog or a range change
    // saves the list.
    g_engine.entries = defaultEntries();
  }
  g_engine.window = createEngineWindow();
  g_engine.cancelled = false;
  // Set last, so that a start that failed above leaves the session closed and can be tried again.
  g_engine.open = true;
  return 0;
}

int WINAPI JxPrepare(int) { return g_engine.open ? 0 : kErrorNoSession; }

int WINAPI JxMappingDialog(const char* title, int, int) {
  if (!g_engine.open) return kErrorNoSession;
  // The save runs only after OK. A cancelled dialog changes nothing and also returns 0, so the
  // front end cannot tell the two apart by the result.
  if (runMappingDialog(g_engine.module, g_engine.owner, title, g_engine.entries) && !saveEntries())
    return kErrorNoEntries;
  return 0;
}

int WINAPI JxTranslate(const char* logName) {
  if (!g_engine.open) return kErrorNoSession;
  // The thread may already have COM running. S_FALSE counts as success and needs its own
  // CoUninitialize, while a thread set up in another mode gives a failure that must not be
  // balanced; the SUCCEEDED test at the end covers both.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The flag stays up once raised, so a Cancel from an earlier run would stop this one at once if
  // it were not cleared.
  g_engine.cancelled = false;
  RunContext run;
  run.settings.engineDir = moduleFolder();
  run.settings.dataFolder = g_engine.dataFolder;
  run.settings.sessionLogPath =
      (std::filesystem::path(g_engine.dataFolder) / (logName && *logName ? logName : "Korvane.log")).string();
  // Opened for appending, so earlier sessions stay in the log and others may read it meanwhile. If
  // the open fails, the run goes on with INVALID_HANDLE_VALUE, which PcSide passes to the plug-in
  // as logging off.
  run.settings.sessionLog =
      CreateFileA(run.settings.sessionLogPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  run.settings.engineWindow = g_engine.window;
  run.settings.progress = engineProgress;
  run.settings.cancelled = &g_engine.cancelled;
  run.tablesFolder = g_engine.tablesFolder.empty() ? moduleFolder() : g_engine.tablesFolder;
  const int result = translate(run, g_engine.entries);
  if (run.settings.sessionLog != INVALID_HANDLE_VALUE) CloseHandle(run.settings.sessionLog);
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

// Works without an open session too. The callback is dropped so that the front end's function is
// not called afterwards, and has to be set again for the next session. DestroyWindow must run on
// the thread that created the window.
int WINAPI JxShutDown() {
  if (g_engine.window) DestroyWindow(g_engine.window);
  g_engine.window = nullptr;
  g_engine.open = false;
  g_engine.callback = nullptr;
  return 0;
}

int WINAPI JxEntryCount() { return g_engine.open ? static_cast<int>(g_engine.entries.size()) : 0; }

// The data file is not part of what is returned, and `range` may be null when the caller has no
// use for it.
int WINAPI JxReadEntry(int index, jxsync::EntryRecord* record, jxsync::DateRange* range) {
  const Entry* e = entryAt(index);
  if (!e || !record) return kErrorNoEntries;
  *record = {};
  record->sectionType = static_cast<std::uint16_t>(e->sectionType);
  tess::copyText(record->applicationName, e->application);
  record->mode = e->mode;
  if (range)
    for (int i = 0; i < 3; ++i) range->range[i] = e->range[i];
  return 0;
}

int WINAPI JxSetProgressCallback(jxsync::ProgressCallbackFn callback) {
  g_engine.callback = callback;
  return 0;
}

int WINAPI JxSetDialogOptions(int, int, int, int) { return 0; }

int WINAPI JxErrorText(int code, char* text, int size) {
  if (!text || size <= 0) return 0;
  tess::copyText({text, static_cast<std::size_t>(size)}, errorText(code));
  return 0;
}

int WINAPI JxSetProductName(const char*) { return 0; }

// Only the date range is taken over. The record argument is ignored, so the application, data file
// and mode change through the settings dialog alone.
int WINAPI JxWriteEntry(int index, jxsync::EntryRecord*, jxsync::DateRange* range) {
  if (!entryAt(index) || !range) return kErrorNoEntries;
  Entry& e = g_engine.entries[static_cast<std::size_t>(index)];
  for (int i = 0; i < 3; ++i) e.range[i] = range->range[i];
  return saveEntries() ? 0 : kErrorNoEntries;
}

int WINAPI JxSetApplicationFiles(HINSTANCE, const char* tables, const char*, const char*, const char*,
                                 jxsync::SupportedSystems*) {
  // The argument names a file and only its folder is kept: C:\Data\tables.vrb gives C:\Data. A
  // bare file name has no parent, which leaves the folder empty and makes JxTranslate fall back to
  // the engine's own.
  if (tables && *tables) g_engine.tablesFolder = std::filesystem::path(tables).parent_path().string();
  return 0;
}

// Each output is optional and is filled on its own. For a to-do entry set to import, the text is
// "To-dos", its value 4, and the application's value is the mode, 1.
int WINAPI JxEntryApplication(int index, char* text, int textSize, int* textValue, char* application,
                              int applicationSize, int* applicationValue) {
  const Entry* e = entryAt(index);
  if (!e) return kErrorNoEntries;
  if (text && textSize > 0)
    tess::copyText({text, static_cast<std::size_t>(textSize)}, sectionName(e->sectionType));
  if (application && applicationSize > 0)
    tess::copyText({application, static_cast<std::size_t>(applicationSize)}, e->application);
  if (textValue) *textValue = e->sectionType;
  if (applicationValue) *applicationValue = e->mode;
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) g_engine.module = module;
  return TRUE;
}

}  // extern "C"
