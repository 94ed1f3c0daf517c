// The component categories that the connector registers, read from its resource of enabled
// products: int32 n, then n int32 bit words. Bit b of word w names the category whose GUID
// begins with kFirstCategoryField + 32 w + b; the rest of that GUID is fixed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tess::connector {

inline constexpr std::uint32_t kFirstCategoryField = 0x994F5110;

// The first GUID fields of the set bits, in word order, low bit first; nothing when damaged.
std::optional<std::vector<std::uint32_t>> categoryFirstFields(std::span<const std::uint8_t> resource);

}  // namespace tess::connector
