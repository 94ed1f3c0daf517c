// Text in the phone's character set, the GSM 03.38 default alphabet with its escape table,
// converted from and to Windows-1252.
//
// '@' is the byte 0 in GSM, so GSM text is always handled with a length, never as a
// zero-terminated string. Characters that the phone lacks are cleansed to the nearest one
// that it has (accents dropped, typographic quotes made plain, anything else '?').
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tess::gsm {

inline constexpr std::uint8_t kEscape = 0x1B;

// GSM bytes to Windows-1252 text. An escape pair becomes one character; an escape that
// starts no known pair is dropped and the byte after it read from the main table.
std::string toWindows1252(std::span<const std::uint8_t> gsm);

// Windows-1252 text to GSM bytes, at most `room` of them: the text is cleansed first, and a
// cut never splits an escape pair.
std::basic_string<std::uint8_t> fromWindows1252(std::string_view text, std::size_t room);

// The text with every character that the phone lacks replaced by its nearest one.
std::string cleanse(std::string_view text);

}  // namespace tess::gsm
