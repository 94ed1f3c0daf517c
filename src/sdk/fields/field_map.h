// The run's field map: loaded from the engine's field-map record or from tables.vrb into two
// arrays of JXFieldMapEntry in the context, one per side, each kept in a name chain; the context
// field list derived from it; and look-ups of fields by name.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "sdk/tables/table_file.h"

#pragma pack(push, 1)
// A character map as the engine's record carries it: the switch, the memory handle and the
// 256-byte table.
struct JXCharMapBlock {
  std::int16_t on;
  HGLOBAL memory;
  std::uint8_t* table;
};

// The engine's field-map record: bytes 6-68 are the context's map block; the character maps of
// the run (outgoing, then incoming) follow at 69 and 79, those of the other direction at 133 and
// 143.
struct JXEngineFieldMap {
  std::uint8_t head[4];
  std::int16_t extraCount;  // entries after the counted ones in each array
  JXContextMapBlock block;
  JXCharMapBlock outgoing;
  JXCharMapBlock incoming;
  std::uint8_t engine89[44];
  JXCharMapBlock otherOutgoing;
  JXCharMapBlock otherIncoming;
  std::uint8_t engine153[172];
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(JXEngineFieldMap, block) == 6);
static_assert(offsetof(JXEngineFieldMap, outgoing) == 69);
static_assert(offsetof(JXEngineFieldMap, incoming) == 79);
static_assert(offsetof(JXEngineFieldMap, otherOutgoing) == 133);
static_assert(offsetof(JXEngineFieldMap, otherIncoming) == 143);
static_assert(sizeof(JXEngineFieldMap) == 325);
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
