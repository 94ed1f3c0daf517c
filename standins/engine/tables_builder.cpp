// The table database writer: a data file whose slot 0 holds the 128-byte table header and whose
// slots 1..n hold the map blocks.
#include "tables_builder.h"

#include <algorithm>
#include <cstring>

#include "base/bounded_text.h"
#include "base/byte_writer.h"

namespace tess::standins {
namespace {

constexpr std::uint16_t kDataFileMagic = 0x0F0F;
constexpr std::uint16_t kTablesMagic = 0xB0BD;
// An application record is this fixed part followed by one kSectionSize entry for each section:
// two sections make 1260 + 2 * 276 = 1812 bytes.
constexpr std::size_t kAppRecordSize = 1260;
constexpr std::size_t kSectionSize = 276;

// Blocks in file order; each knows the offset it gets.
class BlockFile {
 public:
  std::uint32_t add(const std::vector<std::uint8_t>& data, std::uint32_t references) {
    // The 28 is the size of the header that finish writes before the body. The offset points at
    // the block's 8-byte prefix, not its data: a first block of 10 data bytes gets 28, and the
    // next one gets 28 + 8 + 10 = 46.
    const std::uint32_t offset = 28 + static_cast<std::uint32_t>(body_.size());
    body_.u32le(static_cast<std::uint32_t>(data.size()));
    body_.u32le(references);
    body_.bytes(data);
    // Measures the data alone, without the prefix.
    longest_ = std::max<std::uint32_t>(longest_, static_cast<std::uint32_t>(data.size()));
    ++count_;
    return offset;
  }
  std::uint32_t end() const { return 28 + static_cast<std::uint32_t>(body_.size()); }
  // Call it after the last add, since the header carries totals over all blocks. The slot table
  // follows the body, at the position that end() gives.
  std::vector<std::uint8_t> finish(const std::vector<std::uint32_t>& slots, std::int32_t used) const {
    ByteWriter out;
    out.u16le(kDataFileMagic);
    out.u16le(4);
    out.u32le(static_cast<std::uint32_t>(slots.size()));
    out.u32le(longest_);
    out.u32le(count_);
    out.u32le(static_cast<std::uint32_t>(used));
    out.u32le(end());
    out.u32le(0);
    out.bytes(body_.bytes());
    for (const auto s : slots) out.u32le(s);
    return out.take();
  }

 private:
  ByteWriter body_;
  std::uint32_t longest_ = 0;
  std::uint32_t count_ = 0;
};

// Writes exactly `size` bytes whatever the length of the name; the buffer starts zeroed, so what
// follows the text is zero.
void fixedName(ByteWriter& out, const std::string& name, std::size_t size) {
  std::vector<char> field(size, '\0');
  copyText(field, name);
  out.bytes({reinterpret_cast<const std::uint8_t*>(field.data()), size});
}

std::vector<std::uint8_t> applicationRecord(const TablesApplication& app) {
  std::vector<std::uint8_t> record(kAppRecordSize + app.sections.size() * kSectionSize, 0);
  copyText({reinterpret_cast<char*>(record.data()), 64}, app.name);
  // The section count is stored low byte first: 300 sections give 44 here and 1 in the next byte.
  record[428] = static_cast<std::uint8_t>(app.sections.size());
  record[429] = static_cast<std::uint8_t>(app.sections.size() >> 8);
  for (std::size_t k = 0; k < app.sections.size(); ++k) {
    ByteWriter s({record.data() + kAppRecordSize + k * kSectionSize, kSectionSize});
    s.u16le(static_cast<std::uint16_t>(app.sections[k].id));
    s.u16le(static_cast<std::uint16_t>(app.sections[k].type));
    s.u16le(static_cast<std::uint16_t>(app.sections[k].subtype));
    // The flags sit 236 bytes into the section's entry, well past the three words written above.
    // For the second section that is 1260 + 276 + 236 = 1772.
    record[kAppRecordSize + k * kSectionSize + 236] = app.sections[k].flags;
  }
  return record;
}

// The fields start 76 bytes in: four words, the 64-byte name and four zero bytes.
std::vector<std::uint8_t> fieldListBlock(const TablesFieldList& list) {
  ByteWriter out;
  out.u16le(static_cast<std::uint16_t>(list.fields.size()));
  out.u16le(static_cast<std::uint16_t>(list.application));
  out.u16le(static_cast<std::uint16_t>(list.section));
  out.u16le(static_cast<std::uint16_t>(list.sectionType));
  fixedName(out, list.name, 64);
  out.fill(0, 4);
  // Each field is written as its raw memory, so the struct's layout is the file's layout, and a
  // change to the struct changes the format.
  for (const auto& f : list.fields) out.bytes({reinterpret_cast<const std::uint8_t*>(&f), sizeof f});
  return out.take();
}

// Multiplies by 31 and adds each byte as a signed value, keeping 16 bits at every step. The bytes
// 1, 2 give 33, while 1, 0xFF give 31 - 1 = 30; reading bytes as unsigned would change the result
// for values from 0x80 up.
std::uint16_t hash(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t h = 0;
  for (const auto b : bytes) h = (h * 31 + static_cast<std::uint32_t>(static_cast<std::int8_t>(b))) & 0xFFFF;
  return static_cast<std::uint16_t>(h);
}

}  // namespace

JXFieldDesc fieldDesc(const std::string& name, char type, std::int32_t code, std::int16_t part,
                      std::int32_t maxLength, std::uint32_t flags) {
  JXFieldDesc d;
  // Clears padding as well as members, because fieldListBlock writes descriptors as raw memory and
  // the block is then hashed; leftover bytes would make equal models give different files.
  std::memset(&d, 0, sizeof d);
  copyText(d.label, name);
  copyText(d.name, name);
  d.part = part;
  d.mapped = -1;
  d.maxLength = maxLength;
  d.type = type;
  d.code = code;
  d.flags = flags;
  return d;
}

// Adds the blocks first and the tables that hold their offsets next. The table header comes last
// because it needs the offsets of those four tables.
std::vector<std::uint8_t> buildTables(const TablesModel& model) {
  BlockFile file;
  const std::size_t mapRows = model.maps.size() + static_cast<std::size_t>(model.spareMapRows);
  // One slot for the header plus one for each map row, with at least one row. Two maps and three
  // spare rows give six slots, of which 3 to 5 stay 0.
  std::vector<std::uint32_t> slots(std::max<std::size_t>(mapRows, 1) + 1, 0);
  std::int32_t used = 0;

  // The table runs up to the highest id, not the number of applications: ids 1 and 4 give four
  // entries, with 0 for 2 and 3. Ids count from 1, as the lookup below subtracts one.
  std::int16_t appCount = 1;
  for (const auto& a : model.applications) appCount = std::max(appCount, a.id);
  std::vector<std::uint32_t> apps(static_cast<std::size_t>(appCount), 0);
  for (const auto& a : model.applications) apps[a.id - 1] = file.add(applicationRecord(a), 0);

  ByteWriter lists;
  for (const auto& l : model.fieldLists) {
    const auto block = fieldListBlock(l);
    const std::uint32_t offset = file.add(block, 0);
    lists.u16le(static_cast<std::uint16_t>(l.application));
    lists.u16le(static_cast<std::uint16_t>(l.sectionType));
    lists.u16le(static_cast<std::uint16_t>(l.fields.size()));
    lists.u16le(hash(block));
    lists.u32le(offset);
    lists.fill(0, 4);
  }
  // An empty list table still gets one zeroed 16-byte row, matching the minimum of 1 in the
  // header.
  if (model.fieldLists.empty()) lists.fill(0, 16);

  ByteWriter maps;
  std::int16_t highestDefault = 0;
  for (std::size_t i = 0; i < model.maps.size(); ++i) {
    const auto& m = model.maps[i];
    // Maps are numbered from 1 because slot 0 belongs to the table header.
    const auto index = static_cast<std::int16_t>(i + 1);
    ByteWriter block;
    // A map that shares pairs still gets a block and a slot of its own, but the block is a
    // placeholder without pairs.
    if (m.sharesPairsOf != 0) {
      block.u16le(0xFFFF);
      block.u16le(0xFFFF);
      fixedName(block, "Dummy map record", 64);
      block.fill(0, 8);
    } else {
      block.u16le(static_cast<std::uint16_t>(m.sourceList));
      block.u16le(static_cast<std::uint16_t>(m.targetList));
      fixedName(block, m.name, 64);
      block.u32le(m.blockFlags);
      for (const auto p : m.pairs) block.u16le(static_cast<std::uint16_t>(p));
      // Maps are visited in rising order, so the last one with this bit wins; a map that shares
      // pairs is not considered.
      if (m.blockFlags & 0x10) highestDefault = index;
    }
    slots[index] = file.add(block.take(), 1);
    ++used;
    // List numbers count from 0, unlike map numbers, and at() throws std::out_of_range for one
    // outside the model.
    const auto& source = model.fieldLists.at(static_cast<std::size_t>(m.sourceList));
    const auto& target = model.fieldLists.at(static_cast<std::size_t>(m.targetList));
    // The row names the map whose pairs apply. If the third map shares those of map 1, its row
    // starts with 1 while slot 3 points to its placeholder.
    maps.u16le(static_cast<std::uint16_t>(m.sharesPairsOf != 0 ? m.sharesPairsOf : index));
    maps.u16le(0xFFFF);
    maps.u16le(static_cast<std::uint16_t>(source.application));
    maps.u16le(static_cast<std::uint16_t>(target.application));
    maps.u16le(static_cast<std::uint16_t>(source.section));
    maps.u16le(static_cast<std::uint16_t>(target.section));
    maps.u16le(m.mapFlags);
    maps.u8(static_cast<std::uint8_t>(source.sectionType));
    maps.u8(0);
  }
  // Spare rows are zeroed 16-byte rows after the real ones, so spareMapRows must not be negative.
  maps.fill(0, 16 * (mapRows - model.maps.size()));
  if (mapRows == 0) maps.fill(0, 16);

  ByteWriter charMaps;
  for (const auto& table : model.charMaps) {
    // Each character map is preceded by 68 zero bytes.
    std::vector<std::uint8_t> record(68, 0);
    record.insert(record.end(), table.begin(), table.end());
    charMaps.u32le(file.add(record, 0));
  }
  if (model.charMaps.empty()) charMaps.u32le(0);  // the table may not be empty

  ByteWriter appTable;
  for (const auto a : apps) appTable.u32le(a);
  const std::uint32_t aOffset = file.add(appTable.take(), 0);
  const std::uint32_t bOffset = file.add(lists.bytes(), 0);
  const std::uint32_t cOffset = file.add(maps.bytes(), 0);
  const std::uint32_t dOffset = file.add(charMaps.bytes(), 0);

  ByteWriter header;
  header.u16le(kTablesMagic);
  header.u16le(4);
  header.u16le(static_cast<std::uint16_t>(highestDefault));
  header.u16le(0);
  header.u16le(static_cast<std::uint16_t>(appCount));
  header.u16le(static_cast<std::uint16_t>(model.fieldLists.size()));
  header.u16le(static_cast<std::uint16_t>(std::max<std::size_t>(model.fieldLists.size(), 1)));
  header.u16le(static_cast<std::uint16_t>(model.maps.size()));
  // The word before counts the maps in use, while this one counts the rows present, spare ones
  // included.
  header.u16le(static_cast<std::uint16_t>(std::max<std::size_t>(mapRows, 1)));
  header.u16le(0);
  header.u32le(aOffset);
  header.u32le(bOffset);
  header.u32le(cOffset);
  header.u32le(dOffset);
  header.u16le(0);
  header.u16le(static_cast<std::uint16_t>(std::max<std::size_t>(model.charMaps.size(), 1)));
  // Brings the header to its 128 bytes: twelve words and four offsets take 40, and 88 remain.
  header.fill(0, 88);
  slots[0] = file.add(header.take(), 0);
  return file.finish(slots, used);
}

}  // namespace tess::standins
