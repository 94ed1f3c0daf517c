// Drives the RTF reader with any bytes and into buffers of any size, and checks that plain
// text written as RTF reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "organizer/rtf/rtf_reader.h"
#include "organizer/rtf/rtf_writer.h"

using tess::organizer::composeRtf;
using tess::organizer::CRtfRead;
using tess::organizer::RtfTexts;

namespace {

constexpr RtfTexts kTexts{"{\\rtf1\\ansi\\deff0\\fs20 ", "\\par ", "}", "\\tab "};

// What the reader gives back for a text the writer wrote: line feeds become CR LF, raw
// carriage returns vanish, and trailing line breaks and blanks are cut.
std::string expectedPlain(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') plain += '\r';
    plain += c;
  }
  while (!plain.empty() && (plain.back() == '\n' || plain.back() == '\r' || plain.back() == ' '))
    plain.pop_back();
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t room = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  CRtfRead reader;
  std::vector<char> out(room);
  const std::size_t length = reader.Convert(input, out);
  if (room > 0 && (length >= room || out[length] != '\0')) std::abort();

  const std::string_view text = input.substr(0, input.find('\0'));
  const auto doc = composeRtf(text, kTexts, 1 << 20);
  std::vector<char> back(doc.rtf.size() * 2 + 16);
  const std::size_t backLength = reader.Convert(doc.rtf, back);
  if (std::string_view(back.data(), backLength) != expectedPlain(text)) std::abort();
  return 0;
}
