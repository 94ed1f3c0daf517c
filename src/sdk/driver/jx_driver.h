// The export and import drivers: the plug-in entry points with which the engine pulls records out
// of the application (JXExport) and pushes them in (JXImport), one step per call, through the
// phases 600 (set-up), 601 (one record) and 602 (finish) of the context. Both share the session
// log, the progress reports and the engine's turn between steps, declared here for the translator
// layer as well.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_record_action.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"
#include "sdk/fields/subtype_suffix.h"

extern "C" {
JXStatus __stdcall JXExport(JXEnvContext* context);
JXStatus __stdcall JXImport(JXEnvContext* context);
}

// The translator layer's create function: called in phase 600 with (context, address of the
// context's translator handle), it makes the translator and fills the context's callback table.
// Every plug-in that links the drivers defines JXTranslatorCreate once, naming its own.
using JXCreateFunction = JXStatus(__stdcall*)(JXEnvContext* context, void** translator);
extern const JXCreateFunction JXTranslatorCreate;

// Writes one record per occurrence of a repeating item (at most `cap`, or the context's instance
// limits), each as a single item: on an export to the engine or the intermediate file, on an
// import through the write-fanned entry (which writes the instance as a single item), with session-log line
// 4526 and the engine's turn after each but the last. 0, or the failure that ended it.
JXStatus JXFanOutRepeat(JXEnvContext* context, const JXRepeatRule* rule, int cap);

// Progress codes sent through the context's progress function (code, a, b).
inline constexpr std::int32_t kJxProgressRecord = 2;         // record counter, expected total
inline constexpr std::int32_t kJxProgressFanOutBegin = 7;    // 0, 0
inline constexpr std::int32_t kJxProgressFanOutEnd = 8;      // 0, 0
inline constexpr std::int32_t kJxProgressTransferStart = 9;  // progress dialog, transfer mode
inline constexpr std::int32_t kJxProgressStart = 14;         // 0, 0
inline constexpr std::int32_t kJxProgressCount = 15;         // processed, expected total
inline constexpr std::int32_t kJxProgressWriteStart = 16;    // processed, expected total
inline constexpr std::int32_t kJxProgressReadStart = 17;     // processed, expected total
inline constexpr std::int32_t kJxProgressFinish = 18;        // processed, expected total
inline constexpr std::int32_t kJxProgressText = 19;          // 0, value
inline constexpr std::int32_t kJxProgressStep = 20;          // 0, 0
inline constexpr std::int32_t kJxProgressDone = 21;          // 0, 0
inline constexpr std::int32_t kJxProgressPoll = 22;          // 0, 0; 4017 cancels

// Without a progress function the drivers work the engine's progress windows themselves.
inline constexpr UINT kJxMeterStep = 1724;      // to the meter: wParam 0, lParam 0 or the amount
inline constexpr UINT kJxMeterSetRange = 1726;  // to the meter: lParam the range
inline constexpr int kJxProgressTextControl = 107;

// The engine's turn between steps: 0, 4017 (cancelled) or the progress function's result.
// Dispatches waiting window messages on the calling thread.
JXStatus JXYield(JXEnvContext* context);

// Progress.
void JXNotifyStart(JXEnvContext* context);
void JXNotifyRecord(JXEnvContext* context);
void JXNotifyStep(JXEnvContext* context);
void JXNotifyDone(JXEnvContext* context);
void JXNotifyFinish(JXEnvContext* context);
void JXNotifyReadStart(JXEnvContext* context, std::uint32_t expected);
void JXNotifyWriteStart(JXEnvContext* context, std::uint32_t expected);
void JXNotifyCount(JXEnvContext* context, std::uint32_t expected);
void JXNotifyText(JXEnvContext* context, const char* text, std::int32_t value);

// The session log. A handle of 0 or INVALID_HANDLE_VALUE writes nothing.
// 0 or 4013 (not every byte written).
JXStatus JXLogWriteMsg(HANDLE file, HMODULE module, int number, const char* text, const char* second);
// Appends to the context's session log; when a write fails, asks the user to retry (0 after a
// successful retry, 4017 on Cancel) or, unattended, fails with 4188.
JXStatus JXLogAppend(JXEnvContext* context, HMODULE module, int number, const char* text, const char* second);
// Lists the run's field map in the session log.
JXStatus JXLogFieldMap(JXEnvContext* context, HANDLE file);
// Called with the set-up and finish texts; does nothing.
void JXLogHook(JXEnvContext* context, const char* text);
// A retry/cancel box: text `textNumber` (formatted with `path` when given) and caption
// `captionNumber` of `module`. The message box's result.
int JXRetryBox(HMODULE module, HWND owner, int textNumber, int captionNumber, const char* path);

// The subtype filter of an export: 0 keeps the current record, 1 drops it (action FILTER), or
// 4094 when its _subType cannot be read.
JXStatus JXSST_Filter(JXEnvContext* context);

// The words of the engine log line for a record action and for the soft record flags.
const char* JXActionWord(JXRecordAction action);
const char* JXFlagsWord(JXStatus flags);
