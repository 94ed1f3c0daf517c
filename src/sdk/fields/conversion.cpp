// The conversion matrix between field types, the character map and value parts.
#include "sdk/fields/conversion.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "base/calendar.h"

namespace {

// Converts one value at a time between field types, maps characters, and cuts values into parts.
// JXConvertType picks its case by source type and then by target type, checks the source text, and
// hands the result to append, which adds it to what the target already holds. JXNextDelimitedValue
// and JXFindTaggedValue do not copy: they give back positions and lengths inside the caller's
// text. No state is kept between calls; progress through a value lives in the caller's cursor.
constexpr std::size_t kMaxParsed = 79;
constexpr int kCommaDelimiter = 44;
constexpr int kExtensionDelimiter = 120;  // "x" before an extension number
constexpr int kSpaceDelimiter = 32;
constexpr LANGID kJapanese = 17;

// Accepts one sign followed by at least one digit: "-12" and "+5" pass, while "-", "1.5", " 7" and
// an empty text do not.
bool isWholeNumber(std::string_view t) {
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (const char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// The copy supplies the terminating zero that strtoll needs and a view lacks. Numbers beyond 64
// bits come back as the nearest limit.
std::int64_t numberOf(std::string_view t) { return std::strtoll(std::string(t).c_str(), nullptr, 10); }

// With offset 100 and value 30 the plain relation gives 130 towards the date or time and -70 back
// from it. Reversed, or with offset -100, both directions give 70, since that relation undoes
// itself: 100 - 70 is 30 again. The reference is 64 bits wide so that the lowest 32-bit offset can
// be negated.
std::int32_t reversedOrPlain(std::int32_t offset, bool reversed, std::int64_t value, bool fromValue) {
  const bool other = reversed || offset < 0;
  const std::int64_t reference = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;
  // fromValue: value - offset (or reference - value); else offset + value (or reference - value).
  if (other) return static_cast<std::int32_t>(reference - value);
  return static_cast<std::int32_t>(fromValue ? value - offset : value + offset);
}

// The remainder keeps the sign of its left operand, so a negative one is moved up by a day: -3600
// becomes 82800, and 90000 becomes 3600.
std::int32_t wrapDay(std::int64_t seconds) {
  seconds %= tess::kSecondsPerDay;
  return static_cast<std::int32_t>(seconds < 0 ? seconds + tess::kSecondsPerDay : seconds);
}

// Adds behind the text already in `target`, so the caller must put a terminating zero there before
// the first conversion; several parts can then be joined by repeated calls. A target without a
// zero within `size` is left untouched and reported as truncated.
JXStatus append(char* target, int size, std::string_view text) {
  if (size <= 0) return kJxValueTruncated;
  const std::size_t used = ::strnlen(target, static_cast<std::size_t>(size));
  if (used >= static_cast<std::size_t>(size)) return kJxValueTruncated;
  return tess::copyText({target + used, static_cast<std::size_t>(size) - used}, text) ? kJxOk
                                                                                      : kJxValueTruncated;
}

const char* boolText(bool value, bool inverted) { return (value != inverted) ? "1" : "0"; }

}  // namespace

JXStatus JXConvertType(const JXDateTimeFormat* format, char sourceType, std::uint32_t, const char* source,
                       int sourceLength, std::int32_t sourceOffset, bool sourceOffsetSwitch, char targetType,
                       std::uint32_t targetFlags, char* target, int targetSize, std::int32_t targetOffset,
                       bool targetOffsetSwitch, bool blankWhenZero) {
  if (!source || sourceLength <= 0 || source[0] == '\0') return kJxNoData;
  const std::string_view whole(source, ::strnlen(source, static_cast<std::size_t>(sourceLength)));
  // The parsers need a terminated text, so they get a copy of at most 79 characters. Plain copying
  // uses `whole` instead, so that long texts are not shortened to that length.
  const std::string checked(whole.substr(0, kMaxParsed));
  const bool inverted = (targetFlags & kJxFieldInverted) != 0;
  const auto copy = [&] { return append(target, targetSize, whole); };
  // The error text is the two type letters, source first, so the log shows which pair was asked
  // for.
  const auto unknown = [&] {
    return JXUTErrSL("TYPECONV", __LINE__, std::string(1, sourceType).append(1, targetType).c_str(), 0,
                     kJxTypeNotConvertible);
  };
  char text[kJxFormattedSize];

  switch (sourceType) {
    case kJxTypeText:
      switch (targetType) {
        case kJxTypeText:
        case kJxTypeKept:
          return copy();
        case kJxTypeBoolean:
          if (!isWholeNumber(checked)) return kJxValueNotConvertible;
          return append(target, targetSize, boolText(numberOf(checked) != 0, inverted));
        case kJxTypeDate: {
          int month = 0, day = 0, year = 0;
          // A parse that succeeds but leaves month, day or year at 0 is refused, as it names no
          // complete date.
          if (JXParseDate(format, checked.c_str(), &month, &day, &year) != kJxOk || !month || !day || !year)
            return kJxValueNotConvertible;
          char date[kJxDateTextSize];
          return append(target, targetSize, JXDateToText(month, day, year, date));
        }
        case kJxTypeNumber:
          if (!isWholeNumber(checked)) return kJxValueNotConvertible;
          return copy();
        case kJxTypeTime: {
          std::int32_t seconds = 0;
          if (JXParseTimeToSeconds(format, checked.c_str(), &seconds) != kJxOk) return kJxValueNotConvertible;
          char time[kJxTimeTextSize];
          return append(target, targetSize, JXSecondsToText(seconds, time));
        }
        default:
          return unknown();
      }
    case kJxTypeBoolean:
      if (targetType != kJxTypeText && targetType != kJxTypeBoolean && targetType != kJxTypeNumber)
        return kJxTypeNotConvertible;
      if (!JXIsBoolean(checked.c_str())) return kJxValueNotConvertible;
      if (targetType == kJxTypeBoolean) return copy();
      return append(target, targetSize, boolText(checked == "1", inverted));
    case kJxTypeDate: {
      if (targetType != kJxTypeText && targetType != kJxTypeDate && targetType != kJxTypeNumber)
        return kJxTypeNotConvertible;
      if (!JXIsValidDate(checked.c_str())) return kJxValueNotConvertible;
      if (targetType == kJxTypeDate) return copy();
      const std::int32_t day = JXDateTextToDayNum(checked.c_str());
      if (targetType == kJxTypeText) return append(target, targetSize, JXFormatDayNum(format, day, text));
      // With day number 15 and offset 10 the result is 5; with the switch set it is -5. The number
      // case below reverses this when it is given the same offset and switch.
      return append(target, targetSize,
                    std::to_string(reversedOrPlain(targetOffset, targetOffsetSwitch, day, true)));
    }
    case kJxTypeNumber: {
      if (!isWholeNumber(checked)) return kJxValueNotConvertible;
      const std::int64_t n = numberOf(checked);
      switch (targetType) {
        case kJxTypeText:
        case kJxTypeNumber:
          return copy();
        case kJxTypeBoolean:
          return append(target, targetSize, boolText(n != 0, inverted));
        case kJxTypeDate: {
          std::int32_t day = reversedOrPlain(sourceOffset, sourceOffsetSwitch, n, false);
          // An offset can lead to a day before the first one; such results are held at day 0.
          if (day < 0) day = 0;
          char date[kJxDateTextSize];
          return append(target, targetSize, JXDayNumToText(day, date));
        }
        case kJxTypeTime: {
          // Returns success with nothing appended, so the target keeps what it had.
          if (blankWhenZero && n == 0) return kJxOk;
          // The number counts minutes, while offsets and times are in seconds. A duration of 120
          // with an offset of 82800, 23:00, gives 82800 + 7200 = 90000, which wraps to 3600, 01:00
          // on the next day.
          const std::int32_t seconds =
              wrapDay(reversedOrPlain(sourceOffset, sourceOffsetSwitch, n * 60, false));
          char time[kJxTimeTextSize];
          return append(target, targetSize, JXSecondsToText(seconds, time));
        }
        default:
          return kJxTypeNotConvertible;
      }
    }
    case kJxTypeKept:
      if (targetType != kJxTypeText && targetType != kJxTypeKept) return kJxTypeNotConvertible;
      return copy();
    case kJxTypeTime: {
      if (targetType != kJxTypeText && targetType != kJxTypeNumber && targetType != kJxTypeTime)
        return kJxTypeNotConvertible;
      if (!JXIsValidTime(checked.c_str())) return kJxValueNotConvertible;
      if (targetType == kJxTypeTime) return copy();
      const std::int32_t seconds = JXTimeTextToSeconds(checked.c_str());
      if (targetType == kJxTypeText)
        return append(target, targetSize, JXFormatSeconds(format, seconds, text));
      // The way back from the number case: 3600 less an offset of 82800 is -79200, which wraps to
      // 7200 and gives 120 minutes. Without the wrap, a span across midnight would come out
      // negative. Left-over seconds are dropped.
      const std::int32_t minutes =
          wrapDay(reversedOrPlain(targetOffset, targetOffsetSwitch, seconds, true)) / 60;
      return append(target, targetSize, std::to_string(minutes));
    }
    case kJxTypeBinary:
      if (targetType != kJxTypeBinary) return kJxTypeNotConvertible;
      return copy();
    default:
      return unknown();
  }
}

JXStatus JXCharMap(const char* text, int length, const char* sequence, const char* replacement,
                   const std::uint8_t* map, int limit, JXVarBuf* output) {
  const std::size_t s = std::strlen(sequence ? sequence : ""),
                    r = std::strlen(replacement ? replacement : "");
  // One to one, one to two and two to one are allowed, but not two to two. The status passed on
  // tells both lengths, such as 22 for two and two.
  if (s < 1 || s > 2 || r < 1 || r > 2 || s + r > 3)
    return JXUTErr("CHARMAP", __LINE__, static_cast<JXStatus>(s * 10 + r), kJxFieldListInconsistent);
  const std::string_view in(text ? text : "", length > 0 ? static_cast<std::size_t>(length) : 0);
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    // The sequence is compared with the bytes before mapping, and the replacement goes out
    // unmapped. At the end of the text a shorter rest compares as unequal, so half a sequence does
    // not match.
    if (in.compare(i, s, sequence, s) == 0) {
      out.append(replacement, r);
      i += s;
    } else {
      // The index must be unsigned, as a byte above 127 could otherwise turn negative; the map
      // therefore needs 256 entries. Without a map the byte is kept.
      out += static_cast<char>(map ? map[static_cast<std::uint8_t>(in[i])] : in[i]);
      ++i;
    }
  }
  JXStatus result = kJxOk;
  // A negative limit means no limit. A cut at 32000 or more is still made but not reported as a
  // truncation.
  if (limit >= 0 && out.size() > static_cast<std::size_t>(limit)) {
    out.resize(static_cast<std::size_t>(limit));
    if (limit < 32000) result = kJxValueTruncated;
  }
  const JXStatus grown = JXVarBufGrow(output, static_cast<std::int32_t>(out.size()) + 1);
  if (grown == kJxBufNoMemory) return kJxNoMemory;
  if (grown == kJxBufOverMaximum) out.resize(static_cast<std::size_t>(output->size) - 1);  // cut, and still 0
  std::memcpy(output->data, out.data(), out.size());
  static_cast<char*>(output->data)[out.size()] = '\0';
  return result;
}

bool JXIsDoubleByteDelimiter(const char* text, int delimiter) {
  const auto* t = reinterpret_cast<const unsigned char*>(text ? text : "");
  // In Shift-JIS these two bytes are the full-width space, and the pair below is the full-width
  // comma. The second byte is read after the first has matched, so an empty text is not read past
  // its end.
  if (delimiter == kSpaceDelimiter) return t[0] == 0x81 && t[1] == 0x40;
  if (delimiter == kCommaDelimiter) return t[0] == 0x81 && t[1] == 0x43;
  return false;
}

// Returns the length of the part that began at the old cursor, so the caller has to keep that
// position before the call. A length of 0 can mean an empty part as well as the end of the value.
int JXNextDelimitedValue(const char** cursor, const JXFieldMapEntry* entries, int index) {
  const char* start = *cursor ? *cursor : "";
  const JXFieldMapEntry& entry = entries[index];
  const int d = entry.delimiter;
  if (*start == '\0') return 0;
  if (d == 0) {
    const std::size_t n = std::strlen(start);
    *cursor = start + n;
    return static_cast<int>(n);
  }
  const bool japanese = PRIMARYLANGID(::GetUserDefaultLangID()) == kJapanese;
  // A lone comma-delimited part splits at the last comma (such as "Last, First, Jr.").
  bool lastComma = false;
  // Looks both ways along the chain for another part delimited by a comma. A part without a
  // delimiter takes the whole rest of a value, so both walks end there.
  if (d == kCommaDelimiter) {
    bool neighbour = false;
    for (std::int16_t at = entry.previous; at >= 0 && entries[at].delimiter != 0 && !neighbour;
         at = entries[at].previous)
      neighbour = entries[at].delimiter == kCommaDelimiter;
    for (std::int16_t at = entry.next; at >= 0 && !neighbour; at = entries[at].next) {
      neighbour = entries[at].delimiter == kCommaDelimiter;
      if (entries[at].delimiter == 0) break;
    }
    // A lone comma part takes "Last, First" from "Last, First, Jr." and leaves the cursor at
    // "Jr."; with another comma part in the chain the first comma counts, and the part is "Last".
    lastComma = !neighbour;
  }
  const char* end = start;
  const char* found = nullptr;
  std::size_t width = 1;
  // The scan does not cross a line-break mark, so a missing delimiter ends the part at the end of
  // its line, with the cursor left on the mark.
  for (const char* p = start; *p && *p != kJxLineBreakMark; ++p) {
    end = p + 1;
    const bool single = static_cast<unsigned char>(*p) == d;
    const bool wide = japanese && d == kSpaceDelimiter && JXIsDoubleByteDelimiter(p, d);
    if (single || wide) {
      found = p;
      width = wide ? 2 : 1;
      if (!lastComma) break;
    }
    if (wide) ++p;
  }
  // The loop stops in front of the mark and so never sees it as a delimiter; where the mark is the
  // delimiter, it is picked up here.
  if (d == kJxLineBreakMark && *end == kJxLineBreakMark) found = end, width = 1;
  if (!found) {
    *cursor = end;
    return static_cast<int>(end - start);
  }
  const char* partEnd = found;
  // Blanks in front of the "x" belong to neither part: "5550 x12" gives "5550", and the cursor
  // moves to "12".
  if (d == kExtensionDelimiter)
    while (partEnd > start && partEnd[-1] == ' ') --partEnd;
  const char* next = found + width;
  // Blanks after a line break are kept, since they belong to the text of the next line.
  if (d != kJxLineBreakMark)
    while (*next == ' ') ++next;
  *cursor = next;
  return static_cast<int>(partEnd - start);
}

int JXFindTaggedValue(const char* text, const char** start, int* length, const JXFieldMapEntry* entry,
                      bool skipTag) {
  const std::string tagText(tess::fixedText(entry->tag));
  const bool angled = entry->type == kJxTypeKept && (entry->flags & kJxFieldAngleTag);
  const std::string tag = angled ? "<" + tagText + ">" : tagText;
  if (tag.empty() || !text) return 0;
  const char* at = std::strstr(text, tag.c_str());
  if (!at) return 0;
  // Decides whether the tag is part of the value. For a text field with tag "Tel" and delimiter
  // ";", the text "Tel 5;Fax 6" gives "Tel 5", or " 5" when skipTag is set. An angled tag likewise
  // stays in the value unless skipTag is set.
  const bool afterTag = skipTag || (entry->type == kJxTypeKept && !(entry->flags & kJxFieldAngleTag));
  const char* value = afterTag ? at + tag.size() : at;
  // The search starts at the value's first character; without a delimiter, or when none follows,
  // the value runs to the end of the text.
  const char* end = entry->delimiter ? std::strchr(value, entry->delimiter) : nullptr;
  *start = value;
  *length = static_cast<int>(end ? end - value : static_cast<std::ptrdiff_t>(std::strlen(value)));
  return 1;
}
