/*
 * Exercises a reader and a writer over byte buffers, in both byte orders and at their limits. Both
 * remember a failure: once a read runs short the reader hands out nothing more, and a write that
 * does not fit a fixed buffer leaves its bytes untouched.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace tess {
namespace {

TEST(ByteReader, ReadsBothByteOrders) {
  const std::array<std::uint8_t, 6> bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  ByteReader little(bytes);
  EXPECT_EQ(little.u16le(), 0x3412);
  EXPECT_EQ(little.u32le(), 0xBC9A7856u);
  EXPECT_TRUE(little.atEnd());

  ByteReader big(bytes);
  EXPECT_EQ(big.u16be(), 0x1234);
  EXPECT_EQ(big.u32be(), 0x56789ABCu);
}

TEST(ByteReader, ARunShortReadFailsAndStaysFailed) {
  const std::array<std::uint8_t, 3> bytes{1, 2, 3};
  ByteReader in(bytes);
  EXPECT_EQ(in.u8(), 1);
  EXPECT_FALSE(in.u32le());
  EXPECT_TRUE(in.failed());
  // The two bytes that are still there are not handed out after a failure.
  EXPECT_FALSE(in.u8());
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(ByteReader, AHugeLengthCannotReachPastTheEnd) {
  const std::array<std::uint8_t, 4> bytes{0xFF, 0xFF, 0xFF, 0xFF};
  ByteReader in(bytes);
  const auto length = in.u32le();
  ASSERT_TRUE(length);
  EXPECT_FALSE(in.bytes(*length));
  EXPECT_FALSE(in.seek(5));
}

TEST(ByteWriter, AFixedBufferIsNeverOverrun) {
  std::array<std::uint8_t, 5> buffer{};
  ByteWriter out(buffer);
  EXPECT_TRUE(out.u32le(0x01020304));
  // Four of the five bytes are used, so a two-byte write does not fit, and not even its first byte
  // may land in buffer[4].
  EXPECT_FALSE(out.u16le(0xFFFF));
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(buffer[4], 0);
  EXPECT_EQ(buffer[0], 0x04);
}

TEST(ByteWriter, PatchesALengthWrittenEarlier) {
  ByteWriter out;
  out.u16be(0);
  out.text("abc");
  ASSERT_TRUE(out.patchU16be(0, 3));
  EXPECT_EQ(out.bytes(), (std::vector<std::uint8_t>{0, 3, 'a', 'b', 'c'}));
  // The buffer holds 5 bytes; a four-byte patch at 3 would need bytes 3 to 6 and is refused.
  EXPECT_FALSE(out.patchU32le(3, 1));
}

}  // namespace
}  // namespace tess
