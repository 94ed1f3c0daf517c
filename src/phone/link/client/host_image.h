// The packed host image of an action's parameters, after the five bytes of header room that the
// APDU encoding expects, and a reader of a decoded event's image. Little-endian, no gaps.
#pragma once

#include <cstdint>
#include <span>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "phone/link/apdu/apdu.h"

class HostImage {
 public:
  HostImage() { out_.fill(0, apdu::kHeaderSize); }
  HostImage& u8(std::uint8_t v) { return out_.u8(v), *this; }
  HostImage& u32(std::uint32_t v) { return out_.u32le(v), *this; }
  // An optional item: its presence byte and its room, whether present or not.
  HostImage& optionalU8(bool present, std::uint8_t v) { return u8(present ? 1 : 0).u8(present ? v : 0); }
  HostImage& optionalU32(bool present, std::uint32_t v) { return u8(present ? 1 : 0).u32(present ? v : 0); }
  HostImage& bytes(std::span<const std::uint8_t> piece) { return out_.bytes(piece), *this; }
  HostImage& zeros(std::size_t n) { return out_.fill(0, n), *this; }
  std::span<const std::uint8_t> span() const { return out_.bytes(); }

 private:
  tess::ByteWriter out_;
};

// A decoded event's image; a short image reads as zeroes, as the session layer leaves it.
class EventImage {
 public:
  explicit EventImage(std::span<const std::uint8_t> image) : in_(image) {}
  std::uint8_t u8() { return in_.u8().value_or(0); }
  std::uint32_t u32() { return in_.u32le().value_or(0); }
  std::span<const std::uint8_t> bytes(std::size_t n) {
    const auto piece = in_.bytes(n);
    return piece ? *piece : std::span<const std::uint8_t>{};
  }
  void skip(std::size_t n) { in_.skip(n); }

 private:
  tess::ByteReader in_;
};
