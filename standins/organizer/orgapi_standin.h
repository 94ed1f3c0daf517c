// The test controls of the Organizer API stand-in, beside the API's own ordinals: the Nth
// call of an ordinal can be made to fail with a chosen error, and the calls are counted.
#pragma once

#include <cstdint>

namespace tess::orgstandin {

// Below the API's own ordinals, which begin at 101.
enum ControlOrdinal : int { kFailCall = 1, kCallCount = 2, kReset = 3 };

// The `nth` call (1 = the next) of `ordinal` (0 = of any API call) from now fails: it returns
// its failure value and sets the last error to `error`. An `nth` of 0 fails nothing.
using FailCallFn = void(__stdcall*)(std::int32_t ordinal, std::int32_t nth, std::int32_t error);
// The calls of `ordinal` (0 = all) since the library was loaded or reset.
using CallCountFn = std::int32_t(__stdcall*)(std::int32_t ordinal);
using ResetFn = void(__stdcall*)();

}  // namespace tess::orgstandin
