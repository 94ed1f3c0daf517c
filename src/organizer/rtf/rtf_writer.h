// Turns the plain text of a note into the RTF that Organizer stores.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tess::organizer {

// The pieces of the RTF document, kept in the plug-in's resource library.
struct RtfTexts {
  std::string_view header;     // opens the document and sets its font
  std::string_view paragraph;  // added after every line feed and once at the end
  std::string_view closing;    // ends the document
  std::string_view tab;        // stands for a tab character
};

struct RtfDocument {
  std::string rtf;
  bool cut = false;  // the text did not fit into the limit; its end was dropped
};

// The RTF form of `text`: the header, the text with "\", "{" and "}" escaped and tabs and
// line feeds written as RTF, a paragraph mark and the closing text. When the whole would pass
// `limit` characters, whole characters are dropped from the end of the text so that the
// document still closes properly; `isLeadByte` (optional) keeps double-byte characters whole.
RtfDocument composeRtf(std::string_view text, const RtfTexts& texts, std::size_t limit,
                       bool (*isLeadByte)(unsigned char) = nullptr);

}  // namespace tess::organizer
