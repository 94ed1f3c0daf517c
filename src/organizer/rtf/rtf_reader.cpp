// The RTF reader: a keyword table, a group stack and a character step that writes into a
// bounded buffer.

#include "organizer/rtf/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace tess::organizer {
namespace {

// Converts RTF to plain text in a single pass over the input. Convert takes one character at a
// time: braces save and restore the state on stack_, a backslash goes to readKeyword and from
// there to applyKeyword, and text goes to characterStep and writeByte. Two states steer this:
// destination_ says whether text is kept or skipped, and input_ whether the next bytes are
// ordinary text, counted binary data or hex digits. Damage stops the loop, while a full buffer
// only stops the writing.
enum class KeywordKind : std::uint8_t { kCharacter, kDestination, kSpecial };
enum class Special : std::uint8_t { kBinary = 0, kHex = 1, kSkipUnknownDestination = 2 };

// The kind decides what value means: the character to write for kCharacter, a Special for
// kSpecial, and nothing for kDestination.
struct Keyword {
  std::string_view name;
  KeywordKind kind;
  int value;
};

// Equals '\n'. characterStep writes it as a carriage return and a line feed.
constexpr char kParagraph = 10;

// Searched in this order; a keyword matches only when equal exactly.
constexpr std::array<Keyword, 45> kKeywords{{
    {"par", KeywordKind::kCharacter, kParagraph},
    {"\n", KeywordKind::kCharacter, kParagraph},
    {"\r", KeywordKind::kCharacter, kParagraph},
    {"tab", KeywordKind::kCharacter, '\t'},
    {"ldblquote", KeywordKind::kCharacter, '"'},
    {"rdblquote", KeywordKind::kCharacter, '"'},
    {"bin", KeywordKind::kSpecial, static_cast<int>(Special::kBinary)},
    {"*", KeywordKind::kSpecial, static_cast<int>(Special::kSkipUnknownDestination)},
    {"'", KeywordKind::kSpecial, static_cast<int>(Special::kHex)},
    {"author", KeywordKind::kDestination, 0},
    {"buptim", KeywordKind::kDestination, 0},
    {"colortbl", KeywordKind::kDestination, 0},
    {"comment", KeywordKind::kDestination, 0},
    {"creatim", KeywordKind::kDestination, 0},
    {"doccomm", KeywordKind::kDestination, 0},
    {"fonttbl", KeywordKind::kDestination, 0},
    {"footer", KeywordKind::kDestination, 0},
    {"footerf", KeywordKind::kDestination, 0},
    {"footerl", KeywordKind::kDestination, 0},
    {"footerr", KeywordKind::kDestination, 0},
    {"footnote", KeywordKind::kDestination, 0},
    {"ftncn", KeywordKind::kDestination, 0},
    {"ftnsep", KeywordKind::kDestination, 0},
    {"ftnsepc", KeywordKind::kDestination, 0},
    {"header", KeywordKind::kDestination, 0},
    {"headerf", KeywordKind::kDestination, 0},
    {"headerl", KeywordKind::kDestination, 0},
    {"headerr", KeywordKind::kDestination, 0},
    {"info", KeywordKind::kDestination, 0},
    {"keywords", KeywordKind::kDestination, 0},
    {"operator", KeywordKind::kDestination, 0},
    {"pict", KeywordKind::kDestination, 0},
    {"printim", KeywordKind::kDestination, 0},
    {"private1", KeywordKind::kDestination, 0},
    {"revtim", KeywordKind::kDestination, 0},
    {"rxe", KeywordKind::kDestination, 0},
    {"stylesheet", KeywordKind::kDestination, 0},
    {"subject", KeywordKind::kDestination, 0},
    {"tc", KeywordKind::kDestination, 0},
    {"title", KeywordKind::kDestination, 0},
    {"txe", KeywordKind::kDestination, 0},
    {"xe", KeywordKind::kDestination, 0},
    {"{", KeywordKind::kCharacter, '{'},
    {"}", KeywordKind::kCharacter, '}'},
    {"\\", KeywordKind::kCharacter, '\\'},
}};

// Matching is case-sensitive. Null means an unknown keyword, which applyKeyword ignores or, after
// "\*", uses to skip the group.
const Keyword* findKeyword(std::string_view name) {
  const auto row =
      std::find_if(kKeywords.begin(), kKeywords.end(), [name](const Keyword& k) { return k.name == name; });
  return row == kKeywords.end() ? nullptr : &*row;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

}  // namespace

bool isRtfText(std::string_view note) {
  const auto first = note.find_first_not_of(' ');
  // The npos test must come first, because substr throws for a start past the end, as with an
  // empty or all-blank note. Only spaces are skipped, so a leading tab makes the note plain text.
  return first != std::string_view::npos && note.substr(first).starts_with("{\\rtf");
}

std::size_t CRtfRead::Convert(std::string_view rtf, std::span<char> out, const RtfFaultSink& report) {
  // Without a NUL, find gives npos and the whole text is taken. All the state is set anew here, so
  // one reader can convert many notes.
  in_ = rtf.substr(0, rtf.find('\0'));
  at_ = 0;
  out_ = out;
  written_ = 0;
  binaryCount_ = 0;
  parameter_ = 0;
  skipUnknown_ = false;
  full_ = false;
  destination_ = Destination::kNormal;
  input_ = InputState::kNormal;
  stack_.clear();
  // Points at the caller's sink, so it is good only during this call.
  report_ = &report;
  // This fill supplies the terminating NUL: the write steps stop short of the last byte and add no
  // NUL themselves.
  std::fill(out.begin(), out.end(), '\0');

  bool damaged = false;
  while (!damaged && at_ < in_.size()) {
    const char c = in_[at_++];
    // Binary bytes must bypass the switch, or a brace or backslash among them would be read as
    // RTF.
    if (input_ == InputState::kBinary) {
      characterStep(c);
      continue;
    }
    switch (c) {
      case '\n':
      case '\r':
        break;
      case '\\':
        damaged = !readKeyword();
        break;
      case '{':
        if (stack_.size() >= kMaxDepth) {
          damaged = true;
        } else {
          // The new group inherits destination_, so groups inside a skipped one are skipped too.
          // In "{\fonttbl{\f0 Arial;}}Hi" the inner brace saves kSkip and the two closing braces
          // bring back first kSkip and then kNormal.
          stack_.push_back({destination_, input_});
          input_ = InputState::kNormal;
        }
        break;
      case '}':
        if (stack_.empty()) {
          damaged = true;
        } else {
          destination_ = stack_.back().destination;
          input_ = stack_.back().input;
          stack_.pop_back();
        }
        break;
      default:
        if (stack_.empty()) break;  // text outside the outer group is not part of the note
        if (input_ != InputState::kHex) {
          characterStep(c);
          break;
        }
        {
          const auto high = hexDigit(c);
          // The first digit is already in c, so only the second is read here. For "\'e9" this
          // gives 14 * 16 + 9 = 233; an input that ends after one digit counts as damaged.
          const auto low = at_ < in_.size() ? hexDigit(in_[at_++]) : std::nullopt;
          if (!high || !low) {
            damaged = true;
            break;
          }
          input_ = InputState::kNormal;
          // Goes past characterStep, so an escaped byte 10 stays one byte and is not widened to a
          // line break pair.
          if (destination_ != Destination::kSkip) writeByte(static_cast<char>(*high * 16 + *low));
        }
        break;
    }
  }

  if (damaged) {
    // Damage is reported with the input offset; groups left open at the end of an undamaged input
    // are reported with their number.
    if (report) report(RtfFault::kBadInput, static_cast<long>(at_));
  } else if (!stack_.empty()) {
    if (report) report(RtfFault::kBadInput, static_cast<long>(stack_.size()));
  }
  stack_.clear();
  stack_.shrink_to_fit();

  // Cut bytes are set back to NUL, which keeps the text terminated at its new length: "Hi \r\n"
  // goes from 5 to 2. Tabs stay.
  while (written_ > 0 &&
         (out_[written_ - 1] == '\n' || out_[written_ - 1] == '\r' || out_[written_ - 1] == ' '))
    out_[--written_] = '\0';
  return written_;
}

// Reads the keyword after a backslash and acts on it. False on a damaged keyword: the input
// ends inside it, or its name or parameter is longer than any real keyword's.
bool CRtfRead::readKeyword() {
  if (at_ >= in_.size()) return false;
  if (!isLetter(in_[at_])) {
    // A backslash before a non-letter makes a keyword of that one character, with no parameter and
    // no delimiting space.
    applyKeyword(in_.substr(at_++, 1));
    return true;
  }

  const std::size_t start = at_;
  while (at_ < in_.size() && isLetter(in_[at_])) ++at_;
  if (at_ - start > kMaxKeywordLetters) return false;
  const auto name = in_.substr(start, at_ - start);

  if (at_ < in_.size() && in_[at_] == '-') {
    if (++at_ >= in_.size()) return false;
  }
  const std::size_t digits = at_;
  std::uint64_t value = 0;
  while (at_ < in_.size() && isDigit(in_[at_])) value = value * 10 + static_cast<unsigned>(in_[at_++] - '0');
  // The loop may already have wrapped on a very long number, which is well defined for unsigned
  // values. Up to 19 digits fit in 64 bits, so each value that passes this test is exact.
  if (at_ - digits > kMaxParameterDigits) return false;
  if (at_ > digits)
    parameter_ = static_cast<long>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
  // One space belongs to the keyword and is dropped; a second is text. "\tab  x" gives a tab, one
  // space and x.
  if (at_ < in_.size() && in_[at_] == ' ') ++at_;

  applyKeyword(name);
  return true;
}

void CRtfRead::applyKeyword(std::string_view name) {
  const Keyword* keyword = findKeyword(name);
  if (!keyword) {
    // In "{\*\generator Foo;}" the name is not in the table, so the text up to the closing brace
    // is dropped. Without the "\*" an unknown keyword has no effect and the text after it is kept.
    if (skipUnknown_) destination_ = Destination::kSkip;
    skipUnknown_ = false;
    return;
  }

  bool keepSkipFlag = false;
  const bool binary =
      keyword->kind == KeywordKind::kSpecial && keyword->value == static_cast<int>(Special::kBinary);
  // Handled before the test for kSkip, because binary data inside a skipped picture must still be
  // counted off; its bytes could otherwise open or close groups.
  if (binary) {
    // A count of 0 would never run out; binary data begins only for a real count.
    if (parameter_ > 0) {
      input_ = InputState::kBinary;
      binaryCount_ = parameter_;
    }
  } else if (destination_ != Destination::kSkip) {
    switch (keyword->kind) {
      case KeywordKind::kCharacter:
        characterStep(static_cast<char>(keyword->value));
        break;
      case KeywordKind::kDestination:
        destination_ = Destination::kSkip;
        break;
      case KeywordKind::kSpecial:
        if (keyword->value == static_cast<int>(Special::kHex)) {
          input_ = InputState::kHex;
        } else {
          skipUnknown_ = true;  // "\*" marks the keyword that follows it
          keepSkipFlag = true;
        }
        break;
    }
  }
  if (!keepSkipFlag) skipUnknown_ = false;
}

void CRtfRead::characterStep(char c) {
  // Counts before the test for kSkip, so dropped bytes use up the count too. After "\bin3" it goes
  // 2, 1, 0, and the third byte is the last binary one.
  if (input_ == InputState::kBinary && --binaryCount_ <= 0) input_ = InputState::kNormal;
  if (destination_ == Destination::kSkip || full_) return;
  if (c != kParagraph) {
    // Needs three bytes, for the pair and the NUL, so a line break is never split.
    writeByte(c);
  } else if (out_.size() - written_ >= 3) {
    out_[written_++] = '\r';
    out_[written_++] = '\n';
  } else {
    noteBufferFull();
  }
}

// Writes one byte, keeping room for the terminating NUL. Once the buffer was found full,
// nothing more is written, so the text is cut at one place and not patched together.
void CRtfRead::writeByte(char c) {
  if (full_) return;
  // Needs two bytes, one for c and one for the NUL: a buffer of 10 takes 9 characters.
  if (out_.size() - written_ >= 2) {
    out_[written_++] = c;
  } else {
    noteBufferFull();
  }
}

// Reported once per conversion, since both callers return early when full_ is set. The detail is
// the length written so far.
void CRtfRead::noteBufferFull() {
  full_ = true;
  if (*report_) (*report_)(RtfFault::kBufferFull, static_cast<long>(written_));
}

}  // namespace tess::organizer
