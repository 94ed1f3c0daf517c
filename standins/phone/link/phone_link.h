// The phone's end of the cable: the AT dialogue that switches it to PLP, and PLP seen from the
// phone, with acknowledgements, retransmission and the fault switches that tests use. It knows
// frames and APDU headers only; what a request means is the responder's business.
//
// Written apart from the product's frame code, so that a mistake on one side cannot cancel
// itself out on the other. Portable; the caller gives it the time and does its I/O.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "apdu_responder.h"

namespace phone {

// Each count is 1-based; 0 switches the fault off.
struct LinkFaults {
  int dropFrame = 0;       // the Nth data frame the phone sends is lost on its first send
  int corruptFrame = 0;    // the Nth data frame the phone sends arrives with a bad checksum
  int repeatFrame = 0;     // the Nth data frame the phone sends arrives twice
  int dropAck = 0;         // the phone does not acknowledge the Nth data frame it receives
  int stallAt = 0;         // from the Nth request on, the phone answers nothing at all
  int abortAt = 0;         // the Nth request is answered by "Sync Aborted"
  int busyAt = 0;          // the Nth request is answered with reply code 16
  int fullAt = 0;          // the Nth request is answered with reply code 44, memory full
  int alarmAt = 0;         // an alarm signal goes before the answer to the Nth request
  int disconnectAt = 0;    // the phone takes the link down instead of answering the Nth request
  bool noCarrier = false;  // the protocol switch is answered "NO CARRIER"
  // Bytes sent as they stand once the first connection is answered, for tests of the reader.
  std::vector<std::uint8_t> afterConnect;
};

struct LinkTimings {
  std::uint32_t resendMs = 1000;  // an unacknowledged data frame is sent again after this
  int maxSends = 5;               // then the phone gives the frame up
};

struct LinkCounters {
  int framesIn = 0, framesOut = 0;
  int dataIn = 0, dataOut = 0;  // data frames, repeats included
  int requests = 0;             // distinct requests handed to the responder
  int duplicatesIn = 0;         // data frames received again and not handed on
  int nacksOut = 0, resends = 0;
  std::uint64_t bytesIn = 0, bytesOut = 0;
};

class PhoneLinkEnd {
 public:
  using Output = std::function<void(std::span<const std::uint8_t>)>;

  // `atDialogue`: the phone starts in AT command mode (a serial line), else already in PLP.
  PhoneLinkEnd(ApduResponder& responder, Output output, LinkFaults faults = {}, LinkTimings timings = {},
               bool atDialogue = false);

  // Bytes from the line, in any pieces.
  void receiveBytes(std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
  // One whole frame, as the emulator library receives them.
  void receiveFrame(std::span<const std::uint8_t> frame, std::uint32_t nowMs);
  // Sends again what is due; call at least every `resendMs`.
  void tick(std::uint32_t nowMs);
  // The line was closed (DTR dropped): the link is gone and a serial phone is back in AT mode.
  void hangUp();

  bool connected() const { return connected_; }
  bool inAtMode() const { return atMode_; }
  const LinkCounters& counters() const { return counters_; }

 private:
  void atLine(const std::string& line);
  void frameIn(std::span<const std::uint8_t> frame, std::uint32_t nowMs);
  void dataIn(std::span<const std::uint8_t> frame, std::uint32_t nowMs);
  void answer(const Apdu& request, std::uint32_t nowMs);
  void enqueue(Apdu apdu, std::uint32_t nowMs);
  void sendNext(std::uint32_t nowMs);
  void transmit(std::vector<std::uint8_t> frame);
  void sendControl(std::uint8_t command, std::vector<std::uint8_t> body);

  ApduResponder& responder_;
  Output output_;
  LinkFaults faults_;
  LinkTimings timings_;

  bool atMode_;
  bool startsInAtMode_;
  std::string atBuffer_;
  std::vector<std::uint8_t> stream_;

  bool connected_ = false;
  bool stalled_ = false;
  bool scriptSent_ = false;
  int lastNsIn_ = -1;  // Ns of the last data frame handed on
  std::uint8_t nsOut_ = 0;

  std::deque<Apdu> outbox_;
  std::vector<std::uint8_t> outstanding_;  // the data frame awaiting its Ack
  std::uint8_t outstandingNs_ = 0;
  std::uint32_t lastSendMs_ = 0;
  int sends_ = 0;

  LinkCounters counters_;
};

// The whole frame at the head of `stream`, by the frame command table: its length, 0 while
// more bytes are needed, or -1 when the head byte cannot start a frame and is to be skipped.
int frameLengthAtHead(std::span<const std::uint8_t> stream);

// The APDU headers the link end writes itself.
Apdu replyHeader(std::span<const std::uint8_t> request, std::uint8_t replyCode);
Apdu syncAbortedEvent();
Apdu alarmSignalEvent();

}  // namespace phone
