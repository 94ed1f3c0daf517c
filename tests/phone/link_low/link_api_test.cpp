// The link object with its threads and queues, with the test in the phone's place: every frame
// the link sends is taken and checked, every frame it receives is chosen by the test.

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "log_capture.h"

namespace {

using namespace linktest;

class LinkApi : public testing::Test {
 protected:
  void SetUp() override {
    link = std::make_unique<Link>("LinkProbe.dll", timings());
    probe = std::make_unique<Probe>();
  }
  // Frames are sent again only after the product's own ten seconds, so that a slow turn of the
  // test on a loaded machine never looks like a lost Ack; the resend tests set their own.
  virtual PlpTimings timings() { return {10000, 20, 20, 5}; }

  // Opens and connects; the ConnectReq is checked on the way.
  void connect() {
    ASSERT_EQ(link->api().PLP_Open(), 0);
    ASSERT_EQ(link->api().PLP_ConnectRequest(), 0);
    EXPECT_EQ(probe->sent(), withChecksum({0x7E, 0x0A, 10, 0x04, 0x00}));
    probe->deliver(connectInd(10, 1024));
    ASSERT_TRUE(link->waitFor(PLPNotif::ConnectConf));
    EXPECT_EQ(link->api().GetLinkState(), PLPState::Connected);
  }

  std::uint32_t send(const Bytes& user) {
    std::uint32_t number = 0;
    EXPECT_EQ(link->api().PLP_SendPacket(user, &number), 0);
    return number;
  }

  std::unique_ptr<Link> link;
  std::unique_ptr<Probe> probe;
};

TEST_F(LinkApi, CarriesDataBothWaysWithNumbersFromZeroAroundSixtyOne) {
  connect();
  for (int i = 0; i < 64; ++i) {
    const auto ns = static_cast<std::uint8_t>(i % 62);
    const Bytes request{0x00, 0x04, 0x7C, static_cast<std::uint8_t>(i)};
    send(request);
    EXPECT_EQ(probe->sent(), dataFrame(ns, request)) << i;
    probe->deliver(numbered(0x06, static_cast<std::uint8_t>((ns + 1) % 62)));
    ASSERT_TRUE(link->waitFor(PLPNotif::AckReceived)) << i;

    const Bytes reply{0x00, 0x44, 0x7C, 0x00, static_cast<std::uint8_t>(i)};
    probe->deliver(dataFrame(ns, reply));
    ASSERT_TRUE(link->waitForPacket()) << i;
    EXPECT_EQ(probe->sent(), numbered(0x06, static_cast<std::uint8_t>((ns + 1) % 62)))
        << "the Ack for Ns " << int(ns);
    EXPECT_EQ(link->receive(), reply) << i;
  }
  EXPECT_EQ(link->api().SendQueueSize(), 0) << "every acknowledged frame has left the queue";
}

TEST_F(LinkApi, RefusesRequestsInTheWrongState) {
  EXPECT_EQ(link->api().PLP_SendPacket(Bytes{1}, nullptr), 1);
  EXPECT_EQ(link->api().PLP_DisconnectRequest(), 1);
  EXPECT_EQ(link->api().PLP_ConnectResponse(), 1);
  Bytes buffer(16);
  int length = 0;
  EXPECT_EQ(link->api().PLP_ReceivePacket(buffer, &length, nullptr), 1);
  connect();
  EXPECT_EQ(link->api().PLP_ConnectRequest(), 1);
  EXPECT_EQ(link->api().PLP_ReceivePacket(buffer, &length, nullptr), 1) << "nothing received yet";
  // Too long for one frame: refused, and its number is used up.
  EXPECT_EQ(link->api().PLP_SendPacket(Bytes(1019, 0), nullptr), 1);
  send({7});
  EXPECT_EQ(probe->sent(), dataFrame(1, {7}));
}

TEST_F(LinkApi, DeliversARepeatedFrameOnceAndAcknowledgesItTwice) {
  connect();
  const Bytes reply{0x00, 0x44, 0x7C, 0x00};
  probe->deliver(dataFrame(0, reply));
  probe->deliver(dataFrame(0, reply));
  EXPECT_EQ(probe->sent(), numbered(0x06, 1));
  EXPECT_EQ(probe->sent(), numbered(0x06, 1));
  ASSERT_TRUE(link->waitForPacket());
  EXPECT_FALSE(link->nextNotif(100)) << "no second notification";
  EXPECT_EQ(link->api().ReceiveQueueSize(), 1);
}

TEST_F(LinkApi, NackSendsAgainAtOnceAndTheFourthDropsTheFrame) {
  connect();
  const Bytes user{1, 2, 3};
  send(user);
  ASSERT_EQ(probe->sent(), dataFrame(0, user));
  for (int nack = 1; nack <= 3; ++nack) {
    probe->deliver(numbered(0x15, 0));
    EXPECT_EQ(probe->sent(2000), dataFrame(0, user))
        << "Nack " << nack << " sends it again well before the timer";
  }
  probe->deliver(numbered(0x15, 0));
  ASSERT_TRUE(link->waitFor(PLPNotif::NackReceived));
  EXPECT_EQ(link->api().SendQueueSize(), 0);
  EXPECT_FALSE(probe->sent(100)) << "a dropped frame is not sent again";
}

class LinkApiResend : public LinkApi {
 protected:
  PlpTimings timings() override { return {60, 10, 20, 5}; }
};

TEST_F(LinkApiResend, SendsAnUnacknowledgedFrameFiveTimesThenReportsTheLinkLost) {
  connect();
  send({9});
  const DWORD start = GetTickCount();
  for (int sendNo = 1; sendNo <= 5; ++sendNo)
    EXPECT_EQ(probe->sent(1000), dataFrame(0, {9})) << "send " << sendNo;
  ASSERT_TRUE(link->waitFor(PLPNotif::DisconnectInd, 1000));
  EXPECT_GE(GetTickCount() - start, 4u * 60u) << "each resend waits its time";
  EXPECT_FALSE(probe->sent(150)) << "no sixth send";
  EXPECT_EQ(link->api().SendQueueSize(), 0);
  EXPECT_EQ(link->api().GetLinkState(), PLPState::Connected) << "nothing else is reset";
}

TEST_F(LinkApi, FlowControlKeepsOnlyItsFrameAndTheNextAckSendsItAgain) {
  connect();
  for (std::uint8_t i = 0; i < 3; ++i) {
    send({i});
    ASSERT_EQ(probe->sent(), dataFrame(i, {i}));
  }
  probe->deliver(numbered(0x0F, 1));
  // The FLC frame raises nothing; a refused request shows when it was judged.
  for (int i = 0; i < 100 && link->api().SendQueueSize() != 1; ++i) Sleep(5);
  EXPECT_EQ(link->api().SendQueueSize(), 1) << "frames 0 and 2 dropped, frame 1 kept";
  EXPECT_EQ(link->api().PLP_SendPacket(Bytes{3}, nullptr), 1) << "flow off";

  probe->deliver(numbered(0x06, 1));
  ASSERT_TRUE(link->waitFor(PLPNotif::AckReceived));
  EXPECT_EQ(probe->sent(), dataFrame(1, {1}));
  send({4});
  EXPECT_EQ(probe->sent(), dataFrame(3, {4})) << "flow on again";
}

TEST_F(LinkApi, PeerDisconnectIsAnsweredAndRaised) {
  connect();
  probe->deliver(withChecksum({0x7E, 0x0D}));
  ASSERT_TRUE(link->waitFor(PLPNotif::DisconnectInd));
  EXPECT_EQ(probe->sent(), withChecksum({0x7E, 0x0E}));
  EXPECT_EQ(link->api().GetLinkState(), PLPState::None);
}

TEST_F(LinkApi, OurDisconnectWaitsForThePeersAnswer) {
  connect();
  ASSERT_EQ(link->api().PLP_DisconnectRequest(), 0);
  EXPECT_EQ(link->api().GetLinkState(), PLPState::WaitDR);
  EXPECT_EQ(probe->sent(), withChecksum({0x7E, 0x0D}));
  probe->deliver(withChecksum({0x7E, 0x0E}));
  ASSERT_TRUE(link->waitFor(PLPNotif::DisconnectInd));
  EXPECT_EQ(link->api().GetLinkState(), PLPState::None);
  EXPECT_EQ(link->api().SendQueueSize(), 0) << "control frames are sent once and leave the queue";
}

TEST_F(LinkApi, OpeningAgainStartsFromEmptyQueuesAndList) {
  connect();
  probe->deliver(dataFrame(0, {1}));
  ASSERT_TRUE(link->waitForPacket());
  probe->deliver(dataFrame(1, {2}));
  for (int i = 0; i < 100 && link->api().ReceiveQueueSize() < 2; ++i) Sleep(5);
  ASSERT_EQ(link->api().PLP_Close(), 0);
  // A frame that arrives between two connections is not part of the next one.
  probe->deliver(dataFrame(2, {3}));

  ASSERT_EQ(link->api().PLP_Open(), 0);
  EXPECT_EQ(link->api().Notifications().Count(), 0);
  EXPECT_EQ(link->api().ReceiveQueueSize(), 0);
  while (probe->sent(50)) {
  }
  ASSERT_EQ(link->api().PLP_ConnectRequest(), 0);
  EXPECT_EQ(probe->sent(), withChecksum({0x7E, 0x0A, 10, 0x04, 0x00}));
}

TEST_F(LinkApi, ConnectIndOfferIsKeptForLaterConnects) {
  ASSERT_EQ(link->api().PLP_Open(), 0);
  ASSERT_EQ(link->api().PLP_ConnectRequest(), 0);
  probe->sent();
  probe->deliver(connectInd(4, 512));
  ASSERT_TRUE(link->waitFor(PLPNotif::ConnectConf));
  EXPECT_EQ(link->api().SendQueueSize(), 0) << "the ConnectReq leaves the queue once answered";
  link->api().PLP_Close();
  ASSERT_EQ(link->api().PLP_Open(), 0);
  ASSERT_EQ(link->api().PLP_ConnectRequest(), 0);
  EXPECT_EQ(probe->sent(), withChecksum({0x7E, 0x0A, 4, 0x02, 0x00}));
}

TEST_F(LinkApi, CloseEndsTheThreadsPromptly) {
  connect();
  const DWORD start = GetTickCount();
  EXPECT_EQ(link->api().PLP_Close(), 0);
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_EQ(link->api().GetLinkState(), PLPState::None);
  probe->deliver(dataFrame(0, {1}));
  EXPECT_FALSE(link->nextNotif(100)) << "nothing is judged after closing";
}

TEST(LinkWithoutEmulator, SendsNothingAndReportsNothing) {
  LogCapture log;
  Link link("NoSuchEmulator.dll");
  ASSERT_EQ(link.api().PLP_Open(), 0);
  ASSERT_EQ(link.api().PLP_ConnectRequest(), 0);
  EXPECT_FALSE(link.nextNotif(100));
  // The send thread gets to the request in its own time on a busy machine.
  for (int wait = 0; wait < 500 && !log.contains("CommApi Send() m_pfnPLPOtherSideEntryPoint == NULL");
       ++wait)
    Sleep(10);
  link.api().PLP_Close();
  EXPECT_TRUE(log.contains("CommApi Send() m_pfnPLPOtherSideEntryPoint == NULL"));
}

}  // namespace
