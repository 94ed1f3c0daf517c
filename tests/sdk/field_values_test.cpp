// Getting and putting values by name through the JXTIF32 stand-in.
#include "sdk/fields/field_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/subtype_suffix.h"
#include "sdk/support/option_file.h"
#include "support/test_env.h"

using tess::test::binDir;
using tess::test::readFile;
using tess::test::testDir;

namespace {

// Makes an entry that stands alone: -1 in next and previous ends the chain on both sides, so the
// caller has to link it. The mapped argument is the index of the partner on the other side.
JXFieldMapEntry entry(const char* name, std::int16_t part, std::int16_t delimiter, std::int16_t mapped,
                      std::uint32_t flags = 0) {
  JXFieldMapEntry e;
  std::memset(&e, 0, sizeof e);
  tess::copyText(e.name, name);
  e.part = part;
  e.type = 'A';
  e.maxLength = 64;
  e.delimiter = delimiter;
  e.flags = flags;
  e.mapped = mapped;
  e.next = e.previous = -1;
  return e;
}

// Source side (the engine's): Last, First, Middle, Note. Target side (the application's): a
// three-part Name and a Note joined with line breaks.
struct EngineRun {
  std::unique_ptr<JXEnvContext> context = std::make_unique<JXEnvContext>();
  // The context's map points straight into these arrays, so an EngineRun must stay where it was
  // built and must outlive every use of its context.
  JXFieldMapEntry source[4], target[4];
  HMODULE library = nullptr;
  EngineRun() {
    JXOptSetDir((testDir().string() + "\\").c_str());
    std::memset(context.get(), 0, sizeof *context);
    source[0] = entry("Last", 1, 0, 0);
    source[1] = entry("First", 1, 0, 1);
    source[2] = entry("Middle", 1, 0, 2);
    source[3] = entry("Note", 1, 0, 3, kJxFieldJoinWithLineBreak);
    // 44 is a comma and 32 a space: the separators that follow the first and second parts when
    // Name is put together. The last part has none.
    target[0] = entry("Name", 1, 44, 0);
    target[1] = entry("Name", 2, 32, 1);
    target[2] = entry("Name", 3, 0, 2);
    target[3] = entry("Note", 1, 0, 3, kJxFieldJoinWithLineBreak);
    // Links both sides into chains running 0 to 3. The first previous and the last next keep the
    // -1 from entry().
    for (int i = 0; i < 3; ++i) {
      source[i].next = static_cast<std::int16_t>(i + 1);
      target[i].next = static_cast<std::int16_t>(i + 1);
      source[i + 1].previous = static_cast<std::int16_t>(i);
      target[i + 1].previous = static_cast<std::int16_t>(i);
    }
    context->map.source = source;
    context->map.target = target;
    context->map.sourceCount = context->map.targetCount = 4;
    context->map.sourceHead = context->map.targetHead = 0;
    context->fieldListSide = 1;
    context->transferMode = kJxTransferExport10;
    // AnOverlongPutIsCutAndLogged looks for its message in OtTrace.log, so the log has to be on.
    context->sessionLogOn = 1;
    tess::copyText(context->lineBreak, "\r\n");
    // Windows counts the loads of a library, so tests with two or three EngineRun objects share
    // one loaded copy, and it stays until the last of them has called FreeLibrary.
    library = LoadLibraryA((binDir() / "JXTIF32.DLL").string().c_str());
    context->interfaceLibrary = library;
  }
  ~EngineRun() { FreeLibrary(library); }
  JXEnvContext* get() { return context.get(); }
  // Stores one engine record and makes it current.
  void record(std::initializer_list<std::pair<const char*, std::string>> fields) {
    // The order matters: start a record, fill it, put it into the store, then move to it, because
    // JXFldGet reads the current record. Positions count from zero, so the newest is count - 1.
    JXTIFInitRecord(get());
    for (const auto& [name, value] : fields)
      JXTIFPutField(get(), reinterpret_cast<JXWord>(name), reinterpret_cast<JXWord>(value.data()),
                    static_cast<JXWord>(value.size()));
    JXTIFPutRecord(get());
    std::int32_t count = 0;  // the stand-in's store is shared by the process: take the newest
    JXTIFHowManyRecords(get(), reinterpret_cast<JXWord>(&count));
    JXTIFGotoRecord(get(), count - 1);
  }
  // The length works both ways: it goes in as the size of the buffer and comes back as the length
  // of the value. A negative length is taken as 0 before the cast, which would otherwise turn it
  // into a huge count.
  std::pair<JXStatus, std::string> get(const char* name, std::int32_t size = 64) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    std::int32_t length = size;
    const JXStatus status = JXFldGet(get(), name, buffer.data(), &length);
    return {status, buffer.substr(0, static_cast<std::size_t>(std::max(length, 0)))};
  }
};

}  // namespace

TEST(FieldValues, APartsFieldJoinsItsPartsAndDropsATrailingSeparator) {
  EngineRun run;
  run.record({{"Last", "Lee"}, {"First", "Ann"}, {"Middle", "Q"}});
  EXPECT_EQ(run.get("Name"), std::make_pair(kJxOk, std::string("Lee, Ann Q")));
  EngineRun empty;
  empty.record({{"Last", "Lee"}, {"First", "Ann"}, {"Middle", ""}});
  // With an empty Middle the space after Ann would be left at the end, so it is dropped and the
  // result is "Lee, Ann".
  EXPECT_EQ(empty.get("Name"), std::make_pair(kJxOk, std::string("Lee, Ann")));
  EXPECT_EQ(empty.get("Fax").first, kJxFieldNameNotFound);
}

TEST(FieldValues, APartMarkedNotToBeMappedGivesNoValue) {
  EngineRun run;
  // Only the first part is marked, and Last is the only value stored. An unmarked part would give
  // "Lee"; the marked one gives nothing, and the status says so.
  run.target[0].mapped = kJxNotToBeMapped;
  run.record({{"Last", "Lee"}});
  EXPECT_EQ(run.get("Name"), std::make_pair(kJxNoData, std::string()));
}

TEST(FieldValues, LineBreaksTravelAsTheMarkAndComeBack) {
  EngineRun run;
  ASSERT_EQ(JXFldPut(run.get(), "Note", "one\r\ntwo", 8), kJxOk);
  JXTIFPutRecord(run.get());
  JXTIFClose(run.get());
  EXPECT_NE(readFile(testDir() / "jxtif32_store.json").find("one\\u001ftwo"), std::string::npos);
  JXTIFSetPositionAboveTopRecord(run.get());
  JXTIFReadNextRecord(run.get());
  EXPECT_EQ(run.get("Note"), std::make_pair(kJxOk, std::string("one\r\ntwo")));
}

TEST(FieldValues, AnOverlongPutIsCutAndLogged) {
  EngineRun run;
  const std::string big(40000, 'v');
  // Cutting the value does not fail the put. The caller gets kJxOk, and only the log tells of the
  // loss.
  ASSERT_EQ(JXFldPut(run.get(), "Note", big.data(), static_cast<std::int32_t>(big.size())), kJxOk);
  JXTIFPutRecord(run.get());
  JXTIFSetPositionAboveTopRecord(run.get());
  JXTIFReadNextRecord(run.get());
  // The buffer is larger than the 40000 characters given, so the 32000 found below is the stored
  // length and not a cut made while reading.
  std::string value(40001, '\0');
  std::int32_t length = 40001;
  JXTIFGetAndCopyField(run.get(), reinterpret_cast<JXWord>("Note"), 3, reinterpret_cast<JXWord>(&length),
                       reinterpret_cast<JXWord>(value.data()));
  EXPECT_EQ(length, 32000);
  const std::string log = readFile(testDir() / "OtTrace.log");
  EXPECT_NE(log.find("Error Note.40000.4010 at FLDPUT"), std::string::npos) << log;
}

TEST(FieldValues, SpecialFieldsAreReadAsTheyAre) {
  EngineRun run;
  run.record({{"_subType", "37"}});
  // _subType is in neither field list and is still found. A size of 2 holds one character and the
  // terminator, so "37" comes back as "3".
  EXPECT_EQ(run.get("_subType", 2), std::make_pair(kJxValueTruncated, std::string("3")));
  EXPECT_EQ(run.get("_subType"), std::make_pair(kJxOk, std::string("37")));
}

TEST(FieldValues, ARecordKeepsAtMostTenDistinctWarnings) {
  EngineRun run;
  JXRecAddWarning(run.get(), "Name", kJxValueTruncated);
  JXRecAddWarning(run.get(), "Name", kJxValueTruncated);
  for (int i = 0; i < 12; ++i)
    JXRecAddWarning(run.get(), ("F" + std::to_string(i)).c_str(), kJxInvalidSourceData);
  const std::int16_t warnings = run.context->recordWarningCount;
  // The repeated Name warning takes one place, which leaves nine for the twelve F fields: F0 to F8
  // are kept and the last three are dropped.
  EXPECT_EQ(warnings, 10);
  const std::int16_t first = run.context->warnings[0].message, second = run.context->warnings[1].message;
  EXPECT_EQ(first, kJxValueTruncated);
  EXPECT_EQ(second, kJxInvalidSourceData) << "the same field and number are kept once";
  // Only the two kJxValueTruncated reports are counted here. The twelve for invalid source data
  // are not.
  const std::int32_t changed = run.context->changedValueWarnings;
  EXPECT_EQ(changed, 2) << "every report counts, kept or not";
}

TEST(FieldValues, AnAlarmLeadCountsBackFromItsStartTime) {
  EngineRun run;
  // Engine side: Start (T) and Alarm (T). Application side: Start (T) and Lead (N, minutes
  // before the start: its pair index -1 names the first entry, counting the other way).
  run.source[0] = entry("Start", 1, 0, 0);
  run.source[0].type = 'T';
  run.source[1] = entry("Alarm", 1, 0, 1);
  run.source[1].type = 'T';
  run.target[0] = entry("Start", 1, 0, 0);
  run.target[0].type = 'T';
  run.target[1] = entry("Lead", 1, 0, 1);
  run.target[1].type = 'N';
  run.target[1].pairedPart = -1;
  // entry() has reset the links of the entries it replaced, so the two-entry chain is joined again
  // by hand. The counts drop to 2 to keep the constructor's entries 2 and 3 out of the map.
  run.source[0].next = run.target[0].next = 1;
  run.source[1].previous = run.target[1].previous = 0;
  run.context->map.sourceCount = run.context->map.targetCount = 2;
  run.record({{"Start", "1000"}, {"Alarm", "0945"}});
  // From 0945 to 1000 is 15 minutes. Start itself still reads as a plain time.
  EXPECT_EQ(run.get("Lead"), std::make_pair(kJxOk, std::string("15")));
  EXPECT_EQ(run.get("Start"), std::make_pair(kJxOk, std::string("1000")));
}

TEST(SubtypeSuffix, IsAppendedWithinTheLimitAndFoundAgain) {
  EngineRun run;
  // The limit includes the terminator. With 8 there is room for 7 characters, and " {12}" needs 5,
  // so Lunch is cut to "Lu": the text gives way, not the suffix. A text of one letter gets its
  // suffix without a space.
  const struct {
    const char* text;
    std::int32_t limit;
    const char* result;
    JXStatus status;
  } appends[] = {
      {"Lunch", 64, "Lunch {12}", kJxOk},
      {"L", 64, "L{12}", kJxOk},
      {"Lunch", 8, "Lu {12}", kJxValueTruncated},
  };
  for (const auto& a : appends) {
    // The pointer is passed by address and read again afterwards, since the longer result cannot
    // be in the literal it started from.
    char* text = const_cast<char*>(a.text);
    std::int32_t length = static_cast<std::int32_t>(std::strlen(a.text));
    EXPECT_EQ(JXSubtypeAppend(run.get(), a.limit, &length, &text, "12"), a.status) << a.text;
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), a.result);
  }
  // The position is where the text proper ends: 5 for "Lunch {12}", before the space, or the full
  // length when no suffix is found. Spaces after the brace are allowed, but missing or non-digit
  // contents, a missing space before the brace or more text after it mean there is no suffix.
  const struct {
    const char* text;
    const char* digits;
    std::int32_t position;
  } strips[] = {
      {"Lunch {12}", "12", 5}, {"Lunch {12}  ", "12", 5}, {"{7}", "7", 0},          {"Lunch{12}", "", 9},
      {"Lunch {}", "", 8},     {"Lunch {1x}", "", 10},    {"Lunch {12} x", "", 12},
  };
  for (const auto& s : strips) {
    char* text = const_cast<char*>(s.text);
    // Filled beforehand to show that the digits are emptied when there is no suffix. The status is
    // kJxOk in both cases.
    char digits[20] = "junk";
    std::int32_t position = -1;
    EXPECT_EQ(JXSubtypeStrip(run.get(), &text, &position, 0, digits), kJxOk);
    EXPECT_STREQ(digits, s.digits) << s.text;
    EXPECT_EQ(position, s.position) << s.text;
  }
  JXSubtypeFree(run.get());
}

TEST(SubtypeSuffix, TravelsOutOnAGetAndComesBackAsTheSubtypeOnAPut) {
  EngineRun run;
  run.context->version = 21;
  run.target[3].flags |= kJxFieldSubtypeSuffix;
  run.source[3].flags |= kJxFieldSubtypeSuffix;
  run.record({{"Note", "Lunch"}, {"_subType", "12"}});
  EXPECT_EQ(run.get("Note"), std::make_pair(kJxOk, std::string("Lunch {12}")));
  // The same cut as in the append test: a size of 8 shortens the text and keeps the suffix whole.
  EXPECT_EQ(run.get("Note", 8), std::make_pair(kJxValueTruncated, std::string("Lu {12}")));
  EngineRun plain;
  plain.context->version = 21;
  plain.target[3].flags |= kJxFieldSubtypeSuffix;
  plain.source[3].flags |= kJxFieldSubtypeSuffix;
  plain.record({{"Note", "Lunch"}, {"_subType", "0"}});
  EXPECT_EQ(plain.get("Note"), std::make_pair(kJxOk, std::string("Lunch"))) << "subtype 0 adds nothing";

  EngineRun put;
  put.context->version = 21;
  put.target[3].flags |= kJxFieldSubtypeSuffix;
  put.source[3].flags |= kJxFieldSubtypeSuffix;
  JXTIFInitRecord(put.get());
  ASSERT_EQ(JXFldPut(put.get(), "Note", "Dinner {7}", 10), kJxOk);
  JXTIFPutRecord(put.get());
  JXTIFSetPositionAboveTopRecord(put.get());
  std::int32_t count = 0;
  JXTIFHowManyRecords(put.get(), reinterpret_cast<JXWord>(&count));
  JXTIFGotoRecord(put.get(), count - 1);
  EXPECT_EQ(put.get("_subType"), std::make_pair(kJxOk, std::string("7")));
  // With the flags still set, the get would add the suffix again from the stored subtype. Clearing
  // them shows that the note itself was stored as "Dinner".
  put.target[3].flags &= ~kJxFieldSubtypeSuffix;
  put.source[3].flags &= ~kJxFieldSubtypeSuffix;
  EXPECT_EQ(put.get("Note"), std::make_pair(kJxOk, std::string("Dinner")));
}

TEST(FieldValues, PartsAreReadThroughTheContextsValueBuffer) {
  EngineRun run;
  run.record({{"Last", "Lee"}, {"First", "Ann"}});
  EXPECT_EQ(run.get("Name", 4096).first, kJxOk);
  const std::uint16_t size = run.context->valueBufferSize;
  const char* buffer = run.context->valueBuffer;
  // The context's buffer has grown to at least the size the caller asked for.
  EXPECT_GE(size, 4096);
  EXPECT_NE(buffer, nullptr);
  // get() has already allocated a string of this size, so the refusal comes from the limit on the
  // context's buffer.
  EXPECT_EQ(run.get("Name", kJxMaxFieldValueBuffer + 1).first, kJxNoMemory);
}
