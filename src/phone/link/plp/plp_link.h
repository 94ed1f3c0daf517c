// The link state machine: the link fields, the composition of every frame the client sends,
// and the judgement of every frame it receives. Portable: the queues it acts on are reached
// through PlpLinkActions, which the threaded link object implements.
//
// Transitions of the link state:
//   any        open or close of the link          -> None
//   None       ConnectRequest                     -> WaitCR
//   WaitCR     ConnectInd received                -> Connected
//   None       ConnectReq received (answered)     -> Connected
//   Connected  DisconnectRequest                  -> WaitDR
//   Connected  DisconnectReq received (answered)  -> None
//   any        DisconnectInd received             -> None
//   any        DisconnectInd sent                 -> None
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "phone/link/plp/plp_frame.h"
#include "phone/link/plp/plp_types.h"

namespace plp {

inline constexpr std::uint8_t kOfferedWindow = 10;
inline constexpr std::uint16_t kOfferedMaxFrameSize = 1024;
// A negotiated maximum frame size of 0 is kept as this instead.
inline constexpr std::uint16_t kMaxFrameSizeWhenZero = 255;

struct LinkFields {
  PLPState state = PLPState::None;
  std::uint8_t ns = 0;     // for the next data frame sent
  std::uint8_t expNr = 1;  // m_ucExpNr: Nr expected in the next Ack
  bool flowOn = true;      // off after an FLC frame, on again at the next Ack
  std::uint8_t window = kOfferedWindow;
  std::uint16_t maxFrameSize = kOfferedMaxFrameSize;
  // The last data frame accepted on this connection: a peer that repeats it because our Ack was
  // lost gets the Ack again, and the frame is not delivered twice.
  CPLPFrame lastAccepted;
  bool hasLastAccepted = false;

  void forgetLastAccepted() { hasLastAccepted = false; }
};

// The four outputs of one judgement, cleared at entry, and whether the frame was accepted.
struct Analysis {
  bool accepted = false;
  bool addToReceiveQueue = false;
  bool raise = false;
  bool wakeSendThread = false;
  bool sendAck = false;  // an accepted data frame, or a repeat of the last one
  PLPNotif notif = PLPNotif::None;
};

// What the judgement does to the link's queues. Every method runs on the receive thread while
// it holds the analysis lock.
class LinkActions {
 public:
  virtual void queueFrame(const CPLPFrame& frame) = 0;  // to the send queue
  virtual void purgeIFrame(std::uint8_t ns) = 0;
  virtual void purgeIFramesOnFlowControl(std::uint8_t ns) = 0;
  // Sends the data frame numbered nr again; true when it passed its retries and was dropped.
  virtual bool resetSentFlagOnNack(std::uint8_t nr) = 0;

 protected:
  ~LinkActions() = default;
};

// Each composition starts from a fresh frame and ends with its checksum; nothing when the
// frame cannot be made.
std::optional<CPLPFrame> composeData(std::uint8_t ns, std::span<const std::uint8_t> userData);
std::optional<CPLPFrame> composeAck(std::uint8_t nr);
std::optional<CPLPFrame> composeNack(std::uint8_t nr);
std::optional<CPLPFrame> composeConnect(std::uint8_t command, std::uint8_t window,
                                        std::uint16_t maxFrameSize);
std::optional<CPLPFrame> composeBare(std::uint8_t command);  // DisconnectReq, DisconnectInd

// The Nr that acknowledges a data frame numbered ns.
inline std::uint8_t ackNumberFor(std::uint8_t ns) { return nextSequence(ns); }

// Judges one received frame, changes the link fields and acts on the queues. `side` is the log
// side word, "Clt".
Analysis AnalyzeReceivedPacket(LinkFields& link, const CPLPFrame& received, LinkActions& actions,
                               const char* side);

}  // namespace plp
