// The RTF writer: escapes the note's text and wraps it in the document's header and trailer.

#include "organizer/rtf/rtf_writer.h"

namespace tess::organizer {

// Builds the document in one pass, turning each character into a unit that is added whole or not
// at all. The paragraph mark and closing text are taken off the limit beforehand, so a cut text
// still gets both.
RtfDocument composeRtf(std::string_view text, const RtfTexts& texts, std::size_t limit,
                       bool (*isLeadByte)(unsigned char)) {
  RtfDocument doc;
  doc.rtf.reserve(texts.header.size() + text.size() + text.size() / 8 + 32);
  doc.rtf = texts.header;
  const std::size_t trailer = texts.paragraph.size() + texts.closing.size();
  const std::size_t room = limit > trailer ? limit - trailer : 0;

  std::string unit;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    unit.clear();
    if (c == '\\' || c == '{' || c == '}') {
      unit = {'\\', c};
    } else if (c == '\t') {
      unit = texts.tab;
    } else if (c == '\n') {
      unit = "\n";
      unit += texts.paragraph;
    } else if (isLeadByte && isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      // The second byte is taken unexamined, since in some double-byte code pages it can equal a
      // backslash or brace and must not be escaped.
      unit = {c, text[++i]};
    } else {
      unit = c;
    }
    if (doc.rtf.size() + unit.size() > room) {
      doc.cut = true;
      break;
    }
    doc.rtf += unit;
  }

  doc.rtf += texts.paragraph;
  doc.rtf += texts.closing;
  return doc;
}

}  // namespace tess::organizer
