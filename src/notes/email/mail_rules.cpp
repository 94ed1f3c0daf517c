// The value rules of the mail items.

#include "notes/email/mail_rules.h"

#include "notes/address/address_scanners.h"

namespace tess::notes {
namespace {

constexpr std::string_view kNotesAddressPrefix = "LNOTES:";
constexpr std::string_view kCanonicalMark = "CN=";

void eraseAll(std::string& text, std::string_view what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

void singleBlanks(std::string& text) {
  for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
}

}  // namespace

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
