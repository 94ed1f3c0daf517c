// The parameter codec of the phone protocol: turns the packed host image of an action's or an
// event's parameters into their tagged wire form and back, driven entirely by constant tables.
// Portable; holds no state and allocates nothing.
//
// Host image, item after item, no alignment: a mandatory item is its host form; an optional one
// is a presence byte (1 = present) and then its host form, whose room is there either way.
//   value       the number, little-endian, 1, 2 or 4 bytes
//   counted     a count byte, then room for `maximum` 1-byte elements
//   structure   its member items by the same rules
//   repeated    a count byte, then room for `maximum` elements in their host form
// Wire form: numbers big-endian; a mandatory value or counted array has no tag; a mandatory
// structure or repeated item starts with its tag; an optional item is written only when
// present, and then always starts with its tag. A structure is tag, length, members.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace apdu {

// The operation argument: an action selects the class's action list, anything else its events.
inline constexpr std::uint8_t kCodecAction = 4;
// The direction argument.
inline constexpr std::uint8_t kCodecDecode = 0;
inline constexpr std::uint8_t kCodecEncode = 1;  // XEXC_APDU_OP_CODE
// The most wire bytes one encoding writes.
inline constexpr int kMaxWireParameters = 255;

inline constexpr int kCodecSuccess = 1;
inline constexpr int kCodecFailure = 0;

}  // namespace apdu

// Encodes (the host image `input` into wire bytes) or decodes (the first `*length` bytes of
// `input` into a host image) the parameters of one action or event. Gives 1 and sets `*length`
// to the bytes written (modulo 256), or 0 and leaves `*length` alone; on 0 the output holds
// whatever was written before the refusal. Neither side is read or written past its span.
int FEXCR1_apdu_tlv_codec(std::uint8_t objectClass, std::uint8_t operation, std::uint8_t direction,
                          std::uint8_t tag, std::span<const std::uint8_t> input, std::uint8_t* length,
                          std::span<std::uint8_t> output);

namespace apdu {

// The size of the host image of an action's or event's parameters; nothing when the class or
// tag is not in the tables.
std::optional<int> hostImageSize(std::uint8_t objectClass, std::uint8_t operation, std::uint8_t tag);

}  // namespace apdu
