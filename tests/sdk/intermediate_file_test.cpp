// The intermediate file: its exact layout, records in and out, field values, and damage.
#include "sdk/fields/intermediate_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/support/option_file.h"
#include "support/test_env.h"

using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

std::string path() { return (testDir() / "records.jxi").string(); }

// Each conversion to char keeps the low byte of the shifted value, so the bytes come out lowest
// first whatever the machine's own order.
std::string le32(std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(std::uint16_t v) { return std::string{char(v), char(v >> 8)}; }
// Names fill 33 bytes, padded with zeros. A longer name would make the unsigned subtraction wrap.
std::string name33(const std::string& n) { return n + std::string(33 - n.size(), '\0'); }

// One table "0" with a text field "Name" (max 20) and a counted field "_appData".
struct Writer {
  JXIFHandle h;
  JXIFTable* table = nullptr;
  // The number of tables is given when the file is created, before the first one is added, so a
  // test with two tables has to say so here.
  explicit Writer(std::int16_t tables = 1) {
    JXOptSetDir((testDir().string() + "\\").c_str());
    EXPECT_EQ(JXIFOpen(&h, 0, path().c_str(), kJxIfCreate, 0, &tables), kJxOk);
  }
  JXIFTable* add(const char* name) {
    // The 2 is the number of field descriptors reserved, and must cover the JXIFUpdateTable calls
    // that follow.
    JXIFTable* t = JXIFAddTable(&h, name, 2, kJxIfSeparator, kJxIfTerminator);
    EXPECT_EQ(JXIFUpdateTable(&h, t, "Name", 20, kJxIfText), kJxOk);
    EXPECT_EQ(JXIFUpdateTable(&h, t, "_appData", 0, kJxIfCounted), kJxOk);
    return t;
  }
  std::string record(const std::string& name, const std::string& data) {
    char buffer[128];
    // The reset lays out an empty record for `table`, into which the two puts then place their
    // values, so it has to come first.
    EXPECT_EQ(JXIFResetRecord(&h, table, buffer, sizeof buffer), kJxOk);
    EXPECT_EQ(JXPutDelimitedField(&h, table, buffer, sizeof buffer, "Name", name.data(), int(name.size())),
              kJxOk);
    EXPECT_EQ(
        JXPutDelimitedField(&h, table, buffer, sizeof buffer, "_appData", data.data(), int(data.size())),
        kJxOk);
    // Returns the whole buffer and not just the part in use; JXIFWriteRecord finds the record's
    // end itself.
    return std::string(buffer, sizeof buffer);
  }
};

}  // namespace

TEST(IntermediateFile, WritesTheLayoutByteForByte) {
  {
    Writer w;
    w.table = w.add("0");
    ASSERT_NE(w.table, nullptr);
    const std::string r = w.record("Ann", "\x01\x02");
    EXPECT_EQ(JXIFWriteRecord(&w.h, w.table, r.data(), int(r.size())), kJxOk);
    EXPECT_EQ(JXIFClose(&w.h), kJxOk);
  }
  std::string expected = "JXINTFIL" + le32(1) + le32(1);
  // 59 is where the field descriptors begin: 16 bytes of file header (8 + 4 + 4) and 43 of table
  // header (33 + 4 + 2 + 2 + 2). Two fields and one record follow, then the separator 07 and the
  // terminator 08.
  expected += name33("0") + le32(16 + 43) + le16(2) + le16(1) + "\x07\x08";
  // A descriptor is its number from 1, the declared size, the type and the name. Size 0 on the
  // counted field means its length varies.
  expected += le16(1) + le32(20) + le16(1) + name33("Name");
  expected += le16(2) + le32(0) + le16(2) + name33("_appData");
  // Text ends at its separator, while the counted value has its length in four bytes in front.
  // That is how binary data may contain any byte.
  expected += std::string("Ann\x07") + le32(2) + "\x01\x02\x07\x08";
  EXPECT_EQ(readFile(path()), expected);
}

TEST(IntermediateFile, RecordsComeBackAndTablesEnd) {
  {
    Writer w(2);
    w.table = w.add("0");
    JXIFTable* second = w.add("4");
    for (const char* n : {"Ann", "Bob"}) {
      const std::string r = w.record(n, std::string(20, 'z'));
      ASSERT_EQ(JXIFWriteRecord(&w.h, w.table, r.data(), int(r.size())), kJxOk);
    }
    // record() builds for whatever `table` points to, so it is switched before the next record is
    // made.
    w.table = second;
    const std::string r = w.record("Cy\x07rus\x08", "");
    ASSERT_EQ(JXIFWriteRecord(&w.h, second, r.data(), int(r.size())), kJxOk);
    w.table = w.h.tables.data();
    const std::string again = w.record("Dee", "");
    // Writing to the second table closed the first. The record can still be built, but it is no
    // longer accepted.
    EXPECT_EQ(JXIFWriteRecord(&w.h, w.table, again.data(), int(again.size())), kJxIfTableClosed);
    ASSERT_EQ(JXIFClose(&w.h), kJxOk);
  }
  JXIFHandle h;
  std::int16_t tables = 0;
  ASSERT_EQ(JXIFOpen(&h, 0, path().c_str(), kJxIfRead, 0, &tables), kJxOk);
  EXPECT_EQ(tables, 2);
  JXIFTable* first = JXIFFindTable(&h, "0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(JXIFTableCount(&h, first), 2);
  char small[16], big[64];
  // The first record takes 30 bytes: "Ann", a separator, 4 of count, 20 of data, a separator and
  // the terminator. The failed read does not use it up, as the next call still returns "Ann".
  EXPECT_EQ(JXIFReadRecord(&h, first, small, sizeof small), kJxIfBufferTooSmall);
  ASSERT_EQ(JXIFReadRecord(&h, first, big, sizeof big), kJxOk);
  char value[32];
  // `size` carries the room in and the length out, so it is set again before a further get. The
  // lookup of "name" finds "Name", ignoring case.
  int size = sizeof value;
  ASSERT_EQ(JXGetDelimitedField(&h, first, big, sizeof big, "name", value, &size), kJxOk);
  EXPECT_STREQ(value, "Ann");
  size = sizeof value;
  ASSERT_EQ(JXGetDelimitedField(&h, first, big, sizeof big, "_appData", value, &size), kJxOk);
  EXPECT_EQ(size, 20) << "the count is not part of the value";
  // Room for two bytes leaves one character and the terminating zero.
  size = 2;
  EXPECT_EQ(JXGetDelimitedField(&h, first, big, sizeof big, "Name", value, &size), kJxIfValueCut);
  EXPECT_STREQ(value, "A");
  EXPECT_EQ(JXGetDelimitedField(&h, first, big, sizeof big, "Phone", value, &size), kJxIfFieldNotInTable);
  ASSERT_EQ(JXIFReadRecord(&h, first, big, sizeof big), kJxOk);
  EXPECT_EQ(JXIFReadRecord(&h, first, big, sizeof big), kJxIfEndOfTable);

  JXIFTable* second = JXIFFindTable(&h, "4");
  // The tables are read independently: this one starts at its own first record.
  ASSERT_EQ(JXIFReadRecord(&h, second, big, sizeof big), kJxOk);
  size = sizeof value;
  ASSERT_EQ(JXGetDelimitedField(&h, second, big, sizeof big, "Name", value, &size), kJxOk);
  EXPECT_STREQ(value, "Cy rus ") << "separators and terminators in a text become spaces";
  EXPECT_EQ(JXIFWriteRecord(&h, second, big, sizeof big), kJxIfReadOnly);
  EXPECT_EQ(JXIFClose(&h), kJxOk);
  EXPECT_EQ(JXIFClose(&h), kJxIfNotOpen);
}

TEST(IntermediateFile, FixedCountedValuesArePaddedOrCut) {
  Writer w;
  JXIFTable* t = JXIFAddTable(&w.h, "0", 1, kJxIfSeparator, kJxIfTerminator);
  ASSERT_EQ(JXIFUpdateTable(&w.h, t, "Code", 4, kJxIfCounted), kJxOk);
  // The table was added with a single descriptor, and "Code" has taken it.
  EXPECT_EQ(JXIFUpdateTable(&w.h, t, "More", 4, kJxIfText), kJxIfNoFreeDescriptor);
  char buffer[16];
  ASSERT_EQ(JXIFResetRecord(&w.h, t, buffer, sizeof buffer), kJxOk);
  // A counted field with a declared size has no count in front: it is always exactly 4 bytes,
  // zeros when empty, then separator and terminator. The byte after the record is ff.
  EXPECT_EQ(std::string(buffer, 7), std::string("\0\0\0\0\x07\x08\xff", 7));
  // Padding and cutting are reported by a status of their own, but the value is stored all the
  // same, as the buffer shows.
  EXPECT_EQ(JXPutDelimitedField(&w.h, t, buffer, sizeof buffer, "Code", "ab", 2), kJxIfValuePadded);
  EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\x07\x08", 6));
  EXPECT_EQ(JXPutDelimitedField(&w.h, t, buffer, sizeof buffer, "Code", "abcdef", 6), kJxIfValueCut);
  EXPECT_EQ(std::string(buffer, 6), std::string("abcd\x07\x08", 6));
  char tiny[4];
  // An empty record needs 6 bytes here, 4 for the value and 2 for the end marks.
  EXPECT_EQ(JXIFResetRecord(&w.h, t, tiny, sizeof tiny), kJxIfValueCut);
  // A table that already holds 32767 records takes no more: its count would wrap.
  t->records = 0x7FFF;
  EXPECT_EQ(JXIFWriteRecord(&w.h, t, buffer, sizeof buffer), kJxIfWriteFailed);
}

TEST(IntermediateFile, RefusesWhatIsNotAnIntermediateFile) {
  JXOptSetDir((testDir().string() + "\\").c_str());
  JXIFHandle h;
  std::int16_t tables = 0;
  // The file does not exist yet, so this status and the next show that option and mode are checked
  // before the file is opened.
  EXPECT_EQ(JXIFOpen(&h, 1, path().c_str(), kJxIfRead, 0, &tables), kJxIfBadOption);
  EXPECT_EQ(JXIFOpen(&h, 0, path().c_str(), 3, 0, &tables), kJxIfBadMode);
  EXPECT_EQ(JXIFOpen(&h, 0, path().c_str(), kJxIfRead, 0, &tables), kJxIfCannotOpen);
  writeFile(path(), "JXINTFIX" + le32(1) + le32(0));
  EXPECT_EQ(JXIFOpen(&h, 0, path().c_str(), kJxIfRead, 0, &tables), kJxIfBadSignature);
  // A failed open leaves the handle closed, with nothing for the caller to close.
  EXPECT_EQ(JXIFClose(&h), kJxIfNotOpen);
}

TEST(IntermediateFile, DamagedFilesOpenOrFailAndAreLeftAsTheyWere) {
  {
    Writer w;
    w.table = w.add("0");
    for (const char* n : {"Ann", "Bob"}) {
      const std::string r = w.record(n, "data");
      ASSERT_EQ(JXIFWriteRecord(&w.h, w.table, r.data(), int(r.size())), kJxOk);
    }
    ASSERT_EQ(JXIFClose(&w.h), kJxOk);
  }
  const std::string good = readFile(path());
  // Opens the content, reads what it can and ignores the statuses, since a damaged file may well
  // still open. What must hold is that nothing crashes and that reading leaves the file unchanged.
  const auto probe = [](const std::string& content) {
    writeFile(path(), content);
    JXIFHandle h;
    std::int16_t tables = 0;
    if (JXIFOpen(&h, 0, path().c_str(), kJxIfRead, 0, &tables) == kJxOk) {
      for (auto& t : h.tables) {
        char buffer[256];
        // At most four reads: enough to go past the two real records, and a bound in case a
        // damaged count promises many more.
        for (int k = 0; k < 4 && JXIFReadRecord(&h, &t, buffer, sizeof buffer) == kJxOk; ++k) {
          char value[64];
          int size = sizeof value;
          JXGetDelimitedField(&h, &t, buffer, sizeof buffer, "Name", value, &size);
        }
      }
      // Closing comes before the comparison below, so a write made on closing would be noticed
      // too.
      JXIFClose(&h);
    }
    EXPECT_EQ(readFile(path()), content);
  };
  // Cuts the file at every length from empty to one byte short, which covers breaks within the
  // headers, the descriptors and the records.
  for (std::size_t length = 0; length < good.size(); ++length) probe(good.substr(0, length));
  for (std::size_t at = 0; at < good.size(); ++at)
    for (const char value : {'\0', '\x07', '\x08', '\x7f', '\xff'}) {
      // One byte at a time is replaced in a fresh copy: by zero, by the separator and terminator,
      // and by 7f and ff, which push lengths and counts to extremes.
      std::string damaged = good;
      damaged[at] = value;
      probe(damaged);
    }
}
