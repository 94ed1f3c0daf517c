// The phone's end of the cable.
//
//   frame     7E cmd ...                             checksum = XOR of all bytes before it
//   data      7E 02 Ns Lhi Llo data... sum
//   Ack/Nack  7E 06|15 Nr sum          FLC 7E 0F Ns sum
//   connect   7E 0A|0B|0C window sizeHi sizeLo sum
//   discon.   7E 0D|0E sum

#include "phone_link.h"

#include <algorithm>
#include <utility>

namespace phone {
namespace {

constexpr std::uint8_t kStart = 0x7E;
constexpr std::uint8_t kData = 0x02, kAck = 0x06, kNack = 0x15, kFlow = 0x0F;
constexpr std::uint8_t kConnReq = 0x0A, kConnReqAlt = 0x0B, kConnInd = 0x0C;
constexpr std::uint8_t kDiscReq = 0x0D, kDiscInd = 0x0E;
constexpr int kNumbers = 62;

constexpr std::uint8_t kReplyBusy = 16;
constexpr std::uint8_t kReplyFull = 44;
constexpr std::uint8_t kClassSession = 31, kClassAppointment = 25;
constexpr std::uint8_t kOpEvent = 7;
constexpr std::uint8_t kTagSyncAborted = 0x82, kTagAlarm = 0x80;

// Numbers run 0 to 61 and wrap, so 61 is followed by 0. The -1 that stands for no frame yet also
// gives 0, the first number after a connect.
std::uint8_t following(int n) { return static_cast<std::uint8_t>((n + 1) % kNumbers); }

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (const auto b : bytes) x ^= b;
  return x;
}

std::vector<std::uint8_t> makeFrame(std::uint8_t command, std::span<const std::uint8_t> body) {
  std::vector<std::uint8_t> frame{kStart, command};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(xorOf(frame));
  return frame;
}

// The length field counts the APDU alone, high byte first: 300 bytes travel as 01 2C.
std::vector<std::uint8_t> makeData(std::uint8_t ns, const Apdu& apdu) {
  std::vector<std::uint8_t> body{ns, static_cast<std::uint8_t>(apdu.size() >> 8),
                                 static_cast<std::uint8_t>(apdu.size())};
  body.insert(body.end(), apdu.begin(), apdu.end());
  return makeFrame(kData, body);
}

// A frame's last byte is the XOR of those before it, so XOR over the whole frame must come to 0.
// The length check also refuses bytes left over after a complete frame.
bool whole(std::span<const std::uint8_t> frame) {
  return frame.size() >= 3 && frame[0] == kStart && xorOf(frame) == 0 &&
         frameLengthAtHead(frame) == static_cast<int>(frame.size());
}

bool hits(int fault, int count) { return fault > 0 && fault == count; }

}  // namespace

int frameLengthAtHead(std::span<const std::uint8_t> s) {
  if (s.empty()) return 0;
  if (s[0] != kStart) return -1;
  if (s.size() < 2) return 0;
  switch (s[1]) {
    case kDiscReq:
    case kDiscInd:
      return 3;
    case kAck:
    case kNack:
    case kFlow:
      return 4;
    case kConnReq:
    case kConnReqAlt:
    case kConnInd:
      return 6;
    case kData:
      if (s.size() < 5) return 0;
      // Six bytes surround the data: start, command, Ns, two of length and the checksum. Length
      // bytes 01 2C give 300 + 6 = 306.
      return ((s[3] << 8) | s[4]) + 6;
    default:
      return -1;
  }
}

Apdu replyHeader(std::span<const std::uint8_t> request, std::uint8_t replyCode) {
  const std::uint8_t operation = request.size() > 1 ? (request[1] & 0x3F) : 0;
  const std::uint8_t objectClass = request.size() > 2 ? request[2] : 0;
  return {0x00, static_cast<std::uint8_t>(0x40 | operation), objectClass, replyCode};
}

Apdu syncAbortedEvent() {
  return {0x00, kOpEvent, static_cast<std::uint8_t>(kClassSession << 2), kTagSyncAborted};
}
Apdu alarmSignalEvent() {
  return {0x00, kOpEvent, static_cast<std::uint8_t>(kClassAppointment << 2), kTagAlarm};
}

PhoneLinkEnd::PhoneLinkEnd(ApduResponder& responder, Output output, LinkFaults faults, LinkTimings timings,
                           bool atDialogue)
    : responder_(responder),
      output_(std::move(output)),
      faults_(std::move(faults)),
      timings_(timings),
      atMode_(atDialogue),
      startsInAtMode_(atDialogue) {}

// Leaves the counters, the stall and the note that the connect script was sent as they are. The
// sequence numbers wait for the next connect request, which resets them.
void PhoneLinkEnd::hangUp() {
  connected_ = false;
  atMode_ = startsInAtMode_;
  atBuffer_.clear();
  stream_.clear();
  outbox_.clear();
  outstanding_.clear();
}

// ---- The AT dialogue ------------------------------------------------------------------------

void PhoneLinkEnd::atLine(const std::string& line) {
  const auto reply = [this](const std::string& text) {
    const std::string framed = "\r\n" + text + "\r\n";
    transmit({framed.begin(), framed.end()});
  };
  if (line.empty()) return;
  if (line.rfind("AT+CPROT=", 0) == 0) {
    if (faults_.noCarrier) {
      const std::string text = "\r\nNO CARRIER";  // no line end after it
      transmit({text.begin(), text.end()});
      return;
    }
    reply("CONNECT");
    atMode_ = false;
    return;
  }
  if (line == "AT" || line.rfind("AT+IPR=", 0) == 0 || line.rfind("AT+IFC=", 0) == 0) {
    reply("OK");
    return;
  }
  reply("ERROR");
}

void PhoneLinkEnd::receiveBytes(std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
  counters_.bytesIn += bytes.size();
  std::size_t at = 0;
  // atMode_ is tested again for each byte: once a line switches the protocol, the loop ends and
  // the remaining bytes go to the frame stream. A line feed left over from that line is skipped
  // there, as it cannot start a frame.
  while (atMode_ && at < bytes.size()) {
    const char c = static_cast<char>(bytes[at++]);
    if (c == '\r' || c == '\n') {
      const std::string line = atBuffer_;
      atBuffer_.clear();
      atLine(line);
    } else if (atBuffer_.size() < 512) {
      atBuffer_ += c;
    }
  }
  stream_.insert(stream_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  for (;;) {
    const int length = frameLengthAtHead(stream_);
    // An "A" may be the start of a command: it waits for the byte after it.
    if (length < 0 && startsInAtMode_ && stream_[0] == 'A' && stream_.size() < 2) break;
    if (length < 0 && startsInAtMode_ && stream_[0] == 'A' && stream_[1] == 'T') {
      // A command where a frame should be: the PC has started again from the AT dialogue, as
      // after dropping DTR, which a pseudo-terminal does not carry.
      const std::vector<std::uint8_t> rest = stream_;
      // hangUp empties stream_, so the bytes were copied first; they are taken off bytesIn since
      // the nested call counts them again.
      hangUp();
      counters_.bytesIn -= rest.size();
      receiveBytes(rest, nowMs);
      return;
    }
    // Drops one byte and tries again, so the stream finds the next frame start after noise.
    if (length < 0) {
      stream_.erase(stream_.begin());
      continue;
    }
    if (length == 0 || static_cast<std::size_t>(length) > stream_.size()) break;
    const std::vector<std::uint8_t> frame(stream_.begin(), stream_.begin() + length);
    stream_.erase(stream_.begin(), stream_.begin() + length);
    frameIn(frame, nowMs);
  }
}

void PhoneLinkEnd::receiveFrame(std::span<const std::uint8_t> frame, std::uint32_t nowMs) {
  counters_.bytesIn += frame.size();
  frameIn(frame, nowMs);
}

// ---- PLP ------------------------------------------------------------------------------------

void PhoneLinkEnd::frameIn(std::span<const std::uint8_t> frame, std::uint32_t nowMs) {
  counters_.framesIn++;
  // Nothing clears stalled_, not even a hang-up or a new connection; frames are still counted.
  if (stalled_) return;
  if (!whole(frame)) {
    // Only a damaged data frame earns a Nack, naming the number expected next: after Ns 4 that is
    // 5. Other damaged frames are dropped in silence.
    if (frame.size() > 1 && frame[1] == kData) {
      counters_.nacksOut++;
      sendControl(kNack, {following(lastNsIn_)});
    }
    return;
  }
  switch (frame[1]) {
    case kConnReq:
    case kConnReqAlt: {
      // A connect request starts both directions afresh, even on a live link: the frame in flight
      // and the queued APDUs are discarded and numbering restarts at 0. The reply echoes the
      // requested window and size.
      connected_ = true;
      lastNsIn_ = -1;
      nsOut_ = 0;
      outbox_.clear();
      outstanding_.clear();
      sendControl(kConnInd, {frame[2], frame[3], frame[4]});
      if (!scriptSent_ && !faults_.afterConnect.empty()) {
        scriptSent_ = true;
        transmit(faults_.afterConnect);
      }
      break;
    }
    case kDiscReq:
      connected_ = false;
      sendControl(kDiscInd, {});
      break;
    case kDiscInd:
      connected_ = false;
      break;
    case kAck:
      // An Ack names the frame after the one it confirms: Ns 61 is confirmed by 0. Any other
      // number is ignored and the frame stays in flight.
      if (!outstanding_.empty() && frame[2] == following(outstandingNs_)) {
        outstanding_.clear();
        sendNext(nowMs);
      }
      break;
    case kNack:
      // One frame is in flight at a time, so a Nack can only be about that one.
      if (!outstanding_.empty()) {
        // Resends at once and restarts the timer; this send counts toward the limit that tick
        // enforces.
        counters_.resends++;
        sends_++;
        lastSendMs_ = nowMs;
        transmit(outstanding_);
      }
      break;
    case kData:
      if (connected_) dataIn(frame, nowMs);
      break;
    default:
      break;
  }
}

void PhoneLinkEnd::dataIn(std::span<const std::uint8_t> frame, std::uint32_t nowMs) {
  counters_.dataIn++;
  // lastNsIn_ stays unchanged, so the client's repeat is answered as a new request.
  if (hits(faults_.dropAck, counters_.dataIn)) return;  // as if the frame never arrived
  const std::uint8_t ns = frame[2];
  // Acknowledged before the duplicate check, because a repeat can mean that the first Ack was
  // lost.
  sendControl(kAck, {following(ns)});
  if (ns == lastNsIn_) {
    counters_.duplicatesIn++;
    return;
  }
  lastNsIn_ = ns;
  answer(Apdu(frame.begin() + 5, frame.end() - 1), nowMs);
}

// When several switches name the same request, the first match decides: stall, then disconnect,
// abort, busy, full. The alarm does not end the search, so it can precede a later one's answer.
// Requests that a fault answers are counted but do not reach the responder.
void PhoneLinkEnd::answer(const Apdu& request, std::uint32_t nowMs) {
  const int n = ++counters_.requests;
  if (hits(faults_.stallAt, n)) {
    stalled_ = true;
    return;
  }
  if (hits(faults_.disconnectAt, n)) {
    connected_ = false;
    sendControl(kDiscReq, {});
    return;
  }
  if (hits(faults_.alarmAt, n)) enqueue(alarmSignalEvent(), nowMs);
  if (hits(faults_.abortAt, n)) {
    enqueue(syncAbortedEvent(), nowMs);
    return;
  }
  if (hits(faults_.busyAt, n)) {
    enqueue(replyHeader(request, kReplyBusy), nowMs);
    return;
  }
  if (hits(faults_.fullAt, n)) {
    enqueue(replyHeader(request, kReplyFull), nowMs);
    return;
  }
  for (auto& apdu : responder_.respond(request)) enqueue(std::move(apdu), nowMs);
}

void PhoneLinkEnd::enqueue(Apdu apdu, std::uint32_t nowMs) {
  outbox_.push_back(std::move(apdu));
  if (outstanding_.empty()) sendNext(nowMs);
}

// One data frame is in flight at a time; the next goes when it is acknowledged.
void PhoneLinkEnd::sendNext(std::uint32_t nowMs) {
  // Without a connection the queue stays as it is until a connect request or a hang-up clears it.
  if (outbox_.empty() || !connected_) return;
  outstandingNs_ = nsOut_;
  nsOut_ = following(nsOut_);
  outstanding_ = makeData(outstandingNs_, outbox_.front());
  outbox_.pop_front();
  sends_ = 1;
  lastSendMs_ = nowMs;

  const int n = ++counters_.dataOut;
  // Faults touch only this first send. outstanding_ keeps the good frame, so a Nack or the timer
  // in tick repeats it intact.
  if (hits(faults_.dropFrame, n)) return;
  if (hits(faults_.corruptFrame, n)) {
    auto damaged = outstanding_;
    damaged.back() ^= 0x5A;
    transmit(damaged);
    return;
  }
  transmit(outstanding_);
  if (hits(faults_.repeatFrame, n)) transmit(outstanding_);
}

void PhoneLinkEnd::tick(std::uint32_t nowMs) {
  // The unsigned difference holds when the clock wraps: sent at FFFFFFF0, at 10 hex the age is 32
  // ms.
  if (outstanding_.empty() || stalled_ || nowMs - lastSendMs_ < timings_.resendMs) return;
  // With maxSends 5 a frame goes out once and the timer repeats it up to four times; the next due
  // tick gives up and drops the connection.
  if (sends_ >= timings_.maxSends) {
    outstanding_.clear();
    connected_ = false;
    return;
  }
  sends_++;
  counters_.resends++;
  lastSendMs_ = nowMs;
  transmit(outstanding_);
}

void PhoneLinkEnd::sendControl(std::uint8_t command, std::vector<std::uint8_t> body) {
  transmit(makeFrame(command, body));
}

void PhoneLinkEnd::transmit(std::vector<std::uint8_t> bytes) {
  if (!bytes.empty() && bytes[0] == kStart) counters_.framesOut++;
  counters_.bytesOut += bytes.size();
  output_(bytes);
}

}  // namespace phone
