// The link object over the Tarnwick emulator: the phone's own link end answers, and its fault
// switches lose, damage, repeat or withhold frames.

#include <gtest/gtest.h>

#include <string>

#include "link_fixture.h"
#include "log_capture.h"
#include "support/test_env.h"

namespace {

using namespace linktest;

const Bytes kAttachSession{0x00, 0x00, 0x7C, 0x20};  // MInvoke MAttach, class 31
const Bytes kAttachReply{0x00, 0x40, 0x7C, 0x00};
const Bytes kAction{0x00, 0x04, 0x6C, 0x2F, 0x01};  // MInvoke MAction, class 27, tag 47
const Bytes kActionReply{0x00, 0x44, 0x6C, 0x00};
const Bytes kActionEvent{0x00, 0x07, 0x6C, 0x2F};

void usePhoneSettings(const std::string& json) {
  const auto path = tess::test::testDir() / "phone.json";
  tess::test::writeFile(path, json);
  SetEnvironmentVariableA("TESS_PHONE_CONFIG", path.string().c_str());
}

std::string faultSettings(const std::string& faults) {
  return R"({"link": {"resendMs": 40, "maxSends": 5, "faults": {)" + faults + "}}}";
}

class OverTarnwick : public testing::Test {
 protected:
  void start(const std::string& settings, PlpTimings timings = {120, 10, 20, 5}) {
    usePhoneSettings(settings);
    link = std::make_unique<Link>("Tarnwick.dll", timings);
    ASSERT_TRUE(link->comm().IsEmulator());
    ASSERT_EQ(link->api().PLP_Open(), 0);
    ASSERT_EQ(link->api().PLP_ConnectRequest(), 0);
    ASSERT_TRUE(link->waitFor(PLPNotif::ConnectConf));
  }

  // Sends one request and gathers `count` packets back.
  std::vector<Bytes> exchange(const Bytes& request, int count, DWORD ms = 3000) {
    EXPECT_EQ(link->api().PLP_SendPacket(request, nullptr), 0);
    std::vector<Bytes> packets;
    while (static_cast<int>(packets.size()) < count && link->waitForPacket(ms))
      while (auto packet = link->receive()) packets.push_back(*packet);
    return packets;
  }

  std::unique_ptr<Link> link;
};

TEST_F(OverTarnwick, AnswersAttachAndActions) {
  start("{}");
  EXPECT_EQ(exchange(kAttachSession, 1), std::vector<Bytes>{kAttachReply});
  EXPECT_EQ(exchange(kAction, 2), (std::vector<Bytes>{kActionReply, kActionEvent}));
  ASSERT_EQ(link->api().PLP_DisconnectRequest(), 0);
  EXPECT_TRUE(link->waitFor(PLPNotif::DisconnectInd));
  EXPECT_EQ(link->api().PLP_Close(), 0);
}

TEST_F(OverTarnwick, EveryExchangeCompletesOnceWhateverTheLineLoses) {
  // Each fault leaves its trace: a line of our log, or the time that its repair takes.
  const struct {
    const char* fault;
    const char* logged;
    DWORD atLeastMs;
  } cases[] = {
      {R"("dropFrame": 1)", nullptr, 35},                    // the reply is lost; the phone sends it again
      {R"("corruptFrame": 2)", "Checksum invalid", 0},       // the event arrives damaged: Nack, sent again
      {R"("repeatFrame": 1)", "repeats the last frame", 0},  // the reply arrives twice
      {R"("dropAck": 1)", nullptr, 100},                     // our request goes unacknowledged: sent again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    LogCapture log;
    start(faultSettings(c.fault));
    const DWORD begin = GetTickCount();
    EXPECT_EQ(exchange(kAction, 2), (std::vector<Bytes>{kActionReply, kActionEvent}));
    EXPECT_GE(GetTickCount() - begin, c.atLeastMs);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
    Sleep(200);
    EXPECT_EQ(link->api().ReceiveQueueSize(), 0) << "nothing more arrives";
    EXPECT_EQ(exchange(kAttachSession, 1), std::vector<Bytes>{kAttachReply}) << "and the link goes on";
    link.reset();
  }
}

TEST_F(OverTarnwick, CarriesThePhonesUnsolicitedReports) {
  const struct {
    const char* fault;
    std::vector<Bytes> packets;
  } cases[] = {
      {R"("abortAt": 1)", {{0x00, 0x07, 0x7C, 0x82}}},
      {R"("busyAt": 1)", {{0x00, 0x44, 0x6C, 0x10}}},
      {R"("alarmAt": 1)", {{0x00, 0x07, 0x64, 0x80}, kActionReply, kActionEvent}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    start(faultSettings(c.fault));
    EXPECT_EQ(exchange(kAction, static_cast<int>(c.packets.size())), c.packets);
    link.reset();
  }
}

TEST_F(OverTarnwick, APhoneThatDisconnectsOrFallsSilentEndsInDisconnectInd) {
  start(faultSettings(R"("disconnectAt": 1)"));
  link->api().PLP_SendPacket(kAction, nullptr);
  EXPECT_TRUE(link->waitFor(PLPNotif::DisconnectInd));
  EXPECT_EQ(link->api().GetLinkState(), PLPState::None);
  link.reset();

  // The first request is acknowledged, then the phone answers nothing: the second request is
  // sent five times and given up.
  start(faultSettings(R"("stallAt": 1)"), {40, 10, 20, 5});
  link->api().PLP_SendPacket(kAction, nullptr);
  EXPECT_TRUE(link->waitFor(PLPNotif::AckReceived));
  link->api().PLP_SendPacket(kAction, nullptr);
  EXPECT_TRUE(link->waitFor(PLPNotif::DisconnectInd, 2000));
  EXPECT_EQ(link->api().SendQueueSize(), 0);
}

TEST(EmulatorSelection, OnlyTheExactSettingsSelectTheEmulator) {
  const struct {
    const char* port;
    bool emulator;
  } cases[] = {
      {"Emulator - PLP", true},
      {"Emulator - Direct", true},
      {"Emulator - PLP ", false},
      {"Emulator - Directly", false},
      {"COM9", false},
  };
  for (const auto& c : cases) {
    CCommApi comm(true, c.port, "Tarnwick.dll", kFastComm);
    EXPECT_EQ(comm.IsEmulator(), c.emulator) << c.port;
    EXPECT_EQ(comm.IsPortOpen(), c.emulator) << c.port;
  }
}

TEST(EmulatorTransport, AnEmptyQueueGivesOneAfterTheWait) {
  CommTimings timings = kFastComm;
  timings.emulatorReceiveWaitMs = 60;
  CCommApi comm(true, kEmulatorPortPlp, "NoSuchEmulator.dll", timings);
  ASSERT_EQ(comm.InitializeConnection(), 0);
  Bytes buffer(plp::kMaxReadableFrame);
  int length = 0;
  std::uint32_t number = 0;
  const DWORD start = GetTickCount();
  EXPECT_EQ(comm.Receive(buffer, &length, &number), 1);
  EXPECT_GE(GetTickCount() - start, 50u);

  // A frame delivered before the wait is taken at once; one longer than a frame is refused.
  const Bytes ack = numbered(0x06, 1);
  comm.EntryPoint(ack, 7);
  comm.EntryPoint(Bytes(1025, 0x7E), 8);
  EXPECT_EQ(comm.Receive(buffer, &length, &number), 0);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), ack);
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(comm.Receive(buffer, &length, &number), 1);
}

}  // namespace
