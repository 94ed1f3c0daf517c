// Quoting of phrases and addresses by address type.
//
// Positions: F is the first non-blank character and L the last. A quote mark inserted "after
// L" goes to L+1, one "appended" goes after any trailing blanks. Where a pair is inserted, the
// higher position goes first so that the lower one stays valid.
#include "notes/address/address_quoting.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/bounded_text.h"
#include "notes/address/address_chars.h"

namespace tess::notes {
namespace {

constexpr PackedUnit kQuote = u'"';
constexpr PackedUnit kBackslash = u'\\';
constexpr PackedUnit kAt = u'@';

struct TypeName {
  std::string_view name;
  int code;
};

constexpr std::array<TypeName, 19> kTypeNames{{
    {"SMTP", kAddrSmtp},   {"CCMAIL", kAddrCcMail}, {"EX", kAddrEx},       {"MS", kAddrMs},
    {"X400", kAddrX400},   {"LNOTES", kAddrNotes},  {"3COM", kAddr3Com},   {"ATT", kAddrAtt},
    {"MCI", kAddrMci},     {"MHS", kAddrMhs},       {"MSA", kAddrMsa},     {"MSN", kAddrMsn},
    {"SNADS", kAddrSnads}, {"X500", kAddrX500},     {"PROFS", kAddrProfs}, {"TELEX", kAddrTelex},
    {"FAX", kAddrFax},     {"MSFAX", kAddrMsFax},   {"NGW", kAddrNgw},
}};

std::optional<std::size_t> firstNonBlank(const PackedString& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!kBlankChars.contains(s[i])) return i;
  return std::nullopt;
}

// L; only called when the text has a non-blank character.
std::size_t lastNonBlank(const PackedString& s) {
  std::size_t i = s.size();
  while (i > 0 && kBlankChars.contains(s[i - 1])) --i;
  return i - 1;
}

std::size_t findIn(const PackedString& s, const CharSet& set, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (set.contains(s[i])) return i;
  return kNoPosition;
}

std::size_t find(const PackedString& s, PackedUnit unit, std::size_t from) {
  return from >= s.size() ? kNoPosition : s.find(unit, from);
}

void insertQuote(PackedString& s, std::size_t at) {
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), kQuote);
}

// Quote marks after L and at `first`.
void wrapToLast(PackedString& s, std::size_t first) {
  insertQuote(s, lastNonBlank(s) + 1);
  insertQuote(s, first);
}

// Quote marks at the very end and at `first`.
void wrapToEnd(PackedString& s, std::size_t first) {
  s.push_back(kQuote);
  insertQuote(s, first);
}

// Quote marks at `end` and at `first` (end > first).
void wrapRange(PackedString& s, std::size_t first, std::size_t end) {
  insertQuote(s, end);
  insertQuote(s, first);
}

// Escapes every quote mark in [from, end); `end` moves up with each escape. Returns how many.
// One pass, so that a text full of quote marks costs no more than any other.
std::size_t escapeQuotes(PackedString& s, std::size_t from, std::size_t& end) {
  const auto count = static_cast<std::size_t>(std::count(
      s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(end), kQuote));
  if (count == 0) return 0;
  PackedString escaped;
  escaped.reserve(s.size() + count);
  escaped.append(s, 0, from);
  for (std::size_t i = from; i < end; ++i) {
    if (s[i] == kQuote) escaped += kBackslash;
    escaped += s[i];
  }
  escaped.append(s, end);
  s = std::move(escaped);
  end += count;
  return count;
}

// The plain phrase rule, with `specials` deciding whether the text needs quotes.
int quotePhrase(PackedString& s, const CharSet& specials) {
  const auto first = firstNonBlank(s);
  if (!first) return kQuoteUnchanged;
  const std::size_t f = *first;
  if (find(s, kQuote, f) != kNoPosition) {
    std::size_t end = s.size();
    escapeQuotes(s, f, end);
  } else {
    const std::size_t special = findIn(s, specials, f);
    if (special == kNoPosition || special > lastNonBlank(s)) return kQuoteUnchanged;
  }
  wrapToLast(s, f);
  return 0;
}

// Quoted segments: each quote mark already in the text is escaped and made a quoted part of
// its own, and the text is wrapped, whole or up to its at-sign, when specials lie outside
// those parts. `first` holds for the first check, `later` for the checks after a closing mark.
//
// Each quote mark at q becomes quote, backslash, quote (opening) or backslash, quote, quote
// (closing). The text is rebuilt in one pass; every check looks only at the part already
// rebuilt, so positions there are those of the text as it stands at that step.
void quoteSegments(PackedString& s, std::size_t f, const CharSet& first, const CharSet& later) {
  enum class Mark { kNone, kWrapLocal, kWrapAll };
  const std::size_t atInText = find(s, kAt, f);
  PackedString out(s, 0, f);
  out.reserve(s.size() + 16);
  std::size_t at = kNoPosition;  // A, once it has been copied
  Mark mark = Mark::kNone;
  std::size_t lastOpen = kNoPosition;
  std::size_t lastClose = kNoPosition;
  bool opening = true;
  const auto findSpecial = [&](const CharSet& set, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (set.contains(out[i])) return i;
    return kNoPosition;
  };

  for (std::size_t i = f; i < s.size(); ++i) {
    if (i == atInText) at = out.size();
    if (s[i] != kQuote) {
      out += s[i];
      continue;
    }
    const std::size_t q = out.size();
    if (opening) {
      lastOpen = q;
      const bool firstCheck = lastClose == kNoPosition;
      const std::size_t special =
          firstCheck ? findSpecial(first, f, q) : findSpecial(later, lastClose + 2, q);
      if (special != kNoPosition) {
        if (atInText == kNoPosition)
          mark = Mark::kWrapAll;
        else if (at != kNoPosition && at > (firstCheck ? special : lastClose))  // A lies before q
          mark = Mark::kWrapLocal;
      }
      out += u"\"\\\"";
    } else {
      lastClose = q;
      out += u"\\\"\"";
    }
    opening = !opening;
  }
  s = std::move(out);

  const bool balanced = lastOpen != kNoPosition && lastClose != kNoPosition && lastOpen < lastClose;
  if (balanced) {
    if (mark == Mark::kWrapLocal && at != kNoPosition) {
      wrapRange(s, f, at);
      return;
    }
    if (mark != Mark::kWrapAll) return;
  }
  wrapToLast(s, f);
}

void quoteSmtpAddress(PackedString& s);

// A group: a name, a colon, members separated by commas, and a final semicolon.
void quoteSmtpGroup(PackedString& s, std::size_t f) {
  const std::size_t colon = find(s, u':', f);
  if (colon == kNoPosition) {
    wrapToEnd(s, 0);
    return;
  }
  PackedString name = s.substr(0, colon);
  quoteSmtpAddress(name);
  PackedString result = name + u':';
  std::size_t start = colon + 1;
  for (std::size_t i = start; i < s.size(); ++i) {
    if (s[i] != u',' && s[i] != u';') continue;
    PackedString member = s.substr(start, i - start);
    quoteSmtpAddress(member);
    result += member;
    result += s[i];
    start = i + 1;
  }
  s = std::move(result);
}

// SMTP rules without the group form.
void quoteSmtpAddress(PackedString& s) {
  const auto first = firstNonBlank(s);
  if (!first) return;
  const std::size_t f = *first;
  if (s.find(kQuote) != kNoPosition) {
    quoteSegments(s, f, kPhraseSpecialsNoQuote, kPhraseSpecialsNoQuote);
    return;
  }
  const std::size_t at = find(s, kAt, f);
  const std::size_t special = findIn(s, kPhraseSpecials, f);
  if (special == kNoPosition) return;
  if (at == kNoPosition)
    wrapToEnd(s, f);
  else if (special < at)
    wrapRange(s, f, at);
}

void quoteSmtp(PackedString& s) {
  const auto first = firstNonBlank(s);
  if (!first) return;
  if (s[lastNonBlank(s)] == u';')
    quoteSmtpGroup(s, *first);
  else
    quoteSmtpAddress(s);
}

PackedString smtpQuoted(const PackedString& s, std::size_t from, std::size_t to) {
  PackedString piece = s.substr(from, to - from);
  quoteSmtp(piece);
  return piece;
}

// A name, the word "at" between blanks, and a post-office name.
void quoteCcMail(PackedString& s) {
  const auto first = firstNonBlank(s);
  if (!first || s[*first] == u'#') return;
  const std::size_t f = *first;
  const std::size_t found = s.find(u" at ", f);
  const bool hasAt = found != kNoPosition;
  std::size_t t = hasAt ? found : s.size();

  const std::size_t quote = s.find(kQuote);
  bool quoteName = quote != kNoPosition && quote < t;
  if (quoteName) {
    escapeQuotes(s, 0, t);
  } else {
    const std::size_t special = findIn(s, kPhraseSpecials, f);
    quoteName = special != kNoPosition && special < t;
  }
  if (quoteName) {
    if (!hasAt) {
      wrapToEnd(s, f);
      return;
    }
    wrapRange(s, f, t);
    t += 2;
  }
  if (!hasAt) return;

  std::size_t p = t + 3;
  while (p < s.size() && kBlankChars.contains(s[p])) ++p;
  if (p >= s.size()) return;
  std::size_t end = s.size();
  const bool escaped = escapeQuotes(s, p, end) > 0;
  const std::size_t special = findIn(s, kPhraseSpecials, p);
  if (escaped || (special != kNoPosition && special <= lastNonBlank(s))) wrapToLast(s, p);
}

// A path of parts, each quoted by itself: EX and MS with '/', X400 with ';'. EX and X400 parts
// are quoted after their '='. The result is built part by part; a part's quoting changes
// nothing before it, so every search runs over the text as given.
void quotePath(PackedString& s, int mode) {
  const auto first = firstNonBlank(s);
  if (!first) return;
  const bool x400 = mode == kAddrX400;
  const PackedUnit separator = x400 ? u';' : u'/';
  const CharSet& specials = x400 ? kX400Specials : kPathSpecials;
  const bool afterEquals = mode != kAddrMs;
  const std::size_t last = lastNonBlank(s);

  PackedString out;
  out.reserve(s.size() + 16);
  std::size_t copied = 0;
  for (std::size_t start = *first;;) {
    if (afterEquals) {
      const std::size_t equals = find(s, u'=', start);
      if (equals != kNoPosition) start = equals + 1;
    }
    std::size_t end = find(s, separator, start);
    const bool lastPart = end == kNoPosition;
    if (lastPart) end = std::max(last + 1, start);

    out.append(s, copied, start - copied);
    PackedString part = s.substr(start, end - start);
    std::size_t partEnd = part.size();
    const bool quoted = escapeQuotes(part, 0, partEnd) > 0;
    const bool wrap = quoted || findIn(part, specials, 0) != kNoPosition;
    if (wrap) out += kQuote;
    out += part;
    if (wrap) out += kQuote;
    copied = end;
    if (lastPart) break;
    start = end + 1;
  }
  out.append(s, copied);
  s = std::move(out);
}

// Appends the domains from the at-sign at `at` on: each at-sign, then the SMTP-quoted text up
// to the next one. Text there that does not start with an at-sign is kept as it is.
void appendDomains(PackedString& result, const PackedString& s, std::size_t at) {
  if (at < s.size() && s[at] != kAt) {
    result += s.substr(at);
    return;
  }
  while (at < s.size()) {
    const std::size_t next = find(s, kAt, at + 1);
    const std::size_t end = next == kNoPosition ? s.size() : next;
    result += kAt;
    result += smtpQuoted(s, at + 1, end);
    at = end;
  }
}

// A canonical name "CN=.../OU=.../O=..." before the at-sign at `at`.
bool quoteCanonical(PackedString& result, const PackedString& s, std::size_t at) {
  const std::size_t c = s.find(u'=') + 1;
  if (c > at) return false;
  result = s.substr(0, c);
  for (std::size_t value = c; value < at;) {
    const std::size_t slash = find(s, u'/', value);
    const std::size_t end = slash == kNoPosition || slash > at ? at : slash;
    result += smtpQuoted(s, value, end);
    if (end == at) break;
    const std::size_t equals = find(s, u'=', end);
    if (equals == kNoPosition || equals >= at) {
      result += s.substr(end, at - end);  // a component without "=" is kept as it stands
      break;
    }
    result += s.substr(end, equals + 1 - end);
    value = equals + 1;
  }
  return true;
}

// Notes names: the name before the first at-sign and each domain after one, quoted as SMTP.
void quoteNotes(PackedString& s) {
  const auto first = firstNonBlank(s);
  if (!first) return;
  const std::size_t f = *first;
  const std::size_t found = s.find(kAt);
  const std::size_t at = found == kNoPosition ? lastNonBlank(s) + 1 : found;

  PackedString result;
  std::size_t domains = at;
  if (s.compare(f, 3, u"CN=") == 0) {
    if (!quoteCanonical(result, s, at)) {
      quoteSmtp(s);
      return;
    }
  } else if (const std::size_t bar = s.find(u'|'); bar != kNoPosition && bar < at) {
    for (std::size_t start = 0;;) {
      const std::size_t next = find(s, u'|', start);
      const std::size_t end = next == kNoPosition || next > at ? at : next;
      result += smtpQuoted(s, start, end);
      if (end == at) break;
      result += u'|';
      start = end + 1;
    }
  } else {
    const std::size_t second = found == kNoPosition ? kNoPosition : find(s, kAt, at + 1);
    if (second == kNoPosition) {
      quoteSmtp(s);
      return;
    }
    result = smtpQuoted(s, 0, second);
    domains = second;
  }
  appendDomains(result, s, domains);
  s = std::move(result);
}

void quoteNgw(PackedString& s) {
  const auto first = firstNonBlank(s);
  if (!first) return;
  const std::size_t f = *first;
  if (s.find(kQuote) != kNoPosition) {
    quoteSegments(s, f, kNgwSegmentSpecials, kNgwSegmentSpecialsQ);
    return;
  }
  const std::size_t at = find(s, kAt, f);
  const auto wrap = [&](std::size_t special) {
    if (special == kNoPosition) return;
    if (at == kNoPosition)
      wrapToEnd(s, f);
    else if (special < at)
      wrapRange(s, f, at);
  };
  if (find(s, u':', f) != kNoPosition || find(s, u'[', f) != kNoPosition) {
    wrap(findIn(s, kNgwSpecialsA, f));
    return;
  }
  const std::size_t special = findIn(s, kNgwSpecialsB, f);
  if (special == kNoPosition) return;
  wrap(at == kNoPosition ? findIn(s, kNgwSpecialsC, f) : special);
}

}  // namespace

int AddrTypeCode(std::string_view typeName) {
  for (const auto& [name, code] : kTypeNames)
    if (equalsNoCase(name, typeName)) return code;
  return kAddrPhrase;
}

int QuoteIfSpecial(PackedString& text) { return quotePhrase(text, kNameSpecials); }

int QuoteAddressPhrase(int mode, PackedString& text) {
  switch (mode) {
    case kAddrSmtp:
      quoteSmtp(text);
      break;
    case kAddrCcMail:
      quoteCcMail(text);
      break;
    case kAddrEx:
    case kAddrMs:
    case kAddrX400:
      quotePath(text, mode);
      break;
    case kAddrNotes:
      quoteNotes(text);
      break;
    case kAddrNgw:
      quoteNgw(text);
      break;
    default:
      quotePhrase(text, kPhraseSpecials);
      break;
  }
  return 0;
}

}  // namespace tess::notes
