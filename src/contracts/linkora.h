// Linkora.dll, the phone link client: 24 cdecl exports with C linkage, bound by name by the
// data access server. Each returns a link result code (0 success; see link_result.h). Calls must
// not overlap: the library keeps one request and one reply and no lock at this level.
#pragma once

#include <cstdint>

#if defined(LINKORA_BUILDING)
#define LINKORA_API extern "C" __declspec(dllexport)
#else
#define LINKORA_API extern "C" __declspec(dllimport)
#endif

#pragma pack(push, 1)
// The identifier lists that UDSSyncGetAllIDList and UDSSyncGetChangeList fill. The caller
// allocates the buffer and sets the capacity; entries beyond it are counted in total only.
struct LinkIdListHeader {
  std::int32_t total;
  std::int32_t capacity;
  std::uint8_t more;
};
struct LinkIdEntry {
  std::int32_t recordId;
};
struct LinkChangeEntry {
  std::int32_t recordId;
  std::uint8_t changeStatus;
};

// OBJListRead's list, OBJListReadItem's name and OBJListModifyItem's name argument.
struct LinkCategoryIds {
  std::int32_t count;
  std::uint8_t ids[15];
};
struct LinkCategoryName {
  std::int32_t length;
  char name[60];  // not zero-terminated when 60 long
};
#pragma pack(pop)
static_assert(sizeof(LinkIdListHeader) == 9 && sizeof(LinkChangeEntry) == 5);
static_assert(sizeof(LinkCategoryIds) == 19 && sizeof(LinkCategoryName) == 64);

// UDSGetFieldPresent's list: a count, then up to this many field IDs, each an int32.
inline constexpr int kLinkMaxFieldsPresent = 220;

// By ordinal.
LINKORA_API int KX9GetIDs(int* pDBID, int* pUserID);                                            // 1
LINKORA_API int KX9Shutdown();                                                                  // 2
LINKORA_API int OBJListModifyItem(int sectType, unsigned char bCreate, unsigned char* pItemID,  // 3
                                  const void* name);
LINKORA_API int OBJListRead(int sectType, void* list);                                 // 4
LINKORA_API int OBJListReadItem(int sectType, unsigned char itemID, void* name);       // 5
LINKORA_API int SyncAbortSession();                                                    // 6
LINKORA_API int SyncBeginSynchro(int sectType, unsigned char bImport, int* pSyncMode,  // 7
                                 unsigned long syncStamp);
LINKORA_API int SyncCloseSession(long userId, unsigned char flag);                       // 8
LINKORA_API int SyncEndSynchro(int sectType, unsigned long syncStamp);                   // 9
LINKORA_API int SyncOpenSession(long dbId);                                              // 10
LINKORA_API int UDSCancelTransactionOperation(unsigned char sessionID);                  // 11
LINKORA_API int UDSCloseSession(unsigned char sessionID);                                // 12
LINKORA_API int UDSCommitTransactionOperation(unsigned char sessionID, long* pRecordID,  // 13
                                              unsigned char* pCompactReq);
LINKORA_API int UDSCreateRecord(unsigned char sessionID, int fieldID, const void* value,  // 14
                                unsigned char actCrit);
LINKORA_API int UDSDBCompaction(unsigned char sessionID);                                             // 15
LINKORA_API int UDSDeleteRecord(unsigned char sessionID, long recordID, unsigned char* pCompactReq);  // 16
LINKORA_API int UDSGetFieldPresent(unsigned char sessionID, long recordID, int* pList);               // 17
LINKORA_API int UDSGetFieldValue(unsigned char sessionID, long recordID, int fieldID, void* value,    // 18
                                 unsigned char* pMore);
LINKORA_API int UDSGetMemoryInfo(int sectType, unsigned long* used, unsigned long* wasted,  // 19
                                 unsigned long* avail);
LINKORA_API int UDSOpenSession(int sectType, unsigned char bSynchro, unsigned char bResetUDS,  // 20
                               unsigned char* pSessionID);
LINKORA_API int UDSSetRecordAsSync(unsigned char sessionID, long recordID);           // 21
LINKORA_API int UDSSyncGetAllIDList(unsigned char sessionID, void* list);             // 22
LINKORA_API int UDSSyncGetChangeList(unsigned char sessionID, void* list);            // 23
LINKORA_API int UDSUpdateRecord(unsigned char sessionID, long recordID, int fieldID,  // 24
                                const void* value, unsigned char actCrit);
