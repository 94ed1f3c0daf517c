// Text of the ANSI multibyte code page held as one 16-bit unit per character, so that the
// scanners and the quoting rules see a double-byte character as a single element.
//
// A single-byte character is its byte value. A double-byte character is one unit with its
// lead byte in the low 8 bits and its trail byte in the high 8 bits. A unit of 256 or more
// therefore unpacks to two bytes, low byte first, and any other unit to one. A zero unit ends
// the text for the length and unpack operations.
//
// Characters compare unit by unit: the plug-in runs in the "C" locale, whose collation is the
// order of the bytes, so two characters collate equal exactly when their units are equal.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "notes/address/code_page.h"

namespace tess::notes {

using PackedUnit = char16_t;
using PackedString = std::u16string;
inline constexpr std::size_t kNoPosition = PackedString::npos;

// Replaces `out` with the first `count` characters of `text` (a lead byte and its trail byte
// count as one). A lead byte with no trail byte after it stands alone. Throws
// std::length_error when `count` exceeds the string's maximum size.
void PackMbcs(const CodePage& page, PackedString& out, std::string_view text, std::size_t count);
void AppendMbcs(const CodePage& page, PackedString& out, std::string_view text, std::size_t count);

// Packs at most `count` characters into a caller's buffer, without a terminator; returns the
// number of units written (never more than the buffer holds).
std::size_t PackMbcs(const CodePage& page, std::span<PackedUnit> out, std::string_view text,
                     std::size_t count);

// All of `text` up to its first zero byte.
PackedString Pack(const CodePage& page, std::string_view text);

// The MBCS byte count of at most `maxUnits` units, stopping at a zero unit.
std::size_t PackedMbcsLength(std::span<const PackedUnit> units, std::size_t maxUnits);

// Writes exactly `byteCount` bytes of the units' MBCS form (the caller passes the value of
// PackedMbcsLength, and `out` must hold it); no terminator.
void UnpackMbcs(std::span<char> out, std::span<const PackedUnit> units, std::size_t byteCount);

// Unpacks whole characters from `position`, at most `limit` bytes and never more than `out`
// holds; returns the bytes written, no terminator. Throws std::out_of_range for a position
// past the end.
std::size_t UnpackMbcs(const PackedString& text, std::span<char> out, std::size_t limit,
                       std::size_t position);

// The MBCS form of the units up to the first zero unit.
std::string Unpack(std::u16string_view units);

// Units before the terminating zero unit.
std::size_t PackedUnitCount(const PackedUnit* text);

}  // namespace tess::notes
