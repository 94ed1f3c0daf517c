// The password scrambler: TEA over 8-byte blocks, written as hexadecimal. Its key is the option
// file's [jxwin] ScrambleKey (32 hexadecimal digits) or, when that is absent, the fixed default.
#include <windows.h>

#include <array>
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "sdk/support/option_file.h"
#include "sdk/support/text.h"

namespace {

using Key = std::array<std::uint32_t, 4>;

constexpr Key kDefaultKey = {0x7A3C19E5, 0x5B2D8F41, 0xC6E07A93, 0x1F4B6D28};
constexpr std::uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;
constexpr char kKeyName[] = "ScrambleKey";

Key scrambleKey() {
  const std::string path = tess::sdk::optionFilePath();
  char text[40] = {};
  ::GetPrivateProfileStringA(tess::sdk::kSwitchSection, kKeyName, "", text, sizeof text, path.c_str());
  if (std::strlen(text) != 32) {
    if (text[0] == '\0') {
      const std::string fallback = tess::formatString(
          "%08lx%08lx%08lx%08lx", static_cast<unsigned long>(kDefaultKey[0]),
          static_cast<unsigned long>(kDefaultKey[1]), static_cast<unsigned long>(kDefaultKey[2]),
          static_cast<unsigned long>(kDefaultKey[3]));
      ::WritePrivateProfileStringA(tess::sdk::kSwitchSectionWritten, kKeyName, fallback.c_str(),
                                   path.c_str());
    }
    return kDefaultKey;
  }
  Key key{};
  for (std::size_t i = 0; i < key.size(); ++i)
    key[i] = static_cast<std::uint32_t>(JXHexToInt(std::string(text + 8 * i, 8).c_str()));
  return key;
}

void encipher(std::uint32_t v[2], const Key& k) {
  std::uint32_t y = v[0], z = v[1], sum = 0;
  for (int n = 0; n < kCycles; ++n) {
    sum += kDelta;
    y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
    z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
  }
  v[0] = y;
  v[1] = z;
}

void decipher(std::uint32_t v[2], const Key& k) {
  std::uint32_t y = v[0], z = v[1], sum = kDelta * kCycles;
  for (int n = 0; n < kCycles; ++n) {
    z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
    sum -= kDelta;
  }
  v[0] = y;
  v[1] = z;
}

std::uint32_t littleEndian(const unsigned char* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

JXStatus JXScrambleToHex(const char* text, char* output, int size) {
  const std::size_t length = std::strlen(text ? text : "");
  const std::size_t blocks = (length + 7) / 8;
  if (size < 0 || static_cast<std::size_t>(size) < blocks * 16 + 1) return kJxOutputTooSmall;
  std::memset(output, 0, static_cast<std::size_t>(size));
  const Key key = scrambleKey();
  std::string hex;
  for (std::size_t b = 0; b < blocks; ++b) {
    unsigned char block[8] = {};
    std::memcpy(block, text + 8 * b, std::min<std::size_t>(8, length - 8 * b));
    std::uint32_t v[2] = {littleEndian(block), littleEndian(block + 4)};
    encipher(v, key);
    hex +=
        tess::formatString("%08lx%08lx", static_cast<unsigned long>(v[0]), static_cast<unsigned long>(v[1]));
  }
  std::memcpy(output, hex.data(), hex.size());
  return kJxOk;
}

bool JXUnscrambleFromHex(const char* hex, char* output, int size) {
  const std::size_t length = std::strlen(hex ? hex : "");
  if (length % 16 != 0 || size <= 0 || static_cast<std::size_t>(size) < length / 2 + 1) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  const Key key = scrambleKey();
  std::string plain;
  for (std::size_t b = 0; b < length / 16; ++b) {
    std::uint32_t v[2] = {static_cast<std::uint32_t>(JXHexToInt(std::string(hex + 16 * b, 8).c_str())),
                          static_cast<std::uint32_t>(JXHexToInt(std::string(hex + 16 * b + 8, 8).c_str()))};
    decipher(v, key);
    for (const std::uint32_t word : v)
      for (int k = 0; k < 4; ++k) plain += static_cast<char>(word >> (8 * k));
  }
  tess::copyText({output, static_cast<std::size_t>(size)}, std::string(plain.c_str()));
  return true;
}
