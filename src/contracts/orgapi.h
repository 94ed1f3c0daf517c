// orgapi32.dll, the Organizer programming library, as the Organizer plug-in binds it: by
// ordinal, every function stdcall, every argument and result a 32-bit integer, a pointer
// or a handle. All calls are synchronous.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tess::orgapi {

using OrgHandle = std::int32_t;  // API, file, section and record handles; 0 is none

enum Ordinal : int {
  kInit = 101,
  kTerm = 102,
  kVersionText = 105,
  kFileOpen = 200,
  kSectionEnum = 202,
  kFileState = 203,
  kFileClose = 204,
  kGetFileFlag = 205,
  kSetFileFlag = 206,
  kSectionOpen = 300,
  kRecordCount = 301,
  kSectionClose = 303,
  kSectionKind = 305,
  kRecordNext = 400,
  kRecordDelete = 402,
  kRecordRelease = 403,
  kFieldGet = 404,
  kFieldEnum = 405,
  kFieldCount = 406,
  kFieldType = 407,
  kFieldPut = 408,
  kRecordId = 409,
  kRecordFind = 410,
  kNewCalendar = 500,
  kNewToDo = 501,
  kNewAnniversary = 502,
  kNewCall = 503,
  kNewAddress = 504,
  kNewNotepad = 505,
  kNewPlanner = 506,
  kAlarmInsert = 700,
  kAlarmKey = 702,
  kSectionTable = 706,
  kMultiTextLength = 813,
  kLastError = 821,
};

// Arguments with a fixed meaning.
inline constexpr std::int32_t kVersionTextKind = 4;   // first argument of kVersionText
inline constexpr std::int32_t kVersionTextSize = 80;  // its buffer
inline constexpr std::int32_t kFirstRecord = -1;      // kRecordNext
inline constexpr std::int32_t kNextRecord = -2;
inline constexpr std::int32_t kTextLength = -1;  // kFieldPut: a NUL-terminated value
inline constexpr std::int32_t kOpenFlags = 3;    // last argument of kFileOpen
inline constexpr std::int32_t kFileFlagged = 5;  // kFileState: the file flag must be checked

// kFileOpen modes: exclusive first; when the file is in use, shared for writing or reading.
enum OpenMode : std::int32_t { kOpenRead = 2, kOpenWrite = 3, kOpenExclusive = 5 };

// Error numbers of kLastError (low 16 bits) that callers tell apart.
enum OrgError : std::int32_t {
  kNoError = 0,
  kErrFileInUse = 7,
  kErrNoMemory = 9,
  kErrCancelled = 10,  // no password was given for a protected file
  kErrNotFound = 18,   // the file, a section, a record or a field is not there
  kErrBadPassword = 31,
  kErrBadArgument = 54,
  kErrReadOnly = 44,  // the file cannot be written: read-only, opened for reading, or flagged
  kErrDamaged = 45,   // not an Organizer file, or a damaged one
  kErrWriteFailed = 63,
};

#pragma pack(push, 1)
// A date and time as Organizer stores it (field type 8), and the time of an alarm.
struct OrgDateTime {
  std::uint16_t wYear;
  std::uint8_t bMonth;
  std::uint8_t bDay;
  std::uint8_t bHour;
  std::uint8_t bMinute;
  std::uint8_t bSecond;
  std::int8_t gmtOffset;  // 0 in the values the plug-in builds
};
#pragma pack(pop)
static_assert(sizeof(OrgDateTime) == 8);

// The value that stands for "no date": year 2 and every other byte 2.
inline constexpr OrgDateTime kNoDate{2, 2, 2, 2, 2, 2, 2};

// The 8-byte key of a record (its unique id) or of its alarm record (kAlarmKey, kRecordFind).
struct OrgUniqueKey {
  std::uint32_t record;
  std::uint32_t second;
};
static_assert(sizeof(OrgUniqueKey) == 8);

// One entry of the section table (kSectionTable).
struct OrgSectionEntry {
  char title[128];
  char name[132];
  std::uint32_t flags;
};
static_assert(sizeof(OrgSectionEntry) == 264);
static_assert(offsetof(OrgSectionEntry, name) == 128);
static_assert(offsetof(OrgSectionEntry, flags) == 260);
inline constexpr std::uint32_t kSectionHidden = 8;  // OrgSectionEntry::flags

// The alarm block of kAlarmInsert.
struct OrgAlarmBlock {
  const OrgDateTime* lpTime;
  std::uint32_t uiOffset;       // minutes
  std::uint32_t uiBeforeAfter;  // 1 before, 0 after
  const char* soundText;
  const char* messageText;
  std::uint32_t fDisplay;
};

using SectionCallback = int(__stdcall*)(const char* name, void* context);
using FieldCallback = int(__stdcall*)(const char* name, std::int32_t id, void* context);

using InitFn = OrgHandle(__stdcall*)(HWND owner, HINSTANCE resources, std::int32_t, std::int32_t,
                                     const char* path, const char* user, const char* password, std::int32_t,
                                     long* error);
using TermFn = std::int32_t(__stdcall*)(OrgHandle api);
using VersionTextFn = std::int32_t(__stdcall*)(std::int32_t kind, char* buffer, std::int32_t size);
using FileOpenFn = OrgHandle(__stdcall*)(OrgHandle api, HWND owner, const char* file, const char* password,
                                         std::int32_t mode, std::int32_t flags);
using FileFn = std::int32_t(__stdcall*)(OrgHandle file);  // kFileState, kFileClose
using GetFileFlagFn = std::int32_t(__stdcall*)(OrgHandle file, std::int32_t* flag);
using SetFileFlagFn = std::int32_t(__stdcall*)(OrgHandle file, std::int32_t flag);
using LastErrorFn = std::int32_t(__stdcall*)();
using SectionEnumFn = std::int32_t(__stdcall*)(OrgHandle file, SectionCallback callback, void* context);
using SectionTableFn = std::int32_t(__stdcall*)(OrgHandle file, OrgSectionEntry* entries,
                                                std::int32_t* count);
using SectionOpenFn = OrgHandle(__stdcall*)(OrgHandle file, const char* name);
// kSectionClose, kRecordCount, kSectionKind, kFieldCount
using SectionFn = std::int32_t(__stdcall*)(OrgHandle section);
using FieldEnumFn = std::int32_t(__stdcall*)(OrgHandle section, FieldCallback callback, void* context);
using FieldTypeFn = std::int32_t(__stdcall*)(OrgHandle section, std::int32_t field);
using RecordNextFn = OrgHandle(__stdcall*)(OrgHandle section, std::int32_t which);
using RecordFn = std::int32_t(__stdcall*)(OrgHandle record);  // kRecordRelease, kRecordDelete
using RecordIdFn = std::uint32_t(__stdcall*)(OrgHandle record);
using RecordFindFn = OrgHandle(__stdcall*)(OrgHandle section, const OrgUniqueKey* key);
using FieldGetFn = const void*(__stdcall*)(OrgHandle record, std::int32_t field);
using MultiTextLengthFn = std::int32_t(__stdcall*)(const void* value);
using FieldPutFn = std::int32_t(__stdcall*)(OrgHandle record, std::int32_t field, std::int32_t length,
                                            const void* value);
// kNewCalendar to kNewPlanner: the block holds one pointer per slot (organizer_fields.h).
using NewRecordFn = OrgHandle(__stdcall*)(OrgHandle file, OrgHandle section, const void* const* block);
using AlarmKeyFn = std::int32_t(__stdcall*)(OrgHandle record, OrgUniqueKey* key);
using AlarmInsertFn = std::int32_t(__stdcall*)(OrgHandle file, OrgHandle record, const OrgAlarmBlock* alarm);

}  // namespace tess::orgapi
