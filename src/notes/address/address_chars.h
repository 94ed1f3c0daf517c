// The character sets of the address quoting rules. Every member is a 7-bit character; bytes
// 0x80 and above, and so every double-byte character, belong to none of them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tess::notes {

class CharSet {
 public:
  // `controls` adds the bytes 0x01-0x1F (less the tab when `tab` is false) and DEL 0x7F.
  constexpr CharSet(bool controls, bool tab, std::string_view members) {
    if (controls) {
      for (unsigned c = 0x01; c <= 0x1F; ++c) set(c);
      if (!tab) clear('\t');
      set(0x7F);
    }
    for (const char c : members) set(static_cast<unsigned char>(c));
  }

  constexpr CharSet plus(std::string_view members) const {
    CharSet more = *this;
    for (const char c : members) more.set(static_cast<unsigned char>(c));
    return more;
  }

  constexpr CharSet minus(std::string_view members) const {
    CharSet fewer = *this;
    for (const char c : members) fewer.clear(static_cast<unsigned char>(c));
    return fewer;
  }

  constexpr bool contains(char16_t unit) const {
    return unit < 128 && (bits_[unit / 64] >> (unit % 64) & 1) != 0;
  }

 private:
  constexpr void set(unsigned c) { bits_[c / 64] |= std::uint64_t{1} << (c % 64); }
  constexpr void clear(unsigned c) { bits_[c / 64] &= ~(std::uint64_t{1} << (c % 64)); }

  std::uint64_t bits_[2] = {0, 0};
};

inline constexpr CharSet kBlankChars{false, false, " \t\r\n"};
inline constexpr CharSet kPhraseSpecials{true, true, " !\"#$%&'()*+,./:;<=>?[\\]^`{|}~"};
inline constexpr CharSet kPhraseSpecialsNoQuote = kPhraseSpecials.minus("\"");
inline constexpr CharSet kNameSpecials{true, false, "!\"#$%&'*+,./:;<=>?@[\\]^`{|}~"};
inline constexpr CharSet kPathSpecials{true, true, " !\"#$%&'()*+,.:;<=>?@[\\]^`{|}~"};
inline constexpr CharSet kX400Specials{true, true, " !\"#$%&'()*+,./:<=>?@[\\]^`{|}~"};
inline constexpr CharSet kNgwSpecialsA{true, true, "!\"#$%&'()*+,/;<=>?\\^`{|}~"};
inline constexpr CharSet kNgwSpecialsB = kNgwSpecialsA.plus(" .:[]");
inline constexpr CharSet kNgwSpecialsC = kNgwSpecialsA.plus(":[]");
inline constexpr CharSet kNgwSegmentSpecials{true, true, "!#$%&'()*+,.;<=>?\\^`{|}~"};
inline constexpr CharSet kNgwSegmentSpecialsQ = kNgwSegmentSpecials.plus("\"");

}  // namespace tess::notes
