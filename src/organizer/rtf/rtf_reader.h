// Turns the RTF of an Organizer note into the plain text the engine exchanges.
//
// The reader keeps a stack of groups, skips destinations that hold no note text (font
// tables, pictures, headers, ...) and writes into a bounded buffer. It never fails a read:
// on damaged input it reports the fault and keeps what it had converted up to there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tess::organizer {

enum class RtfFault {
  kBadInput,    // unbalanced braces, a damaged keyword or hex escape, groups nested too deep
  kBufferFull,  // the plain text did not fit; the rest was dropped
};

// Receives each fault once, with a detail: the group depth left open, or the input offset.
using RtfFaultSink = std::function<void(RtfFault fault, long detail)>;

// True for a note stored as RTF: after leading blanks it begins "{\rtf". A plain note that
// merely begins with a brace is plain text.
bool isRtfText(std::string_view note);

class CRtfRead {
 public:
  // Groups nested deeper than this are treated as damaged input; it bounds the stack.
  static constexpr std::size_t kMaxDepth = 4096;
  static constexpr std::size_t kMaxKeywordLetters = 31;
  static constexpr std::size_t kMaxParameterDigits = 19;

  // Converts `rtf` (up to its first NUL) into `out`, which is zeroed first and always ends
  // with a NUL. Returns the length of the plain text, trailing line breaks and blanks cut.
  std::size_t Convert(std::string_view rtf, std::span<char> out, const RtfFaultSink& report = {});

 private:
  enum class Destination : std::uint8_t { kNormal, kSkip };
  enum class InputState : std::uint8_t { kNormal, kBinary, kHex };
  struct Saved {
    Destination destination;
    InputState input;
  };

  bool readKeyword();
  void applyKeyword(std::string_view keyword);
  void characterStep(char c);
  void writeByte(char c);
  void noteBufferFull();

  std::string_view in_;
  std::size_t at_ = 0;
  std::span<char> out_;
  std::size_t written_ = 0;
  long binaryCount_ = 0;
  long parameter_ = 0;
  bool skipUnknown_ = false;
  bool full_ = false;
  Destination destination_ = Destination::kNormal;
  InputState input_ = InputState::kNormal;
  std::vector<Saved> stack_;
  const RtfFaultSink* report_ = nullptr;
};

}  // namespace tess::organizer
