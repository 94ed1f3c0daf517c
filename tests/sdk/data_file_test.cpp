// The block data file: header checks, appends and rewrites, slots, close and reopen, damage.
#include "sdk/tables/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using namespace tess::sdk;
using tess::ByteReader;
using tess::ByteWriter;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

// A block's text and the reference count stored in front of it.
struct Block {
  std::string data;
  std::uint32_t references = 0;
};

// A data file laid out by hand: header, blocks from offset 28, then the slot table.
std::string makeDataFile(std::uint16_t magic, std::uint16_t version, const std::vector<Block>& blocks,
                         std::vector<std::uint32_t> slots, const std::vector<std::uint32_t>& second = {}) {
  ByteWriter body;
  std::vector<std::uint32_t> offsets;
  for (const auto& b : blocks) {
    // An offset points at the block's eight-byte head, its length and reference count, and not at
    // its data. With "alpha" and "beta" the blocks lie at 28 and 28 + 8 + 5 = 41, and the slot
    // table follows at 41 + 8 + 4 = 53.
    offsets.push_back(28 + static_cast<std::uint32_t>(body.size()));
    body.u32le(static_cast<std::uint32_t>(b.data.size()));
    body.u32le(b.references);
    body.text(b.data);
  }
  for (auto& s : slots)
    if (s >= 1000) s = offsets[s - 1000];  // 1000 + i names block i
  ByteWriter out;
  out.u16le(magic);
  out.u16le(version);
  out.u32le(static_cast<std::uint32_t>(slots.size()));
  // The longest block, the used slots and the waste are written as zero whatever the blocks and
  // slots hold, so tests that check these counts start from zero.
  out.u32le(0);
  out.u32le(static_cast<std::uint32_t>(blocks.size()));
  out.u32le(0);
  out.u32le(28 + static_cast<std::uint32_t>(body.size()));
  out.u32le(0);
  out.bytes(body.bytes());
  for (auto s : slots) out.u32le(s);
  // Only the wide format has this second array; it follows the whole first one and is left empty
  // for narrow files.
  for (auto s : second) out.u32le(s);
  return std::string(out.bytes().begin(), out.bytes().end());
}

std::string path() { return (testDir() / "test.dat").string(); }

// Reads the 28 header bytes in stored order. The file must be at least that long, since each value
// is taken without a check.
DfHeader headerOf(const std::string& file) {
  ByteReader in({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  DfHeader h;
  h.magic = *in.u16le();
  h.version = *in.u16le();
  h.slotCount = *in.i32le();
  h.longestBlock = *in.u32le();
  h.blockCount = *in.i32le();
  h.usedSlots = *in.i32le();
  h.slotTableOffset = *in.u32le();
  h.waste = *in.i32le();
  return h;
}

// The offset must be that of a real block: its stored length sizes the buffer, and the read has to
// fill it completely.
std::string blockData(const DataFile& df, std::uint32_t offset) {
  std::string data(DfGetLength(&df, offset), '\0');
  EXPECT_EQ(DfReadBlock(&df, offset, data.data(), static_cast<std::uint32_t>(data.size())), data.size());
  return data;
}

}  // namespace

TEST(DataFile, OpenChecksModeHeaderAndSlotTable) {
  std::string good = makeDataFile(kDfMagicNarrow, 4, {{"abc"}}, {1000, 0});
  std::string wrongMagic = good;
  // Numbers are stored low byte first, so this changes the low byte of the magic. Byte 2 below is
  // the low byte of the version and byte 4 that of the slot count.
  wrongMagic[0] = 0x0E;
  std::string version5 = good;
  version5[2] = 5;
  std::string tooManySlots = good;
  // Three slots need 12 bytes of table, but the file holds only 8. Like the header cut to 27
  // bytes, this counts as a failed read and not as a bad header.
  tooManySlots[4] = 3;
  const struct {
    const char* name;
    std::string content;
    int mode;
    std::int32_t expected;
  } cases[] = {
      {"good", good, 1, kDfOk},
      {"version 3", makeDataFile(kDfMagicNarrow, 3, {{"abc"}}, {1000}), 0, kDfOk},
      {"wide slots", makeDataFile(kDfMagicWide, 4, {{"abc"}}, {1000}, {7}), 0, kDfOk},
      {"mode 2", good, 2, kDfBadMode},
      {"short header", good.substr(0, 27), 0, kDfReadWrite},
      {"magic", wrongMagic, 0, kDfBadHeader},
      {"version", version5, 0, kDfBadHeader},
      {"slot table past the end", tooManySlots, 0, kDfReadWrite},
  };
  for (const auto& c : cases) {
    writeFile(path(), c.content);
    DataFile df;
    EXPECT_EQ(DfOpen(path().c_str(), &df, c.mode), c.expected) << c.name;
    if (c.expected == kDfOk) {
      EXPECT_EQ(blockData(df, DfSlotOffset(&df, 0)), "abc") << c.name;
      EXPECT_EQ(DfClose(&df), kDfOk);
    }
  }
  DataFile missing;
  EXPECT_EQ(DfOpen((testDir() / "none.dat").string().c_str(), &missing, 0), kDfCannotOpen);
}

TEST(DataFile, AppendedBlocksSurviveCloseWithTheSlotTableAfterThem) {
  writeFile(path(), makeDataFile(kDfMagicNarrow, 4, {}, {0, 0}));
  std::uint32_t first = 0, second = 0;
  {
    DataFile df;
    ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
    first = DfAppendBlock(&df, "hello", 5);
    second = DfAppendBlock(&df, "tessaline", 9);
    // The stored table takes bytes 28 to 35, so the first block goes to 36 and the second to 36 +
    // 8 + 5 = 49. The table is not overwritten, because until the close it is the only valid one.
    EXPECT_EQ(first, 28u + 2 * 4) << "after the stored slot table of two slots";
    EXPECT_EQ(second, first + 8 + 5);
    EXPECT_EQ(DfLinkSlot(&df, 1, second), kDfOk);
    ASSERT_EQ(DfClose(&df), kDfOk);
  }
  const std::string file = readFile(path());
  const DfHeader h = headerOf(file);
  // The new table lies at 49 + 8 + 9 = 66 and the file ends at 74.
  EXPECT_EQ(h.slotTableOffset, second + 8 + 9);
  EXPECT_EQ(file.size(), h.slotTableOffset + 2 * 4);
  EXPECT_EQ(h.longestBlock, 9u);
  EXPECT_EQ(h.blockCount, 2);
  // "hello" was never linked to a slot. It counts as a block, but not as a used slot.
  EXPECT_EQ(h.usedSlots, 1);
  EXPECT_EQ(h.waste, 2 * 4) << "the abandoned slot table";

  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
  // After a reopen, too, blocks are appended past the stored table and not over it.
  EXPECT_EQ(df.appendPosition, h.slotTableOffset + 2 * 4);
  EXPECT_EQ(DfSlotOffset(&df, 0), 0u);
  EXPECT_EQ(DfSlotOffset(&df, 1), second);
  // The error code comes back through the unsigned offset type, so callers have to compare it with
  // the cast value.
  EXPECT_EQ(DfSlotOffset(&df, 2), static_cast<std::uint32_t>(kDfOutOfRange));
  EXPECT_EQ(blockData(df, first), "hello");
  EXPECT_EQ(blockData(df, second), "tessaline");
  char two[2];
  // A buffer shorter than the block gets just what fits, and an offset outside the file reads
  // nothing.
  EXPECT_EQ(DfReadBlock(&df, second, two, 2), 2u);
  EXPECT_EQ(DfReadBlock(&df, 0xFFFFFF, two, 2), 0u);
  EXPECT_EQ(DfFindFreeSlot(&df), 0);
}

TEST(DataFile, ASessionThatEndsWithoutItsCloseLeavesTheFileAsItWasOpened) {
  const std::string stored = makeDataFile(kDfMagicNarrow, 4, {{"kept", 1}}, {1000, 0});
  writeFile(path(), stored);
  {
    DataFile df;
    ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
    // The stored table is 8 bytes long. Written over it, these 41 bytes would destroy it and the
    // test would notice.
    const std::uint32_t block = DfAppendBlock(&df, "a new block that is longer than the table", 41);
    ASSERT_NE(block, 0u);
    ASSERT_EQ(DfLinkSlot(&df, 1, block), kDfOk);
    ASSERT_EQ(DfGrowSlots(&df, 4), kDfOk);
    // The process ends here: the file is closed without the header and slot table written.
    CloseHandle(df.file);
    df.file = INVALID_HANDLE_VALUE;
  }
  // Only the old length is compared, since the new block may remain behind it.
  EXPECT_EQ(readFile(path()).substr(0, stored.size()), stored);
  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 0), kDfOk);
  // The growth to six slots and the new link existed only in memory and are lost with the session.
  EXPECT_EQ(df.slots.size(), 2u);
  EXPECT_EQ(blockData(df, DfSlotOffset(&df, 0)), "kept");
  EXPECT_EQ(DfSlotOffset(&df, 1), 0u);
}

TEST(DataFile, RewriteKeepsASmallerBlockInPlaceAndMovesALargerOne) {
  writeFile(path(), makeDataFile(kDfMagicNarrow, 4, {{"0123456789", 2}}, {1000}));
  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
  const std::uint32_t offset = DfSlotOffset(&df, 0);
  EXPECT_EQ(DfRewriteBlock(&df, offset, "abcd", 4), offset);
  EXPECT_EQ(blockData(df, offset), "abcd");
  // Six of the ten bytes are no longer used.
  EXPECT_EQ(df.header.waste, 6);

  // The block's length is now 4, so 8 bytes do not fit although ten were there at first. The block
  // moves, and the 4 bytes it leaves are added to the waste.
  const std::uint32_t moved = DfRewriteBlock(&df, offset, "abcdefgh", 8);
  EXPECT_GT(moved, offset);
  EXPECT_EQ(blockData(df, moved), "abcdefgh");
  EXPECT_EQ(df.header.waste, 6 + 4);
  EXPECT_EQ(df.header.blockCount, 1);
  // A rewrite does not touch the slots, so the caller has to store the new offset. DfLinkSlot
  // would not do, as it refuses a slot in use.
  ASSERT_EQ(DfSetSlot(&df, 0, moved), kDfOk);
  ASSERT_EQ(DfClose(&df), kDfOk);

  const std::string file = readFile(path());
  ByteReader in({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  in.seek(moved + 4);
  EXPECT_EQ(*in.u32le(), 2u) << "the reference count moves with the block";
}

TEST(DataFile, SlotOperationsRefuseWhatTheyMustNot) {
  writeFile(path(), makeDataFile(kDfMagicNarrow, 4, {{"x"}}, {1000, 0}));
  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
  const std::uint32_t block = DfSlotOffset(&df, 0);
  // Offset 0 marks a free slot, so it cannot be linked.
  EXPECT_EQ(DfLinkSlot(&df, 1, 0), kDfZeroOffset);
  EXPECT_EQ(DfLinkSlot(&df, 2, block), kDfOutOfRange);
  EXPECT_EQ(DfLinkSlot(&df, 0, block), kDfSlotInUse);
  EXPECT_EQ(DfLinkSlot(&df, 1, block), kDfOk);
  EXPECT_EQ(DfSetSlot(&df, -1, block), kDfOutOfRange);
  EXPECT_EQ(DfFindFreeSlot(&df), -1);
  DfClose(&df);

  ASSERT_EQ(DfOpen(path().c_str(), &df, 0), kDfOk);
  // Appending and rewriting return an offset, so on a read-only file they report failure as 0.
  EXPECT_EQ(DfAppendBlock(&df, "y", 1), 0u);
  EXPECT_EQ(DfRewriteBlock(&df, block, "y", 1), 0u);
  EXPECT_EQ(DfLinkSlot(&df, 1, block), kDfReadOnly);
  EXPECT_EQ(DfSetSlot(&df, 1, block), kDfReadOnly);
  EXPECT_EQ(DfGrowSlots(&df, 1), kDfReadOnly);
  DfClose(&df);
  const std::string file = readFile(path());
  ByteReader in({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  in.seek(block + 4);
  // The count started at 0. The refused links and the refused DfSetSlot calls must not have raised
  // it.
  EXPECT_EQ(*in.u32le(), 1u) << "one link, one reference";
}

TEST(DataFile, SlotTableGrowsTo0x7FFFAndNoFurther) {
  writeFile(path(), makeDataFile(kDfMagicWide, 4, {}, std::vector<std::uint32_t>(0x7FF0, 0),
                                 std::vector<std::uint32_t>(0x7FF0, 5)));
  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 1), kDfOk);
  // 0x7FF0 + 16 is 0x8000, one past the limit, while 15 more slots reach 0x7FFF exactly. A refused
  // growth must leave the table as it was, or the next call would fail.
  EXPECT_EQ(DfGrowSlots(&df, 16), kDfSlotLimit);
  EXPECT_EQ(DfGrowSlots(&df, 15), kDfOk);
  EXPECT_EQ(df.slots.size(), 0x7FFFu);
  ASSERT_EQ(DfClose(&df), kDfOk);
  const std::string file = readFile(path());
  const DfHeader h = headerOf(file);
  EXPECT_EQ(h.slotCount, 0x7FFF);
  // A wide slot takes eight bytes, four in each array.
  ASSERT_EQ(file.size(), h.slotTableOffset + 0x7FFFu * 8);
  ByteReader in({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  in.seek(h.slotTableOffset + 0x7FFF * 4);
  EXPECT_EQ(*in.u32le(), 5u) << "the second array moves up whole";
  // Entry 0x7FF0 of the second array is the first one the growth added.
  in.seek(h.slotTableOffset + 0x7FFF * 4 + 0x7FF0 * 4);
  EXPECT_EQ(*in.u32le(), 0u) << "and its new entries are zero";
}

TEST(DataFile, NoFreeSlotAtOrPast0x7FFF) {
  // 28 is below 1000 and so is taken as it stands, as the offset of the only block. The one free
  // slot is 0x7FFF, which the search must not report even though the file opens with this many
  // slots.
  std::vector<std::uint32_t> slots(0x8001, 28);
  slots[0x7FFF] = 0;
  writeFile(path(), makeDataFile(kDfMagicNarrow, 4, {{"x"}}, slots));
  DataFile df;
  ASSERT_EQ(DfOpen(path().c_str(), &df, 0), kDfOk);
  EXPECT_EQ(DfFindFreeSlot(&df), -1);
}

TEST(DataFile, HashTakesBytesAsSigned) {
  EXPECT_EQ(DfHash("abc", 3), 30818);
  // As a signed byte 0xFF is -1, which is 0xFFFF in 16 bits; taken as unsigned it would count as
  // 255.
  EXPECT_EQ(DfHash("\xFF", 1), 0xFFFF);
  EXPECT_EQ(DfHash("", 0), 0);
}

TEST(DataFile, DamagedFilesOpenOrFailAndAreLeftAsTheyWere) {
  const std::string good =
      makeDataFile(kDfMagicWide, 4, {{"alpha", 1}, {"beta", 1}}, {1000, 1001, 0}, {1, 2, 3});
  // Opens the content for writing, reads through every slot and closes again. The file must be
  // unchanged afterwards, whether the open failed or not, so a close without changes may not write
  // anything.
  const auto probe = [](const std::string& content) {
    writeFile(path(), content);
    DataFile df;
    if (DfOpen(path().c_str(), &df, 1) == kDfOk) {
      // A damaged length can claim any size; the read is held to these 64 bytes.
      char buffer[64];
      for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(df.slots.size()); ++slot)
        DfReadBlock(&df, DfSlotOffset(&df, slot), buffer, sizeof buffer);
      DfFindFreeSlot(&df);
      EXPECT_EQ(DfClose(&df), kDfOk);
    }
    EXPECT_EQ(readFile(path()), content);
  };
  // The good file is 77 bytes long: the table starts at 53 and has three slots of eight bytes.
  // This tries each shorter length, from the empty file up.
  for (std::size_t length = 0; length < good.size(); ++length) probe(good.substr(0, length));
  // Each byte in turn takes five values, 385 files in all. In the high byte of a number, 0x7F and
  // 0x80 lie on either side of the sign change, so counts and offsets become huge or negative.
  for (std::size_t at = 0; at < good.size(); ++at)
    for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::string damaged = good;
      damaged[at] = static_cast<char>(value);
      probe(damaged);
    }
}
