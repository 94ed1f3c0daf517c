// Japanese readings (Address "KanaName", "KanaCompany") as the phone keeps them: Shift-JIS
// hiragana and katakana turned into half-width katakana, voiced kana as the letter and its
// voicing mark.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tess::organizer {

bool isShiftJisLeadByte(unsigned char c);

// The half-width form of one Shift-JIS hiragana or katakana (lead and trail byte), or an
// empty text for any other character.
std::string halfWidthKana(unsigned char lead, unsigned char trail);

// Converts every kana of `text`; other double-byte characters go to `otherDoubleByte` (the
// code page's own narrowing) and stay as they are without it. Single bytes stay.
std::string kanaToSingleByte(std::string_view text,
                             const std::function<std::string(std::string_view)>& otherDoubleByte = {});

}  // namespace tess::organizer
