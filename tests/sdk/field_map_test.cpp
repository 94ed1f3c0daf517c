// The run's field map from tables.vrb, the context field list, conversion, the character map
// and value parts.
#include "sdk/fields/field_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/bounded_text.h"
#include "sdk/fields/conversion.h"
#include "sdk/support/option_file.h"
#include "support/test_env.h"
#include "tables_builder.h"

using tess::standins::fieldDesc;
using tess::standins::TablesModel;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

constexpr std::int16_t kPhone = 2, kOrganizer = 3;

// Owns a zeroed context on the heap, so every Context starts with no map loaded and no map index
// found. The option directory is the test directory with a trailing backslash, which is also where
// save() puts tables.vrb.
struct Context {
  std::unique_ptr<JXEnvContext> context = std::make_unique<JXEnvContext>();
  Context() {
    std::memset(context.get(), 0, sizeof *context);
    tess::copyText(context->optionDir, testDir().string() + "\\");
  }
  // A run from the phone's contacts to the Organizer's.
  void phoneToOrganizer() {
    context->firstAppId = kPhone;
    context->firstSectionId = 10;
    context->secondAppId = kOrganizer;
    context->secondSectionId = 20;
  }
  JXEnvContext* operator->() { return context.get(); }
  JXEnvContext* get() { return context.get(); }
};

// A phone list with a two-part name and a key field, an Organizer list, and a map between them.
TablesModel contacts() {
  TablesModel m;
  m.applications = {{kPhone, "Phone", {{10, 3, 0}}}, {kOrganizer, "Organizer", {{20, 3, 0}}}};
  tess::standins::TablesFieldList phone{kPhone, 10, 3, "Phone contacts", {}};
  // Both entries called Name are parts 1 and 2 of one field, so this list has four entries but
  // three fields. Only the first part carries the key flag.
  phone.fields = {fieldDesc("Name", 'A', 21020, 1, 40, kJxFieldKey), fieldDesc("Name", 'A', 21035, 2, 40),
                  fieldDesc("Phone", 'A', 21500), fieldDesc("Birthday", 'D', 21460)};
  tess::standins::TablesFieldList organizer{kOrganizer, 20, 3, "Organizer contacts", {}};
  organizer.fields = {fieldDesc("First", 'A', 21035), fieldDesc("Last", 'A', 21020),
                      fieldDesc("Business", 'A', 21500)};
  m.fieldLists = {phone, organizer};
  // The pair list has one number per phone entry, giving the position of its partner in the
  // Organizer list or -1 for none. Here entry 0 (Name part 1) goes to 1 (Last), entry 1 (Name part
  // 2) to 0 (First), entry 2 (Phone) to 2 (Business), and entry 3 (Birthday) to nothing.
  m.maps.push_back({0, 1, "Phone to Organizer", 0, {1, 0, 2, -1}, 0});
  return m;
}

// Puts the model where JXLoadFieldMap finds it through the context's option directory. A test that
// changes the model has to save again before the next load, because the loader sees only the file.
void save(const TablesModel& model) {
  const auto bytes = tess::standins::buildTables(model);
  writeFile(testDir() / "tables.vrb", std::string(bytes.begin(), bytes.end()));
}

// The index counts fields, not map entries: a field in several parts has one place in the list.
std::string fieldName(JXEnvContext* c, int index) {
  char name[31];
  JXFieldListEntry(c, index, name, sizeof name);
  return name;
}

}  // namespace

TEST(FieldMap, LoadsAMapFromTheTableDatabaseOnBothSides) {
  save(contacts());
  Context c;
  c.phoneToOrganizer();
  // With side 1 the field list is built from the source side, here the phone's fields, as the
  // names checked below show.
  c->fieldListSide = 1;
  ASSERT_EQ(JXLoadFieldMap(c.get()), kJxOk);
  // EXPECT_EQ binds its arguments to references, which must not refer to an unaligned member. That
  // is why values are copied out of the context into locals before they are compared.
  const std::int16_t mapIndex = c->mapIndex;
  EXPECT_EQ(mapIndex, 1);
  const std::int16_t reversed = c->mapReversed;
  EXPECT_EQ(reversed, 0);
  EXPECT_STREQ(c->map.name, "Phone to Organizer");
  const std::int16_t sources = c->map.sourceCount, targets = c->map.targetCount;
  ASSERT_EQ(sources, 4);
  ASSERT_EQ(targets, 3);
  // The one pair list fills the partners in both directions: source 2 (Phone) points to target 2
  // (Business), and target 1 (Last) points back to source 0, the first part of Name.
  const std::int16_t partner = c->map.source[2].mapped;
  EXPECT_EQ(partner, 2);
  const std::int16_t back = c->map.target[1].mapped;
  EXPECT_EQ(back, 0);
  // The field list follows the name chain: Birthday, Name (two parts), Phone.
  const std::int16_t fields = c->fieldListCount;
  ASSERT_EQ(fields, 3);
  EXPECT_EQ(fieldName(c.get(), 0), "Birthday");
  EXPECT_EQ(fieldName(c.get(), 1), "Name");
  // Without a buffer the call only answers whether the field is mapped: 0 for Birthday, whose pair
  // is -1, and 1 for Name.
  EXPECT_EQ(JXFieldListEntry(c.get(), 0, nullptr, 0), 0) << "Birthday is not mapped";
  EXPECT_EQ(JXFieldListEntry(c.get(), 1, nullptr, 0), 1);
  const std::int16_t key = c->map.sourceKeyField;
  EXPECT_EQ(key, 1);
  // The name is matched without regard to case. The two checks after it keep apart a field that
  // exists but has no partner and a name that is not in the list at all.
  EXPECT_EQ(JXFindMappedField(c.get(), "name", kJxSourceSide), kJxOk);
  EXPECT_EQ(JXFindMappedField(c.get(), "Birthday", kJxSourceSide), kJxFieldNotMapped);
  EXPECT_EQ(JXFindMappedField(c.get(), "Fax", kJxSourceSide), kJxCannotGetPutField);
  JXFreeFieldMap(c.get());
  const JXFieldMapEntry* freed = c->map.source;  // copies: the context's members are unaligned
  const std::int16_t listCount = c->fieldListCount;
  EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(listCount, 0);

  // Seen from the Organizer the same map runs the other way.
  Context r;
  // No new save is needed, since the same tables.vrb serves both directions. Only the two ends of
  // the run are swapped, so the Organizer's three fields become the source and mapReversed turns
  // to 1.
  r->firstAppId = kOrganizer;
  r->firstSectionId = 20;
  r->secondAppId = kPhone;
  r->secondSectionId = 10;
  ASSERT_EQ(JXLoadFieldMap(r.get()), kJxOk);
  const std::int16_t otherWay = r->mapReversed, otherSources = r->map.sourceCount;
  EXPECT_EQ(otherWay, 1);
  EXPECT_EQ(otherSources, 3);
  JXFreeFieldMap(r.get());
}

TEST(FieldMap, RefusesAMissingDatabaseMapOrDamagedPairs) {
  Context c;
  c.phoneToOrganizer();
  // Nothing has been saved yet, so tables.vrb is missing. This check has to stay ahead of the
  // first save().
  EXPECT_EQ(JXLoadFieldMap(c.get()), kJxCannotAccessFieldMapFile);
  auto model = contacts();
  model.maps[0].pairs = {1, 0, 7, -1};  // 7 lies outside the Organizer list
  save(model);
  EXPECT_EQ(JXLoadFieldMap(c.get()), kJxInvalidFieldMap);
  // A load that fails must not leave a half-built map behind, so the source pointer is still null.
  const JXFieldMapEntry* left = c->map.source;
  EXPECT_EQ(left, nullptr);
  model.maps.clear();
  model.applications[1].sections[0].type = 4;  // nothing to derive a map from
  save(model);
  c->mapIndex = 0;  // the index found by the last load would skip the search
  EXPECT_EQ(JXLoadFieldMap(c.get()), kJxCannotLoadFieldMap);
}

TEST(FieldMap, AFieldWhosePartsSkipANumberIsRefused) {
  auto model = contacts();
  // Name now has parts 1 and 3 with no part 2. The gap is in the phone's list, which is the source
  // side that the field list is built from here.
  model.fieldLists[0].fields[1].part = 3;
  save(model);
  Context c;
  c.phoneToOrganizer();
  c->fieldListSide = 1;
  EXPECT_EQ(JXLoadFieldMap(c.get()), kJxFieldListInconsistent);
}

TEST(Conversion, TheMatrixOfTypes) {
  JXDateTimeFormat f{};
  char pattern[] = "MM/DD/YYYY";
  ASSERT_EQ(JXDateFormatInit(&f, pattern, '/'), kJxOk);
  ASSERT_EQ(JXTimeFormatInit(&f, 0, 0, ':', "AM", "PM"), kJxOk);
  // One row per conversion. The offset is the reference point of a number: with 36583, which works
  // out as 29 February 2000, 20000301 gives 1, and counting the other way 20000227 gives 2. For
  // times the number is in minutes but the offset in seconds: 36000 is 10:00, so 15 reversed gives
  // 0945. A number past midnight wraps: 1500 minutes less 1440 is 60, hence 0100. The negative
  // offset reaches the same 15 without the reversed flag.
  const struct {
    const char* value;
    const char* result;
    std::uint32_t targetFlags;
    std::int32_t offset;
    JXStatus status;
    char from;
    char to;
    bool reversed;
  } cases[] = {
      {"02/31/2001", "", 0, 0, kJxValueNotConvertible, 'A', 'D', false},
      {"02/28/2001", "20010228", 0, 0, kJxOk, 'A', 'D', false},
      {"7:45 PM", "1945", 0, 0, kJxOk, 'A', 'T', false},
      {"12", "1", 0, 0, kJxOk, 'A', 'B', false},
      {"x12", "", 0, 0, kJxValueNotConvertible, 'A', 'N', false},
      {"0", "1", kJxFieldInverted, 0, kJxOk, 'B', 'A', false},
      {"2", "", 0, 0, kJxValueNotConvertible, 'B', 'A', false},
      {"20000229", "02/29/2000", 0, 0, kJxOk, 'D', 'A', false},
      {"20000301", "1", 0, 36583, kJxOk, 'D', 'N', false},
      {"20000227", "2", 0, 36583, kJxOk, 'D', 'N', true},
      {"1500", "0100", 0, 0, kJxOk, 'N', 'T', false},
      {"15", "0945", 0, 36000, kJxOk, 'N', 'T', true},
      {"2", "20000227", 0, 36583, kJxOk, 'N', 'D', true},
      {"0945", "15", 0, 36000, kJxOk, 'T', 'N', true},
      {"0945", "15", 0, -36000, kJxOk, 'T', 'N', false},
      {"1330", "1:30 PM", 0, 0, kJxOk, 'T', 'A', false},
      {"1330", "", 0, 0, kJxTypeNotConvertible, 'T', 'D', false},
      {"\x01\x02", "", 0, 0, kJxTypeNotConvertible, 'Y', 'A', false},
      {"<b>kept", "<b>kept", 0, 0, kJxOk, 'P', 'A', false},
  };
  for (const auto& c : cases) {
    // Cleared for each row because the conversion appends to what the buffer already holds, and
    // because a refused value must leave it empty.
    char out[32] = {};
    // The offset and direction belong to the side that holds the number. When a date or time is
    // the source, the number is the target, so they go into the target's arguments; otherwise they
    // go into the source's.
    const bool targetSide = c.from == 'D' || c.from == 'T';
    EXPECT_EQ(JXConvertType(&f, c.from, 0, c.value, static_cast<int>(std::strlen(c.value)),
                            targetSide ? 0 : c.offset, !targetSide && c.reversed, c.to, c.targetFlags, out,
                            sizeof out, targetSide ? c.offset : 0, targetSide && c.reversed, false),
              c.status)
        << c.from << " " << c.value << " " << c.to;
    EXPECT_STREQ(out, c.result) << c.from << " " << c.value << " " << c.to;
  }
  // The four bytes already hold "ab", which leaves room for one more character and the terminator.
  // Of "cdef" only the c fits.
  char small[4] = "ab";
  EXPECT_EQ(JXConvertType(&f, 'A', 0, "cdef", 4, 0, false, 'A', 0, small, sizeof small, 0, false, false),
            kJxValueTruncated);
  EXPECT_STREQ(small, "abc") << "appended and cut";
  EXPECT_EQ(JXConvertType(&f, 'A', 0, "", 0, 0, false, 'A', 0, small, sizeof small, 0, false, false),
            kJxNoData);
  char blank[8] = {};
  // The last argument is false in the calls above. Set to true, it makes a zero number give an
  // empty time, still with kJxOk.
  EXPECT_EQ(JXConvertType(&f, 'N', 0, "0", 1, 0, false, 'T', 0, blank, sizeof blank, 0, false, true), kJxOk);
  EXPECT_STREQ(blank, "");
}

TEST(CharMap, ReplacesTheLineBreakAndMapsEveryOtherByte) {
  JXOptSetDir((testDir().string() + "\\").c_str());
  std::uint8_t map[256];
  // An identity map with one change, so a difference in the output comes either from the letter a
  // or from the line break replacement.
  for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(i);
  map['a'] = 'A';
  JXVarBuf out{};
  ASSERT_EQ(JXVarBufInit(&out, 0, 16, 32001), kJxOk);
  const char mark[] = {kJxLineBreakMark, 0};
  EXPECT_EQ(JXCharMap("ab\r\ncd\r\n", 8, "\r\n", mark, map, 100, &out), kJxOk);
  // The literal is split after \x1f because a hex escape takes in all hex digits that follow, and
  // c and d are hex digits.
  EXPECT_STREQ(static_cast<char*>(out.data),
               "Ab\x1f"
               "cd\x1f");
  // The limit counts output characters: "one" and the two of the line break make 5, so "two" is
  // cut. The buffer starts afresh on each call and does not keep the text of the one before.
  EXPECT_EQ(JXCharMap("one\x1ftwo", 7, mark, "\r\n", map, 5, &out), kJxValueTruncated);
  EXPECT_STREQ(static_cast<char*>(out.data), "one\r\n");
  // The accepted calls above replace two characters by one or one by two. Three by one and two by
  // two are both refused.
  EXPECT_EQ(JXCharMap("x", 1, "abc", "d", map, 10, &out), kJxFieldListInconsistent);
  EXPECT_EQ(JXCharMap("x", 1, "ab", "cd", map, 10, &out), kJxFieldListInconsistent);
  JXVarBufFree(&out);
}

TEST(ValueParts, DelimitersSplitAValueIntoItsParts) {
  // A chain of three entries: 0 and 1 parts of one field, 2 another.
  JXFieldMapEntry entries[3] = {};
  for (std::int16_t i = 0; i < 3; ++i) {
    entries[i].next = i < 2 ? static_cast<std::int16_t>(i + 1) : -1;
    entries[i].previous = static_cast<std::int16_t>(i - 1);
  }
  // Returns the part that was taken and the rest the cursor was left at, joined by "|". The
  // delimiters are numeric character codes, and all three are set on each call so that nothing
  // carries over from the previous case.
  const auto split = [&](const char* value, std::int16_t first, std::int16_t second) {
    entries[0].delimiter = first;
    entries[1].delimiter = second;
    entries[2].delimiter = 0;
    const char* cursor = value;
    const int n = JXNextDelimitedValue(&cursor, entries, 0);
    return std::string(value, static_cast<std::size_t>(n)) + "|" + cursor;
  };
  EXPECT_EQ(split("Smith, John, Jr.", 44, 0), "Smith, John|Jr.") << "a lone comma part takes the last comma";
  EXPECT_EQ(split("Smith, John, Jr.", 44, 44), "Smith|John, Jr.") << "with a comma neighbour, the first";
  // 120 is the letter x. The spaces on both sides of it belong to neither part.
  EXPECT_EQ(split("555-1234   x 12", 120, 0), "555-1234|12");
  // When the delimiter (59, a semicolon) does not occur, the first part takes the whole value and
  // nothing is left for the rest.
  EXPECT_EQ(split("no delimiter", 59, 0), "no delimiter|");
  EXPECT_EQ(split("line one\x1fline two", 32, 0), "line|one\x1fline two");
  EXPECT_EQ(split("", 32, 0), "|");
}

TEST(ValueParts, TaggedValuesAreFoundByTheirTag) {
  JXFieldMapEntry entry{};
  tess::copyText(entry.tag, "Tel:");
  entry.delimiter = ';';
  entry.type = 'A';
  const char* start = nullptr;
  int length = 0;
  // The last argument decides whether the tag is left out of the result: true gives "22", false
  // gives "Tel:22". Either way the value ends before its delimiter, the semicolon.
  ASSERT_EQ(JXFindTaggedValue("Fax:1;Tel:22;x", &start, &length, &entry, true), 1);
  EXPECT_EQ(std::string(start, static_cast<std::size_t>(length)), "22");
  ASSERT_EQ(JXFindTaggedValue("Fax:1;Tel:22;x", &start, &length, &entry, false), 1);
  EXPECT_EQ(std::string(start, static_cast<std::size_t>(length)), "Tel:22");
  entry.type = 'P';
  // With this flag the tag b is looked for as "<b>" in the text, and the result starts at the
  // angle bracket.
  entry.flags = kJxFieldAngleTag;
  tess::copyText(entry.tag, "b");
  ASSERT_EQ(JXFindTaggedValue("a<b>bold;", &start, &length, &entry, false), 1);
  EXPECT_EQ(std::string(start, static_cast<std::size_t>(length)), "<b>bold");
  EXPECT_EQ(JXFindTaggedValue("nothing", &start, &length, &entry, false), 0);
}

TEST(FieldMap, TheEngineRecordIsReadFromTheSideAndWithTheCharacterMapsOfTheRun) {
  JXFieldMapEntry pc = tess::sdk::entryFromDesc(fieldDesc("Surname", 'A', 21020, 1, 40, kJxFieldKey));
  JXFieldMapEntry phone = tess::sdk::entryFromDesc(fieldDesc("Name", 'A', 21020, 1, 40, kJxFieldKey));
  // Each entry is number 0 of its own side, so each names the other as its partner.
  pc.mapped = phone.mapped = 0;
  // The two maps are told apart by address alone, so their contents can stay zero.
  std::uint8_t run[256] = {}, other[256] = {};
  auto record = std::make_unique<JXEngineFieldMap>();
  std::memset(record.get(), 0, sizeof *record);
  record->block.sourceCount = record->block.targetCount = 1;
  record->block.source = &pc;
  record->block.target = &phone;
  record->block.sourceHead = record->block.targetHead = 0;
  record->outgoing = {1, nullptr, run};
  record->otherOutgoing = {1, nullptr, other};
  // The rows pair the modes crosswise: Export20 and Import30 keep the engine's source side as the
  // run's source, while Export10 and Import40 take its target side. The rows with callKind 1 use
  // the record's outgoing map, those with 0 the otherOutgoing one.
  const struct {
    std::uint8_t mode;
    std::int16_t callKind;
    const char* sourceName;
    const std::uint8_t* outgoing;
  } cases[] = {
      {kJxTransferExport20, 1, "Surname", run},
      {kJxTransferImport30, 0, "Surname", other},
      {kJxTransferExport10, 1, "Name", run},
      {kJxTransferImport40, 0, "Name", other},
  };
  for (const auto& c : cases) {
    Context context;
    context->version = 30;
    // This test saves no tables.vrb, so the map can come only from the engine's record.
    context->engineFieldMap = record.get();
    context->transferMode = c.mode;
    context->callKind = c.callKind;
    ASSERT_EQ(JXLoadFieldMap(context.get()), kJxOk) << int(c.mode);
    const JXFieldMapEntry* source = context->map.source;
    EXPECT_STREQ(source->name, c.sourceName) << int(c.mode);
    const std::uint8_t* outgoing = context->outgoingMap;
    EXPECT_EQ(outgoing, c.outgoing) << int(c.mode);
    // pc and phone are locals that the next row uses again, so freeing the context's map must
    // leave them untouched.
    JXFreeFieldMap(context.get());
    EXPECT_STREQ(pc.name, "Surname") << "the engine's arrays are its own";
  }
}
