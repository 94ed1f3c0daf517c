/*
 * Checks the life of a stored filter record: older layouts are upgraded to version 0x403, the
 * result is split into its fields and expressions, and filters are combined and bound to real
 * field names. The upgrade tests compare whole records byte for byte, since lengths are kept as
 * four decimal digits inside the text and must agree with what follows them. The binding tests
 * compile a condition first and then let bindFilter rewrite its terms through a fake field map.
 * Damaged records must be refused with an error that names the failing step.
 */
#include "sdk/filter/filter_record.h"

#include <algorithm>

#include "base/bounded_text.h"

#include "filter_test_support.h"
#include "sdk/filter/filter_binding.h"

namespace tess::sdk {
namespace {

using namespace std::string_literals;

// Four signature bytes, then the version with its low byte first: 03 04 is 0x403.
const std::string kHead403 = "\x99\xAA\x0B\xF0\x03\x04"s;
// The name takes 64 characters, filled up with spaces.
const std::string kName = "Work" + std::string(60, ' ');
const std::string kRows401 = "aX;bYY;cZ;dQ;eR;fS;";                 // two rows, 19 characters
const std::string kExpression2 = "\x05\x0d\x11\x0d[Name] EQ Bob"s;  // 17 characters
// Version 0x403 puts 24 characters in front of each row, where 0x402 has four and 0x401 has none.
const std::string kZeros24 = std::string(24, '0');

// Builds the header that 0x401, 0x402 and 0x403 share: 6 bytes of signature and version, 64 of
// name, then fields of 2, 2 and 4 hex digits and two single digits, 80 characters in all. Whatever
// is passed as `text` begins with the length of expression 1.
std::string versioned(std::uint16_t version, const std::string& text) {
  return "\x99\xAA\x0B\xF0"s + char(version & 0xFF) + char(version >> 8) + kName + "0aff" + "ffff" + "0" +
         "1" + text;
}

TEST(FilterRecordUpgrade, EveryOlderVersionBecomes403) {
  const std::string rest = "0017" + kExpression2;
  // The length grows from 19 to 67: two rows of 10 and 9 characters, each with 24 more in front.
  const std::string expected = kHead403 + kName + "0aff" + "ffff" + "0" + "1" + "0067" + kZeros24 +
                               "aX;bYY;cZ;" + kZeros24 + "dQ;eR;fS;" + rest;
  // The unversioned record writes its first two numbers as three decimal digits, so 010 and 255
  // become 0a and ff. It has no counterpart for "ffff" and "0", which the upgrade fills in. In the
  // 0x402 record the length is 27, two rows with four characters each added to the 19.
  const struct {
    const char* what;
    std::string record;
  } cases[] = {
      {"unversioned", kName + "010" + "255" + "1" + "0019" + kRows401 + rest},
      {"0x401", versioned(0x401, "0019" + kRows401 + rest)},
      {"0x402", versioned(0x402, "0027" + "0000aX;bYY;cZ;"s + "0000dQ;eR;fS;" + rest)},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertRecord(c.record), expected) << c.what;
}

TEST(FilterRecordUpgrade, ManyRowsAllSurvive) {
  std::string rows, upgraded;
  for (int i = 0; i < 30; ++i) {
    rows += "a1;b2;c3;";
    upgraded += kZeros24 + "a1;b2;c3;";
  }
  // 30 rows of 9 characters make 270; with 24 more for each row they make 990, still within four
  // digits.
  const auto record = versioned(0x401, "0270" + rows + "0017" + kExpression2);
  const auto converted = ConvertRecord(record);
  ASSERT_TRUE(converted);
  // Skips the 80 characters of the header, so the comparison begins at the length of expression 1.
  EXPECT_EQ(converted->substr(80), "0990" + upgraded + "0017" + kExpression2);
}

TEST(FilterRecordUpgrade, ARowCutShortEndsTheText) {
  // The 14 characters hold one full row of 10 and the piece "dQ;e", which is dropped. The
  // remaining row with its new prefix is again 4 + 10 = 14 long, so the length looks unchanged by
  // coincidence. The text after it is carried over as it is.
  EXPECT_EQ(ConvertExpr401To402("0014aX;bYY;cZ;dQ;e0004rest"),
            "0014"
            "0000aX;bYY;cZ;"
            "0004rest");
}

TEST(FilterRecordUpgrade, DamagedRecordsAreRefused) {
  // The error text tells which step gave up: the header is checked in ConvertRecord, the row
  // lengths in the two expression converters. 300 is refused because two hex digits end at 255.
  const struct {
    const char* what;
    std::string record;
    const char* error;
  } cases[] = {
      {"a later version", versioned(0x404, "0000"), "Error in ConvertRecord"},
      {"a short record", "\x99\xAA\x0B\xF0\x01\x04Work"s, "Error in ConvertRecord"},
      {"a length that is no number", versioned(0x401, "00x9" + kRows401), "Error in ConvertExpr401To402"},
      {"a length past the end", versioned(0x402, "0900" + kRows401), "Error in ConvertExpr402To403"},
      {"a field too wide for two digits", kName + "300" + "001" + "1" + "0000", "Error in ConvertRecord"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ConvertRecord(c.record, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(FilterRecordSplit, FieldsAndExpressions) {
  const auto record =
      kHead403 + "Home  " + std::string(58, ' ') + "1f2a00ff" + "7" + "3" + "0004abc;" + "0003xyz";
  const auto both = splitFilterRecord(record, true);
  ASSERT_TRUE(both);
  // The trailing spaces that fill the name up to 64 characters are removed.
  EXPECT_EQ(both->name, "Home");
  EXPECT_EQ(both->a, 0x1f);
  EXPECT_EQ(both->b, 0x2a);
  EXPECT_EQ(both->c, 0xff);
  EXPECT_EQ(both->d, 7);
  EXPECT_EQ(both->e, 3);
  EXPECT_EQ(both->expression1, "abc;");
  EXPECT_EQ(both->expression2, "xyz");
  EXPECT_EQ(both->storedText, "0004abc;0003xyz");
  // Without the second expression the stored text stops after the first one; both forms keep the
  // four-digit lengths.
  EXPECT_EQ(splitFilterRecord(record, false)->storedText, "0004abc;");
  // The second length claims 9 characters where 3 are left, so the whole record is refused.
  EXPECT_FALSE(splitFilterRecord(kHead403 + kName + "0000000000" + "0004abc;0009xyz", true));
}

TEST(FilterRecordCombine, TwoFiltersAreEitherOr) {
  const auto e1 = testing::textIs("A", "1"), e2 = testing::textIs("B", "2");
  // Expressions as stored, without the final ';'.
  CompiledFilter filter;
  ASSERT_TRUE(compileFilter(
      combineFilterExpressions({e1.substr(0, e1.size() - 1), e2.substr(0, e2.size() - 1)}), filter));
  // Each expression is wrapped in its own parentheses before the OR, so an AND or OR inside one
  // filter cannot mix with the terms of the other.
  EXPECT_EQ(testing::texts(filter.postfix),
            (std::vector<std::string>{"[A]", "1", "EQ", "[B]", "2", "EQ", "OR"}));
  EXPECT_EQ(filter.readable, "( [A] EQ 1 ) OR ( [B] EQ 2 )");
}

class FakeFieldMap : public FilterFieldMap {
 public:
  std::map<std::string, MappedField> byExternal = {
      {"Title", {"Subject", 100, 0, 0}},          {"Priority", {"Importance", 17380, 0, 0}},
      {"Street", {"Address", 200, 2, ','}},       {"City", {"Address", 200, 3, ';'}},
      {"Private", {"Confidential", 17360, 0, 0}},
  };
  std::optional<MappedField> byExternalName(std::string_view name) override {
    const auto it = byExternal.find(std::string(name));
    if (it == byExternal.end()) return std::nullopt;
    return it->second;
  }
  std::vector<MappedField> entriesNamed(std::string_view name) override {
    std::vector<MappedField> out;
    for (const auto& [ext, entry] : byExternal)
      if (equalsNoCase(entry.name, name)) out.push_back(entry);
    // The map is sorted by external name, which puts City before Street. Sorting by `order`
    // restores Street (2) before City (3); without it City would come out as part 0.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return out;
  }
};

CompiledFilter compiledText(const std::string& condition) {
  CompiledFilter filter;
  EXPECT_TRUE(compileFilter(testing::condition(kTermText, kTermCompare, kTermText, condition), filter));
  return filter;
}

TEST(FilterBinding, ExternalNamesBecomeFieldNames) {
  FakeFieldMap map;
  // Only the field term is translated. The same bracketed name inside the quoted value is plain
  // text and must stay.
  auto filter = compiledText("[Title] EQ '[Title] x'");
  ASSERT_TRUE(bindFilter(filter, map, false));
  EXPECT_EQ(filter.postfix[0].text, "[Subject]");
  EXPECT_EQ(filter.readable, "[Subject] EQ '[Title] x'");
}

TEST(FilterBinding, PriorityValuesOfTheFilterApplication) {
  const struct {
    const char* value;
    bool application;
    const char* bound;
  } cases[] = {{"0", true, "2"}, {"1", true, "1"}, {"2", true, "0"}, {"0", false, "0"}};
  // For the filter application 0 and 2 trade places and 1 stays, in the term and in the readable
  // text alike; with the flag off the value is left alone.
  for (const auto& c : cases) {
    FakeFieldMap map;
    auto filter = compiledText(std::string("[Priority] EQ ") + c.value);
    ASSERT_TRUE(bindFilter(filter, map, c.application));
    EXPECT_EQ(filter.postfix[1].text, c.bound) << c.value;
    EXPECT_EQ(filter.readable, std::string("[Importance] EQ ") + c.bound) << c.value;
  }
}

TEST(FilterBinding, PartsOfAFieldAndUnknownNames) {
  FakeFieldMap map;
  auto filter = compiledText("[City] EQ Leeds");
  ASSERT_TRUE(bindFilter(filter, map, false));
  EXPECT_TRUE(filter.postfix[0].part.isPart);
  // Street and City both map to Address, and City is the second by order, hence index 1. The
  // separators are collected in that same order, "," and then ";".
  EXPECT_EQ(filter.postfix[0].part.index, 1);
  EXPECT_EQ(filter.postfix[0].part.separators, ",;");

  auto unknown = compiledText("[Nope] EQ x");
  testing::RecordingReporter reporter;
  EXPECT_FALSE(bindFilter(unknown, map, false, &reporter));
  EXPECT_EQ(reporter.texts, std::vector<std::string>{"Error in FldLookupUsingExtName [Nope]"});

  // The filter is passed before binding, with its external names: [Private] leads through the map
  // to Confidential.
  EXPECT_TRUE(mentionsConfidentialField(compiledText("[Private] EQ 1"), map));
  EXPECT_FALSE(mentionsConfidentialField(compiledText("[Title] EQ 1"), map));
}

}  // namespace
}  // namespace tess::sdk
