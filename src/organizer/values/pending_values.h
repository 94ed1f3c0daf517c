// The values of a record being written, gathered field by field until the record's writer
// stores them: walked newest first, each marked done once it is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tess::organizer {

struct PendingEntry {
  std::int32_t field = 0;  // a field id or a virtual field's code
  std::int32_t type = 0;   // a field type, or a date or time part (stored_values.h)
  std::vector<std::uint8_t> value;
  bool done = false;
};

class PendingValues {
 public:
  // Keeps a copy of the value as long as its type says: 1, 2, 4 or 8 bytes, or a text with
  // two NULs. A multi-value text that begins with "," is not kept.
  void add(std::int32_t field, std::int32_t type, std::span<const std::uint8_t> value);
  void add(std::int32_t field, std::int32_t type, std::string_view text);

  // The value for a slot of a record-creating block: every open entry of the field is marked
  // done, and the oldest one is given (the newest with `newest`); null when there is none.
  const PendingEntry* take(std::int32_t field, bool newest = false);

  // Each open entry, newest first.
  void forEachOpen(const std::function<void(PendingEntry&)>& visit);

  bool has(std::int32_t field) const;
  // Whether an open entry names a field of the section, not a virtual field.
  bool hasOpenTableValue() const;
  void clear() { entries_.clear(); }

  // The byte length a value is stored with; -1 for texts, which are stored up to their NUL.
  static std::int32_t storedLength(std::int32_t type);

 private:
  std::vector<PendingEntry> entries_;  // oldest first
};

}  // namespace tess::organizer
