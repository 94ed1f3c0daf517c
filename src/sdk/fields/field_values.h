// Field values of the current record by name: a get assembles a field from the parts of the
// other side that its parts are mapped to, converting each; a put character-maps one value and
// hands it to the engine or the intermediate record. Also the per-record warnings.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"

inline constexpr int kJxReadNormal = 3;
inline constexpr int kJxReadOtherSide = 14;
inline constexpr int kJxReadSourceChain = 15;
inline constexpr std::int32_t kJxMaxPutValue = 32000;
inline constexpr std::int32_t kJxMaxFieldValueBuffer = 36864;
inline constexpr std::int32_t kJxMaxRecordBuffer = 0x9000;
inline constexpr std::int32_t kJxRecordBufferStep = 8192;  // the intermediate record buffer grows by this
inline constexpr char kJxSubtypeField[] = "_subType";
inline constexpr char kJxDeltaField[] = "_Delta";
// From this context version on, records carry _subType and fields the subtype suffix.
inline constexpr std::int16_t kJxContextVersionSubtype = 21;
// A field that the user filter may read on side 0 in the modes that look there.
inline constexpr std::uint32_t kJxFieldFilterReadable = 0x8;

// `size` holds the buffer size on entry and the value's length on return.
JXStatus JXFldGet(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size);
// The value as the user filter sees it, on the side that the mode and the filter side switch
// choose, without a subtype suffix.
JXStatus JXFldGetForFilters(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size);
JXStatus JXFldGetValue(JXEnvContext* context, const char* name, char* buffer, std::int32_t* size);
JXStatus JXFldGetFromSource(JXEnvContext* context, const char* name, int kind, char* buffer,
                            std::int32_t* size);
JXStatus JXFldGetRaw(JXEnvContext* context, const char* name, int kind, bool convert, char* buffer,
                     std::int32_t* size);
JXStatus JXFldGetDirect(JXEnvContext* context, const char* name, int kind, char* buffer, std::int32_t* size);
JXStatus JXFldPut(JXEnvContext* context, const char* name, const char* value, std::int32_t length);
JXStatus JXFldPutRaw(JXEnvContext* context, const char* name, const char* value, std::int32_t length,
                     char type, bool convert);
void JXRecAddWarning(JXEnvContext* context, const char* name, std::int16_t message);
void JXRecStoreWarning(JXEnvContext* context, const char* name, std::int16_t message);

namespace tess::sdk {
// The entry of a field by name: from the engine's field-map record when there is one, else from
// the run's map (the side that `side` 0 reads first); null when neither has it.
const JXFieldMapEntry* fieldEntry(JXEnvContext* context, const char* name, int side);
}  // namespace tess::sdk
