// Number texts, the counted string holder JXStr and its vector, and the password scrambler.
#pragma once

#include <cstdint>

#include "contracts/jx_status.h"

// Radix 10 or 16; any other radix gives an empty text. The buffer holds at least 12 bytes.
char* JXIntToText(int value, char* buffer, int radix);
char* JXLongToText(long value, char* buffer, int radix);
// Spaces, tabs, a sign and "0x" skipped; every further character taken as a hexadecimal digit.
std::int32_t JXHexToInt(const char* text);

// The defaults of the replaceable logging entries.
int JXReturnZero();
const char* JXEmptyText();
void JXIgnore(const char*);

// A counted text in local memory; an empty holder has length 0 and no text.
struct JXStr {
  std::int32_t length;
  char* text;

  static JXStr Copy(const JXStr& other);
  static JXStr Move(JXStr& other);  // leaves `other` empty
  void Assign(const char* value);
  void Concat(const JXStr& b, const JXStr& c);  // becomes b followed by c
  void Free();
  const char* c_str() const { return text ? text : ""; }
};

struct JXStrVector {
  JXStr* items;
  std::int32_t count;
};

void JXStrPrintf(JXStr* holder, const char* format, ...);
// The empty holder shared by the process.
const JXStr& JXEmptyStr();

JXStatus JXStrVectorAlloc(JXStrVector* vector, std::int32_t count);  // 7004 on failure
void JXStrVectorFree(JXStrVector* vector);
JXStatus JXStrVectorResize(JXStrVector* vector, std::int32_t count);  // keeps the first texts

// Enciphers `text` in 8-byte blocks and writes them as lower-case hexadecimal: 0 or 7014 when
// `output` cannot hold two characters per byte of the padded text and a terminator.
JXStatus JXScrambleToHex(const char* text, char* output, int size);
// The inverse, for reading back a stored text; false for a malformed one.
bool JXUnscrambleFromHex(const char* hex, char* output, int size);
