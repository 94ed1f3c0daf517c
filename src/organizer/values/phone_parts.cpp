// Splitting phone texts into their parts and composing them again.

#include "organizer/values/phone_parts.h"

#include <array>

namespace tess::organizer {
namespace {

// Phone text is taken apart from both ends: bracketed parts off the front, then the tilde and the
// extension off the back, and what is left is the number. Composing puts the parts back in the
// same order. The two engine conversions split first, drop or replace parts, and compose again, so
// their output has uniform spacing. Limits count bytes, and cuts respect double-byte characters.
constexpr std::size_t kMaxSplitText = 101;
constexpr std::size_t kMaxReadExtension = 16;

// The member pointer lets splitting and composing share one table, so its row order fixes both the
// order of parsing and that of output.
struct Bracket {
  char open;
  char close;
  std::size_t limit;
  std::optional<std::string> PhoneParts::*part;
};

// Taken off the front in this order.
constexpr std::array<Bracket, 4> kBrackets{{
    {'<', '>', 16, &PhoneParts::angle},
    {'{', '}', 16, &PhoneParts::brace},
    {'[', ']', 3, &PhoneParts::square},
    {'(', ')', 31, &PhoneParts::paren},
}};

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The length of the longest prefix of `text` of at most `limit` bytes that does not end
// inside a double-byte character.
std::size_t cutLength(std::string_view text, std::size_t limit, LeadBytePredicate isLeadByte) {
  // With a limit of 3, two double-byte characters are cut after 2 bytes, since the second would
  // end at 4.
  if (text.size() <= limit) return text.size();
  std::size_t at = 0;
  while (at < limit) {
    const std::size_t step = isLeadByte && isLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

std::string cut(std::string_view text, std::size_t limit, LeadBytePredicate isLeadByte) {
  return std::string(text.substr(0, cutLength(text, limit, isLeadByte)));
}

// The position of `close` after the opening bracket, stepping over double-byte characters.
std::size_t findClose(std::string_view text, char close, LeadBytePredicate isLeadByte) {
  for (std::size_t at = 1; at < text.size();) {
    // In Shift-JIS a trail byte can equal ']' or '}', so it must not be tested as a bracket.
    if (isLeadByte && isLeadByte(static_cast<unsigned char>(text[at]))) {
      at += 2;
      continue;
    }
    if (text[at] == close) return at;
    ++at;
  }
  return std::string_view::npos;
}

}  // namespace

PhoneParts splitPhone(std::string_view text, LeadBytePredicate isLeadByte) {
  PhoneParts parts;
  std::string_view rest = trim(text.substr(0, cutLength(text, kMaxSplitText, isLeadByte)));
  for (const auto& bracket : kBrackets) {
    // Each kind is tried once, in table order. In "(1) [2] 5" the square bracket comes too late
    // and stays in the number, "[2] 5".
    if (rest.empty() || rest.front() != bracket.open) continue;
    const auto close = findClose(rest, bracket.close, isLeadByte);
    if (close == std::string_view::npos) continue;  // an open bracket stays in the number
    // Text over the limit is dropped, not returned to the number: "[0049]" gives "004".
    parts.*bracket.part = cut(rest.substr(1, close - 1), bracket.limit, isLeadByte);
    rest = trim(rest.substr(close + 1));
  }
  // The tilde follows the extension, so it has to go first or it would end up inside it.
  if (!rest.empty() && rest.back() == '~') {
    parts.tilde = true;
    rest.remove_suffix(1);
  }
  const auto blank = rest.rfind(' ');
  // At least one character must follow the x: "555 x12" gives extension 12, while "555 x" stays
  // whole.
  if (blank != std::string_view::npos && blank + 2 < rest.size() && rest[blank + 1] == 'x') {
    parts.extension = cut(rest.substr(blank + 2), 15, isLeadByte);
    rest = rest.substr(0, blank);
  }
  parts.number = std::string(trim(rest));
  return parts;
}

std::string composePhone(const PhoneParts& parts, LeadBytePredicate isLeadByte) {
  std::string text;
  for (const auto& bracket : kBrackets) {
    if (const auto& part = parts.*bracket.part) {
      text += bracket.open;
      text += *part;
      text += bracket.close;
      text += ' ';
    }
  }
  text += parts.number;
  if (parts.extension) text += " x" + *parts.extension;
  if (parts.tilde) text += '~';
  return cut(text, kMaxPhoneText, isLeadByte);
}

std::string phoneForEngine(std::string_view phoneField, std::string_view extensionField,
                           LeadBytePredicate isLeadByte) {
  PhoneParts parts = splitPhone(phoneField, isLeadByte);
  parts.angle.reset();
  parts.brace.reset();
  parts.tilde = false;
  // An extension written in the phone field is dropped even when the extension field is empty.
  parts.extension.reset();
  if (!extensionField.empty()) parts.extension = cut(extensionField, kMaxReadExtension, isLeadByte);
  return composePhone(parts, isLeadByte);
}

StoredPhone phoneFromEngine(std::string_view text, LeadBytePredicate isLeadByte) {
  PhoneParts parts = splitPhone(text, isLeadByte);
  StoredPhone stored;
  // The extension is saved before the reset below; "<a> [49] (30) 555 x12~" is stored as "[49]
  // (30) 555" and "12".
  stored.extension = parts.extension.value_or("");
  parts.angle.reset();
  parts.brace.reset();
  parts.extension.reset();
  parts.tilde = false;
  stored.phone = composePhone(parts, isLeadByte);
  return stored;
}

}  // namespace tess::organizer
