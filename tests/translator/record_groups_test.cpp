// Record groups on an export: a data source that delivers its records in groups ends each group
// and begins the next one between two reads, and begins a group again after the end of input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/driver/jx_driver.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/cjx_rec.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/transfer_status.h"

// This program drives the transfer driver itself: the drivers' create function is never called.
const JXCreateFunction JXTranslatorCreate = nullptr;

namespace {

// Reads its answers from a script and writes down every call that concerns groups.
class GroupedSource : public CJXData {
 public:
  GroupedSource(std::vector<JXStatus> reads, std::int32_t groups)
      : reads_(std::move(reads)), groups_(groups) {}

  JXStatus ReadNextRecord(JXEnvContext*, JXTransState*) override {
    const JXStatus answer = next_ < reads_.size() ? reads_[next_++] : kJxEndOfFile;
    calls.push_back("Read " + std::to_string(answer));
    return answer;
  }
  JXStatus EndRead(JXEnvContext*, JXTransState*) override {
    calls.push_back("EndRead");
    return kJxOk;
  }
  JXStatus BeginRecordGroup(JXEnvContext*, JXTransState*) override {
    calls.push_back("Begin");
    return ++begins == failingBegin ? kJxCannotReadRecord : kJxOk;
  }
  JXStatus EndRecordGroup(JXEnvContext*, JXTransState*) override {
    calls.push_back("End");
    return kJxOk;
  }
  std::int32_t GetGroupCount() override { return groups_; }

  JXStatus Open(JXEnvContext*, JXTransState*, int) override { return kJxOk; }
  JXStatus Close(JXEnvContext*, JXTransState*) override { return kJxOk; }
  JXStatus PrepareFile(JXEnvContext*, JXTransState*) override { return kJxOk; }
  JXStatus CountRecords(JXEnvContext*, JXTransState*) override { return kJxOk; }
  JXStatus BeginWrite(JXEnvContext*, JXTransState*, std::int16_t, std::int32_t) override { return kJxOk; }
  JXStatus EndWrite(JXEnvContext*, JXTransState*, std::int16_t, std::int32_t) override { return kJxOk; }
  JXStatus DeleteRecord(JXEnvContext*, JXTransState*) override { return kJxOk; }
  JXStatus GetField(JXEnvContext*, JXTransState*, CJXField*) override { return kJxOk; }
  JXStatus PutField(JXEnvContext*, JXTransState*, CJXField*) override { return kJxOk; }

  std::vector<std::string> calls;
  int begins = 0;
  int failingBegin = 0;  // the Begin that fails, counted from 1; 0 none

 private:
  std::vector<JXStatus> reads_;
  std::size_t next_ = 0;
  std::int32_t groups_;
};

// A driver over the source with an empty field array, as an export drives it.
struct GroupedExport {
  explicit GroupedExport(GroupedSource& source) : ctx(std::make_unique<JXEnvContext>()) {
    JXTransStateInit(&st);
    st.pData = &source;
    st.pFields = &fields;
    rec = std::make_unique<CJXRec>(&st);
    st.pRec = rec.get();
    driver.state = &st;
  }
  // ExportRecord until the end of input: the result of each call.
  std::vector<JXStatus> exportAll() {
    std::vector<JXStatus> results;
    for (int i = 0; i < 10; ++i) {
      results.push_back(driver.ExportRecord(ctx.get()));
      if (results.back() != kJxOk) break;
    }
    return results;
  }

  std::unique_ptr<JXEnvContext> ctx;
  JXTransState st{};
  CJXFA fields;
  std::unique_ptr<CJXRec> rec;
  CJXTrans driver;
};

constexpr JXStatus kGroupEnd = kJxEndOfFolder;

}  // namespace

TEST(RecordGroups, ABoundaryEndsOneGroupAndBeginsTheNextBeforeReadingOn) {
  const struct {
    std::int32_t groups;
    std::vector<std::string> calls;
  } cases[] = {
      // With one group the record before the boundary has been ended already.
      {1,
       {"Begin", "Read 0", "EndRead", "Read 4241", "End", "Begin", "Read 0", "EndRead", "Read 4006", "End"}},
      {2,
       {"Begin", "Read 0", "EndRead", "Read 4241", "EndRead", "End", "Begin", "Read 0", "EndRead",
        "Read 4006", "End"}},
  };
  for (const auto& [groups, calls] : cases) {
    GroupedSource source({kJxOk, kGroupEnd, kJxOk, kJxEndOfFile}, groups);
    GroupedExport run(source);
    EXPECT_EQ(run.exportAll(), (std::vector<JXStatus>{kJxOk, kJxOk, kJxEndOfFile})) << groups;
    EXPECT_EQ(source.calls, calls) << groups;
  }
}

TEST(RecordGroups, AGroupIsBegunAgainAfterTheEndOfInput) {
  GroupedSource source({kJxEndOfFile, kJxOk, kJxEndOfFile}, 1);
  GroupedExport run(source);
  EXPECT_EQ(run.driver.ExportRecord(run.ctx.get()), kJxEndOfFile);
  EXPECT_EQ(run.exportAll(), (std::vector<JXStatus>{kJxOk, kJxEndOfFile}));
  EXPECT_EQ(source.calls, (std::vector<std::string>{"Begin", "Read 4006", "End", "Begin", "Read 0", "EndRead",
                                                    "Read 4006", "End"}));
}

TEST(RecordGroups, AGroupThatCannotBeBegunEndsTheReadWithItsFailure) {
  for (const int failing : {1, 2}) {
    GroupedSource source({kGroupEnd, kJxOk}, 2);
    source.failingBegin = failing;
    GroupedExport run(source);
    EXPECT_EQ(run.driver.ExportRecord(run.ctx.get()), kJxCannotReadRecord) << failing;
    EXPECT_EQ(source.calls.back(), "Begin") << "nothing is read after it";
  }
}
