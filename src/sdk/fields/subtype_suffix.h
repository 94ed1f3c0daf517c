// The subtype suffix: a field that carries the record's subtype in its text gets " {N}" appended
// on the way out and removed (its digits kept) on the way in.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_status.h"

inline constexpr std::int32_t kJxSubtypeBufStep = 512;
inline constexpr std::int32_t kJxSubtypeBufMaximum = 32001;
inline constexpr int kJxMaxSubtypeDigits = 19;

// Appends " {subtype}" (the subtype cut to 10 characters; without the space to a text of at most
// one character) to *text, of *length bytes, in the context's suffix buffer, cutting the text so
// that the result stays below `limit` bytes with its terminator. *text then points into the
// buffer. 0, 4010 when the text was cut, 4003 when the buffer cannot be set up.
JXStatus JXSubtypeAppend(JXEnvContext* context, std::int32_t limit, std::int32_t* length, char** text,
                         const char* subtype);

// Finds a trailing "{digits}" (1 to 19 digits, spaces only after it, a space or the start of the
// text before it) in *text: copies the digits into `digits` (at least 20 bytes) and sets
// *position to the length of the text before the suffix (and its space). Without one, or with
// option flag 0x20, `digits` is empty and *position the whole length. Always 0.
JXStatus JXSubtypeStrip(JXEnvContext* context, char** text, std::int32_t* position, std::int32_t ignored,
                        char* digits);

// Frees the suffix buffer at the end of a run.
void JXSubtypeFree(JXEnvContext* context);
