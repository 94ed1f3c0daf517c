// The run's field map: loaded from the engine's field-map record or from tables.vrb into two
// arrays of JXFieldMapEntry in the context, one per side, each kept in a name chain; the context
// field list derived from it; and look-ups of fields by name.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "sdk/tables/table_file.h"

#pragma pack(push, 1)
// The engine's field-map record: bytes 6-68 are the context's map block; two 10-byte
// character-map blocks follow at 69 and 79, or at 133 and 143 for the other direction.
struct JXEngineFieldMap {
  std::uint8_t head[4];
  std::int16_t extraCount;  // entries after the counted ones in each array
  JXContextMapBlock block;
  std::uint8_t rest[256];
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(JXEngineFieldMap, block) == 6);
static_assert(offsetof(JXEngineFieldMap, rest) == 69);
#endif

inline constexpr char kJxTablesFile[] = "tables.vrb";

enum JXFieldSide : int { kJxSourceSide = 0, kJxTargetSide = 1 };

JXStatus JXLoadFieldMap(JXEnvContext* context);
void JXFreeFieldMap(JXEnvContext* context);
JXStatus JXLoadTablesMap(JXEnvContext* context, JXContextMapBlock* map, std::int16_t charMapRecord);
JXStatus JXLoadCharMap(JXEnvContext* context, tess::sdk::TableFile* tables, std::int16_t charMapRecord);
JXStatus JXFieldListBuild(JXEnvContext* context);
// The mapped flag of list entry `index` (0 below 0), its name copied into `buffer`.
int JXFieldListEntry(JXEnvContext* context, int index, char* buffer, int size);
JXStatus JXFldFindEntry(JXEnvContext* context, const char* name, int side, JXFieldMapEntry** entry);
JXStatus JXFldAttrs(JXEnvContext* context, const char* name, int side, char* type, std::uint32_t* flags,
                    std::int32_t* maxLength, char* secondText);
JXStatus JXFldGetAttrs(JXEnvContext* context, const char* name, char* type, std::uint32_t* flags);
// 0 when a part of the field is mapped, 4040 when none is, 4007 when there is no such field.
JXStatus JXFindMappedField(JXEnvContext* context, const char* name, int side);

namespace tess::sdk {
// A map entry made from a stored descriptor; texts are cut to their places and terminated.
JXFieldMapEntry entryFromDesc(const JXFieldDesc& desc);
bool isMappedIndex(std::int16_t mapped);
}  // namespace tess::sdk
