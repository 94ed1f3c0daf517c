// The five session calls through the plug-in's exports: each makes its own translator, hands it
// the request and filters its failures as the call demands.
#include <gtest/gtest.h>

#include <string>

#include "base/bounded_text.h"
#include "plugin_fixture.h"
#include "support/test_env.h"

using namespace tess::test;

namespace {

// The request keeps only pointers to the two error buffers, so they must outlive every call made
// with it.
JXBeginSessionRequest beginRequest(char* error1, char* error2) {
  JXBeginSessionRequest request{};
  tess::copyText(request.translatorName, "session");
  request.sessionMode = 2;
  request.value = 7;
  request.errorText1 = error1;
  request.errorText2 = error2;
  return request;
}

}  // namespace

// The world's translator answers with 0x5E55 plus the request's value, here 7, so the sum shows
// that the value went in and the result came back.
TEST(Session, BeginSessionHandsOutTheTranslatorsSessionValueEvenWhenItFails) {
  TestRun run;
  char error1[kJxErrorTextSize] = {}, error2[kJxErrorTextSize] = {};
  auto request = beginRequest(error1, error2);
  void* session = nullptr;
  ASSERT_EQ(run.exports().beginSession(&request, &session), kJxOk);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(session), 0x5E55 + 7)
      << "the engine's value reaches the translator";
  EXPECT_TRUE(world().app.called("Create 3"));

  world().app.failures["BeginSession"] = kJxLogonFailed;
  // Cleared so that the next check proves the failing call stored the value itself, not that the
  // first call left it there.
  session = nullptr;
  EXPECT_EQ(run.exports().beginSession(&request, &session), kJxLogonFailed);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(session), 0x5E55 + 7);
  EXPECT_TRUE(world().app.called("FilterError 4073"));
  EXPECT_STREQ(error1, "filtered 4073");

  // Assigning the whole map also removes the BeginSession failure. The scripted 1 is not what
  // comes back: a translator that cannot be made is reported as kJxNoMemory.
  world().app.failures = {{"Create", 1}};
  EXPECT_EQ(run.exports().beginSession(&request, &session), kJxNoMemory) << "no translator";
}

// The failure code comes back as it is, and unlike in BeginSession no FilterError call is
// expected.
TEST(Session, EndSessionGetsTheValueAndReportsWithoutFiltering) {
  TestRun run;
  void* session = reinterpret_cast<void*>(std::intptr_t{42});
  EXPECT_EQ(run.exports().endSession(&session), kJxOk);
  EXPECT_TRUE(world().app.called("EndSession 42"));
  world().app.failures["EndSession"] = kJxCannotComplete;
  EXPECT_EQ(run.exports().endSession(&session), kJxCannotComplete);
  EXPECT_FALSE(world().app.called("FilterError 4031"));
}

TEST(Session, UpdateFieldsReplacesTheEnginesListOnlyWithANewOne) {
  TestRun run;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * sizeof(JXFieldDesc));
  auto* descs = static_cast<JXFieldDesc*>(GlobalLock(block));
  tess::copyText(descs[0].name, "Subject");
  tess::copyText(descs[1].name, "Note");
  GlobalUnlock(block);
  std::int32_t count = 2;
  // The request holds the address of `block`, so the call can overwrite the handle; this copy
  // serves for the comparison and for freeing the first block.
  const HGLOBAL original = block;
  JXUpdateFieldsRequest request{};
  request.descriptors = &block;
  request.count = &count;

  ASSERT_EQ(run.exports().updateFields(&request), kJxOk);
  EXPECT_TRUE(world().app.called("UpdateFields 2 Subject"));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(block, original) << "an empty answer leaves the engine's block";

  JXFieldDesc made{};
  tess::copyText(made.name, "Location");
  made.type = 'A';
  // Three entries against the two handed in, so both the count and the entry at index 2 can only
  // come from the new list.
  world().app.updateOutput = {made, made, made};
  ASSERT_EQ(run.exports().updateFields(&request), kJxOk);
  EXPECT_EQ(count, 3);
  // An assertion that stops the test, because the end frees both handles and must not free the
  // same one twice.
  ASSERT_NE(block, original);
  const auto* fresh = static_cast<const JXFieldDesc*>(GlobalLock(*request.descriptors));
  EXPECT_STREQ(fresh[2].name, "Location");
  GlobalUnlock(*request.descriptors);
  GlobalFree(block);
  GlobalFree(original);
}

// The four words differ, so a swapped pair would show. The flag goes in as 1 and is recorded as
// the closing 4.
TEST(Session, WhatFoldersHandsOnItsWordsAndFlag) {
  TestRun run;
  JXWhatFoldersRequest request{};
  request.words[0] = 1;
  request.words[1] = 2;
  request.words[2] = 3;
  request.words[3] = 4;
  request.moreFlag = 1;
  ASSERT_EQ(run.exports().whatFolders(&request), kJxOk);
  EXPECT_TRUE(world().app.called("WhatFolders 1 2 3 4 4"));
}

// Both codes are returned unchanged; the difference lies in the log, where 4231 counts as an
// answer and must not appear, while kJxCannotCountItems must.
TEST(Session, GetNewsPassesItsAnswersOnAndReportsOnlyFailures) {
  TestRun run;
  JXGetNewsRequest request{};
  request.stamp = 1234;
  world().app.newsAnswer = 4231;
  EXPECT_EQ(run.exports().getNews(&request), 4231);
  EXPECT_TRUE(world().app.called("GetNews 1234"));
  // A session call's error log lies beside the program.
  const auto logged = [] { return readFile(binDir() / "OtTrace.log"); };
  EXPECT_EQ(logged().find(".4231 at callback"), std::string::npos);
  world().app.newsAnswer = kJxCannotCountItems;
  EXPECT_EQ(run.exports().getNews(&request), kJxCannotCountItems);
  EXPECT_NE(logged().find(".4173 at callback"), std::string::npos) << logged();
}
