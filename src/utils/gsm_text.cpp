#include "utils/gsm_text.h"

#include <array>

namespace tess::gsm {
namespace {

// Windows-1252 character of each GSM byte; 0 marks the escape and the Greek capitals, which
// Windows-1252 lacks (they read as '?').
constexpr std::array<unsigned char, 128> kGsmToWindows = {
    '@',  0xA3, '$', 0xA5, 0xE8, 0xE9, 0xF9, 0xEC, 0xF2, 0xC7, '\n', 0xD8, 0xF8, '\r', 0xC5, 0xE5,  //
    0,    '_',  0,   0,    0,    0,    0,    0,    0,    0,    0,    0,    0xC6, 0xE6, 0xDF, 0xC9,  //
    ' ',  '!',  '"', '#',  0xA4, '%',  '&',  '\'', '(',  ')',  '*',  '+',  ',',  '-',  '.',  '/',   //
    '0',  '1',  '2', '3',  '4',  '5',  '6',  '7',  '8',  '9',  ':',  ';',  '<',  '=',  '>',  '?',   //
    0xA1, 'A',  'B', 'C',  'D',  'E',  'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',  'N',  'O',   //
    'P',  'Q',  'R', 'S',  'T',  'U',  'V',  'W',  'X',  'Y',  'Z',  0xC4, 0xD6, 0xD1, 0xDC, 0xA7,  //
    0xBF, 'a',  'b', 'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',  'o',   //
    'p',  'q',  'r', 's',  't',  'u',  'v',  'w',  'x',  'y',  'z',  0xE4, 0xF6, 0xF1, 0xFC, 0xE0,  //
};

struct EscapePair {
  std::uint8_t gsm;  // the byte after the escape
  unsigned char windows;
};

constexpr EscapePair kEscapePairs[] = {
    {0x0A, '\f'}, {0x14, '^'}, {0x28, '{'}, {0x29, '}'}, {0x2F, '\\'},
    {0x3C, '['},  {0x3D, '~'}, {0x3E, ']'}, {0x40, '|'}, {0x65, 0x80},  // the euro sign
};

// The nearest character that the phone has, for every Windows-1252 character it lacks
// (0 where the character is kept as it is).
constexpr unsigned char nearestRow(unsigned char c) {
  switch (c) {
    case '`':
    case 0x91:
    case 0x92:
    case 0xB4:
      return '\'';
    case 0x82:
    case 0xB8:
      return ',';
    case 0x83:
      return 'f';
    case 0x84:
    case 0x93:
    case 0x94:
    case 0xA8:
      return '"';
    case 0x85:
    case 0xB7:
      return '.';
    case 0x86:
    case 0x87:
    case 0xB1:
      return '+';
    case 0x88:
      return '^';
    case 0x89:
      return '%';
    case 0x8A:
      return 'S';
    case 0x8B:
    case 0xAB:
      return '<';
    case 0x8C:
      return 'O';
    case 0x8E:
      return 'Z';
    case 0x95:
      return '*';
    case 0x96:
    case 0x97:
    case 0xAC:
    case 0xAD:
    case 0xAF:
      return '-';
    case 0x98:
      return '~';
    case 0x99:
      return 'T';
    case 0x9A:
      return 's';
    case 0x9B:
    case 0xBB:
      return '>';
    case 0x9C:
      return 'o';
    case 0x9E:
      return 'z';
    case 0x9F:
    case 0xDD:
      return 'Y';
    case 0xA0:
    case '\t':
      return ' ';
    case 0xA2:
      return 'c';
    case 0xA6:
      return '|';
    case 0xA9:
      return 'C';
    case 0xAA:
      return 'a';
    case 0xAE:
      return 'R';
    case 0xB0:
    case 0xBA:
      return 'o';
    case 0xB2:
      return '2';
    case 0xB3:
      return '3';
    case 0xB5:
      return 'u';
    case 0xB6:
      return 'P';
    case 0xB9:
      return '1';
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
      return 'A';
    case 0xC8:
    case 0xCA:
    case 0xCB:
      return 'E';
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
      return 'I';
    case 0xD0:
      return 'D';
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
      return 'O';
    case 0xD7:
      return 'x';
    case 0xD9:
    case 0xDA:
    case 0xDB:
      return 'U';
    case 0xE1:
    case 0xE2:
    case 0xE3:
      return 'a';
    case 0xE7:
      return 0xC7;  // the phone has the cedilla only as a capital
    case 0xEA:
    case 0xEB:
      return 'e';
    case 0xED:
    case 0xEE:
    case 0xEF:
      return 'i';
    case 0xF0:
      return 'd';
    case 0xF3:
    case 0xF4:
    case 0xF5:
      return 'o';
    case 0xF7:
      return '/';
    case 0xFA:
    case 0xFB:
      return 'u';
    case 0xFD:
    case 0xFF:
      return 'y';
    default:
      return 0;
  }
}

// Where each Windows-1252 character lives in GSM: a main-table byte, or an escape pair.
struct GsmCode {
  std::uint8_t byte = 0;
  bool escaped = false;
  bool present = false;
};

constexpr std::array<GsmCode, 256> buildWindowsToGsm() {
  std::array<GsmCode, 256> codes{};
  for (std::size_t g = 0; g < kGsmToWindows.size(); ++g)
    if (kGsmToWindows[g] != 0 || g == 0)
      codes[kGsmToWindows[g]] = {static_cast<std::uint8_t>(g), false, true};
  codes[0] = {};  // NUL ends a text; '@' is GSM 0
  codes['@'] = {0x00, false, true};
  for (const auto& pair : kEscapePairs) codes[pair.windows] = {pair.gsm, true, true};
  return codes;
}

constexpr std::array<GsmCode, 256> kWindowsToGsm = buildWindowsToGsm();

unsigned char nearest(unsigned char c) {
  if (kWindowsToGsm[c].present) return c;
  const unsigned char row = nearestRow(c);
  if (row) return row;
  return c < 0x20 ? ' ' : '?';
}

}  // namespace

std::string toWindows1252(std::span<const std::uint8_t> gsm) {
  std::string text;
  text.reserve(gsm.size());
  for (std::size_t i = 0; i < gsm.size(); ++i) {
    std::uint8_t byte = gsm[i] & 0x7F;
    if (byte == kEscape) {
      if (i + 1 >= gsm.size()) break;
      const std::uint8_t next = gsm[++i] & 0x7F;
      bool found = false;
      for (const auto& pair : kEscapePairs)
        if (pair.gsm == next) {
          text.push_back(static_cast<char>(pair.windows));
          found = true;
        }
      if (found) continue;
      byte = next;
      if (byte == kEscape) continue;
    }
    const unsigned char c = kGsmToWindows[byte];
    text.push_back(c == 0 && byte != 0 ? '?' : static_cast<char>(c));
  }
  return text;
}

std::basic_string<std::uint8_t> fromWindows1252(std::string_view text, std::size_t room) {
  std::basic_string<std::uint8_t> gsm;
  for (const char ch : text) {
    const GsmCode code = kWindowsToGsm[nearest(static_cast<unsigned char>(ch))];
    const std::size_t width = code.escaped ? 2 : 1;
    if (gsm.size() + width > room) break;
    if (code.escaped) gsm.push_back(kEscape);
    gsm.push_back(code.byte);
  }
  return gsm;
}

std::string cleanse(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(nearest(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace tess::gsm
