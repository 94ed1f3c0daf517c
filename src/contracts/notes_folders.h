// The mail folder list that the Notes plug-in hands the engine: a block of movable global memory
// holding {int32 number of records; the records}. Each record's texts come from the process
// heap. Offsets are those of the 32-bit build; the pointers are simply wider in win64.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct JXFolderRecord {
  std::int32_t reserved0;   // 0: left as the block holds it
  char* name;               // 4: the folder's name as the user sees it
  std::int32_t category;    // 8: 7, email
  std::int32_t flags;       // 12: the folder flags
  std::int32_t idLength;    // 16: length of the id text
  char* idText;             // 20: "0;<folder note id>:<flags>"
  std::int32_t reserved24;  // 24
};

struct JXFolderList {
  std::int32_t count;
  JXFolderRecord records[1];  // `count` of them
};
#pragma pack(pop)

#if !defined(_WIN64)
static_assert(sizeof(JXFolderRecord) == 28);
static_assert(offsetof(JXFolderRecord, name) == 4);
static_assert(offsetof(JXFolderRecord, category) == 8);
static_assert(offsetof(JXFolderRecord, flags) == 12);
static_assert(offsetof(JXFolderRecord, idLength) == 16);
static_assert(offsetof(JXFolderRecord, idText) == 20);
static_assert(offsetof(JXFolderList, records) == 4);
#endif
