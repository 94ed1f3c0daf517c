#include "notes/address/packed_string.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "notes/address/code_pages.h"

namespace tess::notes {
namespace {

using test::kCp1252;
using test::kCp932;

// "Tesuto" in katakana, then "ab": three double-byte characters and two single ones.
constexpr std::string_view kKatakana =
    "\x83\x65\x83\x58\x83\x67"
    "ab";

TEST(PackedString, DoubleByteCharactersBecomeOneUnitWithTheLeadByteLow) {
  const PackedString packed = Pack(kCp932, kKatakana);
  EXPECT_EQ(packed, (PackedString{0x6583, 0x5883, 0x6783, u'a', u'b'}));
  EXPECT_EQ(PackedMbcsLength(packed, packed.size()), kKatakana.size());
  EXPECT_EQ(Unpack(packed), kKatakana);

  // The same bytes in a single-byte code page are one unit each.
  EXPECT_EQ(Pack(kCp1252, kKatakana).size(), kKatakana.size());
  EXPECT_EQ(Unpack(Pack(kCp1252, kKatakana)), kKatakana);
}

TEST(PackedString, ALeadByteWithoutTrailByteStandsAlone) {
  const PackedString packed = Pack(kCp932, "a\x83");
  EXPECT_EQ(packed, (PackedString{u'a', 0x83}));
  EXPECT_EQ(Unpack(packed), "a\x83");
}

TEST(PackedString, CountsAreCharactersNotBytes) {
  PackedString packed = u"old";
  PackMbcs(kCp932, packed, kKatakana, 2);
  EXPECT_EQ(packed, (PackedString{0x6583, 0x5883}));
  AppendMbcs(kCp932, packed, "xyz", 1);
  EXPECT_EQ(packed, (PackedString{0x6583, 0x5883, u'x'}));
  PackMbcs(kCp932, packed, kKatakana, 0);
  EXPECT_TRUE(packed.empty());
  EXPECT_THROW(PackMbcs(kCp932, packed, kKatakana, packed.max_size() + 1), std::length_error);

  std::array<PackedUnit, 2> raw{};
  EXPECT_EQ(PackMbcs(kCp932, raw, kKatakana, 5), 2u);
  EXPECT_EQ(raw[1], 0x5883);
}

TEST(PackedString, LengthAndUnpackStopAtAZeroUnit) {
  const PackedString units{0x6583, u'a', 0, u'b'};
  EXPECT_EQ(PackedMbcsLength(units, units.size()), 3u);
  EXPECT_EQ(PackedMbcsLength(units, 1), 2u);
  EXPECT_EQ(PackedUnitCount(units.c_str()), 2u);
  std::array<char, 4> out{'-', '-', '-', '-'};
  UnpackMbcs(out, units, 3);
  EXPECT_EQ(std::string_view(out.data(), 4),
            "\x83\x65"
            "a-");
}

TEST(PackedString, BoundedUnpackNeverSplitsACharacter) {
  const PackedString packed = Pack(kCp932, kKatakana);
  std::array<char, 16> out{};
  EXPECT_EQ(UnpackMbcs(packed, out, 5, 0), 4u);  // the third character would need bytes 5 and 6
  EXPECT_EQ(std::string_view(out.data(), 4), kKatakana.substr(0, 4));
  EXPECT_EQ(UnpackMbcs(packed, out, 16, 3), 2u);
  EXPECT_EQ(UnpackMbcs(packed, out, 16, packed.size()), 0u);
  EXPECT_THROW(UnpackMbcs(packed, out, 16, packed.size() + 1), std::out_of_range);
  EXPECT_EQ(UnpackMbcs(PackedString(), out, 16, 7), 0u);
}

}  // namespace
}  // namespace tess::notes
