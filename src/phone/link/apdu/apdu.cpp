// The APDU buffer's header codes and the decoding of received APDUs.
#include "phone/link/apdu/apdu.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_reader.h"
#include "phone/fields/phone_types.h"
#include "phone/link/apdu/tlv_codec.h"

namespace apdu {

// Builds outgoing APDUs and takes received ones apart, all within the one buffer of a CApdu. For a
// request the object class, and for an action the tag, must be set before the encoder runs; wire()
// then gives the bytes to send. A received packet enters through assignWire(), and the decoders
// split its header and go on to the reply value or event parameters. `length` counts the unsent
// byte 0 as well, and it bounds what wire() and parameters() return.
std::uint8_t GetBitField(std::uint8_t byte, int highBit, int lowBit) {
  const unsigned width = static_cast<unsigned>(highBit - lowBit + 1);
  return static_cast<std::uint8_t>((byte >> lowBit) & ((1u << width) - 1u));
}

// Bits of `value` too high for the field are masked off, and bits outside the field are kept.
// Object class 27 in bits 7-2 gives 27 << 2 = 0x6C.
std::uint8_t SetBitField(std::uint8_t byte, int highBit, int lowBit, std::uint8_t value) {
  const unsigned width = static_cast<unsigned>(highBit - lowBit + 1);
  const unsigned mask = ((1u << width) - 1u) << lowBit;
  return static_cast<std::uint8_t>((byte & ~mask) | ((static_cast<unsigned>(value) << lowBit) & mask));
}

namespace {
// Offsets in `buffer` of the four wire header bytes.
constexpr int kByte0 = 1, kByte1 = 2, kByte2 = 3, kByte3 = 4;
}  // namespace

void CApdu::writeHeader(std::uint8_t id, std::uint8_t op, std::uint8_t byte3) {
  // Clears the header bytes alone. Older parameters may remain behind them, but `length` becomes
  // 5, so wire() leaves them out.
  std::memset(buffer, 0, kHeaderSize);
  buffer[kByte1] = SetBitField(SetBitField(0, 7, 6, id), 5, 0, op);
  buffer[kByte2] = SetBitField(0, 7, 2, objectClass);
  buffer[kByte3] = byte3;
  apduId = id;
  operation = op;
  length = kHeaderSize;
}

void CApdu::EncodeMAttach() { writeHeader(kMInvoke, kMAttach, kAttachInvokeByte); }
void CApdu::EncodeMDetach() { writeHeader(kMInvoke, kMDetach, 0); }

void CApdu::EncodeMGet(std::uint8_t attr) {
  objectClass = kClassSynchro;
  attribute = attr;
  writeHeader(kMInvoke, kMGet, attr);
}

bool CApdu::EncodeActionEvent(std::span<const std::uint8_t> host) {
  writeHeader(kMInvoke, kMAction, tag);
  if (tag <= kLastBareTag) return true;
  const auto image = host.size() > kHeaderSize ? host.subspan(kHeaderSize) : std::span<const std::uint8_t>{};
  std::uint8_t written = 0;
  // On a refusal `length` is still the 5 that writeHeader() set.
  if (!FEXCR1_apdu_tlv_codec(objectClass, kMAction, kCodecEncode, tag, image, &written,
                             std::span(buffer).subspan(kHeaderSize)))
    return false;
  length = kHeaderSize + written;
  return true;
}

void CApdu::DecodeReplyHeader() {
  header0Low = GetBitField(buffer[kByte0], 5, 0);
  header0High = GetBitField(buffer[kByte0], 7, 6);
  apduId = GetBitField(buffer[kByte1], 7, 6);
  operation = GetBitField(buffer[kByte1], 5, 0);
  objectClass = GetBitField(buffer[kByte2], 7, 2);
  tag = buffer[kByte3];
}

void CApdu::DecodeMGetReply() {
  DecodeReplyHeader();
  // A reply carries its code where an invoke carries its tag, so `tag` and `replyCode` hold the
  // same byte here.
  replyCode = buffer[kByte3];
  tess::ByteReader in(parameters());
  // Fewer than four parameter bytes give 0, which looks like a real zero; Send_MInvoke_MGet()
  // tells them apart by the size of parameters().
  value = in.u32be().value_or(0);
}

void CApdu::DecodeActionReply() {
  DecodeReplyHeader();
  replyCode = buffer[kByte3];
}

void CApdu::DecodeEventReport() {
  DecodeReplyHeader();
  const auto received = parameters();
  // Copied out first: the image replaces the wire bytes in the same place.
  std::array<std::uint8_t, kParameterRoom> wireBytes{};
  std::copy(received.begin(), received.end(), wireBytes.begin());
  const auto count = received.size();

  std::memset(buffer + kHeaderSize, 0, kParameterRoom);
  // Goes in as the count of wire bytes; after a success its value sets the length of the host
  // image.
  auto consumed = static_cast<std::uint8_t>(std::min<std::size_t>(count, kMaxWireParameters));
  eventDecoded =
      FEXCR1_apdu_tlv_codec(objectClass, kMEvent, kCodecDecode, tag, std::span(wireBytes).first(count),
                            &consumed, std::span(buffer).subspan(kHeaderSize)) == kCodecSuccess;
  if (eventDecoded) {
    length = kHeaderSize + consumed;
  } else {
    // What was decoded stays; what was not reads as zero.
    length = kHeaderSize + static_cast<std::int32_t>(count);
  }
}

std::span<const std::uint8_t> CApdu::wire() const {
  // The lower bound of 1 turns a fresh APDU, whose length is 0, into an empty span instead of a
  // negative size.
  const auto n = std::clamp(length, 1, kApduBufferSize);
  return std::span(buffer).subspan(1, static_cast<std::size_t>(n - 1));
}

bool CApdu::assignWire(std::span<const std::uint8_t> data) {
  // At most 1023 bytes fit, as byte 0 is taken. A refusal leaves the earlier contents untouched.
  if (data.size() > kApduBufferSize - 1) return false;
  std::memset(buffer, 0, sizeof buffer);
  std::copy(data.begin(), data.end(), buffer + 1);
  length = static_cast<std::int32_t>(data.size()) + 1;
  eventDecoded = false;
  return true;
}

std::span<const std::uint8_t> CApdu::parameters() const {
  const auto n = std::clamp(length, kHeaderSize, kApduBufferSize);
  return std::span(buffer).subspan(kHeaderSize, static_cast<std::size_t>(n - kHeaderSize));
}

bool CApdu::isSyncAborted() const {
  return objectClass == kClassSynchro && apduId == kMInvoke && operation == kMEvent && tag == kSyncAbortedTag;
}

bool CApdu::isAlarmSignal() const {
  return (objectClass == kClassAppointment || objectClass == kClassToDo) && apduId == kMInvoke &&
         operation == kMEvent && tag == kAlarmSignalTag;
}

}  // namespace apdu
