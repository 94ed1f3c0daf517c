// A phone record as the data access server keeps it: an image of 3243 bytes laid out by the
// section's field table, with one present flag per table row.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "phone/fields/field_tables.h"

namespace tess::phone_data {

inline constexpr std::size_t kImageSize = 3243;
inline constexpr std::size_t kPresentFlags = 35;
inline constexpr std::size_t kTextSlot = 164;  // {int32 length; characters}
inline constexpr std::size_t kRecordIdOffset = 0;
inline constexpr std::size_t kChangeStatusOffset = 4;

struct RecordImage {
  std::array<std::uint8_t, kImageSize> bytes{};
  std::array<std::uint8_t, kPresentFlags> present{};

  std::int32_t int32At(std::size_t offset) const {
    std::int32_t v = 0;
    if (offset + 4 <= kImageSize) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
  void setInt32At(std::size_t offset, std::int32_t v) {
    if (offset + 4 <= kImageSize) std::memcpy(bytes.data() + offset, &v, 4);
  }
  std::int32_t recordId() const { return int32At(kRecordIdOffset); }
  void setRecordId(std::int32_t id) { setInt32At(kRecordIdOffset, id); }
  std::int32_t changeStatus() const { return int32At(kChangeStatusOffset); }

  // The slot of a row, or null when the row's place lies outside the image.
  std::uint8_t* slot(const FieldTableEntry& row);
  const std::uint8_t* slot(const FieldTableEntry& row) const;

  bool isPresent(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < kPresentFlags && present[position] != 0;
  }
  void setPresent(int position, bool on = true) {
    if (position >= 0 && static_cast<std::size_t>(position) < kPresentFlags) present[position] = on ? 1 : 0;
  }

  // A text field's characters (length word many, cut to the row's size).
  std::string text(const FieldTableEntry& row) const;
  void setText(const FieldTableEntry& row, std::string_view value);
  std::uint8_t byteValue(const FieldTableEntry& row) const;
  void setByte(const FieldTableEntry& row, std::uint8_t value);
};

// Engine texts of a field and back, by the row's data type.
std::string engineTextOf(const FieldTableEntry& row, const std::uint8_t* slot);
void storeEngineText(const FieldTableEntry& row, const char* text, std::uint8_t* slot);

}  // namespace tess::phone_data
