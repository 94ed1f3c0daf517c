// The name look-up of the Notes C library (nNOTES.dll), bound by ordinal: one directory search
// for the items of names in a name space on a server, walked name by name and match by match.
// All calls are stdcall; a STATUS of 0 is success.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tess::notes_c {

using STATUS = std::uint16_t;
using DHANDLE = std::uint32_t;

inline constexpr const char* kLibraryName = "nNOTES.dll";

// Ordinals of the calls.
inline constexpr WORD kOrdinalMemFree = 143;
inline constexpr WORD kOrdinalLockObject = 182;
inline constexpr WORD kOrdinalUnlockObject = 183;
inline constexpr WORD kOrdinalNameLookup = 2815;
inline constexpr WORD kOrdinalLocateNextName = 2839;
inline constexpr WORD kOrdinalLocateNextMatch = 2840;
inline constexpr WORD kOrdinalLocateItem = 2841;
inline constexpr WORD kOrdinalGetTextListEntry = 2842;

// Item data types of a match.
inline constexpr WORD kTypeNumber = 0x0300;
inline constexpr WORD kTypeNumberList = 0x0301;
inline constexpr WORD kTypeTime = 0x0400;
inline constexpr WORD kTypeTimeList = 0x0401;
inline constexpr WORD kTypeText = 0x0500;
inline constexpr WORD kTypeTextList = 0x0501;

inline constexpr STATUS kStatusNoSuchServer = 2051;
inline constexpr STATUS kStatusEndOfList = 0x0222;
inline constexpr STATUS kStatusInvalidArgument = 88;

// Name spaces, names and items are packed texts: `count` NUL-terminated texts one after another.
using NameLookupFn = STATUS(WINAPI*)(const char* server, WORD flags, WORD nameSpaceCount,
                                     const char* nameSpaces, WORD nameCount, const char* names,
                                     WORD itemCount, const char* items, DHANDLE* buffer);
using LockObjectFn = void*(WINAPI*)(DHANDLE buffer);
using UnlockObjectFn = BOOL(WINAPI*)(DHANDLE buffer);
using MemFreeFn = STATUS(WINAPI*)(DHANDLE buffer);
// The entry of the next name (the first for a null `previousName`), with its number of matches;
// null after the last.
using LocateNextNameFn = void*(WINAPI*)(void* lookup, void* previousName, WORD* matches);
// The next match of a name (the first for a null `previousMatch`); null after the last.
using LocateNextMatchFn = void*(WINAPI*)(void* lookup, void* name, void* previousMatch);
// The item `itemIndex` of a match (in the order asked for): its data, type and size; null when the
// match lacks it. Text is its bytes, unterminated; a number is a double.
using LocateItemFn = void*(WINAPI*)(void* match, WORD itemIndex, WORD* dataType, WORD* size);
// Entry `entry` of a text-list item into `buffer` (NUL-terminated, cut to `size`);
// kStatusEndOfList past the last entry.
using GetTextListEntryFn = STATUS(WINAPI*)(void* match, WORD itemIndex, WORD entry, char* buffer, WORD size);

}  // namespace tess::notes_c
