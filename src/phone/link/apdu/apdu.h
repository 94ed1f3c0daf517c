// The APDU buffer: one request or one received APDU, with its header fields. The wire APDU is
//   byte 0  bits 7-6, 5-0: header field 0 (always 0)
//   byte 1  bits 7-6 APDU ID (0 invoke, 1 reply), bits 5-0 operation
//   byte 2  bits 7-2 object class
//   byte 3  attach invoke 0x20; detach invoke 0; get invoke the attribute; action invoke and event
//           the tag; reply the reply code (0 success)
//   byte 4  parameters in wire form; a get reply's value as a big-endian 32-bit number
// In `buffer` the wire APDU starts at byte 1; byte 0 is local and never sent. From byte 5 on a
// received event report holds its decoded host image. Portable.
#pragma once

#include <cstdint>
#include <span>

namespace apdu {

enum ApduId : std::uint8_t { kMInvoke = 0, kMReply = 1 };
enum Operation : std::uint8_t { kMAttach = 0, kMDetach = 1, kMAction = 4, kMGet = 6, kMEvent = 7 };
// Attributes of the synchronisation class that a get reads.
enum Attribute : std::uint8_t { kAttrUserId = 128, kAttrDbId = 129 };

inline constexpr std::uint8_t kAttachInvokeByte = 0x20;
inline constexpr std::uint8_t kSyncAbortedTag = 0x82;
inline constexpr std::uint8_t kAlarmSignalTag = 0x80;  // ALARM_SIGNAL
// Tags up to this one carry no parameters.
inline constexpr std::uint8_t kLastBareTag = 9;

inline constexpr int kApduBufferSize = 1024;
inline constexpr int kHeaderSize = 5;  // byte 0 and the four wire header bytes
inline constexpr int kParameterRoom = kApduBufferSize - kHeaderSize;

std::uint8_t GetBitField(std::uint8_t byte, int highBit, int lowBit);
std::uint8_t SetBitField(std::uint8_t byte, int highBit, int lowBit, std::uint8_t value);

class CApdu {
 public:
  std::uint8_t buffer[kApduBufferSize] = {};
  std::int32_t length = 0;
  std::uint8_t objectClass = 0;
  std::uint8_t apduId = 0;
  std::uint8_t operation = 0;
  std::uint8_t header0Low = 0;
  std::uint8_t header0High = 0;
  std::uint8_t tag = 0;
  std::uint8_t attribute = 0;
  std::uint32_t value = 0;
  std::uint8_t replyCode = 0;
  // Whether the last event report's parameters decoded whole.
  bool eventDecoded = false;

  // Invoke headers for `objectClass`; length 5.
  void EncodeMAttach();
  void EncodeMDetach();
  void EncodeMGet(std::uint8_t attr);  // class 31
  // An action invoke for `objectClass` and `tag`: `host` begins with kHeaderSize bytes of room and
  // continues with the host image of the action's parameters. False when the codec refuses.
  bool EncodeActionEvent(std::span<const std::uint8_t> host);

  void DecodeReplyHeader();
  void DecodeMGetReply();
  void DecodeActionReply();
  // Decodes the parameters in place into their host image. A refusal is not an error: the image
  // then holds what was decoded before it and zeroes elsewhere (see eventDecoded).
  void DecodeEventReport();

  // The bytes that travel: from byte 1, length minus 1.
  std::span<const std::uint8_t> wire() const;
  // Sets the APDU from received user data (byte 0 = 0, the data from byte 1); false when too long.
  bool assignWire(std::span<const std::uint8_t> data);
  // The parameters area: wire parameters of a request, or a decoded host image.
  std::span<const std::uint8_t> parameters() const;

  bool isSyncAborted() const;
  bool isAlarmSignal() const;

 private:
  void writeHeader(std::uint8_t id, std::uint8_t op, std::uint8_t byte3);
};

}  // namespace apdu
