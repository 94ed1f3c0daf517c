// Copies and formats into fixed character buffers at the boundaries of the system.
//
// Every function here terminates the buffer and never writes past its end; each reports
// whether the text had to be cut. This is the only place that fills a fixed char array.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// printf-style checking of format strings; MinGW formats with its C99 printf, not msvcrt's.
#if defined(__MINGW32__)
#define TESS_PRINTF(fmtIndex, argIndex) __attribute__((format(gnu_printf, fmtIndex, argIndex)))
#elif defined(__GNUC__)
#define TESS_PRINTF(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define TESS_PRINTF(fmtIndex, argIndex)
#endif

namespace tess {

// Copies `text` into `out` with a terminating zero, cut to fit. Returns false when cut.
// An empty `out` receives nothing.
bool copyText(std::span<char> out, std::string_view text);

// Like copyText, but never cuts between the two bytes of a double-byte character of the
// process's ANSI code page (Windows only; elsewhere the same as copyText).
bool copyTextDbcs(std::span<char> out, std::string_view text);

// printf-style formatting into `out`, cut to fit. Returns false when cut or on a bad format.
bool formatText(std::span<char> out, const char* format, ...) TESS_PRINTF(2, 3);
bool formatTextV(std::span<char> out, const char* format, va_list args);

// printf-style formatting into a string of any length.
std::string formatString(const char* format, ...) TESS_PRINTF(1, 2);
std::string formatStringV(const char* format, va_list args);

// The text of a fixed buffer up to its first zero, or the whole buffer when it has none.
std::string_view fixedText(std::span<const char> buffer);

// Case-insensitive comparison of ASCII letters, as field and section names are compared.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace tess
