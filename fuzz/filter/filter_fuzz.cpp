// Any bytes as a stored filter record: the upgrade, the split, the token compiler and the
// evaluation against a record must end in a verdict or a refusal, never read past the record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/filter/filter_eval.h"
#include "sdk/filter/filter_record.h"

using namespace tess::sdk;

namespace {

// Every field has a value, some of them empty or binary, so that each operand class is reached.
class AnyRecord : public FilterRecord {
 public:
  Fetched fetch(std::string_view name) override {
    if (name.empty()) return {kJxNoData, {}};
    switch (static_cast<unsigned char>(name[0]) % 5) {
      case 0:
        return {kJxOk, "20260105"};
      case 1:
        return {kJxOk, "0915"};
      case 2:
        return {kJxFieldNotMapped, {}};
      case 3:
        return {kJxOk, std::string(name)};
      default:
        return {kJxOk, std::string("\x02\x00\x10\x00\x00\x00", 6)};
    }
  }
  bool isMailDateField(std::string_view name) override { return name.size() % 2 == 0; }
};

void judge(std::string_view tokens) {
  CompiledFilter filter;
  if (!compileFilter(tokens, filter)) return;
  AnyRecord record;
  FilterEnvironment env;
  env.clock = {"20260105", "0915"};
  bool rejected = false;
  (void)judgeRecord(filter, record, env, rejected);
  for (auto& term : filter.postfix)
    if (term.isField()) term.part = {true, static_cast<int>(term.text.size() % 3), ",;"};
  (void)judgeRecord(filter, record, env, rejected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  judge(input);

  auto record = std::string(input);
  if (filterRecordHead(record).magic != kFilterMagic ||
      filterRecordHead(record).version != kFilterVersion403) {
    const auto converted = ConvertRecord(record);
    if (!converted) return 0;
    if (filterRecordHead(*converted).version != kFilterVersion403) std::abort();
    record = *converted;
  }
  const auto loaded = splitFilterRecord(record, true);
  if (!loaded) return 0;
  judge(combineFilterExpressions({loaded->expression2, loaded->expression2}));
  return 0;
}
