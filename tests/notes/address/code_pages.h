// The code pages of the tests: 1252, single-byte, and 932, whose lead bytes are 0x81-0x9F and
// 0xE0-0xFC.
#pragma once

#include "notes/address/code_page.h"

namespace tess::notes::test {

inline const CodePage kCp1252;
inline const CodePage kCp932 = CodePage::withLeadRanges({{0x81, 0x9F}, {0xE0, 0xFC}});

}  // namespace tess::notes::test
