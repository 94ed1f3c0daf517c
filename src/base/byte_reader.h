// The one checked reader of bytes that come from a file or the wire.
//
// Every read says whether the bytes were there. A reader that ran short stays failed, so a
// caller may read a whole record and check once, and a damaged length can never reach past
// the end of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tess {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
  bool atEnd() const { return remaining() == 0; }
  bool failed() const { return failed_; }

  std::optional<std::uint8_t> u8() { return integer<std::uint8_t>(1, false); }
  std::optional<std::uint16_t> u16le() { return integer<std::uint16_t>(2, false); }
  std::optional<std::uint32_t> u32le() { return integer<std::uint32_t>(4, false); }
  std::optional<std::uint16_t> u16be() { return integer<std::uint16_t>(2, true); }
  std::optional<std::uint32_t> u32be() { return integer<std::uint32_t>(4, true); }
  std::optional<std::int16_t> i16le() {
    const auto v = u16le();
    return v ? std::optional<std::int16_t>(static_cast<std::int16_t>(*v)) : std::nullopt;
  }
  std::optional<std::int32_t> i32le() {
    const auto v = u32le();
    return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
  }

  // The next `count` bytes, or nothing (and the reader fails) when fewer are left.
  std::optional<std::span<const std::uint8_t>> bytes(std::size_t count) {
    if (failed_ || count > bytes_.size() - position_) {
      failed_ = true;
      return std::nullopt;
    }
    const auto piece = bytes_.subspan(position_, count);
    position_ += count;
    return piece;
  }

  std::optional<std::string_view> text(std::size_t count) {
    const auto piece = bytes(count);
    if (!piece) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(piece->data()), piece->size());
  }

  bool skip(std::size_t count) { return bytes(count).has_value(); }

  // Moves to an absolute offset; an offset past the end fails the reader.
  bool seek(std::size_t offset) {
    if (failed_ || offset > bytes_.size()) {
      failed_ = true;
      return false;
    }
    position_ = offset;
    return true;
  }

 private:
  template <typename T>
  std::optional<T> integer(std::size_t width, bool bigEndian) {
    const auto piece = bytes(width);
    if (!piece) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t at = bigEndian ? i : width - 1 - i;
      value = (value << 8) | (*piece)[at];
    }
    return static_cast<T>(value);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace tess
