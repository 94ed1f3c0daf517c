// Recipient properties and the formatting of recipients back to text.
#include "notes/address/recipients.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "notes/address/address_quoting.h"
#include "notes/address/packed_string.h"

namespace tess::notes {
namespace {

constexpr std::array<std::uint16_t, 13> kValuelessTypes{
    kPtClsid, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1014, 0x101E, 0x101F, 0x1040, 0x1048, 0x1102};

bool isValueless(std::uint16_t type) {
  return std::find(kValuelessTypes.begin(), kValuelessTypes.end(), type) != kValuelessTypes.end();
}

char16_t foldAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit; }

// Compares characters without regard to the case of ASCII letters; double-byte characters
// compare exactly.
bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return foldAscii(x) == foldAscii(y);
         });
}

bool hasRecipient(const CRecip& recip) { return recip.text(PR_DISPLAY_NAME) || recip.text(PR_EMAIL_ADDRESS); }

}  // namespace

void CPropVal::set(const PropValue& value) {
  tag_ = value.tag;
  value_ = std::monostate{};
  const auto type = static_cast<std::uint16_t>(tag_ & 0xFFFF);
  switch (type) {
    case kPtString8:
      if (value.value.text8) value_ = std::string(value.value.text8);
      return;
    case kPtUnicode:
      if (value.value.textW) value_ = std::u16string(value.value.textW);
      return;
    case kPtBinary:
      if (value.value.binary.bytes)
        value_ = std::vector<std::uint8_t>(value.value.binary.bytes,
                                           value.value.binary.bytes + value.value.binary.count);
      else
        value_ = std::vector<std::uint8_t>{};
      return;
    default:
      if (!isValueless(type)) value_ = value.value.raw;
      return;
  }
}

std::optional<std::string_view> CPropVal::text8() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  return std::nullopt;
}

std::int32_t CRecip::SetProps(std::span<const PropValue> values, PropProblems* problems) {
  if (problems) {
    const std::size_t size = values.size() * sizeof(PropProblem) + sizeof(std::uint32_t);
    problems->reset(static_cast<PropProblemArray*>(std::calloc(1, std::max(size, sizeof(PropProblemArray)))));
    if (!*problems) return kRecipOutOfMemory;
  }
  try {
    for (const auto& value : values) props_.try_emplace(value.tag, value.tag).first->second.set(value);
  } catch (const std::bad_alloc&) {
    if (problems) problems->reset();
    return kRecipOutOfMemory;
  }
  return kRecipOk;
}

std::int32_t CRecip::setText(std::uint32_t tag, std::string_view text) {
  const std::string copy(text);
  PropValue value{};
  value.tag = tag;
  value.value.text8 = copy.c_str();
  return SetProps({&value, 1});
}

std::optional<std::string_view> CRecip::text(std::uint32_t tag) const {
  const auto found = props_.find(tag);
  return found == props_.end() ? std::nullopt : found->second.text8();
}

std::int32_t CRecip::Format(const CodePage& page, int mode, std::string& out, unsigned flags) const {
  if (mode < kFormatAddressFirst || mode > kFormatOneOf) return kRecipInvalidArg;
  const auto nameText = text(PR_DISPLAY_NAME);
  auto typeText = text(PR_ADDRTYPE);
  auto addressText = text(PR_EMAIL_ADDRESS);
  if (!nameText && !addressText) return kRecipUnexpected;

  try {
    std::optional<PackedString> name, type, address;
    if (nameText) name = Pack(page, *nameText);
    if (typeText) type = Pack(page, *typeText);
    if (addressText) address = Pack(page, *addressText);

    bool showType = (flags & kFormatNoTypePrefix) == 0;
    if ((flags & kFormatExByName) && type == u"EX" && name) {
      type.reset();
      address.reset();
    } else {
      if (type && (equalsNoCase(*type, u"SMTP") || equalsNoCase(*type, u"NGW"))) showType = false;
      if ((flags & kFormatDropEqualName) && name && address &&
          (equalsNoCase(*name, *address) || equalsNoCase(*name, u'\'' + *address + u'\'')))
        name.reset();
    }

    PackedString quotedAddress, quotedName;
    if (address) {
      quotedAddress = *address;
      QuoteAddressPhrase(typeText && type ? AddrTypeCode(*typeText) : kAddrPhrase, quotedAddress);
    }
    if (name) {
      quotedName = *name;
      QuoteIfSpecial(quotedName);
    }
    const PackedString typePrefix = showType && type && !type->empty() ? *type + u':' : PackedString();

    PackedString result;
    switch (mode) {
      case kFormatAddressFirst:
        if (address) {
          result = quotedAddress;
          if (name) {
            PackedString comment = u" (" + *name + u')';
            QuoteIfSpecial(comment);
            result += comment;
          }
        } else {
          result = quotedName;
        }
        break;
      case kFormatNameAngle:
        if (name) {
          result = quotedName;
          if (address) result += u" <" + typePrefix + quotedAddress + u'>';
        } else {
          result = typePrefix + quotedAddress;
        }
        break;
      default:
        result = name ? quotedName : quotedAddress;
        break;
    }
    out = Unpack(result);
  } catch (const std::bad_alloc&) {
    return kRecipOutOfMemory;
  }
  return kRecipOk;
}

std::int32_t CRecipList::Add(const CodePage& page, std::string_view text) {
  try {
    const std::string copy(text);
    const std::int32_t result = ParseRecipients(page, copy, *this);
    return result < 0 ? result : kRecipOk;
  } catch (const std::bad_alloc&) {
    return kRecipOutOfMemory;
  }
}

std::int32_t CRecipList::Format(const CodePage& page, std::string& out, std::size_t* length,
                                std::size_t maxLength, int mode, unsigned flags) const {
  if (mode == 0) mode = defaultMode_;
  try {
    std::string result;
    for (const auto& recip : recips_) {
      if (!hasRecipient(*recip)) continue;
      std::string text;
      if (const std::int32_t status = recip->Format(page, mode, text, flags); status != kRecipOk)
        return status;
      const std::string_view separator = result.empty() ? "" : (mode == kFormatAddressFirst ? "\n" : ", ");
      if (result.size() + separator.size() + text.size() > maxLength) break;
      result.append(separator).append(text);
    }
    out = std::move(result);
    if (length) *length = out.size() + 1;
  } catch (const std::bad_alloc&) {
    return kRecipOutOfMemory;
  }
  return kRecipOk;
}

void CRecipList::RemoveRange(std::size_t position, std::size_t count) {
  if (position >= recips_.size()) return;
  const std::size_t end = position + std::min(count, recips_.size() - position);
  recips_.erase(recips_.begin() + static_cast<std::ptrdiff_t>(position),
                recips_.begin() + static_cast<std::ptrdiff_t>(end));
}

CRecip& CRecipList::append() { return *recips_.emplace_back(std::make_unique<CRecip>()); }

}  // namespace tess::notes
