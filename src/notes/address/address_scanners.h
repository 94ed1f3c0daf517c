// The rewriting address scanners: Notes name lists into quoted comma-separated address lists,
// and address lists into lists with a chosen separator and no quoting.
//
// Both return false when a scan failed inside (memory, a broken start-condition stack); the
// text is then left as it was.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "notes/address/code_page.h"
#include "notes/address/packed_string.h"

namespace tess::notes {

// Recognises each address of a Notes name list by its shape and quotes it by the rules of its
// type; separators become ','. No separators means the single separator ",". With `option`
// set, separators are not recognised.
bool ConvertNameList(std::span<const PackedString> separators, PackedString& text, bool option);
bool ConvertNameList(const CodePage& page, std::span<const std::string> separators, std::string& text,
                     bool option);

// Replaces the commas outside quote marks, parentheses and brackets by `separator` (an empty
// one means ","), removes quote marks and backslash escapes, and with `option` set drops type
// prefixes such as "SMTP:".
bool NormalizeNameList(std::u16string_view separator, PackedString& text, bool option);
bool NormalizeNameList(const CodePage& page, std::string_view separator, std::string& text, bool option);

}  // namespace tess::notes
