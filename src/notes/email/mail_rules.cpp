// The value rules of the mail items.

#include "notes/email/mail_rules.h"

#include <charconv>

#include "notes/address/address_scanners.h"

namespace tess::notes {
namespace {

constexpr std::string_view kNonDeliveryForm = "NonDelivery Report";
constexpr std::string_view kReceiptForm = "Return Receipt";
constexpr std::string_view kNotesAddressPrefix = "LNOTES:";
constexpr std::string_view kCanonicalMark = "CN=";
// Notes' "normal" importance, which a note without the item has.
constexpr int kNormalImportance = 2;

std::optional<long> number(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

void eraseAll(std::string& text, std::string_view what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

void singleBlanks(std::string& text) {
  for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
}

// The prefix of `form`'s notices; nothing for other forms.
std::optional<std::string_view> noticePrefix(std::string_view form, std::string_view nonDelivery,
                                             std::string_view receipt) {
  if (form == kNonDeliveryForm) return nonDelivery;
  if (form == kReceiptForm) return receipt;
  return std::nullopt;
}

}  // namespace

std::string importanceToEngine(std::string_view notes) {
  const auto value = notes.empty() ? std::optional<long>(kNormalImportance) : number(notes);
  if (value && *value >= 1 && *value <= 4) return std::to_string(*value - 1);
  return std::string(notes);
}

std::optional<std::string> importanceToNotes(std::string_view engine) {
  const auto value = number(engine);
  if (engine.empty() || !value || *value == 1) return std::nullopt;
  return std::to_string(*value + 1);
}

std::string adjustImportance(std::string_view engine) {
  const auto value = number(engine);
  return value && *value > 2 ? "2" : std::string(engine);
}

std::string subjectToEngine(std::string_view form, std::string_view subject,
                            std::string_view nonDeliveryPrefix, std::string_view receiptPrefix) {
  const auto prefix = noticePrefix(form, nonDeliveryPrefix, receiptPrefix);
  return prefix ? std::string(*prefix) + std::string(subject) : std::string(subject);
}

std::optional<std::string> subjectToNotes(std::string_view form, std::string_view value,
                                          std::string_view nonDeliveryPrefix,
                                          std::string_view receiptPrefix) {
  const auto prefix = noticePrefix(form, nonDeliveryPrefix, receiptPrefix);
  if (!prefix) return std::string(value);
  // The engine may have cut the prefix's trailing blank or colon.
  for (size_t cut = 0; cut <= 2 && cut < prefix->size(); ++cut) {
    const auto shorter = prefix->substr(0, prefix->size() - cut);
    if (value.substr(0, shorter.size()) == shorter) return std::string(value.substr(shorter.size()));
  }
  return std::nullopt;
}

std::string returnReceiptToEngine(std::string_view notes) { return notes == "1" ? "1" : "0"; }
std::optional<std::string> returnReceiptToNotes(std::string_view engine) {
  return engine == "1" ? std::optional<std::string>("1") : std::nullopt;
}
std::string deliveryReportToEngine(std::string_view notes) { return notes == "C" ? "1" : "0"; }
std::optional<std::string> deliveryReportToNotes(std::string_view engine) {
  return engine == "1" ? std::optional<std::string>("C") : std::nullopt;
}
std::string adjustSwitch(std::string_view engine) { return engine.empty() ? "0" : std::string(engine); }

std::string addressListToNotes(const CodePage& page, std::string_view value, const Canonicalize& canonical) {
  if (value.empty()) return {};
  std::string work(value);
  NormalizeNameList(page, kNotesListSeparator, work, true);
  work += kNotesListSeparator;
  std::string out;
  for (size_t start = 0; start < work.size();) {
    const size_t end = work.find(kNotesListSeparator, start);
    if (end == std::string::npos) break;
    // Leading blanks go, as the names list written from this text drops them.
    std::string entry = work.substr(start, end - start);
    entry.erase(0, entry.find_first_not_of(' '));
    if (entry.find('|') != std::string::npos) {
      for (char& c : entry)
        if (c == '|') c = '/';
      if (canonical) entry = canonical(entry);
    }
    out += entry;
    out += kNotesListSeparator;
    start = end + kNotesListSeparator.size();
  }
  return out;
}

std::string adjustAddressList(const CodePage& page, std::string_view value, AddressDirectory& directory,
                              const Canonicalize& canonical) {
  std::string text(value);
  if (text.find(kCanonicalMark) != std::string::npos) {
    text = addressListToNotes(page, text, canonical);
    singleBlanks(text);
    return ConvertAddressList(page, text, directory);
  }
  eraseAll(text, kNotesAddressPrefix);
  singleBlanks(text);
  return text;
}

}  // namespace tess::notes
