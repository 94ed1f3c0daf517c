// The one fact about the ANSI multibyte code page that the address machinery needs: which
// bytes open a double-byte character. Passed in, so that the machinery itself stays portable.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tess::notes {

class CodePage {
 public:
  // A single-byte code page such as 1252: no byte is a lead byte.
  CodePage() = default;

  // A double-byte code page given by its lead-byte ranges, both ends included.
  static CodePage withLeadRanges(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> ranges) {
    CodePage page;
    for (const auto& [first, last] : ranges) page.addLeadRange(first, last);
    return page;
  }

  void addLeadRange(std::uint8_t first, std::uint8_t last) {
    for (unsigned b = first; b <= last; ++b) lead_.set(b);
  }

  bool isLeadByte(unsigned char b) const { return lead_.test(b); }
  bool isDoubleByte() const { return lead_.any(); }

  friend bool operator==(const CodePage&, const CodePage&) = default;

 private:
  std::bitset<256> lead_;
};

#if defined(_WIN32)
// The lead bytes of a Windows code page (0 means the process's ANSI code page). A code page
// that Windows does not know is taken as single-byte.
CodePage windowsCodePage(unsigned codePage);
const CodePage& ansiCodePage();
#endif

}  // namespace tess::notes
