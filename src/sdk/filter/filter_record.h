// The stored user filter record, its older versions and their upgrade.
//
// A block of the filter file, version 0x403 (0x401 and 0x402 share the layout):
//    0 uint32 magic 0xF00BAA99        74 char[4]  field C, hexadecimal
//    4 uint16 version                 78 char     field D, decimal
//    6 char[64] name, space-padded    79 char     field E, decimal
//   70 char[2] field A, hexadecimal   80 char[4]  L1 "%04d", then expression 1 (the editor's rows)
//   72 char[2] field B, hexadecimal   84+L1 char[4] L2, then expression 2 (the token form)
// ended by a NUL. A record without the magic holds the name at 0, fields A and B as three decimal
// digits at 64 and 67, field E at 70 and from 71 on L1, expression 1 (0x401 rows), L2 and
// expression 2.
//
// Rows of expression 1: in 0x401 three cells, each a leading character, a text and ';'; 0x402
// puts a four-character field before the cells, 0x403 a four-character and a twenty-character one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::sdk {

inline constexpr std::uint32_t kFilterMagic = 0xF00BAA99;
inline constexpr std::uint16_t kFilterVersion401 = 0x401;
inline constexpr std::uint16_t kFilterVersion402 = 0x402;
inline constexpr std::uint16_t kFilterVersion403 = 0x403;

inline constexpr std::size_t kFilterHeadSize = 6;  // magic and version
inline constexpr std::size_t kFilterNameSize = 64;
inline constexpr std::size_t kFilterFieldsSize = 10;  // A to E
inline constexpr std::size_t kFilterTextOffset = 80;  // L1
inline constexpr std::size_t kFilterLengthSize = 4;
inline constexpr std::size_t kUnversionedFieldA = 64;
inline constexpr std::size_t kUnversionedFieldB = 67;
inline constexpr std::size_t kUnversionedFieldE = 70;
inline constexpr std::size_t kUnversionedTextOffset = 71;
inline constexpr std::size_t kRowFieldSize = 4;       // added by 0x402
inline constexpr std::size_t kRowWideFieldSize = 20;  // added by 0x403
inline constexpr std::size_t kCellsPerRow = 3;
inline constexpr int kMaxExpressionLength = 9999;  // what "%04d" can say

// The magic and version of a record, as its failure lines name them; zero where it is too short.
struct FilterRecordHead {
  std::uint32_t magic = 0;
  std::uint16_t version = 0;
};
FilterRecordHead filterRecordHead(std::string_view record);

// The two steps of the expression-1 upgrade. Both take "L1 expression1 rest" and give the same
// with the rows rewritten and the new length, the rest (L2 and expression 2) unchanged.
std::optional<std::string> ConvertExpr401To402(std::string_view text);
std::optional<std::string> ConvertExpr402To403(std::string_view text);

// Upgrades an unversioned, 0x401 or 0x402 record (without its final NUL) to version 0x403.
// Nothing for any other version or a record too damaged to read; `error` then says which step.
std::optional<std::string> ConvertRecord(std::string_view record, std::string* error = nullptr);

struct LoadedFilter {
  std::string name;  // trailing spaces removed
  std::int16_t a = 0, b = 0, c = 0;
  std::int32_t d = 0, e = 0;
  std::string expression1;
  std::string expression2;  // only when both were wanted
  std::string storedText;   // from L1 on: "L1 expression1" or, with both, "L1 expression1 L2 expression2"
};

// Splits a version 0x403 record. Nothing when its lengths do not fit the record.
std::optional<LoadedFilter> splitFilterRecord(std::string_view record, bool both);

// The token text of several filters taken together: ( e1 ) OR ( e2 ) ...
std::string combineFilterExpressions(const std::vector<std::string>& expressions);

}  // namespace tess::sdk
