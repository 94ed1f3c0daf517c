// The value rules of mail address lists: the engine's comma text as the Notes name list to write,
// and the engine's value as it is compared.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "notes/address/address_list.h"
#include "notes/address/code_page.h"

namespace tess::notes {

// An engine address text as the Notes list to write: entries ended by "\n^^^\n", quoting and
// type prefixes removed; an entry written with '|' for '/' is made canonical by `canonical`.
using Canonicalize = std::function<std::string(const std::string&)>;
std::string addressListToNotes(const CodePage& page, std::string_view value, const Canonicalize& canonical);
// A non-empty engine address value before it is compared: one with canonical names goes
// through the Notes list and back to the engine's form; any other loses its "LNOTES:" prefixes.
// Double blanks become one. What an empty value stands for is the caller's choice.
std::string adjustAddressList(const CodePage& page, std::string_view value, AddressDirectory& directory,
                              const Canonicalize& canonical);

}  // namespace tess::notes
