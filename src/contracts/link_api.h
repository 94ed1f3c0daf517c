// The 24 exports of the phone link client (Linkora.dll, or the emulator KX9DBAccess.dll in its
// place), their buffers and results. The data access server binds them by name; all are cdecl
// and return a LinkResultCode.
#pragma once

#include <windows.h>

#include <cstdint>

enum LinkResultCode : int {
  kLinkOk = 0,
  kLinkFailed = 1,
  kLinkAborted = 2,
  kLinkDisconnected = 3,
  kLinkMemoryFull = 4,
  kLinkNoCarrier = 5,
  kLinkBusy = 6,
  kLinkPortInUse = 7,
  kLinkRecordLimit = 8,
  kLinkNoAnswer = 255,
};

#pragma pack(push, 1)
// The identifier lists of UDSSyncGetAllIDList (4-byte entries) and UDSSyncGetChangeList (5-byte
// entries), allocated by the caller with room for `capacity` entries after the header.
struct LinkIdListHeader {
  std::int32_t total;     // identifiers the phone reported; may exceed the capacity
  std::int32_t capacity;  // entries the buffer holds
  std::uint8_t more;
};
struct LinkChangeEntry {
  std::int32_t recordId;
  std::uint8_t status;
};
#pragma pack(pop)
static_assert(sizeof(LinkIdListHeader) == 9);
static_assert(sizeof(LinkChangeEntry) == 5);

inline constexpr int kLinkMaxCategories = 15;
inline constexpr int kLinkCategoryNameSize = 60;
inline constexpr int kLinkMaxPresentFields = 220;

#pragma pack(push, 1)
struct LinkCategoryIds {
  std::int32_t count;
  std::uint8_t ids[256];  // the phone fills at most kLinkMaxCategories
};
struct LinkCategoryName {
  std::int32_t length;
  char name[kLinkCategoryNameSize];  // not terminated when 60 long
};
struct LinkPresentFields {
  std::int32_t count;
  std::int32_t fieldIds[kLinkMaxPresentFields];
};
#pragma pack(pop)

extern "C" {
using KX9GetIDsFn = int(__cdecl*)(int* dbId, int* userId);
using KX9ShutdownFn = int(__cdecl*)();
using OBJListModifyItemFn = int(__cdecl*)(int section, BYTE create, BYTE* itemId, void* name);
using OBJListReadFn = int(__cdecl*)(int section, void* list);
using OBJListReadItemFn = int(__cdecl*)(int section, BYTE itemId, void* name);
using SyncAbortSessionFn = int(__cdecl*)();
using SyncBeginSynchroFn = int(__cdecl*)(int section, BYTE import, int* syncMode, ULONG stamp);
using SyncCloseSessionFn = int(__cdecl*)(long userId, BYTE flag);
using SyncEndSynchroFn = int(__cdecl*)(int section, ULONG stamp);
using SyncOpenSessionFn = int(__cdecl*)(long dbId);
using UDSCancelTransactionOperationFn = int(__cdecl*)(BYTE session);
using UDSCloseSessionFn = int(__cdecl*)(BYTE session);
using UDSCommitTransactionOperationFn = int(__cdecl*)(BYTE session, long* recordId, BYTE* compactReq);
using UDSCreateRecordFn = int(__cdecl*)(BYTE session, int fieldId, const void* value, BYTE actCrit);
using UDSDBCompactionFn = int(__cdecl*)(BYTE session);
using UDSDeleteRecordFn = int(__cdecl*)(BYTE session, long recordId, BYTE* compactReq);
using UDSGetFieldPresentFn = int(__cdecl*)(BYTE session, long recordId, int* list);
using UDSGetFieldValueFn = int(__cdecl*)(BYTE session, long recordId, int fieldId, void* value, BYTE* more);
using UDSGetMemoryInfoFn = int(__cdecl*)(int section, ULONG* used, ULONG* wasted, ULONG* avail);
using UDSOpenSessionFn = int(__cdecl*)(int section, BYTE synchro, BYTE reset, BYTE* session);
using UDSSetRecordAsSyncFn = int(__cdecl*)(BYTE session, long recordId);
using UDSSyncGetAllIDListFn = int(__cdecl*)(BYTE session, void* list);
using UDSSyncGetChangeListFn = int(__cdecl*)(BYTE session, void* list);
using UDSUpdateRecordFn = int(__cdecl*)(BYTE session, long recordId, int fieldId, const void* value,
                                        BYTE actCrit);
}
