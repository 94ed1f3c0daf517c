// Binding a compiled filter to the session's field map: the external names that the user wrote
// become the field names of the side being read, with parts of fields and priority values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/filter/filter_tokens.h"
#include "sdk/repeat/rule_report.h"

namespace tess::sdk {

// The filter application whose priority values run the other way round.
inline constexpr std::int32_t kPriorityFilterApplication = 108;

// One field-map entry of a side, as binding needs it.
struct MappedField {
  std::string name;  // the field name
  std::int32_t code = 0;
  int order = 0;          // above 1: part (order - 2) of a field made of parts
  char separator = '\0';  // the character that ends this part
};

class FilterFieldMap {
 public:
  virtual ~FilterFieldMap() = default;
  virtual std::optional<MappedField> byExternalName(std::string_view externalName) = 0;
  // Every entry along the side's name chain whose name matches (without case), in part order.
  virtual std::vector<MappedField> entriesNamed(std::string_view fieldName) = 0;
};

bool isPriorityField(std::int32_t code);
bool isConfidentialField(std::int32_t code);

// Binds every bracketed operand and rewrites the readable text the same way, leaving double-byte
// characters (by `isLeadByte`, when given) as they are. False (reported) when an external name is
// not mapped.
bool bindFilter(CompiledFilter& filter, FilterFieldMap& side, bool priorityApplication,
                RuleReporter* reporter = nullptr, bool (*isLeadByte)(unsigned char) = nullptr);

// Whether any bracketed operand names a confidential field of `side`.
bool mentionsConfidentialField(const CompiledFilter& filter, FilterFieldMap& side);

// The stored priority value as the other side counts: 0 becomes 2, 1 stays, anything else 0.
std::string mappedPriority(std::string_view value);

}  // namespace tess::sdk
