// The judgement of received frames: every row of the link's reaction table, through a recorder
// in place of the link's queues.

#include <gtest/gtest.h>

#include <vector>

#include "log_capture.h"
#include "phone/link/plp/plp_link.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Frames built by hand, independently of the composer under test.
Bytes withChecksum(Bytes frame) {
  std::uint8_t sum = 0;
  for (auto b : frame) sum ^= b;
  frame.push_back(sum);
  return frame;
}

Bytes dataFrame(std::uint8_t ns, Bytes user) {
  Bytes f{0x7E, 0x02, ns, static_cast<std::uint8_t>(user.size() >> 8),
          static_cast<std::uint8_t>(user.size())};
  f.insert(f.end(), user.begin(), user.end());
  return withChecksum(f);
}

Bytes shortFrame(std::uint8_t command, std::uint8_t byte2) { return withChecksum({0x7E, command, byte2}); }
Bytes connectFrame(std::uint8_t command, std::uint8_t window, std::uint16_t size) {
  return withChecksum(
      {0x7E, command, window, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
}

struct Recorder : plp::LinkActions {
  std::vector<Bytes> queued;
  std::vector<int> purged, purgedOnFlow, resent;
  bool dropOnNack = false;

  void queueFrame(const CPLPFrame& frame) override {
    queued.emplace_back(frame.bytes().begin(), frame.bytes().end());
  }
  void purgeIFrame(std::uint8_t ns) override { purged.push_back(ns); }
  void purgeIFramesOnFlowControl(std::uint8_t ns) override { purgedOnFlow.push_back(ns); }
  bool resetSentFlagOnNack(std::uint8_t nr) override {
    resent.push_back(nr);
    return dropOnNack;
  }
};

class Analysis : public testing::Test {
 protected:
  plp::Analysis receive(const Bytes& bytes) {
    CPLPFrame frame;
    EXPECT_TRUE(frame.Assign(bytes, ++number));
    return plp::AnalyzeReceivedPacket(link, frame, actions, "Clt");
  }
  void connected() { link.state = PLPState::Connected; }

  plp::LinkFields link;
  Recorder actions;
  std::uint32_t number = 0;
};

TEST_F(Analysis, QueuesAndRaisesADataFrameOnlyWhenConnected) {
  auto out = receive(dataFrame(0, {1, 2, 3}));
  EXPECT_FALSE(out.accepted);
  EXPECT_FALSE(out.addToReceiveQueue || out.raise || out.sendAck);
  EXPECT_TRUE(actions.queued.empty()) << "not acknowledged either";

  connected();
  out = receive(dataFrame(0, {1, 2, 3}));
  EXPECT_TRUE(out.accepted && out.addToReceiveQueue && out.raise && out.sendAck);
  EXPECT_EQ(out.notif, PLPNotif::PacketAvailInd);
}

TEST_F(Analysis, AcknowledgesButDropsARepeatOfTheLastAcceptedFrame) {
  connected();
  const Bytes first = dataFrame(4, {9, 9});
  ASSERT_TRUE(receive(first).addToReceiveQueue);

  auto out = receive(first);
  EXPECT_TRUE(out.accepted && out.sendAck);
  EXPECT_FALSE(out.addToReceiveQueue || out.raise);

  // The same request again under the next number is new data.
  EXPECT_TRUE(receive(dataFrame(5, {9, 9})).addToReceiveQueue);
  // A new connection forgets what the last one accepted.
  link.state = PLPState::None;
  receive(connectFrame(0x0A, 10, 1024));
  EXPECT_TRUE(receive(dataFrame(5, {9, 9})).addToReceiveQueue);
}

TEST_F(Analysis, NacksACorruptDataFrameWithTheNumberBeforeTheExpectedOne) {
  connected();
  const struct {
    std::uint8_t expNr;
    std::uint8_t nackNr;
  } cases[] = {{0, 61}, {1, 0}, {30, 29}};
  for (const auto& c : cases) {
    actions.queued.clear();
    link.expNr = c.expNr;
    Bytes bad = dataFrame(3, {1, 2});
    bad.back() ^= 0x01;
    const auto out = receive(bad);
    EXPECT_FALSE(out.accepted);
    ASSERT_EQ(actions.queued.size(), 1u);
    EXPECT_EQ(actions.queued[0], shortFrame(0x15, c.nackNr)) << int(c.expNr);
  }
  // Any other corrupt frame is only logged.
  actions.queued.clear();
  Bytes badAck = shortFrame(0x06, 1);
  badAck.back() ^= 0x40;
  EXPECT_FALSE(receive(badAck).accepted);
  EXPECT_TRUE(actions.queued.empty());
}

TEST_F(Analysis, RefusesFramesWhoseLengthDisagreesWithTheirCommand) {
  connected();
  // Valid checksums, wrong sizes: an Ack with a byte too many, a data frame whose length field
  // promises more than came, and one that promises less.
  Bytes longAck = withChecksum({0x7E, 0x06, 0x01, 0x00});
  Bytes promisesMore = withChecksum({0x7E, 0x02, 0x00, 0x00, 0x10, 1, 2});
  Bytes promisesLess = withChecksum({0x7E, 0x02, 0x00, 0x00, 0x01, 1, 2});
  EXPECT_FALSE(receive(longAck).accepted);
  EXPECT_TRUE(actions.purged.empty());
  EXPECT_FALSE(receive(promisesMore).accepted);
  EXPECT_FALSE(receive(promisesLess).accepted);
  EXPECT_EQ(actions.queued.size(), 2u) << "each damaged data frame draws a Nack";
}

TEST_F(Analysis, AckPurgesTheFrameItAcknowledgesAndWrapsAfterSixtyOne) {
  connected();
  const struct {
    std::uint8_t expNr;
    std::uint8_t purged;
    std::uint8_t nextExp;
  } cases[] = {{1, 0, 2}, {61, 60, 0}, {0, 61, 1}};
  for (const auto& c : cases) {
    actions.purged.clear();
    link.expNr = c.expNr;
    const auto out = receive(shortFrame(0x06, c.expNr));
    EXPECT_TRUE(out.accepted && out.raise);
    EXPECT_EQ(out.notif, PLPNotif::AckReceived);
    EXPECT_EQ(actions.purged, std::vector<int>{c.purged});
    EXPECT_EQ(link.expNr, c.nextExp);
  }
}

TEST_F(Analysis, AckWithAnUnexpectedNumberStillRaisesButPurgesNothing) {
  connected();
  link.expNr = 5;
  LogCapture log;
  const auto out = receive(shortFrame(0x06, 9));
  EXPECT_TRUE(out.raise);
  EXPECT_EQ(out.notif, PLPNotif::AckReceived);
  EXPECT_TRUE(actions.purged.empty());
  EXPECT_EQ(link.expNr, 5);
  EXPECT_TRUE(log.contains("expected Nr 5, Received Nr 9"));

  link.state = PLPState::WaitCR;
  EXPECT_FALSE(receive(shortFrame(0x06, 5)).accepted);
}

TEST_F(Analysis, FlowControlHoldsSendingUntilTheNextAckResendsTheFrame) {
  connected();
  auto out = receive(shortFrame(0x0F, 5));
  EXPECT_TRUE(out.accepted);
  EXPECT_FALSE(out.raise);
  EXPECT_EQ(out.notif, PLPNotif::None);
  EXPECT_EQ(actions.purgedOnFlow, std::vector<int>{5});
  EXPECT_FALSE(link.flowOn);
  EXPECT_EQ(link.expNr, 5);

  out = receive(shortFrame(0x06, 5));
  EXPECT_TRUE(out.raise && out.wakeSendThread);
  EXPECT_EQ(out.notif, PLPNotif::AckReceived);
  EXPECT_EQ(actions.resent, std::vector<int>{5});
  EXPECT_TRUE(actions.purged.empty());
  EXPECT_TRUE(link.flowOn);
  EXPECT_EQ(link.expNr, 6);

  link.flowOn = false;
  receive(shortFrame(0x06, 61));
  EXPECT_EQ(link.expNr, 0);
}

TEST_F(Analysis, NackResendsAndRaisesOnlyWhenTheFrameWasDropped) {
  auto out = receive(shortFrame(0x15, 7));
  EXPECT_TRUE(out.accepted && out.wakeSendThread);
  EXPECT_FALSE(out.raise);
  EXPECT_EQ(out.notif, PLPNotif::NackReceived);
  actions.dropOnNack = true;
  EXPECT_TRUE(receive(shortFrame(0x15, 7)).raise);
  EXPECT_EQ(actions.resent, (std::vector<int>{7, 7}));
}

TEST_F(Analysis, ConnectIndKeepsTheSmallerOfferAndNeverASizeOfZero) {
  link.state = PLPState::WaitCR;
  auto out = receive(connectFrame(0x0C, 4, 512));
  EXPECT_TRUE(out.raise);
  EXPECT_EQ(out.notif, PLPNotif::ConnectConf);
  EXPECT_EQ(link.state, PLPState::Connected);
  EXPECT_EQ(link.window, 4);
  EXPECT_EQ(link.maxFrameSize, 512);
  // A bigger offer later does not grow what was agreed.
  link.state = PLPState::WaitCR;
  receive(connectFrame(0x0C, 10, 1024));
  EXPECT_EQ(link.window, 4);
  EXPECT_EQ(link.maxFrameSize, 512);

  link.state = PLPState::WaitCR;
  receive(connectFrame(0x0C, 4, 0));
  EXPECT_EQ(link.maxFrameSize, 255);

  EXPECT_FALSE(receive(connectFrame(0x0C, 4, 512)).accepted) << "already connected";
}

TEST_F(Analysis, ConnectReqFromThePeerIsAnsweredOnlyWhenIdle) {
  for (const std::uint8_t command : {0x0A, 0x0B}) {
    link = {};
    actions.queued.clear();
    const auto out = receive(connectFrame(command, 8, 600));
    EXPECT_TRUE(out.accepted);
    EXPECT_FALSE(out.raise);
    EXPECT_EQ(out.notif, PLPNotif::ConnectConf);
    EXPECT_EQ(link.state, PLPState::Connected);
    ASSERT_EQ(actions.queued.size(), 1u);
    EXPECT_EQ(actions.queued[0], connectFrame(0x0C, 8, 600));

    actions.queued.clear();
    EXPECT_FALSE(receive(connectFrame(command, 2, 100)).accepted);
    EXPECT_TRUE(actions.queued.empty());
    EXPECT_EQ(link.window, 2) << "the offer is taken even when refused";
  }
}

TEST_F(Analysis, DisconnectFramesTakeTheLinkDown) {
  connected();
  auto out = receive(withChecksum({0x7E, 0x0D}));
  EXPECT_TRUE(out.raise);
  EXPECT_EQ(out.notif, PLPNotif::DisconnectInd);
  EXPECT_EQ(link.state, PLPState::None);
  ASSERT_EQ(actions.queued.size(), 1u);
  EXPECT_EQ(actions.queued[0], withChecksum({0x7E, 0x0E}));

  EXPECT_FALSE(receive(withChecksum({0x7E, 0x0D})).accepted) << "DisconnectReq when not connected";

  for (const auto state : {PLPState::None, PLPState::WaitCR, PLPState::Connected, PLPState::WaitDR}) {
    link.state = state;
    out = receive(withChecksum({0x7E, 0x0E}));
    EXPECT_TRUE(out.raise);
    EXPECT_EQ(out.notif, PLPNotif::DisconnectInd);
    EXPECT_EQ(link.state, PLPState::None);
  }
}

TEST_F(Analysis, UnknownCommandsAreRefusedWithoutALineOfTheirOwn) {
  connected();
  LogCapture log;
  const auto out = receive(shortFrame(0x03, 0));
  EXPECT_FALSE(out.accepted || out.raise || out.addToReceiveQueue || out.wakeSendThread);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Clt : AnalyzeReceivedPacket() #1"});
}

TEST(PlpNames, NameEveryRowAndNoneForTheRest) {
  EXPECT_STREQ(GetNotifName(4), "PacketAvailInd");
  EXPECT_STREQ(GetNotifName(64), "NackReceived");
  EXPECT_STREQ(GetNotifName(3), "None");
  EXPECT_STREQ(GetStateName(3), "Connected");
  EXPECT_STREQ(GetStateName(9), "None");
}

}  // namespace
