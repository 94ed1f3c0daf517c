// The recipient model of the address conversion: a list of recipients, each a small map of
// MAPI-style properties (display name, address type, address), parsed from recipient text
// and formatted back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "notes/address/code_page.h"

namespace tess::notes {

// Result codes, with the values of the platform's HRESULTs of the same meaning.
inline constexpr std::int32_t kRecipOk = 0;
inline constexpr std::int32_t kRecipFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kRecipInvalidArg = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t kRecipUnexpected = static_cast<std::int32_t>(0x8000FFFFu);
inline constexpr std::int32_t kRecipOutOfMemory = static_cast<std::int32_t>(0x8007000Eu);

// Property tags: the property in the high 16 bits, its type in the low 16.
inline constexpr std::uint32_t PR_DISPLAY_NAME = 0x3001001E;
inline constexpr std::uint32_t PR_ADDRTYPE = 0x3002001E;
inline constexpr std::uint32_t PR_EMAIL_ADDRESS = 0x3003001E;

inline constexpr std::uint16_t kPtString8 = 30;
inline constexpr std::uint16_t kPtUnicode = 31;
inline constexpr std::uint16_t kPtClsid = 72;
inline constexpr std::uint16_t kPtBinary = 258;

// One property value in the MAPI property-value layout.
struct PropValue {
  std::uint32_t tag;
  std::uint32_t alignPad;
  union {
    const char* text8;
    const char16_t* textW;
    struct {
      std::uint32_t count;
      const std::uint8_t* bytes;
    } binary;
    std::uint64_t raw;
  } value;
};
static_assert(offsetof(PropValue, value) == 8);

struct PropProblem {
  std::uint32_t index;
  std::uint32_t tag;
  std::int32_t scode;
};
struct PropProblemArray {
  std::uint32_t count;
  PropProblem problems[1];
};
static_assert(sizeof(PropProblem) == 12);

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
using PropProblems = std::unique_ptr<PropProblemArray, FreeBlock>;

class CPropVal {
 public:
  explicit CPropVal(std::uint32_t tag = 0) : tag_(tag) {}
  virtual ~CPropVal() = default;

  std::uint32_t tag() const { return tag_; }

  // Takes a deep copy of the value that the tag's type names; types that carry no stored
  // value here (class ids, multi-valued types) keep none.
  void set(const PropValue& value);

  // The 8-bit text of a PT_STRING8 value.
  std::optional<std::string_view> text8() const;

 private:
  using Raw = std::uint64_t;
  std::uint32_t tag_;
  std::variant<std::monostate, std::string, std::u16string, std::vector<std::uint8_t>, Raw> value_;
};

// Format modes and flags.
inline constexpr int kFormatAddressFirst = 1;        // "address (name)", entries on lines of their own
inline constexpr int kFormatNameAngle = 2;           // "name <address>", the list's default
inline constexpr int kFormatOneOf = 3;               // the name, or else the address
inline constexpr unsigned kFormatExByName = 1;       // an "EX" recipient with a name shows the name alone
inline constexpr unsigned kFormatDropEqualName = 2;  // a name equal to the address is left out
inline constexpr unsigned kFormatNoTypePrefix = 4;   // no "TYPE:" before an address

class CRecip {
 public:
  virtual ~CRecip() = default;

  // Inserts or replaces each value. With `problems`, a problem array with no entries is
  // allocated into it.
  std::int32_t SetProps(std::span<const PropValue> values, PropProblems* problems = nullptr);

  // Sets one PT_STRING8 property.
  std::int32_t setText(std::uint32_t tag, std::string_view text);
  std::optional<std::string_view> text(std::uint32_t tag) const;

  // The recipient as text in `mode` (1 to 3) with `flags`.
  std::int32_t Format(const CodePage& page, int mode, std::string& out, unsigned flags) const;

 private:
  std::map<std::uint32_t, CPropVal> props_;
};

class CRecipList {
 public:
  CRecipList() = default;
  CRecipList(CRecipList&&) = default;
  CRecipList& operator=(CRecipList&&) = default;
  virtual ~CRecipList() = default;

  // Parses recipient text into the list; a negative parse result is passed on, else 0.
  std::int32_t Add(const CodePage& page, std::string_view text);

  // The recipients in order, joined by "\n" in mode 1 and ", " in the others; mode 0 is the
  // default mode. A recipient that would make the text longer than `maxLength` ends it there.
  // A recipient with neither name nor address is left out. `length` gets the size plus one.
  std::int32_t Format(const CodePage& page, std::string& out, std::size_t* length, std::size_t maxLength,
                      int mode, unsigned flags) const;

  void RemoveRange(std::size_t position, std::size_t count);

  CRecip& append();
  std::size_t size() const { return recips_.size(); }
  const CRecip& operator[](std::size_t i) const { return *recips_[i]; }

 private:
  std::vector<std::unique_ptr<CRecip>> recips_;
  int defaultMode_ = kFormatNameAngle;
};

// Parses recipient text into `list`: kRecipOk, or kRecipFail when the grammar gave up.
// Recipients built before a failure stay in the list.
std::int32_t ParseRecipients(const CodePage& page, std::string_view text, CRecipList& list);

}  // namespace tess::notes
