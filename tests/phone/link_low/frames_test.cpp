// Frame composition and the checksum, against frames worked out by hand.

#include <gtest/gtest.h>

#include <vector>

#include "log_capture.h"
#include "phone/link/plp/plp_frame.h"
#include "phone/link/plp/plp_link.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::optional<CPLPFrame>& frame) {
  if (!frame) return {};
  const auto b = frame->bytes();
  return {b.begin(), b.end()};
}

TEST(PlpFrame, ComposesEachFrameByteForByte) {
  const std::uint8_t abc[] = {'A', 'B', 'C'};
  const struct {
    const char* name;
    std::optional<CPLPFrame> frame;
    Bytes expected;
  } cases[] = {
      {"Ack 1", plp::composeAck(1), {0x7E, 0x06, 0x01, 0x79}},
      {"Nack 61", plp::composeNack(61), {0x7E, 0x15, 0x3D, 0x56}},
      {"ConnectReq 10/1024",
       plp::composeConnect(plp::kConnectReq, 10, 1024),
       {0x7E, 0x0A, 0x0A, 0x04, 0x00, 0x7A}},
      {"ConnectInd 4/512",
       plp::composeConnect(plp::kConnectInd, 4, 512),
       {0x7E, 0x0C, 0x04, 0x02, 0x00, 0x74}},
      {"DisconnectReq", plp::composeBare(plp::kDisconnectReq), {0x7E, 0x0D, 0x73}},
      {"DisconnectInd", plp::composeBare(plp::kDisconnectInd), {0x7E, 0x0E, 0x70}},
      {"data ABC, Ns 0", plp::composeData(0, abc), {0x7E, 0x02, 0x00, 0x00, 0x03, 'A', 'B', 'C', 0x3F}},
      {"empty data, Ns 61", plp::composeData(61, {}), {0x7E, 0x02, 0x3D, 0x00, 0x00, 0x41}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bytesOf(c.frame), c.expected) << c.name;
    ASSERT_TRUE(c.frame) << c.name;
    EXPECT_EQ(c.frame->cursor, c.frame->length) << c.name;
  }
}

TEST(PlpFrame, ChecksumAcceptsOnlyWholeFramesThatStartRight) {
  const struct {
    Bytes frame;
    bool valid;
  } cases[] = {
      {{0x7E, 0x06, 0x01, 0x79}, true},
      {{0x7E, 0x06, 0x01, 0x78}, false},  // one bit off
      {{0x7F, 0x06, 0x01, 0x78}, false},  // XORs to zero, wrong start byte
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(plp::Checksum(c.frame), c.valid) << testing::PrintToString(c.frame);
}

TEST(PlpFrame, ReportsAnEmptyRangeAndAWrongSum) {
  LogCapture log;
  EXPECT_EQ(plp::ComputeChecksum({}), 0);
  EXPECT_TRUE(log.contains("ComputeChecksum() : Frame length 0"));
  EXPECT_FALSE(plp::Checksum(Bytes{0x7E, 0x06, 0x01, 0x78}));
  EXPECT_TRUE(log.contains("Checksum wrong. computed 1, should be 0"));
  EXPECT_TRUE(log.contains("Checksum() function"));
}

TEST(PlpFrame, UserDataFillsTheFrameUpToTheChecksumByte) {
  const Bytes largest(plp::kMaxUserData, 0x55);
  const auto full = plp::composeData(7, largest);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->length, 1024);
  EXPECT_TRUE(plp::Checksum(full->bytes()));

  CPLPFrame frame;
  frame.Reset();
  frame.SetCommand(plp::kStxp);
  frame.SetByte2(0);
  frame.SetLength16(1019);
  EXPECT_FALSE(frame.AddUserData(Bytes(1019, 0x55)));
  EXPECT_EQ(frame.length, 5) << "a refused append changes nothing";
  EXPECT_FALSE(plp::composeData(0, Bytes(1019, 0x55)));
}

TEST(PlpFrame, AssignKeepsTheNumberAndRefusesOversizedFrames) {
  CPLPFrame frame;
  frame.sent = 1;
  frame.retryCount = 3;
  EXPECT_TRUE(frame.Assign(Bytes{0x7E, 0x06, 0x01, 0x79}, 42));
  EXPECT_EQ(frame.length, 4);
  EXPECT_EQ(frame.packetNumber, 42u);
  EXPECT_EQ(frame.cursor, 0);
  EXPECT_EQ(frame.sent, 0);
  EXPECT_EQ(frame.retryCount, 0);

  EXPECT_TRUE(frame.Assign(Bytes(1024, 0x7E), 1));
  EXPECT_FALSE(frame.Assign(Bytes(1025, 0x7E), 2));
  EXPECT_EQ(frame.packetNumber, 1u);
}

TEST(PlpFrame, AddChecksumRefusesAnEmptyFrame) {
  CPLPFrame frame;
  EXPECT_FALSE(frame.AddChecksum());
}

TEST(PlpSequence, RunsFromZeroToSixtyOneAndAround) {
  EXPECT_EQ(plp::nextSequence(0), 1);
  EXPECT_EQ(plp::nextSequence(60), 61);
  EXPECT_EQ(plp::nextSequence(61), 0);
  EXPECT_EQ(plp::previousSequence(0), 61);
  EXPECT_EQ(plp::ackNumberFor(61), 0) << "the Ack for Ns 61 carries Nr 0";
  EXPECT_EQ(plp::ackNumberFor(0), 1);
}

TEST(PlpCommandTable, GivesEachFrameItsSize) {
  const struct {
    std::uint8_t command;
    int after;
    int size;
  } cases[] = {{0x0A, 3, 6}, {0x0B, 3, 6}, {0x0C, 3, 6}, {0x0D, 0, 3}, {0x0E, 0, 3},
               {0x06, 1, 4}, {0x15, 1, 4}, {0x0F, 1, 4}, {0x02, 2, 0}};
  for (const auto& c : cases) {
    const auto* row = plp::findCommand(c.command);
    ASSERT_NE(row, nullptr) << int(c.command);
    EXPECT_EQ(row->bytesAfterThree, c.after) << int(c.command);
    EXPECT_EQ(row->frameSize, c.size) << int(c.command);
    EXPECT_EQ(row->hasLengthField, c.command == 0x02);
  }
  for (const std::uint8_t unknown : {0x00, 0x01, 0x03, 0x7E, 0xFF})
    EXPECT_EQ(plp::findCommand(unknown), nullptr);
}

}  // namespace
