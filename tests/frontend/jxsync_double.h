// The test double of the sync engine: it answers the front end's ordinals, records each call
// as a line of text, and plays a script of progress codes back through the registered callback.
#pragma once

#include <windows.h>

#include "contracts/jxsync.h"

// value1 of a step that stands for the double's own engine window.
inline constexpr int kEngineWindowToken = -1;

struct JxDoubleStep {
  int code;
  int value1;
  int value2;
};

// Called before step `index` is played, on the thread that runs the engine.
using JxDoubleHook = void (*)(int index);

extern "C" {
void WINAPI JxDouble_Reset();
void WINAPI JxDouble_SetEntries(const jxsync::EntryRecord* entries, int count);
void WINAPI JxDouble_SetScript(const JxDoubleStep* steps, int count);
void WINAPI JxDouble_SetResult(int ordinal, int result);
void WINAPI JxDouble_SetErrorText(int code, const char* text);
void WINAPI JxDouble_SetStepHook(JxDoubleHook hook);
// Every call so far, one a line: the ordinal, then its arguments.
const char* WINAPI JxDouble_Calls();
// The step after which the engine window was told to cancel, or -1.
int WINAPI JxDouble_CancelStep();
int WINAPI JxDouble_StepsPlayed();
}
