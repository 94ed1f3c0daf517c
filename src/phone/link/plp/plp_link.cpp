// The link state machine: composing the client's frames and judging every received one.

#include "phone/link/plp/plp_link.h"

#include <algorithm>
#include <cstring>

#include "phone/link/plp/link_log.h"

namespace plp {
namespace {

std::optional<CPLPFrame> finish(CPLPFrame& frame) {
  if (!frame.AddChecksum()) return std::nullopt;
  return frame;
}

std::optional<CPLPFrame> composeNumbered(std::uint8_t command, std::uint8_t number) {
  CPLPFrame frame;
  frame.Reset();
  frame.SetCommand(command);
  frame.SetByte2(number);
  return finish(frame);
}

// The frame is as long as its command says: a damaged length never reaches past the bytes
// that arrived.
bool hasItsOwnSize(const CPLPFrame& frame) {
  const CommandRow* row = findCommand(frame.command());
  if (!row) return true;  // refused below, by its command
  if (!row->hasLengthField) return frame.length == row->frameSize;
  if (frame.length < kDataHeaderSize + 1) return false;
  const int userLength = (frame.frame[3] << 8) | frame.frame[4];
  return frame.length == userLength + kDataHeaderSize + 1;
}

bool sameFrame(const CPLPFrame& a, const CPLPFrame& b) {
  return a.length == b.length && std::memcmp(a.frame, b.frame, static_cast<std::size_t>(a.length)) == 0;
}

std::uint16_t connectSize(const CPLPFrame& frame) {
  return static_cast<std::uint16_t>((frame.frame[3] << 8) | frame.frame[4]);
}

void takeSmallerOffer(LinkFields& link, const CPLPFrame& frame) {
  link.window = std::min(link.window, frame.byte2());
  link.maxFrameSize = std::min(link.maxFrameSize, connectSize(frame));
}

// A connection that the peer asks for numbers its data frames from 0, as ours does.
void startConnection(LinkFields& link) {
  link.state = PLPState::Connected;
  link.ns = 0;
  link.expNr = 1;
  link.forgetLastAccepted();
}

const char* stateName(const LinkFields& link) { return GetStateName(static_cast<std::int32_t>(link.state)); }

void raised(Analysis& out, PLPNotif notif) {
  out.accepted = true;
  out.raise = true;
  out.notif = notif;
}

void judgeData(LinkFields& link, const CPLPFrame& frame, Analysis& out, const char* side) {
  if (link.state != PLPState::Connected) {
    logLine(kLogError, "%s : AnalyzeReceivedPacket(STXP). Wrong state. Exp Connected. current %s", side,
            stateName(link));
    return;
  }
  out.accepted = true;
  out.sendAck = true;
  if (link.hasLastAccepted && sameFrame(link.lastAccepted, frame)) {
    logLine(kLogInfo,
            "%s : AnalyzeReceivedPacket() #%lu repeats the last frame, Ns 0x%X. Acknowledged, dropped", side,
            static_cast<unsigned long>(frame.packetNumber), frame.byte2());
    return;
  }
  link.lastAccepted = frame;
  link.hasLastAccepted = true;
  out.addToReceiveQueue = true;
  raised(out, PLPNotif::PacketAvailInd);
}

void judgeAck(LinkFields& link, const CPLPFrame& frame, LinkActions& actions, Analysis& out,
              const char* side) {
  if (link.state != PLPState::Connected) {
    logLine(kLogError, "%s : AnalyzeReceivedPacket(Ack). Wrong state. Exp Connected. current %s", side,
            stateName(link));
    return;
  }
  const std::uint8_t nr = frame.byte2();
  if (!link.flowOn) {
    actions.resetSentFlagOnNack(nr);
    link.expNr = nr + 1 > kSequenceModulus - 1 ? 0 : static_cast<std::uint8_t>(nr + 1);
    link.flowOn = true;
    out.wakeSendThread = true;
  } else if (nr == link.expNr) {
    actions.purgeIFrame(previousSequence(link.expNr));
    link.expNr = nextSequence(link.expNr);
  } else {
    logLine(kLogError, "%s : AnalyzeReceivedPacket() : expected Nr %d, Received Nr %d", side, link.expNr, nr);
  }
  raised(out, PLPNotif::AckReceived);
}

void judgeConnectReq(LinkFields& link, const CPLPFrame& frame, LinkActions& actions, Analysis& out,
                     const char* side) {
  takeSmallerOffer(link, frame);
  if (link.state != PLPState::None) {
    logLine(kLogError, "%s : AnalyzeReceivedPacket(ConnectReq) #%lu wrong state. Exp Idle, actual %s", side,
            static_cast<unsigned long>(frame.packetNumber), stateName(link));
    return;
  }
  startConnection(link);
  if (const auto answer = composeConnect(kConnectInd, link.window, link.maxFrameSize))
    actions.queueFrame(*answer);
  out.accepted = true;
  out.notif = PLPNotif::ConnectConf;
}

void judgeConnectInd(LinkFields& link, const CPLPFrame& frame, Analysis& out, const char* side) {
  if (link.state != PLPState::WaitCR) {
    logLine(kLogError, "%s : AnalyzeReceivedPacket(ConnectInd). #%lu Wrong state. Exp WaitCR actual %s", side,
            static_cast<unsigned long>(frame.packetNumber), stateName(link));
    logHex(kLogError, frame.bytes(), "%s : AnalyzeReceivedPacket(ConnectInd)", side);
    return;
  }
  // Our ConnectReq has already numbered the connection from 0.
  link.state = PLPState::Connected;
  link.forgetLastAccepted();
  takeSmallerOffer(link, frame);
  if (link.maxFrameSize == 0) link.maxFrameSize = kMaxFrameSizeWhenZero;
  raised(out, PLPNotif::ConnectConf);
}

void judgeDisconnectReq(LinkFields& link, const CPLPFrame& frame, LinkActions& actions, Analysis& out,
                        const char* side) {
  if (link.state != PLPState::Connected) {
    logLine(kLogError,
            "%s : AnalyzeReceivedPacket(DisconnectReq). #%lu Wrong state. Exp Connected actuatl %s", side,
            static_cast<unsigned long>(frame.packetNumber), stateName(link));
    return;
  }
  link.state = PLPState::None;
  if (const auto answer = composeBare(kDisconnectInd)) actions.queueFrame(*answer);
  raised(out, PLPNotif::DisconnectInd);
}

void judgeNack(const CPLPFrame& frame, LinkActions& actions, Analysis& out) {
  const bool dropped = actions.resetSentFlagOnNack(frame.byte2());
  out.accepted = true;
  out.wakeSendThread = true;
  out.notif = PLPNotif::NackReceived;
  out.raise = dropped;
}

}  // namespace

std::optional<CPLPFrame> composeData(std::uint8_t ns, std::span<const std::uint8_t> userData) {
  if (userData.size() > kMaxUserData) return std::nullopt;
  CPLPFrame frame;
  frame.Reset();
  frame.SetCommand(kStxp);
  frame.SetByte2(ns);
  frame.SetLength16(static_cast<std::uint16_t>(userData.size()));
  if (!frame.AddUserData(userData)) return std::nullopt;
  return finish(frame);
}

std::optional<CPLPFrame> composeAck(std::uint8_t nr) { return composeNumbered(kAck, nr); }
std::optional<CPLPFrame> composeNack(std::uint8_t nr) { return composeNumbered(kNack, nr); }

std::optional<CPLPFrame> composeConnect(std::uint8_t command, std::uint8_t window,
                                        std::uint16_t maxFrameSize) {
  CPLPFrame frame;
  frame.Reset();
  frame.SetCommand(command);
  frame.SetByte2(window);
  frame.SetLength16(maxFrameSize);
  return finish(frame);
}

std::optional<CPLPFrame> composeBare(std::uint8_t command) {
  CPLPFrame frame;
  frame.Reset();
  frame.SetCommand(command);
  return finish(frame);
}

Analysis AnalyzeReceivedPacket(LinkFields& link, const CPLPFrame& frame, LinkActions& actions,
                               const char* side) {
  Analysis out;
  const auto number = static_cast<unsigned long>(frame.packetNumber);
  logLine(kLogTrace, "%s : AnalyzeReceivedPacket() #%lu", side, number);

  if (!Checksum(frame.bytes()) || !hasItsOwnSize(frame)) {
    logLine(kLogError, "%s : AnalyzeReceivedPacket() Checksum invalid #%lu", side, number);
    if (frame.command() == kStxp) {
      const std::uint8_t nr = previousSequence(link.expNr);
      if (const auto nack = composeNack(nr)) {
        logLine(kLogInfo, "%s : **** Sending Nack to #%lu", side, number);
        actions.queueFrame(*nack);
      }
    }
    return out;
  }

  switch (frame.command()) {
    case kStxp:
      judgeData(link, frame, out, side);
      break;
    case kAck:
      judgeAck(link, frame, actions, out, side);
      break;
    case kConnectReq:
    case kConnectReqAlt:
      judgeConnectReq(link, frame, actions, out, side);
      break;
    case kConnectInd:
      judgeConnectInd(link, frame, out, side);
      break;
    case kDisconnectReq:
      judgeDisconnectReq(link, frame, actions, out, side);
      break;
    case kDisconnectInd:
      link.state = PLPState::None;
      raised(out, PLPNotif::DisconnectInd);
      break;
    case kFlowControl:
      actions.purgeIFramesOnFlowControl(frame.byte2());
      link.flowOn = false;
      link.expNr = frame.byte2();
      out.accepted = true;
      break;
    case kNack:
      judgeNack(frame, actions, out);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace plp
