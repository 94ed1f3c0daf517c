// Stored user filters in a real filter file, and the session's filter over an engine context.

#include "sdk/filter/user_filter.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/bounded_text.h"
#include "base/byte_writer.h"
#include "filter_file_support.h"
#include "filter_test_support.h"
#include "sdk/support/error_log.h"
#include "sdk/tables/data_file.h"
#include "support/test_env.h"

namespace tess::sdk {
namespace {

using namespace std::string_literals;
using testing::condition;

// Reads a slot's block through a read-only handle of its own, so tests can compare the bytes on
// disk before and after a Load.
std::string storedBlock(std::int32_t slot) {
  DataFile df;
  EXPECT_EQ(DfOpen(filterFile().c_str(), &df, kDfReadOnlyMode), kDfOk);
  const auto offset = DfSlotOffset(&df, slot);
  std::string data(DfGetLength(&df, offset), '\0');
  DfReadBlock(&df, offset, data.data(), static_cast<std::uint32_t>(data.size()));
  DfClose(&df);
  return data;
}

std::string unversioned(const std::string& name, const std::string& expression2) {
  // The layout without signature or version: 64 characters of name, two numbers of three decimal
  // digits, one digit, then the two expressions with their lengths. The name must not exceed 64
  // characters, as the subtraction is unsigned and would wrap.
  return name + std::string(64 - name.size(), ' ') + "001002" + "1" + lengthOf(kRows) + kRows +
         lengthOf(expression2) + expression2;
}

std::string text(const std::string& s) { return condition(kTermText, kTermCompare, kTermText, s); }

std::string errorLogText() {
  std::ifstream in(JXUTGetLogFilePath(), std::ios::binary);
  std::stringstream all;
  // If there is no log file yet, nothing is inserted and the result is an empty text.
  all << in.rdbuf();
  return all.str();
}

TEST(UserFilterLoad, AnOldRecordIsUpgradedAndWrittenBack) {
  const auto e2 = text("[Name] EQ Bob");
  writeFilterFile({unversioned("Friends", e2)});
  CJXUserFilter filter(0, filterFile());
  std::string out;
  ASSERT_EQ(filter.Load(out, true), 1);
  EXPECT_EQ(filter.name(), "Friends");
  EXPECT_EQ(filter.expression2(), e2);
  EXPECT_EQ(filter.a(), 1);
  EXPECT_EQ(filter.b(), 2);
  EXPECT_EQ(filter.c(), -1);  // ffff
  // With `true`, `out` receives both expressions with their lengths. The first is 34 long: 24
  // zeros put in front by the upgrade and the 10 characters of the row.
  EXPECT_EQ(out, "0034" + std::string(24, '0') + kRows + lengthOf(e2) + e2);

  const auto block = storedBlock(0);
  // The upgraded form has reached the disk: signature, then 0x403 with its low byte first.
  EXPECT_EQ(block.substr(0, 6), "\x99\xAA\x0B\xF0\x03\x04"s);
  CJXUserFilter again(0, filterFile());
  ASSERT_EQ(again.Load(out, false), 1);
  // With `false`, only expression 1 is handed out, here without its length.
  EXPECT_EQ(out, std::string(24, '0') + kRows);
  EXPECT_EQ(storedBlock(0), block);  // already current: left as it is
}

TEST(UserFilterLoad, ALaterVersionIsNotRead) {
  auto record = record403("Later", text("[Name] EQ Bob"));
  // Byte 4 is the low byte of the version, so 0x403 becomes 0x404.
  record[4] = 0x04;
  writeFilterFile({record});
  const auto before = storedBlock(0);
  CJXUserFilter filter(0, filterFile());
  std::string out;
  EXPECT_EQ(filter.Load(out, true), 0);
  const auto log = errorLogText();
  // The log shows the signature bytes 99 AA 0B F0 read as one little-endian number, followed by
  // the version.
  EXPECT_TRUE(log.find("Error in ConvertRecord [f00baa99] [404]") != std::string::npos) << log;
  // A record that cannot be understood must not be overwritten.
  EXPECT_EQ(storedBlock(0), before);
}

TEST(UserFilterLoad, ADamagedOldRecordIsNeitherReadNorWrittenBack) {
  auto record = unversioned("Broken", text("[Name] EQ Bob"));
  // 64 characters of name, 6 of numbers and 1 digit come first, so index 71 is the first digit of
  // the length.
  record[71] = 'x';  // in the length of expression 1
  writeFilterFile({record});
  const auto before = storedBlock(0);
  std::string out;
  EXPECT_EQ(CJXUserFilter(0, filterFile()).Load(out, true), 0);
  const auto log = errorLogText();
  EXPECT_TRUE(log.find("Error in ConvertExpr401To402") != std::string::npos) << log;
  EXPECT_EQ(storedBlock(0), before);
}

TEST(UserFilterLoad, MissingRecordsAndFiles) {
  writeFilterFile({record403("One", text("[A] EQ 1"))});
  std::string out;
  // The file has a single record in slot 0, so slot 1 is past its end. This and an absent file
  // both give 0.
  EXPECT_EQ(CJXUserFilter(1, filterFile()).Load(out, true), 0);
  EXPECT_EQ(CJXUserFilter(0, filterFile() + ".none").Load(out, true), 0);
}

// An engine context with a filter object and a small field map.
struct Session {
  // The context holds plain pointers to the members below, so it is good only as long as this
  // Session lives.
  std::unique_ptr<JXEnvContext> ctx = std::make_unique<JXEnvContext>();
  CJXFilter filter{};
  JXFieldMapEntry source[3]{};
  JXFieldMapEntry target[3]{};

  static void entry(JXFieldMapEntry& e, const char* name, const char* label, std::int32_t code,
                    std::int16_t next) {
    copyText(e.name, name);
    copyText(e.label, label);
    e.code = code;
    // `next` is the index of the following entry, and -1 ends the chain. The target entries run 0,
    // 1, 2.
    e.next = next;
    e.mapped = 0;
  }

  Session() {
    // Clears the context before the fields a test needs are set; fields not named below stay zero.
    std::memset(ctx.get(), 0, sizeof *ctx);
    ctx->filter = &filter;
    ctx->userFilterId = 0;
    ctx->transferMode = kJxTransferExport20;
    filter.compilable = 1;
    copyText(filter.path, filterFile());
    entry(target[0], "Subject", "Title", 100, 1);
    entry(target[1], "Importance", "Priority", 17380, 2);
    entry(target[2], "Private", "Confidential", 17360, -1);
    // The source side also has a "Title", but under the name "Name". A filter bound to the wrong
    // side would ask for a field the getter does not have and reject "Bob".
    entry(source[0], "Name", "Title", 100, -1);
    ctx->map.targetCount = 3;
    ctx->map.target = target;
    ctx->map.sourceCount = 1;
    ctx->map.source = source;
    ctx->filterSide = 1;  // names the target side
  }
  // Runs also after a test's own JXFilterFree and after a JXFilterInit that failed or was never
  // called, so freeing must cope with a context that has nothing loaded.
  ~Session() { JXFilterFree(ctx.get()); }
};

// The getter is a plain function pointer and can capture nothing, so the current record's values
// are kept in a global. Each test sets them before it evaluates.
std::map<std::string, std::string> gValues;

JXStatus fakeGetter(JXEnvContext*, const char* name, char* buffer, std::int32_t* size) {
  const auto it = gValues.find(name);
  if (it == gValues.end()) return kJxNoData;
  // On entry `*size` is the room in the buffer, on return the length copied. A longer value is cut
  // without an error, and no terminating zero is written.
  const auto length = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(*size));
  std::memcpy(buffer, it->second.data(), length);
  *size = static_cast<std::int32_t>(length);
  return kJxOk;
}

TEST(UserFilterSession, BindsEvaluatesAndRejects) {
  writeFilterFile({record403("Bobs", text("[Title] EQ Bob"))});
  Session s;
  ASSERT_EQ(JXFilterInit(s.ctx.get()), kJxOk);
  // The braces copy the packed member into an int, because the macro takes its arguments by
  // reference.
  EXPECT_EQ(int{s.ctx->userFilterLoaded}, 1);

  const struct {
    const char* subject;
    int rejected;
  } records[] = {{"Bob", 0}, {"Ann", 1}, {"bob", 0}};
  for (const auto& [subject, rejected] : records) {
    gValues = {{"Subject", subject}};
    ASSERT_EQ(JXFilterEvaluateWith(s.ctx.get(), fakeGetter), kJxOk);
    EXPECT_EQ(int{s.ctx->filterRejected}, rejected) << subject;
  }
  // The filter stays loaded, yet "Ann", rejected in the loop above, now passes.
  s.ctx->userFilterState = 2;  // the filter is off
  gValues = {{"Subject", "Ann"}};
  ASSERT_EQ(JXFilterEvaluateWith(s.ctx.get(), fakeGetter), kJxOk);
  EXPECT_EQ(int{s.ctx->filterRejected}, 0);

  JXFilterFree(s.ctx.get());
  EXPECT_EQ(int{s.ctx->userFilterLoaded}, 0);
  // Switches the filter on again, so that the next call really needs the freed filter; it fails
  // instead of letting the record through.
  s.ctx->userFilterState = 0;
  EXPECT_EQ(JXFilterEvaluateWith(s.ctx.get(), fakeGetter), kJxRuleFailed);
}

TEST(UserFilterSession, PriorityValuesOfTheFilterApplication) {
  writeFilterFile({record403("Urgent", text("[Priority] EQ 0"))});
  Session s;
  // With this kind the binding swaps priorities 0 and 2. The stored "EQ 0" therefore matches a
  // record whose Importance is "2".
  s.ctx->filterBindingKind = 108;
  ASSERT_EQ(JXFilterInit(s.ctx.get()), kJxOk);
  gValues = {{"Importance", "2"}};
  ASSERT_EQ(JXFilterEvaluateWith(s.ctx.get(), fakeGetter), kJxOk);
  EXPECT_EQ(int{s.ctx->filterRejected}, 0);
}

TEST(UserFilterSession, AConfidentialFieldIsMarkedInExportMode10) {
  writeFilterFile({record403("Secret", text("[Confidential] EQ 1"))});
  Session s;
  s.ctx->transferMode = kJxTransferExport10;
  // The same 0 would name the source side in the mode that Session sets up. [Confidential] exists
  // only among the target entries, so binding to the source would fail.
  s.ctx->filterSide = 0;  // the target side is the opposite one
  ASSERT_EQ(JXFilterInit(s.ctx.get()), kJxOk);
  const std::uint32_t flags = s.ctx->optionFlags;  // a packed member, copied
  EXPECT_TRUE(flags & kJxOptionFilterSetUp);
}

TEST(UserFilterSession, SetUpFailures) {
  writeFilterFile({record403("Nope", text("[Unknown] EQ 1"))});
  Session unknownName;
  EXPECT_EQ(JXFilterInit(unknownName.ctx.get()), kJxRuleFailed);
  // A filter that loads but cannot be bound must not count as loaded.
  EXPECT_EQ(int{unknownName.ctx->userFilterLoaded}, 0);

  Session missing;
  // The file has only slot 0, so the failure comes from loading and has a different status from
  // that of an unknown name.
  missing.ctx->userFilterId = 5;
  EXPECT_EQ(JXFilterInit(missing.ctx.get()), kJxCannotApplyFilter);

  Session notCompilable;
  notCompilable.filter.compilable = 0;
  EXPECT_EQ(JXFilterInit(notCompilable.ctx.get()), kJxCannotApplyFilter);

  Session badPhase;
  badPhase.ctx->transferMode = kJxTransferImport40;
  EXPECT_EQ(JXFilterInit(badPhase.ctx.get()), kJxRuleFailed);
  // The stored filter's unknown name would give kJxRuleFailed as well; the log text proves that
  // the transfer mode was the cause.
  const auto log = errorLogText();
  EXPECT_TRUE(log.find("Invalid PHASE for this operation") != std::string::npos) << log;
}

TEST(UserFilterSession, ExternalNames) {
  Session s;
  char out[64];
  // The lookup ignores case and returns the label, with no filter set up beforehand.
  EXPECT_EQ(JXFldExtName(s.ctx.get(), "importance", out, sizeof out), 0);
  EXPECT_STREQ(out, "Priority");
  EXPECT_EQ(JXFldExtName(s.ctx.get(), "Nothing", out, sizeof out), -1);
  // An entry with `mapped` at -1 is passed over, though its name still matches.
  s.target[2].mapped = -1;
  EXPECT_EQ(JXFldExtName(s.ctx.get(), "Private", out, sizeof out), -1);
}

}  // namespace
}  // namespace tess::sdk
