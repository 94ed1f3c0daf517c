// Packing MBCS text into one unit per character and back.
#include "notes/address/packed_string.h"

#include <stdexcept>

namespace tess::notes {
namespace {

// Calls `take(unit)` for each of the first `count` characters of `text`, stopping at a zero
// byte; `take` returns false to stop early.
template <typename Take>
void forEachCharacter(const CodePage& page, std::string_view text, std::size_t count, Take take) {
  for (std::size_t i = 0; i < text.size() && count > 0 && text[i] != '\0'; --count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    PackedUnit unit = lead;
    ++i;
    if (page.isLeadByte(lead) && i < text.size() && text[i] != '\0') {
      unit = static_cast<PackedUnit>(lead | (static_cast<unsigned char>(text[i]) << 8));
      ++i;
    }
    if (!take(unit)) return;
  }
}

std::size_t unitBytes(PackedUnit unit) { return unit >= 0x100 ? 2 : 1; }

}  // namespace

void AppendMbcs(const CodePage& page, PackedString& out, std::string_view text, std::size_t count) {
  if (count > out.max_size()) throw std::length_error("PackedString: character count too large");
  forEachCharacter(page, text, count, [&](PackedUnit unit) {
    out.push_back(unit);
    return true;
  });
}

void PackMbcs(const CodePage& page, PackedString& out, std::string_view text, std::size_t count) {
  if (count > out.max_size()) throw std::length_error("PackedString: character count too large");
  out.clear();
  AppendMbcs(page, out, text, count);
}

std::size_t PackMbcs(const CodePage& page, std::span<PackedUnit> out, std::string_view text,
                     std::size_t count) {
  std::size_t written = 0;
  forEachCharacter(page, text, count, [&](PackedUnit unit) {
    if (written == out.size()) return false;
    out[written++] = unit;
    return true;
  });
  return written;
}

PackedString Pack(const CodePage& page, std::string_view text) {
  PackedString out;
  AppendMbcs(page, out, text, text.size());
  return out;
}

std::size_t PackedMbcsLength(std::span<const PackedUnit> units, std::size_t maxUnits) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < units.size() && i < maxUnits && units[i] != 0; ++i)
    bytes += unitBytes(units[i]);
  return bytes;
}

void UnpackMbcs(std::span<char> out, std::span<const PackedUnit> units, std::size_t byteCount) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < units.size() && written < byteCount && written < out.size(); ++i) {
    const PackedUnit unit = units[i];
    if (unit == 0) break;
    out[written++] = static_cast<char>(unit & 0xFF);
    if (unit >= 0x100 && written < byteCount && written < out.size())
      out[written++] = static_cast<char>(unit >> 8);
  }
}

std::size_t UnpackMbcs(const PackedString& text, std::span<char> out, std::size_t limit,
                       std::size_t position) {
  if (text.empty()) return 0;
  if (position > text.size()) throw std::out_of_range("PackedString: position past the end");
  const std::size_t room = limit < out.size() ? limit : out.size();
  std::size_t written = 0;
  for (std::size_t i = position; i < text.size() && text[i] != 0; ++i) {
    const PackedUnit unit = text[i];
    if (written + unitBytes(unit) > room) break;
    out[written++] = static_cast<char>(unit & 0xFF);
    if (unit >= 0x100) out[written++] = static_cast<char>(unit >> 8);
  }
  return written;
}

std::string Unpack(std::u16string_view units) {
  std::string out(PackedMbcsLength(units, units.size()), '\0');
  UnpackMbcs(out, units, out.size());
  return out;
}

std::size_t PackedUnitCount(const PackedUnit* text) {
  std::size_t count = 0;
  while (text[count] != 0) ++count;
  return count;
}

}  // namespace tess::notes
