// The half-width kana table: hiragana 0x829F to 0x82F1 take entries 0 to 82, katakana 0x8340
// to 0x8396 entries 0 to 85 (0x837F is no character, so codes from 0x8380 on are one lower).

#include "organizer/values/kana.h"

#include <array>
#include <optional>

namespace tess::organizer {
namespace {

constexpr unsigned kVoiced = 0xDE;
constexpr unsigned kSemiVoiced = 0xDF;

struct HalfWidth {
  unsigned char letter;
  unsigned char mark;  // 0, kVoiced or kSemiVoiced
};

// clang-format off
constexpr std::array<HalfWidth, 86> kKana{{
    {0xA7, 0}, {0xB1, 0}, {0xA8, 0}, {0xB2, 0}, {0xA9, 0}, {0xB3, 0}, {0xAA, 0}, {0xB4, 0}, {0xAB, 0}, {0xB5, 0},  // a i u e o
    {0xB6, 0}, {0xB6, kVoiced}, {0xB7, 0}, {0xB7, kVoiced}, {0xB8, 0}, {0xB8, kVoiced},                          // ka ki ku
    {0xB9, 0}, {0xB9, kVoiced}, {0xBA, 0}, {0xBA, kVoiced},                                                      // ke ko
    {0xBB, 0}, {0xBB, kVoiced}, {0xBC, 0}, {0xBC, kVoiced}, {0xBD, 0}, {0xBD, kVoiced},                          // sa shi su
    {0xBE, 0}, {0xBE, kVoiced}, {0xBF, 0}, {0xBF, kVoiced},                                                      // se so
    {0xC0, 0}, {0xC0, kVoiced}, {0xC1, 0}, {0xC1, kVoiced}, {0xAF, 0}, {0xC2, 0}, {0xC2, kVoiced},               // ta chi (small) tsu
    {0xC3, 0}, {0xC3, kVoiced}, {0xC4, 0}, {0xC4, kVoiced},                                                      // te to
    {0xC5, 0}, {0xC6, 0}, {0xC7, 0}, {0xC8, 0}, {0xC9, 0},                                                       // na ni nu ne no
    {0xCA, 0}, {0xCA, kVoiced}, {0xCA, kSemiVoiced}, {0xCB, 0}, {0xCB, kVoiced}, {0xCB, kSemiVoiced},            // ha hi
    {0xCC, 0}, {0xCC, kVoiced}, {0xCC, kSemiVoiced}, {0xCD, 0}, {0xCD, kVoiced}, {0xCD, kSemiVoiced},            // fu he
    {0xCE, 0}, {0xCE, kVoiced}, {0xCE, kSemiVoiced},                                                             // ho
    {0xCF, 0}, {0xD0, 0}, {0xD1, 0}, {0xD2, 0}, {0xD3, 0},                                                       // ma mi mu me mo
    {0xAC, 0}, {0xD4, 0}, {0xAD, 0}, {0xD5, 0}, {0xAE, 0}, {0xD6, 0},                                            // (small) ya yu yo
    {0xD7, 0}, {0xD8, 0}, {0xD9, 0}, {0xDA, 0}, {0xDB, 0},                                                       // ra ri ru re ro
    {0xDC, 0}, {0xDC, 0}, {0xB2, 0}, {0xB4, 0}, {0xA6, 0}, {0xDD, 0},                                            // (small) wa, wa wi we wo n
    {0xB3, kVoiced}, {0xB6, 0}, {0xB9, 0},                                                                       // vu, small ka, small ke
}};
// clang-format on

constexpr unsigned kHiraganaLead = 0x82, kHiraganaFirst = 0x9F, kHiraganaLast = 0xF1;
constexpr unsigned kKatakanaLead = 0x83, kKatakanaFirst = 0x40, kKatakanaLast = 0x96, kKatakanaGap = 0x7F;
constexpr std::size_t kHiraganaEntries = 83;

std::optional<std::size_t> entryOf(unsigned lead, unsigned trail) {
  if (lead == kHiraganaLead && trail >= kHiraganaFirst && trail <= kHiraganaLast)
    return trail - kHiraganaFirst;
  if (lead == kKatakanaLead && trail >= kKatakanaFirst && trail <= kKatakanaLast && trail != kKatakanaGap)
    return trail < kKatakanaGap ? trail - kKatakanaFirst : trail - kKatakanaFirst - 1;
  return std::nullopt;
}

}  // namespace

static_assert(kHiraganaLast - kHiraganaFirst + 1 == kHiraganaEntries);

bool isShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string halfWidthKana(unsigned char lead, unsigned char trail) {
  const auto entry = entryOf(lead, trail);
  if (!entry) return {};
  const auto& kana = kKana[*entry];
  std::string text(1, static_cast<char>(kana.letter));
  if (kana.mark) text += static_cast<char>(kana.mark);
  return text;
}

std::string kanaToSingleByte(std::string_view text,
                             const std::function<std::string(std::string_view)>& other) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!isShiftJisLeadByte(c) || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const auto pair = text.substr(i++, 2);
    if (auto kana = halfWidthKana(c, static_cast<unsigned char>(pair[1])); !kana.empty()) {
      out += kana;
    } else {
      out += other ? other(pair) : std::string(pair);
    }
  }
  return out;
}

}  // namespace tess::organizer
