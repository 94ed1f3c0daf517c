// Binding operands to field names, parts and priority values.

#include "sdk/filter/filter_binding.h"

#include <algorithm>

#include "base/bounded_text.h"

namespace tess::sdk {
namespace {

// Turns the external names in a compiled filter into the field names of one side's map. bindFilter
// walks the postfix terms, replaces each field operand, attaches its part data for the evaluation
// and converts the value after a priority field, then makes the same changes in the readable text.
// It changes the filter in place, so a failure part way leaves the earlier terms already bound and
// the readable text untouched.
constexpr const char* kSource = "filter_binding.cpp";

constexpr std::int32_t kPriorityFields[] = {17380, 19240, 21315};
constexpr std::int32_t kConfidentialFields[] = {17360, 19340, 21270, 24120, 25270};

template <std::size_t N>
bool among(const std::int32_t (&codes)[N], std::int32_t code) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Orders 0 and 1 mean the whole field; order 2 is part 0, order 3 part 1. The separators of all
// parts are collected, up to the maximum, because finding a later part means stepping over the
// earlier ones.
TermPart partFor(const MappedField& entry, FilterFieldMap& side) {
  TermPart part;
  if (entry.order <= 1) return part;
  part.isPart = true;
  part.index = entry.order - 2;
  for (const auto& same : side.entriesNamed(entry.name)) {
    if (same.order <= 1) continue;
    if (part.separators.size() == kMaxTermSeparators) break;
    part.separators.push_back(same.separator);
  }
  return part;
}

// Outside single quotes, "[external name]" followed by a space or the end becomes "[field name]";
// after a priority field the single-character value that follows the operator word is mapped.
std::string rewriteReadable(std::string_view text, FilterFieldMap& side, bool priorityApplication,
                            bool (*isLeadByte)(unsigned char)) {
  std::string out;
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Both bytes are copied together, since a trail byte can have the value of '[' and would
    // otherwise be taken for the start of a name.
    if (isLeadByte && isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '\'') quoted = !quoted;
    const auto close = c == '[' && !quoted ? text.find(']', i) : std::string_view::npos;
    const bool endsWell =
        close != std::string_view::npos && (close + 1 == text.size() || text[close + 1] == ' ');
    const auto entry = endsWell ? side.byExternalName(text.substr(i + 1, close - i - 1)) : std::nullopt;
    if (!entry) {
      out += c;
      ++i;
      continue;
    }
    // With external name Urgency mapped to priority field Prio, "[Urgency] = 0" becomes "[Prio] =
    // 2". A quoted '0' is three characters long and stays as written.
    out += "[" + entry->name + "]";
    i = close + 1;
    if (!priorityApplication || !isPriorityField(entry->code)) continue;
    // " WORD v" with a value of one character
    const auto wordStart = text.find_first_not_of(' ', i);
    const auto wordEnd = wordStart == std::string_view::npos ? wordStart : text.find(' ', wordStart);
    const auto valueStart =
        wordEnd == std::string_view::npos ? wordEnd : text.find_first_not_of(' ', wordEnd);
    if (valueStart == std::string_view::npos) continue;
    const auto valueEnd = std::min(text.find(' ', valueStart), text.size());
    if (valueEnd - valueStart != 1) continue;
    out.append(text.substr(i, valueStart - i)).append(mappedPriority(text.substr(valueStart, 1)));
    i = valueEnd;
  }
  return out;
}

}  // namespace

bool isPriorityField(std::int32_t code) { return among(kPriorityFields, code); }
bool isConfidentialField(std::int32_t code) { return among(kConfidentialFields, code); }

// On "0", "1" and "2" this is its own inverse, so applying it twice restores the value; a value
// must be mapped once.
std::string mappedPriority(std::string_view value) {
  if (value == "0") return "2";
  if (value == "1") return "1";
  return "0";
}

bool bindFilter(CompiledFilter& filter, FilterFieldMap& side, bool priorityApplication,
                RuleReporter* reporter, bool (*isLeadByte)(unsigned char)) {
  bool nextIsPriority = false;
  for (auto& term : filter.postfix) {
    if (!term.isField()) {
      // In postfix order the value directly follows its field, so "[Urgency] 0 =" has its 0
      // mapped. A value written before the field is not, and another field operand sets the flag
      // anew.
      if (nextIsPriority && term.isOperand()) {
        term.text = mappedPriority(term.text);
        nextIsPriority = false;
      }
      continue;
    }
    const auto entry = side.byExternalName(term.fieldName());
    if (!entry) {
      reportFailure(
          reporter, kSource, __LINE__, kJxFilterFailure,
          formatString("Error in FldLookupUsingExtName [%s]", std::string(term.fieldName()).c_str()));
      return false;
    }
    term.text = "[" + entry->name + "]";
    nextIsPriority = priorityApplication && isPriorityField(entry->code);
    term.part = partFor(*entry, side);
  }
  filter.readable = rewriteReadable(filter.readable, side, priorityApplication, isLeadByte);
  return true;
}

bool mentionsConfidentialField(const CompiledFilter& filter, FilterFieldMap& side) {
  return std::any_of(filter.postfix.begin(), filter.postfix.end(), [&side](const CJXFilterTerm& term) {
    if (!term.isField()) return false;
    // Looks names up as external names, so it belongs before bindFilter, which replaces them. An
    // unmapped name counts as not confidential here.
    const auto entry = side.byExternalName(term.fieldName());
    return entry && isConfidentialField(entry->code);
  });
}

}  // namespace tess::sdk
