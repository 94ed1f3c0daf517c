// Organizer files through the file library: sections, fields, the record writers of every
// kind, walking, finding, changing and deleting records, and alarms.

#include <nlohmann/json.hpp>

#include <cstring>

#include "org_file_fixture.h"

namespace tess::organizer::test {
namespace {

using orgapi::OrgDateTime;
using orgapi::OrgUniqueKey;

// The context must point to a vector of strings, since the cast is unchecked. The name is copied,
// so the list does not depend on the library's buffer. Returning 1 for each name lets the
// enumeration go on to the next.
std::int32_t __stdcall collectName(const char* name, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(name);
  return 1;
}

struct FieldSeen {
  std::string name;
  std::int32_t id;
};

// Works like collectName, but its context must be a vector of FieldSeen. The order of arrival is
// kept, because the template test compares it with the layout table.
std::int32_t __stdcall collectField(const char* name, std::int32_t id, void* context) {
  static_cast<std::vector<FieldSeen>*>(context)->push_back({name, id});
  return 1;
}

// Gives the bytes of a structure as they lie in memory, the form in which value returns a stored
// field, so the two can be compared directly.
Bytes bytesOf(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return Bytes(b, b + n);
}

// A value of each type, as a record-creating block points to it.
Bytes sampleValue(FieldType type, std::int32_t field) {
  // The field number goes into most values so that two fields of one type differ, and a writer
  // that swapped their slots would be noticed. Only its low 8 bits are kept.
  const auto small = static_cast<std::uint8_t>(field);
  switch (type) {
    case kU8Field:
      return {small};
    case kU16Field:
      return {small, 0x01};
    case kU32Field:
    case kI32Field:
      // Low byte first, field 5 gives 0x83020105. The top bit is set, so a signed field holds a
      // negative number and must come back with all four bytes intact.
      return {small, 0x01, 0x02, 0x83};
    case kTripleField:
      return {1, 2, 3, 0};
    case kDateTimeField:
      // The year takes two bytes, low byte first: 0x07D1 is 2001.
      return {0xD1, 0x07, 2, small, 4, 5, 6, 0};  // 2001-02-<field> 04:05:06
    case kMultiTextField:
      return {'a', 0, 'b', 0, 0};
    default: {
      const std::string text = "value of " + std::to_string(field);
      Bytes bytes(text.begin(), text.end());
      // value counts the terminator of a text, so the sample has to carry it too.
      bytes.push_back(0);
      return bytes;
    }
  }
}

TEST_F(OrgFileTest, TemplatesHoldEverySectionWithItsStandardFields) {
  for (const char* name : {"orgfil32.jx", "or4_file.jx"}) {
    const OrgHandle file = open(fromTemplate(name), orgapi::kOpenRead);
    ASSERT_NE(file, 0) << name;
    std::vector<std::string> sections;
    ASSERT_EQ(api_->sectionEnum(file, collectName, &sections), 1);
    EXPECT_EQ(sections, (std::vector<std::string>{"Calendar", "To Do", "Address", "Calls", "Planner",
                                                  "Notepad", "Anniversary", "__REMINDER"}));

    // Two entries more than needed, so the capacity passed in differs from the answer: with 8
    // sections, count goes in as 10 and the call must return 8.
    std::vector<orgapi::OrgSectionEntry> table(sections.size() + 2);
    auto count = static_cast<std::int32_t>(table.size());
    ASSERT_EQ(api_->sectionTable(file, table.data(), &count), static_cast<std::int32_t>(sections.size()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
      EXPECT_EQ(std::string(table[i].name), sections[i]);
      EXPECT_EQ(table[i].flags, 0u);
    }

    for (const auto& sectionName : sections) {
      const OrgHandle section = api_->sectionOpen(file, sectionName.c_str());
      ASSERT_NE(section, 0) << sectionName;
      // The layout is looked up by the kind the library reports, so the checks below compare the
      // file's fields with the table the kind selects, in number, order, name and type.
      const auto* layout = findLayout(api_->sectionKind(section));
      ASSERT_NE(layout, nullptr) << sectionName;
      EXPECT_EQ(api_->recordCount(section), 0);
      ASSERT_EQ(api_->fieldCount(section), static_cast<std::int32_t>(layout->fields.size()));
      std::vector<FieldSeen> seen;
      ASSERT_EQ(api_->fieldEnum(section, collectField, &seen), 1);
      ASSERT_EQ(seen.size(), layout->fields.size());
      for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, layout->fields[i].name);
        EXPECT_EQ(seen[i].id, static_cast<std::int32_t>(i)) << "a field's id is its place in the table";
        EXPECT_EQ(api_->fieldType(section, seen[i].id), layout->fields[i].type);
      }
      api_->sectionClose(section);
    }
    // The next round copies its template over the same path, so this file must be closed first.
    EXPECT_EQ(api_->fileClose(file), 1);
  }
}

TEST_F(OrgFileTest, EveryWriterStoresItsSlotsAndTheyOutliveTheFile) {
  const std::string path = fromTemplate();
  struct Written {
    std::string section;
    const SectionLayout* layout;
    std::uint32_t id;
  };
  // Carries the expectations from the writing half to the reading half. The layout pointers stay
  // valid because the loop below takes kSectionLayouts by reference, not by copy.
  std::vector<Written> written;

  OrgHandle file = open(path);
  ASSERT_NE(file, 0);
  for (const auto& layout : kSectionLayouts) {
    // A layout without slots has no block to fill. The older Notepad kind is written in the test
    // with several sections of a kind, further down.
    if (layout.slots.empty() || layout.kind == kOldNotepadKind) continue;
    const OrgHandle section = api_->sectionOpen(file, std::string(layout.defaultName).c_str());
    ASSERT_NE(section, 0) << layout.defaultName;
    std::vector<Bytes> values;
    std::vector<const void*> block;
    values.reserve(layout.slots.size());
    block.reserve(layout.slots.size());
    // The block carries no field numbers: entry i belongs to the field in slots[i], so values,
    // block and slots must keep the same order. The block only points into values, which must
    // therefore live until the writer returns.
    for (const auto field : layout.slots) values.push_back(sampleValue(layout.fields[field].type, field));
    for (const auto& v : values) block.push_back(v.data());

    const OrgHandle record = api_->writerFor(layout.kind)(file, section, block.data());
    ASSERT_NE(record, 0) << layout.defaultName;
    // The id is read while the record handle is still held. It is what identifies the record after
    // the file is reopened.
    written.push_back({std::string(layout.defaultName), &layout, api_->recordId(record)});
    EXPECT_NE(written.back().id, 0u);
    api_->recordRelease(record);
    api_->sectionClose(section);
  }
  // From here on no handle from the first open is used. Whatever the second half reads has been
  // through the saved file.
  ASSERT_EQ(api_->fileClose(file), 1);

  file = open(path, orgapi::kOpenRead);
  ASSERT_NE(file, 0);
  for (const auto& w : written) {
    const OrgHandle section = api_->sectionOpen(file, w.section.c_str());
    const OrgHandle record = api_->recordNext(section, orgapi::kFirstRecord);
    ASSERT_NE(record, 0) << w.section;
    EXPECT_EQ(api_->recordId(record), w.id);
    for (const auto field : w.layout->slots) {
      const auto type = w.layout->fields[field].type;
      EXPECT_EQ(value(record, field, type), sampleValue(type, field)) << w.section << " field " << field;
    }
    // The unique key is not among the values checked through the slots above. Its record part must
    // agree with the record's id, as lookups by key depend on it.
    const auto key = value(record, common_field::kUniqId, kUniqueIdField);
    ASSERT_EQ(key.size(), 8u);
    OrgUniqueKey uniq;
    std::memcpy(&uniq, key.data(), sizeof uniq);
    EXPECT_EQ(uniq.record, w.id);
    // Each section was given one record, so the walk must end right after it.
    EXPECT_EQ(api_->recordNext(section, orgapi::kNextRecord), 0);
  }
  api_->fileClose(file);
}

TEST_F(OrgFileTest, TheFileIsJsonThatAPersonCanReadAndEdit) {
  const std::string path = fromTemplate();
  OrgHandle file = open(path);
  const OrgHandle section = api_->sectionOpen(file, "Calendar");
  // Year, month, day, hour, minute and second, which the file shows as 2001-02-03 12:30:00.
  const OrgDateTime start{2001, 2, 3, 12, 30, 0, 0};
  // The library takes text in a single-byte code page, where 0xE9 is an accented e. The JSON file
  // holds the same letter in UTF-8 as the two bytes 0xC3 0xA9.
  const char* description = "Lunch at the caf\xe9";
  // Start and end share one time, and the remaining four slots are null. A null slot means no
  // value, which is why Location is missing from the file.
  const void* block[7] = {&start, &start, description};
  const OrgHandle record = api_->newCalendar(file, section, block);
  ASSERT_NE(record, 0);
  ASSERT_EQ(api_->fileClose(file), 1);
  // Checked after the close, when the save is done and its temporary file should be gone.
  EXPECT_FALSE(temporaryBeside(path));

  auto json = nlohmann::json::parse(tess::test::readFile(path));
  // Calendar is the first section of the template. This is a reference into json, so the edit made
  // through it below is part of what dump writes.
  auto& stored = json["sections"][0]["records"][0];
  EXPECT_EQ(stored["Description"], "Lunch at the caf\xc3\xa9");
  EXPECT_EQ(stored["Date Time - Sta"], "2001-02-03 12:30:00");
  EXPECT_FALSE(stored.contains("Location")) << "empty values are left out";

  stored["Description"] = "Dinner";
  // The edit is made while the file is closed, so the next open has to read it from disk.
  tess::test::writeFile(path, json.dump(1));
  file = open(path, orgapi::kOpenRead);
  const OrgHandle again = api_->recordNext(api_->sectionOpen(file, "Calendar"), orgapi::kFirstRecord);
  EXPECT_EQ(text(again, calendar_field::kDescription), "Dinner");
  EXPECT_EQ(text(again, calendar_field::kLocation), "") << "a field without a value reads as empty";
  api_->fileClose(file);
}

TEST_F(OrgFileTest, RecordsAreWalkedInOrderFoundByKeyAndDeleted) {
  const OrgHandle file = open(fromTemplate());
  const OrgHandle section = api_->sectionOpen(file, "Address");
  std::vector<std::uint32_t> ids;
  std::vector<Bytes> keys;
  for (const char* name : {"Ada", "Bea", "Cy"}) {
    // The first slot is left null and the second takes the first name; the rest of the array is
    // null as well.
    const void* block[kAddressSlots.size()] = {nullptr, name};
    const OrgHandle record = api_->newAddress(file, section, block);
    ASSERT_NE(record, 0);
    ids.push_back(api_->recordId(record));
    keys.push_back(value(record, common_field::kUniqId, kUniqueIdField));
  }

  std::vector<std::string> walked;
  // kFirstRecord starts the walk and kNextRecord continues from the section's current position. A
  // handle of 0 marks the end.
  for (OrgHandle r = api_->recordNext(section, orgapi::kFirstRecord); r;
       r = api_->recordNext(section, orgapi::kNextRecord))
    walked.push_back(text(r, address_field::kFirstName));
  EXPECT_EQ(walked, (std::vector<std::string>{"Ada", "Bea", "Cy"}));

  OrgUniqueKey key;
  // The key was kept as raw bytes, so it is copied into a structure of its own and not read
  // through a cast pointer. Index 1 is Bea, the middle record, with a neighbour on either side.
  std::memcpy(&key, keys[1].data(), sizeof key);
  const OrgHandle bea = api_->recordFind(section, &key);
  ASSERT_NE(bea, 0);
  EXPECT_EQ(api_->recordId(bea), ids[1]);
  ASSERT_NE(api_->recordDelete(bea), 0);
  EXPECT_EQ(api_->recordCount(section), 2);
  // The handle outlives its record, but reading through it gives null and the not-found error, not
  // the old value.
  EXPECT_EQ(api_->fieldGet(bea, address_field::kFirstName), nullptr);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrNotFound);
  EXPECT_EQ(api_->recordFind(section, &key), 0);
  // Shares its second part with a real key and differs in the record number, so a match on the
  // second part alone would be caught here.
  const OrgUniqueKey stranger{999, key.second};
  EXPECT_EQ(api_->recordFind(section, &stranger), 0);

  // A record of another kind's writer does not go into this section.
  const void* block[kCalendarSlots.size()] = {};
  // An all-null block is accepted for a Calendar section, as the next test shows, so the refusal
  // here comes from the section's kind and not from the values.
  EXPECT_EQ(api_->newCalendar(file, section, block), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrBadArgument);
  api_->fileClose(file);
}

TEST_F(OrgFileTest, FieldPutTakesEachTypeInItsOwnForm) {
  const OrgHandle file = open(fromTemplate());
  const OrgHandle section = api_->sectionOpen(file, "Calendar");
  // With no slot filled, the record starts without values, so what a case reads back comes from
  // its own fieldPut or from an earlier case.
  const void* block[kCalendarSlots.size()] = {};
  const OrgHandle record = api_->newCalendar(file, section, block);
  ASSERT_NE(record, 0);

  // In memory this is 34 12 00 00. A one-byte field given 4 bytes keeps the 34, and a four-byte
  // field given 2 bytes stores 34 12 and fills the rest with zeros.
  const std::uint32_t word = 0x00001234;
  const OrgDateTime when{1999, 12, 31, 23, 55, 0, 0};
  const OrgUniqueKey key{1, 2};
  // A length given for text counts characters, so 2 stores "ab" and a terminator. With kTextLength
  // the text's own end decides, which for a multi-text is the empty string after its last entry.
  // The refused cases cover a wrong length, the unique key, which cannot be set, and an unknown
  // field. The cases share one record, so their order matters.
  const struct {
    std::int32_t field;
    std::int32_t length;
    const void* input;
    Bytes stored;  // empty: refused
    std::int32_t error;
  } cases[] = {
      {calendar_field::kPenciledIn, 4, &word, {0x34}, 0},
      {calendar_field::kTakesTime, 2, &word, {0x34, 0x12, 0, 0}, 0},
      {calendar_field::kDescription, orgapi::kTextLength, "abc", {'a', 'b', 'c', 0}, 0},
      {common_field::kNotes, 2, "abc", {'a', 'b', 0}, 0},
      {common_field::kCategories, orgapi::kTextLength, "a\0b\0", {'a', 0, 'b', 0, 0}, 0},
      {calendar_field::kStart, 8, &when, bytesOf(&when, 8), 0},
      {calendar_field::kStart, 4, &when, {}, orgapi::kErrBadArgument},
      {calendar_field::kPenciledIn, 3, &word, {}, orgapi::kErrBadArgument},
      {common_field::kUniqId, 8, &key, {}, orgapi::kErrBadArgument},
      {99, 4, &word, {}, orgapi::kErrNotFound},
  };
  for (const auto& c : cases) {
    const auto type = c.field < static_cast<std::int32_t>(kCalendarFields.size())
                          ? kCalendarFields[c.field].type
                          : kU8Field;
    if (c.stored.empty()) {
      // A refused put must leave the old value as it was, which is not always empty: the start
      // time was set by the case before its refused one.
      const Bytes before = value(record, c.field, type);
      EXPECT_EQ(api_->fieldPut(record, c.field, c.length, c.input), 0) << c.field;
      // Read directly after the put, because the value call on the next line goes to the library
      // again and may change the last error.
      EXPECT_EQ(api_->lastErrorNumber(), c.error) << c.field;
      EXPECT_EQ(value(record, c.field, type), before) << c.field;
    } else {
      EXPECT_EQ(api_->fieldPut(record, c.field, c.length, c.input), 1) << c.field;
      EXPECT_EQ(value(record, c.field, type), c.stored) << c.field;
    }
  }
  api_->fileClose(file);
}

TEST_F(OrgFileTest, AnAlarmLivesInTheReminderSectionOncePerRecord) {
  namespace rf = reminder_field;
  const std::string path = fromTemplate();
  OrgHandle file = open(path);
  const OrgHandle calendar = api_->sectionOpen(file, "Calendar");
  const OrgHandle reminders = api_->sectionOpen(file, "__REMINDER");
  const void* block[kCalendarSlots.size()] = {};
  const OrgHandle record = api_->newCalendar(file, calendar, block);
  OrgUniqueKey key;
  EXPECT_EQ(api_->alarmKey(record, &key), 0) << "no alarm yet";

  const OrgDateTime at{2002, 6, 1, 9, 0, 0, 0};
  // The block points to the time and does not hold it, so the time must stay alive for both
  // inserts. The 15 is stored as the offset and the 1 after it as the before mark; the last 1 asks
  // for the alarm to be shown.
  orgapi::OrgAlarmBlock alarm{&at, 15, 1, "Bell", "Wake up", 1};
  ASSERT_EQ(api_->alarmInsert(file, record, &alarm), 1);
  // Inserting the alarm also marks the owning record, besides adding an entry to the reminder
  // section.
  EXPECT_EQ(value(record, common_field::kAlarmFlag, kU8Field), Bytes{1});
  // The key is kept for use after the reopen. Unlike a handle, it still finds its record once the
  // file has been closed.
  ASSERT_EQ(api_->alarmKey(record, &key), 1);
  ASSERT_EQ(api_->fileClose(file), 1);

  file = open(path);
  const OrgHandle reopened = api_->sectionOpen(file, "__REMINDER");
  ASSERT_EQ(api_->recordCount(reopened), 1);
  const OrgHandle entry = api_->recordFind(reopened, &key);
  ASSERT_NE(entry, 0);
  EXPECT_EQ(value(entry, rf::kTime, kDateTimeField), bytesOf(&at, 8));
  EXPECT_EQ(value(entry, rf::kHidden, kU8Field), Bytes{0}) << "shown alarms are stored as not hidden";
  EXPECT_EQ(value(entry, rf::kOffset, kU16Field), (Bytes{15, 0}));
  EXPECT_EQ(value(entry, rf::kBefore, kU16Field), (Bytes{1, 0}));
  EXPECT_EQ(text(entry, rf::kSound), "Bell");
  EXPECT_EQ(text(entry, rf::kMessage), "Wake up");

  // A second alarm replaces the first; deleting the record takes its alarm along.
  const OrgHandle owner = api_->recordNext(api_->sectionOpen(file, "Calendar"), orgapi::kFirstRecord);
  // The stored flag is the opposite of this one: 0 here must read back as hidden 1.
  alarm.fDisplay = 0;
  ASSERT_EQ(api_->alarmInsert(file, owner, &alarm), 1);
  // Still one entry after the second insert, so the first alarm was replaced and not joined by
  // another.
  EXPECT_EQ(api_->recordCount(reopened), 1);
  OrgUniqueKey second;
  // The key is asked for again, so the check does not assume that the replacement kept the first
  // alarm's key.
  ASSERT_EQ(api_->alarmKey(owner, &second), 1);
  EXPECT_EQ(value(api_->recordFind(reopened, &second), rf::kHidden, kU8Field), Bytes{1});
  ASSERT_EQ(api_->recordDelete(owner), 1);
  // The reminder section was not touched directly. It is empty because deleting the owner removed
  // its alarm.
  EXPECT_EQ(api_->recordCount(reopened), 0);
  (void)reminders;
  api_->fileClose(file);
}

TEST_F(OrgFileTest, AFileMayHoldSeveralSectionsOfAKindAndHideSome) {
  // Two sections share the Address kind, 1024, and differ in name, flags and records. The last
  // one, of kind 1280, is the older Notepad and has no records entry at all, so it must open as an
  // empty section.
  const std::string path = fileWith(R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 7,
    "sections": [
      {"name": "Business", "kind": 1024, "records": [{"id": 1, "__UniqID": [1, 7], "First Name": "Ada"}]},
      {"name": "Private", "kind": 1024, "flags": 8, "records": [{"id": 2, "__UniqID": [2, 7], "First Name": "Bo"}]},
      {"name": "Old notes", "kind": 1280}]})");
  const OrgHandle file = open(path);
  ASSERT_NE(file, 0);
  std::vector<orgapi::OrgSectionEntry> table(3);
  std::int32_t count = 3;
  ASSERT_EQ(api_->sectionTable(file, table.data(), &count), 3);
  EXPECT_EQ(table[0].flags, 0u);
  // The 8 in the JSON comes back as the hidden flag, while the first section, which gives no
  // flags, reads as 0.
  EXPECT_EQ(table[1].flags, orgapi::kSectionHidden);

  // Hiding affects only the flag: the hidden section still opens by name and gives its record.
  // Each must return its own record, so sections are told apart by name and not by kind.
  for (const auto& [name, first] : {std::pair{"Business", "Ada"}, std::pair{"Private", "Bo"}}) {
    const OrgHandle section = api_->sectionOpen(file, name);
    EXPECT_EQ(api_->sectionKind(section), kAddressKind);
    EXPECT_EQ(api_->recordCount(section), 1);
    EXPECT_EQ(text(api_->recordNext(section, orgapi::kFirstRecord), address_field::kFirstName), first);
  }
  // Only the title is given; the other slots are null, as in the blocks above.
  const void* block[kNotepadSlots.size()] = {"Title"};
  const OrgHandle notes = api_->sectionOpen(file, "Old notes");
  EXPECT_NE(api_->newNotepad(file, notes, block), 0) << "the Notepad writer takes the older kind too";
  // An unknown name gives handle 0 and the not-found error. The error is read before any other
  // call can replace it.
  EXPECT_EQ(api_->sectionOpen(file, "Nowhere"), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrNotFound);
  api_->fileClose(file);
}

}  // namespace
}  // namespace tess::organizer::test
