// The value rules of the mail items that the engine sees in its own terms: importance, the
// subject prefixes of delivery notices, the receipt switches, read marks and address lists.
// Each turns a Notes value into the engine's, or the engine's into the Notes value to write
// (nothing: write nothing).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "notes/address/address_list.h"
#include "notes/address/code_page.h"

namespace tess::notes {

// Notes numbers importance from 1 (high); the engine from 0.
std::string importanceToEngine(std::string_view notes);
std::optional<std::string> importanceToNotes(std::string_view engine);
// The engine's value before it is compared: nothing above "2".
std::string adjustImportance(std::string_view engine);

// The subject of a delivery notice carries the notice's prefix for the engine.
std::string subjectToEngine(std::string_view form, std::string_view subject,
                            std::string_view nonDeliveryPrefix, std::string_view receiptPrefix);
// The subject to write for a note of `form`; a notice's subject that lacks its prefix (whole,
// or short of one or two characters) writes nothing. Other forms write the value.
std::optional<std::string> subjectToNotes(std::string_view form, std::string_view value,
                                          std::string_view nonDeliveryPrefix, std::string_view receiptPrefix);

// "ReturnReceipt" ("1") and "DeliveryReport" ("C") as the engine's "1" or "0", and back:
// nothing means the item is deleted.
std::string returnReceiptToEngine(std::string_view notes);
std::optional<std::string> returnReceiptToNotes(std::string_view engine);
std::string deliveryReportToEngine(std::string_view notes);
std::optional<std::string> deliveryReportToNotes(std::string_view engine);
// An empty switch is "0" to the engine.
std::string adjustSwitch(std::string_view engine);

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
