// How a reply of the AT dialogue is judged. Portable.
#pragma once

#include <cstddef>
#include <string_view>

namespace serial {

// The position in `text` from which the rest equals `pattern` exactly, or npos: a match exists
// only where the text ends with the pattern.
std::size_t findSubString(std::string_view text, std::string_view pattern);

// 0 when the reply contains `expected` anywhere; 5 when it ends with "NO CARRIER"; else 1.
int judgeAtReply(std::string_view reply, std::string_view expected);

}  // namespace serial
