/*
 * Turns the resource's bit words into the list of category fields, and gives nothing when the
 * count exceeds its cap or a word is missing.
 */
#include "phone/connector/category_ids.h"

#include "base/byte_reader.h"

namespace tess::connector {
namespace {
// Bounds the loop when a damaged count is huge.
constexpr std::uint32_t kMaxWords = 1024;
}

std::optional<std::vector<std::uint32_t>> categoryFirstFields(std::span<const std::uint8_t> resource) {
  ByteReader in(resource);
  const auto count = in.u32le();
  if (!count || *count > kMaxWords) return std::nullopt;
  std::vector<std::uint32_t> fields;
  for (std::uint32_t word = 0; word < *count; ++word) {
    const auto bits = in.u32le();
    if (!bits) return std::nullopt;
    for (std::uint32_t bit = 0; bit < 32; ++bit)
      if (*bits & (1u << bit)) fields.push_back(kFirstCategoryField + 32 * word + bit);
  }
  return fields;
}

}  // namespace tess::connector
