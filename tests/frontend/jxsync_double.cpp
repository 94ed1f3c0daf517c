/*
 * Plays the engine's part from global state that tests fill through the JxDouble functions. The
 * front end's calls arrive at the other exports, which append a line to one log and mostly answer
 * with the result set for their ordinal. Translate is the active part: it walks the script and,
 * for each step, runs the hook and then the progress callback, until the script ends or the engine
 * window has been told to cancel. The state lasts as long as the module stays loaded, so
 * JxDouble_Reset must run between tests.
 */
#include "jxsync_double.h"

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<jxsync::EntryRecord> g_entries;
std::vector<JxDoubleStep> g_script;
std::map<int, int> g_results;
std::map<int, std::string> g_errorTexts;
JxDoubleHook g_hook = nullptr;
jxsync::ProgressCallbackFn g_callback = nullptr;
std::string g_calls;
// -1 until a cancel arrives, then the index of the step being played; Translate takes 0 or more as
// the sign to stop.
int g_cancelStep = -1;
int g_currentStep = -1;
int g_stepsPlayed = 0;
HWND g_engineWindow = nullptr;

// An ordinal without a set result answers 0, so a test names just the calls that should answer
// otherwise.
int resultOf(int ordinal) {
  const auto found = g_results.find(ordinal);
  return found == g_results.end() ? 0 : found->second;
}

void record(const std::string& line) { g_calls += line + "\n"; }

LRESULT CALLBACK engineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first cancel wins: later ones find g_cancelStep already set and leave it alone.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && g_cancelStep < 0) g_cancelStep = g_currentStep;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Created on first use and then kept, also across JxDouble_Reset. It is a message-only window, so
// it never shows on screen, and it belongs to the thread that created it.
HWND engineWindow() {
  if (g_engineWindow) return g_engineWindow;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = engineWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "JxDoubleEngineWindow";
  RegisterClassA(&windowClass);
  g_engineWindow = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
  return g_engineWindow;
}

}  // namespace

extern "C" {

void WINAPI JxDouble_Reset() {
  g_entries.clear();
  g_script.clear();
  g_results.clear();
  g_errorTexts.clear();
  g_hook = nullptr;
  g_callback = nullptr;
  g_calls.clear();
  g_cancelStep = -1;
  g_stepsPlayed = 0;
}

// Copies the records, so the caller's array need not outlive the call.
void WINAPI JxDouble_SetEntries(const jxsync::EntryRecord* entries, int count) {
  g_entries.assign(entries, entries + count);
}
void WINAPI JxDouble_SetScript(const JxDoubleStep* steps, int count) {
  g_script.assign(steps, steps + count);
}
void WINAPI JxDouble_SetResult(int ordinal, int result) { g_results[ordinal] = result; }
void WINAPI JxDouble_SetErrorText(int code, const char* text) { g_errorTexts[code] = text; }
void WINAPI JxDouble_SetStepHook(JxDoubleHook hook) { g_hook = hook; }
// The pointer goes stale when another call is recorded or the log is reset, so callers copy the
// text at once.
const char* WINAPI JxDouble_Calls() { return g_calls.c_str(); }
int WINAPI JxDouble_CancelStep() { return g_cancelStep; }
int WINAPI JxDouble_StepsPlayed() { return g_stepsPlayed; }

int WINAPI InitializeEx(HWND window, HINSTANCE, const char* dataFolder, int reserved) {
  // The " no-window" ending appears for a null window, so an expected line such as "2 JXDATA 0"
  // also proves that a window was passed.
  record("2 " + std::string(dataFolder) + " " + std::to_string(reserved) + (window ? "" : " no-window"));
  return resultOf(2);
}

int WINAPI Prepare(int what) {
  record("3 " + std::to_string(what));
  return resultOf(3);
}

int WINAPI MappingDialog(const char* title, int a, int b) {
  record("6 " + std::string(title) + " " + std::to_string(a) + " " + std::to_string(b));
  return resultOf(6);
}

int WINAPI Translate(const char* logName) {
  record("7 " + std::string(logName));
  const HWND window = engineWindow();
  // Cancel is tested between steps, so the step that brings it still completes: a cancel during
  // step 2 gives a cancel step of 2 and 3 steps played. A later Translate plays nothing until the
  // reset.
  for (std::size_t i = 0; i < g_script.size() && g_cancelStep < 0; ++i) {
    g_currentStep = static_cast<int>(i);
    if (g_hook) g_hook(g_currentStep);
    const auto& step = g_script[i];
    // The callback takes an int, so the handle is narrowed; window handles carry 32 significant
    // bits even in 64-bit Windows, and widening the int gives the handle back.
    const int value1 =
        step.value1 == kEngineWindowToken ? static_cast<int>(reinterpret_cast<INT_PTR>(window)) : step.value1;
    // Without a callback the steps are still counted as played.
    if (g_callback) g_callback(step.code, value1, step.value2);
    ++g_stepsPlayed;
  }
  return resultOf(7);
}

int WINAPI ShutDown() {
  record("9");
  return resultOf(9);
}

int WINAPI EntryCount() {
  record("10");
  return static_cast<int>(g_entries.size());
}

int WINAPI ReadEntry(int index, jxsync::EntryRecord* entry, jxsync::DateRange* range) {
  record("11 " + std::to_string(index));
  // A bad index or a nonzero result set for ordinal 11 both answer 1 and leave the output records
  // untouched.
  if (index < 0 || index >= static_cast<int>(g_entries.size()) || resultOf(11)) return 1;
  *entry = g_entries[static_cast<std::size_t>(index)];
  if (range) *range = {};
  return 0;
}

int WINAPI SetProgressCallback(jxsync::ProgressCallbackFn callback) {
  record("16");
  g_callback = callback;
  return resultOf(16);
}

int WINAPI SetDialogOptions(int a, int b, int flags, int c) {
  record("17 " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(flags) + " " +
         std::to_string(c));
  return resultOf(17);
}

int WINAPI ErrorText(int code, char* text, int size) {
  record("21 " + std::to_string(code));
  const auto found = g_errorTexts.find(code);
  const std::string message = found == g_errorTexts.end() ? "" : found->second;
  // Cuts the message to size - 1 characters and terminates it. A code without a set text gives an
  // empty string, and the call still answers 0.
  lstrcpynA(text, message.c_str(), size);
  return 0;
}

int WINAPI SetProductName(const char* name) {
  record("23 " + std::string(name));
  return resultOf(23);
}

// Logs the index and the three range numbers but leaves g_entries as it is, so a later ReadEntry
// returns the old record. The range must not be null.
int WINAPI WriteEntry(int index, jxsync::EntryRecord*, jxsync::DateRange* range) {
  record("34 " + std::to_string(index) + " " + std::to_string(range->range[0]) + " " +
         std::to_string(range->range[1]) + " " + std::to_string(range->range[2]));
  return 0;
}

int WINAPI SetApplicationFiles(HINSTANCE, const char* tables, const char* counters, const char* backup,
                               const char* name, jxsync::SupportedSystems* systems) {
  record("58 " + std::string(tables) + " " + counters + " " + backup + " " + name + " " +
         std::to_string(systems->count) + " " + std::to_string(systems->flags[0]));
  return 0;
}

// Text is emptied whatever the index. Application receives the entry's name, or an empty string
// and an answer of 1 when the index is out of range; otherwise the result set for ordinal 74 is
// returned.
int WINAPI EntryApplication(int index, char* text, int textSize, int*, char* application, int applicationSize,
                            int*) {
  record("74 " + std::to_string(index));
  const bool valid = index >= 0 && index < static_cast<int>(g_entries.size());
  lstrcpynA(text, "", textSize);
  lstrcpynA(application, valid ? g_entries[static_cast<std::size_t>(index)].applicationName : "",
            applicationSize);
  return valid ? resultOf(74) : 1;
}

}  // extern "C"
