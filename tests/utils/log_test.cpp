#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "contracts/kx9utils.h"
#include "support/test_env.h"

namespace {

using tess::test::testDir;

// The log is one file for the whole process: each test reads only what was added after it
// pointed the log at its folder, whatever ran before it in the process.
std::size_t g_logStart = 0;

std::string logText() { return tess::test::readFile(testDir() / "FWNLog.log"); }

std::vector<std::string> logLines() {
  std::istringstream in(logText().substr(g_logStart));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  return lines;
}

void openLog(const char* module) {
  RegHKCU_SetStringValue(kConnectionKey, "LogFolder", testDir().string().c_str());
  FWNLog_Initialize(const_cast<char*>(module), nullptr, nullptr);
  g_logStart = logText().size();
}

void useLog(DWORD levels) {
  RegHKCU_SetDwordValue(kConnectionKey, "LogLevel", levels);
  openLog("Linkora");
}

TEST(Log, WritesOnlyTheLevelsAskedForUnderTheModulesName) {
  useLog(kLogError | kLogSummary);
  FWNLog_Printf(kLogError, "Clt : failed with %d", 7);
  FWNLog_Printf(kLogInfo, "**** not written");
  FWNLog_Printf(kLogSummary, "summary %s", "line");
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[ *\d+\] Linkora  Clt : failed with 7)")))
      << lines[0];
  EXPECT_TRUE(lines[1].ends_with("Linkora  summary line"));
}

TEST(Log, AFilteredLineIsNeverFormatted) {
  useLog(kLogError);
  // Formatting this would read through a wild pointer.
  FWNLog_Printf(kLogTrace, "%s", reinterpret_cast<const char*>(16));
  FWNLog_Printf(kLogError, "still alive");
  EXPECT_EQ(logLines().size(), 1u);
}

TEST(Log, MissingSettingsGiveErrorsAndSummaries) {
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kConnectionKey, "LogLevel");
  openLog("DataApi");
  FWNLog_Printf(kLogError, "e");
  FWNLog_Printf(kLogSummary, "s");
  FWNLog_Printf(kLogInfo, "i");
  FWNLog_Printf(kLogDetail, "d");
  EXPECT_EQ(logLines().size(), 2u);
}

TEST(Log, SourceLinesAndHexDumps) {
  useLog(kLogError | kLogDetail);
  FWNLogWriteString(kLogError, "TarnwickInitialize() function pointer NULL. Serious error", "Common\\CommApi",
                    85);
  unsigned char frame[18] = {0x7E, 0x02, 0x01, 0x00, 0x0C, 'h', 'i'};
  FWNLog_WriteHex(kLogDetail, frame, sizeof frame, const_cast<char*>("Checksum() function"));
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with("Serious error [Common\\CommApi:85]"));
  EXPECT_TRUE(lines[1].ends_with("Checksum() function (18 bytes)"));
  EXPECT_NE(lines[2].find("0000: 7E 02 01 00 0C 68 69 00"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("~....hi"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("0010: 00 00"), std::string::npos) << lines[3];
}

TEST(Log, LinesFromManyThreadsStayWhole) {
  useLog(kLogError);
  constexpr int kThreads = 8, kLinesEach = 200;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) FWNLog_Printf(kLogError, "thread %d line %d end", t, i);
    });
  for (auto& thread : threads) thread.join();
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  for (const auto& line : lines)
    ASSERT_TRUE(std::regex_search(line, std::regex(R"(Linkora  thread \d line \d+ end$)")));
}

}  // namespace
