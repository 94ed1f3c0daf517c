// Reading and writing the stored form of a repeat rule and its excluded days.

#include "sdk/repeat/repeat_rule.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace tess::sdk {
namespace {

// A missing value reads as 0. decodeRepeatRule passes a padded 144-byte buffer and its fields take
// 134, so they never run out there.
std::int16_t readI16(ByteReader& in) { return in.i16le().value_or(0); }

// Cuts the name at its first NUL. Without one, find returns npos and the minimum caps the name at
// 30 characters.
std::string readName(ByteReader& in) {
  const auto raw = in.text(kRepeatFieldNameSize).value_or(std::string_view{});
  const auto end = raw.find('\0');
  return std::string(raw.substr(0, std::min(end, kRepeatFieldNameSize - 1)));
}

// The fill adds at least one NUL and brings the field to exactly 31 bytes, so the fields after it
// keep their offsets.
void writeName(ByteWriter& out, const std::string& name) {
  const auto kept = std::string_view(name).substr(0, kRepeatFieldNameSize - 1);
  out.text(kept);
  out.fill(0, kRepeatFieldNameSize - kept.size());
}

template <std::size_t N>
void readFlags(ByteReader& in, std::array<std::int16_t, N>& flags) {
  for (auto& flag : flags) flag = readI16(in);
}

template <std::size_t N>
void writeFlags(ByteWriter& out, const std::array<std::int16_t, N>& flags) {
  for (const auto flag : flags) out.u16le(static_cast<std::uint16_t>(flag));
}

}  // namespace

// Searches the loaded list, not exclusionCount, so a freshly decoded rule excludes nothing until
// its list is filled in.
bool Recurrence::isExcluded(std::int32_t day) const {
  return std::find(exclusions.begin(), exclusions.end(), day) != exclusions.end();
}

int Recurrence::chosenDayCount() const {
  return static_cast<int>(std::count_if(days.begin(), days.end(), [](auto d) { return d != 0; }));
}

int Recurrence::chosenMonthCount() const {
  return static_cast<int>(std::count_if(months.begin(), months.end(), [](auto m) { return m != 0; }));
}

Recurrence decodeRepeatRule(std::span<const std::uint8_t> value) {
  Recurrence rule;
  // Returning the defaults matters: a zero-filled rule would have duration 0, which repeats()
  // counts as repeating, and stop 0 instead of no end.
  if (value.empty()) return rule;

  std::array<std::uint8_t, kRepeatRuleSize> padded{};
  // The cap keeps a longer value inside the buffer. A 10-byte value yields type, start and stop,
  // and every later field reads as zero.
  std::copy_n(value.begin(), std::min(value.size(), kRepeatRuleReadLimit), padded.begin());
  ByteReader in(padded);
  rule.type = readI16(in);
  rule.start = in.i32le().value_or(0);
  rule.stop = in.i32le().value_or(0);
  rule.frequency = readI16(in);
  rule.duration = readI16(in);
  rule.startField = readName(in);
  rule.endField = readName(in);
  rule.dayOfPeriod = readI16(in);
  rule.month = readI16(in);
  rule.weekday = readI16(in);
  rule.week = readI16(in);
  readFlags(in, rule.days);
  readFlags(in, rule.months);
  readFlags(in, rule.weeks);
  rule.exclusionCount = readI16(in);
  return rule;
}

std::array<std::uint8_t, kRepeatRuleSize> encodeRepeatRule(const Recurrence& rule) {
  std::array<std::uint8_t, kRepeatRuleSize> bytes{};
  ByteWriter out(bytes);
  // The writes must keep the order of the reads in decodeRepeatRule, as nothing in the bytes names
  // a field. The casts keep the bit pattern, so a stop of -1 is stored as FF FF FF FF and reads
  // back as -1.
  out.u16le(static_cast<std::uint16_t>(rule.type));
  out.u32le(static_cast<std::uint32_t>(rule.start));
  out.u32le(static_cast<std::uint32_t>(rule.stop));
  out.u16le(static_cast<std::uint16_t>(rule.frequency));
  out.u16le(static_cast<std::uint16_t>(rule.duration));
  writeName(out, rule.startField);
  writeName(out, rule.endField);
  out.u16le(static_cast<std::uint16_t>(rule.dayOfPeriod));
  out.u16le(static_cast<std::uint16_t>(rule.month));
  out.u16le(static_cast<std::uint16_t>(rule.weekday));
  out.u16le(static_cast<std::uint16_t>(rule.week));
  writeFlags(out, rule.days);
  writeFlags(out, rule.months);
  writeFlags(out, rule.weeks);
  out.u16le(static_cast<std::uint16_t>(rule.exclusionCount));
  return bytes;  // the reserved tail stays zero
}

// All or nothing: a value that ends early leaves `out` empty, not partly filled. A zero or
// negative count succeeds with an empty list, and bytes beyond the count are ignored.
bool decodeExclusions(std::span<const std::uint8_t> value, int count, std::vector<std::int32_t>& out) {
  out.clear();
  if (count <= 0) return true;
  ByteReader in(value);
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto day = in.i32le();
    if (!day) {
      out.clear();
      return false;
    }
    out.push_back(*day);
  }
  return true;
}

// Writes four bytes a day and no count, so the reader depends on the exclusionCount stored in the
// rule.
std::vector<std::uint8_t> encodeExclusions(std::span<const std::int32_t> days) {
  ByteWriter out;
  for (const auto day : days) out.u32le(static_cast<std::uint32_t>(day));
  return out.take();
}

}  // namespace tess::sdk
