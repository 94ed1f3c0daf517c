// Composition, checksum and copying of PLP frames.

#include "phone/link/plp/plp_frame.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "phone/link/plp/link_log.h"

namespace plp {
namespace {

constexpr CommandRow kCommands[] = {
    {kConnectReq, false, 3, 6},    {kConnectReqAlt, false, 3, 6}, {kConnectInd, false, 3, 6},
    {kDisconnectReq, false, 0, 3}, {kDisconnectInd, false, 0, 3}, {kAck, false, 1, 4},
    {kNack, false, 1, 4},          {kFlowControl, false, 1, 4},   {kStxp, true, 2, 0},
};

}  // namespace

std::uint8_t nextSequence(std::uint8_t n) { return n + 1 >= kSequenceModulus ? 0 : n + 1; }
std::uint8_t previousSequence(std::uint8_t n) { return n == 0 ? kSequenceModulus - 1 : n - 1; }

const CommandRow* findCommand(std::uint8_t command) {
  for (const auto& row : kCommands)
    if (row.command == command) return &row;
  return nullptr;
}

std::uint8_t ComputeChecksum(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    logLine(kLogError, "ComputeChecksum() : Frame length 0");
    return 0;
  }
  std::uint8_t sum = 0;
  for (const auto b : bytes) sum ^= b;
  return sum;
}

bool Checksum(std::span<const std::uint8_t> frame) {
  const std::uint8_t computed = ComputeChecksum(frame);
  if (!frame.empty() && frame[0] == kStartByte && computed == 0) return true;
  logLine(kLogError, "Checksum wrong. computed %d, should be 0", computed);
  logHex(kLogError, frame, "Checksum() function");
  return false;
}

std::uint32_t tickNow() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace plp

void CPLPFrame::Reset() {
  std::memset(frame, 0, sizeof frame);
  frame[0] = plp::kStartByte;
  cursor = length = 1;
  sent = 0;
  retryCount = 0;
  lastSendTick = plp::tickNow();
}

void CPLPFrame::SetCommand(std::uint8_t command) {
  frame[1] = command;
  cursor = length = 2;
}

void CPLPFrame::SetByte2(std::uint8_t value) {
  frame[2] = value;
  cursor = length = 3;
}

void CPLPFrame::SetLength16(std::uint16_t value) {
  frame[3] = static_cast<std::uint8_t>(value >> 8);
  frame[4] = static_cast<std::uint8_t>(value);
  cursor = length = 5;
}

bool CPLPFrame::AddUserData(std::span<const std::uint8_t> bytes) {
  // One byte stays free for the checksum.
  const std::size_t room = cursor < plp::kMaxFrameSize - 1 ? plp::kMaxFrameSize - 1 - cursor : 0;
  if (bytes.size() > room) return false;
  std::copy(bytes.begin(), bytes.end(), frame + cursor);
  cursor = length = cursor + static_cast<std::int32_t>(bytes.size());
  return true;
}

bool CPLPFrame::AddChecksum() {
  if (length <= 0 || length >= plp::kMaxFrameSize) return false;
  frame[length] = plp::ComputeChecksum(bytes());
  cursor = length = length + 1;
  if (plp::Checksum(bytes())) return true;
  plp::logLine(plp::kLogError, "Checksum added, Checksum invalid #%lu",
               static_cast<unsigned long>(packetNumber));
  return false;
}

bool CPLPFrame::Assign(std::span<const std::uint8_t> bytes, std::uint32_t packet) {
  if (bytes.size() > sizeof frame) return false;
  std::memset(frame, 0, sizeof frame);
  std::copy(bytes.begin(), bytes.end(), frame);
  length = static_cast<std::int32_t>(bytes.size());
  packetNumber = packet;
  cursor = 0;
  sent = 0;
  retryCount = 0;
  lastSendTick = plp::tickNow();
  return true;
}
