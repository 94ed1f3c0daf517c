// Quoting that makes one display phrase or one address safe inside a comma-separated address
// list, by the rules of its address type. Nothing here keeps state between calls.
#pragma once

#include <string_view>

#include "notes/address/packed_string.h"

namespace tess::notes {

// Address type codes; the modes of QuoteAddressPhrase are the same numbers.
enum AddrType : int {
  kAddrPhrase = 0,  // no type, or one not listed
  kAddrSmtp = 1,
  kAddrCcMail = 2,
  kAddrEx = 3,
  kAddrMs = 4,
  kAddrX400 = 5,
  kAddrNotes = 6,
  kAddr3Com = 7,
  kAddrAtt = 8,
  kAddrMci = 9,
  kAddrMhs = 10,
  kAddrMsa = 11,
  kAddrMsn = 12,
  kAddrSnads = 13,
  kAddrX500 = 14,
  kAddrProfs = 15,
  kAddrTelex = 16,
  kAddrFax = 17,
  kAddrMsFax = 18,
  kAddrNgw = 19,
};

// The code of an address type name, compared without regard to case; 0 for none or another.
int AddrTypeCode(std::string_view typeName);

// The result of QuoteIfSpecial when it left the text as it was.
inline constexpr int kQuoteUnchanged = 255;

// Wraps `text` in quote marks when it holds a character special in a name, escaping any quote
// marks it holds; leading and trailing blanks stay outside. Returns kQuoteUnchanged or 0.
int QuoteIfSpecial(PackedString& text);

// Quotes `text` in place by the rules of the address type `mode` (an AddrType; any other
// value quotes it as a phrase). The result is always 0.
int QuoteAddressPhrase(int mode, PackedString& text);

}  // namespace tess::notes
