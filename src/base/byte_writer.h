// The one writer of stored and wire bytes: little- or big-endian integers and raw pieces,
// either growing a vector or filling a fixed buffer that it never overruns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tess {

class ByteWriter {
 public:
  // Grows without limit.
  ByteWriter() = default;
  // Writes into `buffer`; a write that does not fit writes nothing and fails the writer.
  explicit ByteWriter(std::span<std::uint8_t> buffer) : fixed_(buffer), bounded_(true) {}

  bool failed() const { return failed_; }
  std::size_t size() const { return bounded_ ? used_ : grown_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return grown_; }
  std::vector<std::uint8_t> take() { return std::move(grown_); }

  bool u8(std::uint8_t v) { return integer(v, 1, false); }
  bool u16le(std::uint16_t v) { return integer(v, 2, false); }
  bool u32le(std::uint32_t v) { return integer(v, 4, false); }
  bool u16be(std::uint16_t v) { return integer(v, 2, true); }
  bool u32be(std::uint32_t v) { return integer(v, 4, true); }

  bool bytes(std::span<const std::uint8_t> piece) {
    if (failed_) return false;
    if (bounded_) {
      if (piece.size() > fixed_.size() - used_) return fail();
      for (std::size_t i = 0; i < piece.size(); ++i) fixed_[used_ + i] = piece[i];
      used_ += piece.size();
    } else {
      grown_.insert(grown_.end(), piece.begin(), piece.end());
    }
    return true;
  }

  bool text(std::string_view piece) {
    return bytes({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
  }

  bool fill(std::uint8_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!u8(value)) return false;
    return true;
  }

  // Overwrites bytes already written, such as a length that is known only at the end.
  bool patchU16le(std::size_t offset, std::uint16_t v) { return patch(offset, v, 2, false); }
  bool patchU32le(std::size_t offset, std::uint32_t v) { return patch(offset, v, 4, false); }
  bool patchU16be(std::size_t offset, std::uint16_t v) { return patch(offset, v, 2, true); }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }

  static void encode(std::uint8_t* out, std::uint32_t v, std::size_t width, bool bigEndian) {
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t at = bigEndian ? width - 1 - i : i;
      out[at] = static_cast<std::uint8_t>(v >> (8 * i));
    }
  }

  bool integer(std::uint32_t v, std::size_t width, bool bigEndian) {
    std::uint8_t piece[4];
    encode(piece, v, width, bigEndian);
    return bytes({piece, width});
  }

  bool patch(std::size_t offset, std::uint32_t v, std::size_t width, bool bigEndian) {
    if (failed_ || offset + width > size()) return fail();
    encode(bounded_ ? fixed_.data() + offset : grown_.data() + offset, v, width, bigEndian);
    return true;
  }

  std::vector<std::uint8_t> grown_;
  std::span<std::uint8_t> fixed_;
  std::size_t used_ = 0;
  bool bounded_ = false;
  bool failed_ = false;
};

}  // namespace tess
