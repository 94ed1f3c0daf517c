/*
 * Feeds hand-built resources to categoryFirstFields. A count word comes first, then that many mask
 * words, and every set bit adds one identifier.
 */
#include "phone/connector/category_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace tess::connector {
namespace {

// Lays the values out low byte first.
std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t v : values)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return bytes;
}

TEST(CategoryIds, EachSetBitNamesOneCategory) {
  EXPECT_EQ(categoryFirstFields(words({8, 0, 0, 0, 0, 0, 0, 0, 0})), std::vector<std::uint32_t>{});
  // Bit 3 of the second mask word is bit 35 overall: 0x994F5110 + 35 = 0x994F5133.
  EXPECT_EQ(categoryFirstFields(words({2, 0, 1u << 3})), std::vector<std::uint32_t>{0x994F5133});
  EXPECT_EQ(categoryFirstFields(words({2, 0x80000001u, 1})),
            (std::vector<std::uint32_t>{0x994F5110, 0x994F512F, 0x994F5130}));
}

TEST(CategoryIds, ADamagedResourceGivesNothing) {
  EXPECT_FALSE(categoryFirstFields(words({3, 0, 0})));  // one word short
  EXPECT_FALSE(categoryFirstFields({}));
  // Times four, this count would wrap in 32 bits.
  EXPECT_FALSE(categoryFirstFields(words({0xFFFFFFFFu})));
}

}  // namespace
}  // namespace tess::connector
