// Status codes of the Notes translator that the shared status list does not name, and the
// source names its reports carry.
#pragma once

#include "contracts/jx_status.h"

namespace tess::notes {

inline constexpr JXStatus kJxProfileValuesMissing = 4190;
inline constexpr JXStatus kJxImportCannotOpen = 4198;
inline constexpr JXStatus kJxAddressBookNeeds129 = 4205;
inline constexpr JXStatus kJxAddressBookRefuses129 = 4206;
inline constexpr JXStatus kJxCategoryNotSupported = 4229;
inline constexpr JXStatus kJxSlowSyncNeeded = 4228;
inline constexpr JXStatus kJxDatabaseChanged = 4230;
inline constexpr JXStatus kJxNothingNew = 4231;

// Answers of the record walk besides the shared ones.
inline constexpr JXStatus kRecordSkip = 3001;
inline constexpr JXStatus kRecordDeleted = 2;
inline constexpr JXStatus kRecordChanged = 3;
inline constexpr JXStatus kRecordGone = 7;
inline constexpr JXStatus kSkipEncrypted = 1010;
inline constexpr JXStatus kSkipPrivate = 1011;

// Data categories of the engine.
inline constexpr int kCategoryCalendar = 0;
inline constexpr int kCategoryAddress = 3;
inline constexpr int kCategoryToDo = 4;
inline constexpr int kCategoryJournal = 6;
inline constexpr int kCategoryEmail = 7;
inline constexpr int kCategoryNone = -1;
// The field-map id of the newer address book design.
inline constexpr int kAddressBook129 = 129;

// Sync kinds.
inline constexpr int kSyncUnset = -1;
inline constexpr int kSyncSlow = 0;
inline constexpr int kSyncFast = 1;
inline constexpr int kSyncRepaired = 3;

// Bits of [JXWIN] TranslatorLogVerbosity.
inline constexpr int kTraceDatabase = 0x1;
inline constexpr int kTraceWriteErrors = 0x2;
inline constexpr int kTraceEmailFilter = 0x4;
inline constexpr int kTraceWalk = 0x8;
inline constexpr int kTraceIds = 0x10;
inline constexpr int kTraceReadErrors = 0x20;
inline constexpr int kTraceReads = 0x40;

inline constexpr char kSourcePlugin[] = "jxx_LNts";
inline constexpr char kSourceApi[] = "LNts_api";
inline constexpr char kSourceGlobal[] = "LNts_api_Global";
inline constexpr char kSourceIni[] = "lnts_ini";
inline constexpr char kSourceMap[] = "LNts_Map";

}  // namespace tess::notes
