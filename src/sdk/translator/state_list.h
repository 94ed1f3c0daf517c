// The record ids that a translator carries from one synchronisation to the next, each with the
// delta state last reported to the engine, kept in a "JXSTATE200" file:
//
//   offset  size  field
//   0       11    "JXSTATE200" and a zero byte
//   11      4     item count (uint32, little-endian, as every number here)
//   15      4     user-data length
//   19      ...   user data, opaque to the list
//   then, per item: uint32 id length (0 to 255), the id bytes, uint32 state (0 to 2)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class StateList {
 public:
  enum State : std::int32_t { kAdded = 0, kChanged = 1, kDeleted = 2, kRemoved = 3 };
  static constexpr std::size_t kMaxIdLength = 255;

  explicit StateList(std::int32_t capacity = 0);

  int Clear();
  bool IsEmpty() const { return items_.empty(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  // Exact, case-sensitive; searches from the last hit to the end, then from the start.
  std::int32_t Find(std::string_view id);

  // 1 when a new id was appended; 0 when an existing one took the state, or when the list is
  // full or the id too long to be saved.
  int SetState(std::string_view id, State state);
  int MarkAdded(std::string_view id) { return capacity_ ? SetState(id, kAdded) : 0; }
  int MarkChanged(std::string_view id) { return capacity_ ? SetState(id, kChanged) : 0; }
  int MarkDeleted(std::string_view id) { return capacity_ ? SetState(id, kDeleted) : 0; }
  // 1 when the id was there and is now removed (it is no longer saved).
  int MarkRemoved(std::string_view id);

  // Walks the items; null past the last one.
  const char* First(std::int32_t* state);
  const char* Next(std::int32_t* state);

  int Reserve(std::int32_t capacity);

  // Appends the items of a file. A damaged file fails the load and leaves the items read
  // before the damage; user data is copied into `userData` (up to its size) and otherwise skipped.
  int Load(const char* path, std::span<std::uint8_t> userData = {});
  // Writes every item not removed; a list with none deletes the file. The old file is replaced
  // only once the new one is whole.
  int Save(const char* path, std::span<const std::uint8_t> userData = {}) const;

 private:
  struct Item {
    std::string id;
    State state;
  };

  void append(std::string id, State state);

  std::vector<Item> items_;
  // Where each id stands, in ascending order, so that Find costs no walk through the list.
  std::unordered_map<std::string, std::vector<std::int32_t>> positions_;
  std::int32_t cursor_ = 0;
  std::int32_t capacity_ = 0;
};
