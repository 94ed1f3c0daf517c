// The base class's services that reach the engine from inside a translator: whether a field of
// the engine's record changed, and messages of the translator's own into the session log.
#include <gtest/gtest.h>

#include <string>

#include "plugin_fixture.h"
#include "support/test_env.h"

using namespace tess::test;

namespace {

constexpr std::uint32_t kChange = 0x10;
constexpr JXStatus kOutsideWritePass = 4031;

AppRecord stored(const std::string& id, const std::string& subject) {
  AppRecord r;
  r.id = id;
  r.fields = {{"Subject", subject}};
  return r;
}

}  // namespace

TEST(FieldChanged, AsksTheEngineWhileWritingAndPassesItsAnswerOn) {
  const struct {
    JXStatus engine;  // the engine's answer for Subject
    JXStatus seen;    // what the translator gets
  } cases[] = {{0, 0}, {1, 1}, {-5, kJxNoAccessToData}};
  for (const auto& [engine, seen] : cases) {
    TestRun run;
    run.prepare(PluginRun::kImport);
    world().app.askChanged = true;
    world().app.records = {stored("a1", "Rent")};
    world().engine.changed["Subject"] = engine;
    world().engine.records = {engineRecord({{"Subject", "Rent due"}, {"_UniqueID", "a1"}}, kChange)};
    ASSERT_EQ(run.run(), kJxOk) << engine;
    EXPECT_TRUE(world().app.called("Changed " + std::to_string(seen))) << engine;
  }
}

TEST(FieldChanged, IsRefusedOutsideTheWritePass) {
  TestRun run;
  world().app.askChanged = true;
  world().app.records = {stored("a1", "Rent")};
  world().engine.changed["Subject"] = 0;
  ASSERT_EQ(run.run(), kJxOk);
  EXPECT_TRUE(world().app.called("Changed " + std::to_string(kOutsideWritePass)));
  EXPECT_FALSE(world().app.called("Changed 0")) << "the engine is not asked while reading";
}

TEST(LogMessage, WritesTheTranslatorsOwnMessageIntoTheSessionLog) {
  const auto path = testDir() / "session.log";
  HANDLE log = CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(log, INVALID_HANDLE_VALUE);
  {
    TestRun run;
    world().app.logMessage = true;
    world().app.records = {stored("a1", "Rent")};
    // The engine's own message module has no such message: the text must come from the plug-in.
    run.ctx().messageModule = nullptr;
    run.ctx().sessionLogFile = log;
    EXPECT_EQ(run.run(), kJxOk);
  }
  CloseHandle(log);
  EXPECT_NE(readFile(path).find("\r\n   SKIP Gym"), std::string::npos) << readFile(path);
}
