// Upgrading stored filter records and reading their fields.

#include "sdk/filter/filter_record.h"

#include "base/bounded_text.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "sdk/filter/filter_tokens.h"

namespace tess::sdk {
namespace {

// Brings stored filter records of older layouts up to version 0x403 and cuts a 0x403 record into
// its fields. ConvertRecord first builds the name and fields in the new layout, then sends the
// text from L1 on through one or both row steps, which share rewriteRows; expression 2 travels
// along as an untouched rest. splitFilterRecord reads at the 0x403 offsets without looking at the
// version, so an old record has to go through ConvertRecord first. A record whose lengths do not
// fit gives an empty optional.
std::optional<int> decimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Fields A to E are carried for a filter editor and read leniently: anything else reads as 0.
int hexOrZero(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    int d = 0;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return 0;
    value = value * 16 + d;
  }
  return value;
}

// "L1 expression1" at the head of `text`: expression 1, and where the rest begins.
struct Expression {
  std::string_view body;
  std::string_view rest;
};

std::optional<Expression> splitExpression(std::string_view text) {
  if (text.size() < kFilterLengthSize) return std::nullopt;
  const auto length = decimal(text.substr(0, kFilterLengthSize));
  // The size test above keeps this subtraction from wrapping. With "0003abc0002xy" the body is
  // "abc" and the rest "0002xy"; a length of 0 is valid and gives an empty body.
  if (!length || static_cast<std::size_t>(*length) > text.size() - kFilterLengthSize) return std::nullopt;
  return Expression{text.substr(kFilterLengthSize, static_cast<std::size_t>(*length)),
                    text.substr(kFilterLengthSize + static_cast<std::size_t>(*length))};
}

// The length of the next cell (leading character, text, ';') of `rows`, or nothing when it is
// cut short.
std::optional<std::size_t> cellLength(std::string_view rows) {
  if (rows.size() < 2) return std::nullopt;
  // The search starts at 1 because the leading character may itself be ';'.
  const auto end = rows.find(';', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return end + 1;
}

// Rewrites every row of "L1 expression1 rest": `fieldsBefore` characters are kept at the head
// of each row, then `insert` goes in, then the three cells. A row cut short ends the text.
std::optional<std::string> rewriteRows(std::string_view text, std::size_t fieldsBefore,
                                       std::string_view insert) {
  const auto expression = splitExpression(text);
  if (!expression) return std::nullopt;
  std::string rows;
  for (std::string_view in = expression->body; !in.empty();) {
    if (in.size() < fieldsBefore) break;
    std::size_t length = fieldsBefore;
    bool whole = true;
    for (std::size_t cell = 0; cell < kCellsPerRow && whole; ++cell) {
      const auto next = cellLength(in.substr(length));
      if (next) length += *next;
      whole = next.has_value();
    }
    // The whole rows gathered so far are kept, and the conversion still succeeds.
    if (!whole) break;
    // With nothing kept in front and "0000" inserted, the row " a; b; c;" grows from 9 to 13
    // characters, so L1 goes from "0009" to "0013".
    rows.append(in.substr(0, fieldsBefore))
        .append(insert)
        .append(in.substr(fieldsBefore, length - fieldsBefore));
    in.remove_prefix(length);
  }
  // A fifth digit in L1 would shift everything after it by one character, and the length would no
  // longer read back correctly.
  if (rows.size() > static_cast<std::size_t>(kMaxExpressionLength)) return std::nullopt;
  return formatString("%04d", static_cast<int>(rows.size())) + rows + std::string(expression->rest);
}

std::string head(std::uint16_t version) {
  ByteWriter out;
  out.u32le(kFilterMagic);
  out.u16le(version);
  const auto bytes = out.take();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

FilterRecordHead filterRecordHead(std::string_view record) {
  ByteReader in({reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
  FilterRecordHead h;
  h.magic = in.u32le().value_or(0);
  h.version = in.u16le().value_or(0);
  return h;
}

std::optional<std::string> ConvertExpr401To402(std::string_view text) {
  return rewriteRows(text, 0, std::string(kRowFieldSize, '0'));
}

std::optional<std::string> ConvertExpr402To403(std::string_view text) {
  // The four characters added by 0x402 stay first, so the wide field lands between them and the
  // cells.
  return rewriteRows(text, kRowFieldSize, std::string(kRowWideFieldSize, '0'));
}

std::optional<std::string> ConvertRecord(std::string_view record, std::string* error) {
  const auto fail = [error](const char* why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  const auto h = filterRecordHead(record);
  std::string fields;  // name and fields A to E, 74 characters
  std::string_view text;
  bool fromVersion401 = true;
  if (h.magic != kFilterMagic) {
    if (record.size() < kUnversionedTextOffset) return fail("Error in ConvertRecord");
    const auto a = decimal(record.substr(kUnversionedFieldA, 3));
    const auto b = decimal(record.substr(kUnversionedFieldB, 3));
    // Two hexadecimal digits hold these fields from now on.
    if (!a || !b || *a > 0xFF || *b > 0xFF) return fail("Error in ConvertRecord");
    // The fields take 2 + 2 + 4 + 1 characters plus the old field E, the ten of kFilterFieldsSize.
    // Field C becomes "ffff", which splitFilterRecord reads back as -1.
    fields = std::string(record.substr(0, kFilterNameSize)) +
             formatString("%02x%02x%04x%01d", *a, *b, 0xFFFF, 0) + std::string(1, record[kUnversionedFieldE]);
    text = record.substr(kUnversionedTextOffset);
  } else if (h.version == kFilterVersion401 || h.version == kFilterVersion402) {
    if (record.size() < kFilterTextOffset) return fail("Error in ConvertRecord");
    fields = std::string(record.substr(kFilterHeadSize, kFilterNameSize + kFilterFieldsSize));
    text = record.substr(kFilterTextOffset);
    fromVersion401 = h.version == kFilterVersion401;
  } else {
    // Version 0x403 is refused too, so the caller has to test for it before converting.
    return fail("Error in ConvertRecord");
  }

  std::string converted(text);
  // Unversioned records hold 0x401 rows and need both steps; 0x402 rows need the second alone.
  if (fromVersion401) {
    auto step = ConvertExpr401To402(converted);
    if (!step) return fail("Error in ConvertExpr401To402");
    converted = std::move(*step);
  }
  auto step = ConvertExpr402To403(converted);
  if (!step) return fail("Error in ConvertExpr402To403");
  // Six head characters and 74 of name and fields put L1 at 80, where splitFilterRecord looks for
  // it.
  return head(kFilterVersion403) + fields + *step;
}

std::optional<LoadedFilter> splitFilterRecord(std::string_view record, bool both) {
  if (record.size() < kFilterTextOffset) return std::nullopt;
  LoadedFilter f;
  const auto name = record.substr(kFilterHeadSize, kFilterNameSize);
  // For a name of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an
  // empty name.
  f.name = std::string(name.substr(0, name.find_last_not_of(' ') + 1));
  const auto fields = record.substr(kFilterHeadSize + kFilterNameSize, kFilterFieldsSize);
  f.a = static_cast<std::int16_t>(hexOrZero(fields.substr(0, 2)));
  f.b = static_cast<std::int16_t>(hexOrZero(fields.substr(2, 2)));
  f.c = static_cast<std::int16_t>(hexOrZero(fields.substr(4, 4)));
  f.d = decimal(fields.substr(8, 1)).value_or(0);
  f.e = decimal(fields.substr(9, 1)).value_or(0);

  const auto text = record.substr(kFilterTextOffset);
  const auto first = splitExpression(text);
  if (!first) return std::nullopt;
  f.expression1 = std::string(first->body);
  if (!both) {
    // Expression 2 is not looked at here, so damage in it does not stop this form of loading.
    f.storedText = std::string(text.substr(0, kFilterLengthSize + first->body.size()));
    return f;
  }
  const auto second = splitExpression(first->rest);
  if (!second) return std::nullopt;
  f.expression2 = std::string(second->body);
  f.storedText = std::string(text.substr(0, text.size() - second->rest.size()));
  return f;
}

std::string combineFilterExpressions(const std::vector<std::string>& expressions) {
  // The braces build a two-character string; with parentheses the first argument would be taken as
  // a count.
  const auto token = [](TermType type) { return std::string{static_cast<char>(type), kTokenEnd}; };
  std::string out;
  for (std::size_t i = 0; i < expressions.size(); ++i) {
    if (i > 0) out += token(kTermOr);
    // The added ';' ends the last token of the expression; when the expression has one already,
    // compileFilter skips the empty token. An empty list gives an empty text.
    out += token(kTermOpen) + expressions[i] + kTokenEnd + token(kTermClose);
  }
  return out;
}

}  // namespace tess::sdk
