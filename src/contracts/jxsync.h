// jxsync.dll, the sync engine, as the front end uses it: every entry is bound by ordinal and is
// stdcall. The records below are filled and read by the engine; their offsets are fixed by it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace jxsync {

enum Ordinal : std::uint16_t {
  kInitializeEx = 2,   // TRQ_dInitializeEx: opens an engine session
  kPrepare = 3,        // before a run and before the mapping dialog
  kMappingDialog = 6,  // the last step of the mapping settings
  kTranslate = 7,      // TRQ_dTranslate: the whole synchronisation
  kShutDown = 9,       // TRQ_dShutDown: closes the engine session
  kEntryCount = 10,    // number of configured entries
  kReadEntry = 11,     // fills an entry record and, optionally, its date range
  kSetProgressCallback = 16,
  kSetDialogOptions = 17,
  kErrorText = 21,  // the engine's text for an error code
  kSetProductName = 23,
  kWriteEntry = 34,  // stores an entry's date range
  kSetApplicationFiles = 58,
  kEntryApplication = 74,  // the application configured for an entry
};

#pragma pack(push, 1)
// One configured synchronisation entry.
struct EntryRecord {
  std::uint16_t reserved0;
  std::uint16_t sectionType;  // EngineRecordType: 0 appointments, 3 contacts, 4 to-dos
  std::uint16_t reserved4;
  std::uint16_t noImportCheck;  // nonzero: left out of the import question
  char reserved8[31];
  char applicationName[551];  // e.g. "Lotus Notes 5.0", zero-terminated
  std::uint16_t mode;         // 0 inactive, 1 import, any other value active
  std::uint16_t reserved592;
  std::uint16_t reserved594;
};

// The date range of an entry; what the three words mean is the engine's.
struct DateRange {
  char reserved0[8];
  std::uint16_t range[3];
};
#pragma pack(pop)

static_assert(offsetof(EntryRecord, sectionType) == 2);
static_assert(offsetof(EntryRecord, noImportCheck) == 6);
static_assert(offsetof(EntryRecord, applicationName) == 39);
static_assert(offsetof(EntryRecord, mode) == 590);
static_assert(sizeof(EntryRecord) == 596);
static_assert(offsetof(DateRange, range) == 8);

inline constexpr std::uint16_t kModeInactive = 0;
inline constexpr std::uint16_t kModeImport = 1;

// The systems the front end offers: a count and that many flags.
struct SupportedSystems {
  int count;
  int flags[8];
};

// The progress function that the engine calls during a run: (code, value1, value2), returns 0.
using ProgressCallbackFn = int(WINAPI*)(int code, int value1, int value2);

using InitializeExFn = int(WINAPI*)(HWND window, HINSTANCE instance, const char* dataFolder, int reserved);
using PrepareFn = int(WINAPI*)(int what);
using MappingDialogFn = int(WINAPI*)(const char* title, int, int);
using TranslateFn = int(WINAPI*)(const char* logName);
using ShutDownFn = int(WINAPI*)();
using EntryCountFn = int(WINAPI*)();
using ReadEntryFn = int(WINAPI*)(int index, EntryRecord* entry, DateRange* range);
using SetProgressCallbackFn = int(WINAPI*)(ProgressCallbackFn callback);
using SetDialogOptionsFn = int(WINAPI*)(int, int, int flags, int);
using ErrorTextFn = int(WINAPI*)(int code, char* text, int size);
using SetProductNameFn = int(WINAPI*)(const char* name);
using WriteEntryFn = int(WINAPI*)(int index, EntryRecord* entry, DateRange* range);
using SetApplicationFilesFn = int(WINAPI*)(HINSTANCE instance, const char* tables, const char* counters,
                                           const char* backup, const char* systemsName,
                                           SupportedSystems* systems);
using EntryApplicationFn = int(WINAPI*)(int index, char* text, int textSize, int* textValue,
                                        char* application, int applicationSize, int* applicationValue);

}  // namespace jxsync
