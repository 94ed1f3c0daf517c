// The fields of one record, kept in a map, behind the field access the repeat entry points take.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "sdk/repeat/repeat_entry.h"

namespace tess::sdk::testing {

struct FakeFields {
  inline static std::map<std::string, std::string> values;
  inline static JXStatus putResult = kJxOk;  // what every write answers when not 0
  inline static bool putNeedsField = false;  // a write to a field the record lacks gives 4007

  static void reset() {
    values.clear();
    putResult = kJxOk;
    putNeedsField = false;
  }

  static JXStatus get(JXEnvContext*, const char* name, char* buffer, std::int32_t* size) {
    const auto it = values.find(name);
    if (it == values.end()) return kJxCannotGetPutField;
    const auto n = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(*size));
    std::memcpy(buffer, it->second.data(), n);
    *size = static_cast<std::int32_t>(n);
    return n < it->second.size() ? kJxValueTruncated : kJxOk;
  }

  static JXStatus put(JXEnvContext*, const char* name, const void* value, std::int32_t length) {
    if (putResult != kJxOk) return putResult;
    if (putNeedsField && !values.count(name)) return kJxCannotGetPutField;
    values[name] = std::string(static_cast<const char*>(value), static_cast<std::size_t>(length));
    return kJxOk;
  }
};

inline constexpr JXRepeatFieldAccess kFakeFieldAccess{FakeFields::get, FakeFields::put};

}  // namespace tess::sdk::testing
