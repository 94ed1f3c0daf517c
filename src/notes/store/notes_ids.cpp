// Database and universal note ids, high words first, eight upper-case digits per word.
#include "notes/store/notes_ids.h"

#include <array>

#include "base/bounded_text.h"

namespace tess::notes {
namespace {

std::optional<std::uint32_t> hexWord(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

template <std::size_t N>
std::optional<std::array<std::uint32_t, N>> hexWords(std::string_view text) {
  if (text.size() != 8 * N) return std::nullopt;
  std::array<std::uint32_t, N> words{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto word = hexWord(text.substr(8 * i, 8));
    if (!word) return std::nullopt;
    words[i] = *word;
  }
  return words;
}

}  // namespace

C_DatabaseId C_DatabaseId::FromBinary(std::uint32_t low, std::uint32_t high) {
  return {low, high, formatString("%8.8X%8.8X", static_cast<unsigned>(high), static_cast<unsigned>(low))};
}

std::optional<C_DatabaseId> C_DatabaseId::FromText(std::string_view text) {
  const auto words = hexWords<2>(text);
  if (!words) return std::nullopt;
  return FromBinary((*words)[1], (*words)[0]);
}

C_UniversalId C_UniversalId::FromWords(std::uint32_t fileHigh, std::uint32_t fileLow, std::uint32_t noteHigh,
                                       std::uint32_t noteLow) {
  return {
      fileLow, fileHigh, noteLow, noteHigh,
      formatString("%8.8X%8.8X%8.8X%8.8X", static_cast<unsigned>(fileHigh), static_cast<unsigned>(fileLow),
                   static_cast<unsigned>(noteHigh), static_cast<unsigned>(noteLow))};
}

std::optional<C_UniversalId> C_UniversalId::FromText(std::string_view text) {
  const auto words = hexWords<4>(text);
  if (!words) return std::nullopt;
  return FromWords((*words)[0], (*words)[1], (*words)[2], (*words)[3]);
}

}  // namespace tess::notes
