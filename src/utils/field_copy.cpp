// The exported copies between a field's slot in a data access record image and the value
// buffer of the link exports. Every copy is cut to the row's size and to what the value buffer
// holds, so a long value from the phone never spills into the next field of the image.
//
// Image slots by data type: text is {int32 length; characters}, a phone number is zero-ended
// characters, byte strings are the row's size in bytes, the rest are 1, 2 or 4 bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "contracts/kx9utils.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/field_value.h"

namespace {

std::int32_t readInt32(const void* p) {
  std::int32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void writeInt32(void* p, std::int32_t value) { std::memcpy(p, &value, sizeof value); }

int scalarWidth(int dataType) {
  switch (dataType) {
    case kFieldByte:
    case kFieldByteAlt:
    case kFieldBoolean:
      return 1;
    case kFieldNumber16:
      return 2;
    case kFieldNumber32:
    case kFieldDate:
    case kFieldTime:
    case kFieldDateTime:
      return 4;
    default:
      return 0;
  }
}

// The room a text or phone number may take: the row's size, never more than the record carries.
std::size_t textRoom(const FieldTableEntry& row) {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(row.size, 0, kFieldTextCapacity));
}

bool allZero(const unsigned char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

}  // namespace

KX9UTILS_API void CopyField_BufferToFieldValue(const FieldTableEntry* row, const void* src, void* value,
                                               BYTE* more, BYTE* empty) {
  if (more) *more = 0;
  if (empty) *empty = 1;
  if (!row || !src || !value) return;
  const auto* from = static_cast<const unsigned char*>(src);
  auto* to = static_cast<unsigned char*>(value);
  bool isEmpty = false;

  switch (row->dataType) {
    case kFieldText: {
      const auto length = static_cast<std::size_t>(std::max<std::int32_t>(readInt32(from), 0));
      const std::size_t count = std::min(length, textRoom(*row));
      writeInt32(to, static_cast<std::int32_t>(count));
      std::memcpy(to + 4, from + 4, count);
      to[4 + count] = '\0';
      isEmpty = count == 0;
      break;
    }
    case kFieldPhoneNumber: {
      const std::size_t count = strnlen(reinterpret_cast<const char*>(from), textRoom(*row));
      std::memcpy(to, from, count);
      to[count] = '\0';
      isEmpty = count == 0;
      break;
    }
    case kFieldByteString: {
      const auto count =
          static_cast<std::size_t>(std::clamp<std::int32_t>(row->size, 0, kFieldBytesCapacity));
      std::memcpy(to, from, count);
      isEmpty = allZero(from, count);
      break;
    }
    default: {
      const int width = scalarWidth(row->dataType);
      if (width == 0) return;
      std::memcpy(to, from, static_cast<std::size_t>(width));
      isEmpty = (row->dataType == kFieldDate) && allZero(from, 4);
      break;
    }
  }
  if (empty) *empty = isEmpty ? 1 : 0;
}

KX9UTILS_API void CopyField_FieldValueToBuffer(const FieldTableEntry* row, const void* value, void* dst) {
  if (!row || !value || !dst) return;
  const auto* from = static_cast<const unsigned char*>(value);
  auto* to = static_cast<unsigned char*>(dst);

  switch (row->dataType) {
    case kFieldText: {
      const auto length = static_cast<std::size_t>(std::max<std::int32_t>(readInt32(from), 0));
      std::memcpy(to, from + 4, std::min(length, textRoom(*row)));
      break;
    }
    case kFieldPhoneNumber: {
      const std::size_t count = strnlen(reinterpret_cast<const char*>(from), textRoom(*row));
      std::memcpy(to, from, count);
      to[count] = '\0';
      break;
    }
    case kFieldByteString:
      std::memcpy(to, from,
                  static_cast<std::size_t>(std::clamp<std::int32_t>(row->size, 0, kFieldBytesCapacity)));
      break;
    default:
      if (const int width = scalarWidth(row->dataType))
        std::memcpy(to, from, static_cast<std::size_t>(width));
      break;
  }
}
