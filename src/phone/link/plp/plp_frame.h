// PLP frames: the wire layout, the checksum and the frame buffer that every queue of the link
// holds. Portable: no Windows, no I/O.
//
//   offset  0     1        2               3-4              5...        last
//   STXP    7E    02       Ns              user length L    L bytes     checksum   (L + 6)
//   Ack     7E    06       Nr              checksum                                (4)
//   Nack    7E    15       Nr              checksum                                (4)
//   FLC     7E    0F       Ns              checksum                                (4)
//   ConReq  7E    0A/0B    window          max frame size   checksum               (6)
//   ConInd  7E    0C       window          max frame size   checksum               (6)
//   DiscReq 7E    0D       checksum                                                (3)
//   DiscInd 7E    0E       checksum                                                (3)
//
// Numbers are big-endian. The checksum is the XOR of every byte before it, so a whole frame
// XORs to zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plp {

inline constexpr std::uint8_t kStartByte = 0x7E;

enum Command : std::uint8_t {
  kStxp = 0x02,
  kAck = 0x06,
  kConnectReq = 0x0A,
  kConnectReqAlt = 0x0B,  // received only
  kConnectInd = 0x0C,
  kDisconnectReq = 0x0D,
  kDisconnectInd = 0x0E,
  kFlowControl = 0x0F,  // received only
  kNack = 0x15,
};

inline constexpr int kMaxFrameSize = 1024;  // checksum included
inline constexpr int kDataHeaderSize = 5;   // start, command, Ns, length
inline constexpr int kMaxUserData = kMaxFrameSize - kDataHeaderSize - 1;
// The largest data frame that a length field can announce before it is refused (L = 1023).
inline constexpr int kMaxReadableFrame = 1029;

// A frame whose retry count passes this is dropped.
inline constexpr int kMaxRetryCount = 4;

inline constexpr std::uint8_t kSequenceModulus = 62;  // numbers run 0 to 61
std::uint8_t nextSequence(std::uint8_t n);            // 61 is followed by 0
std::uint8_t previousSequence(std::uint8_t n);        // 0 is preceded by 61

// How many bytes follow the first three of each frame, and the frame's size. A data frame's
// size follows from its length field: length + 6.
struct CommandRow {
  std::uint8_t command;
  bool hasLengthField;
  int bytesAfterThree;  // for a data frame: the two bytes of the length field
  int frameSize;        // 0 for a data frame
};

// The row of a command byte, or null for a byte that is not a frame command.
const CommandRow* findCommand(std::uint8_t command);

// The XOR of the bytes; logs "ComputeChecksum() : Frame length 0" and gives 0 when empty.
std::uint8_t ComputeChecksum(std::span<const std::uint8_t> bytes);
// A frame is valid when it starts with 0x7E and XORs to zero. Logs an invalid one.
bool Checksum(std::span<const std::uint8_t> frame);

}  // namespace plp

// The frame buffer; also the element of every queue of the link and of the emulator transport.
// Composing keeps cursor and length equal; a received frame has cursor 0.
struct CPLPFrame {
  std::uint8_t frame[plp::kMaxFrameSize] = {};
  std::int32_t cursor = 0;
  std::int32_t length = 0;
  std::uint32_t packetNumber = 0;  // send number, or receive number from the transport
  std::uint8_t sent = 0;           // 1 once the send thread handed it to the transport
  std::int32_t retryCount = 0;
  std::uint32_t lastSendTick = 0;  // tick of the last send, or of creation

  void Reset();
  void SetCommand(std::uint8_t command);
  void SetByte2(std::uint8_t value);
  void SetLength16(std::uint16_t value);
  bool AddUserData(std::span<const std::uint8_t> bytes);
  bool AddChecksum();
  bool Assign(std::span<const std::uint8_t> bytes, std::uint32_t packet);

  std::span<const std::uint8_t> bytes() const { return {frame, static_cast<std::size_t>(length)}; }
  std::uint8_t command() const { return length > 1 ? frame[1] : 0; }
  std::uint8_t byte2() const { return length > 2 ? frame[2] : 0; }
};

namespace plp {

// Milliseconds of a monotonic clock that wraps like GetTickCount; one clock for the whole link.
std::uint32_t tickNow();

}  // namespace plp
