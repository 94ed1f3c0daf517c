// The pending values of a record being written.

#include "organizer/values/pending_values.h"

#include <algorithm>

#include "contracts/organizer_fields.h"
#include "organizer/values/value_types.h"

namespace tess::organizer {

// Values queue up in the order they are added, each normalized to the length of its type, and are
// consumed by marking them done rather than by erasing them. Lookups pass over done entries, so a
// value is not offered again after it is taken, and the queue shrinks only when cleared.
std::int32_t PendingValues::storedLength(std::int32_t type) {
  switch (type) {
    case kU8Field:
      return 1;
    case kU16Field:
      return 2;
    case kU32Field:
    case kI32Field:
    case kTripleField:
      return 4;
    case kDateTimeField:
    case kDatePartValue:
    case kTimePartValue:
      return 8;
    default:
      return -1;
  }
}

void PendingValues::add(std::int32_t field, std::int32_t type, std::span<const std::uint8_t> value) {
  const std::int32_t length = storedLength(type);
  PendingEntry entry{field, type, {}, false};
  if (length > 0) {
    // A value that is too long keeps its first bytes, and a short one is filled with zeros, so
    // readers can rely on the full length.
    entry.value.assign(value.begin(), value.begin() + std::min<std::size_t>(value.size(), length));
    entry.value.resize(static_cast<std::size_t>(length), 0);
  } else {
    const auto end = std::find(value.begin(), value.end(), std::uint8_t{0});
    // An empty text passes this test and is kept; the check on `end` also keeps front() off an
    // empty span.
    if (type == kMultiTextField && end != value.begin() && value.front() == ',') return;
    entry.value.assign(value.begin(), end);
    entry.value.insert(entry.value.end(), 2, 0);
  }
  entries_.push_back(std::move(entry));
}

void PendingValues::add(std::int32_t field, std::int32_t type, std::string_view text) {
  add(field, type, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

const PendingEntry* PendingValues::take(std::int32_t field, bool newest) {
  const PendingEntry* taken = nullptr;
  for (auto& entry : entries_) {
    if (entry.done || entry.field != field) continue;
    // Older and newer duplicates are closed together: with A then B added, a call gives A, or B
    // with `newest`, and the next call gives null. The pointer lasts until the next add or clear.
    entry.done = true;
    if (!taken || newest) taken = &entry;
  }
  return taken;
}

void PendingValues::forEachOpen(const std::function<void(PendingEntry&)>& visit) {
  // The visitor may mark the entry done, but must not add entries, which could invalidate the
  // iterators.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (!it->done) visit(*it);
}

bool PendingValues::has(std::int32_t field) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [field](const PendingEntry& e) { return !e.done && e.field == field; });
}

bool PendingValues::hasOpenTableValue() const {
  // Virtual codes start at 1001, above this bound.
  constexpr std::int32_t kFirstVirtualField = 1000;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const PendingEntry& e) { return !e.done && e.field < kFirstVirtualField; });
}

}  // namespace tess::organizer
