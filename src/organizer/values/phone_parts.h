// Organizer phone numbers and their parts: "<angle> {brace} [square] (paren) number xEXT~".
// The Address section keeps a phone's extension in a field of its own (field 18), so the
// engine's phone text is composed from both fields when read and split into both when written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess::organizer {

// Which bytes begin a double-byte character; null for a single-byte code page.
using LeadBytePredicate = bool (*)(unsigned char);

struct PhoneParts {
  std::optional<std::string> angle;   // at most 16 characters
  std::optional<std::string> brace;   // 16
  std::optional<std::string> square;  // 3, the country code
  std::optional<std::string> paren;   // 31, the area code
  std::string number;
  std::optional<std::string> extension;  // 15 after " x"
  bool tilde = false;
};

inline constexpr std::size_t kMaxPhoneText = 100;

PhoneParts splitPhone(std::string_view text, LeadBytePredicate isLeadByte = nullptr);
std::string composePhone(const PhoneParts& parts, LeadBytePredicate isLeadByte = nullptr);

// The engine's text of an Address phone: field 17's country and area codes and number with
// field 18 as the extension (at most 16 characters of it).
std::string phoneForEngine(std::string_view phoneField, std::string_view extensionField,
                           LeadBytePredicate isLeadByte = nullptr);

struct StoredPhone {
  std::string phone;      // field 17: the phone without its angle and brace parts, extension and "~"
  std::string extension;  // field 18
};
StoredPhone phoneFromEngine(std::string_view text, LeadBytePredicate isLeadByte = nullptr);

}  // namespace tess::organizer
