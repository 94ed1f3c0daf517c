#include "phone/data/record_image.h"

#include <algorithm>
#include <charconv>

#include "base/bounded_text.h"
#include "contracts/kx9utils.h"

namespace tess::phone_data {
namespace {

std::size_t slotSize(const FieldTableEntry& row) {
  switch (row.dataType) {
    case kFieldText:
      return kTextSlot;
    case kFieldPhoneNumber:
      return static_cast<std::size_t>(std::max(row.size, 0)) + 1;
    case kFieldByteString:
      return static_cast<std::size_t>(std::max(row.size, 0));
    case kFieldByte:
    case kFieldByteAlt:
    case kFieldBoolean:
      return 1;
    case kFieldNumber16:
      return 2;
    default:
      return 4;
  }
}

std::size_t textRoom(const FieldTableEntry& row) {
  return std::min<std::size_t>(static_cast<std::size_t>(std::max(row.size, 0)), kTextSlot - 4);
}

long long decimal(const char* text) {
  long long value = 0;
  if (!text) return 0;
  const char* end = text + strnlen(text, 32);
  const char* start = text;
  while (start < end && *start == ' ') ++start;
  if (start < end && *start == '+') ++start;
  std::from_chars(start, end, value);
  return value;
}

template <typename T>
void put(std::uint8_t* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

template <typename T>
T get(const std::uint8_t* slot) {
  T value{};
  std::memcpy(&value, slot, sizeof value);
  return value;
}

}  // namespace

std::uint8_t* RecordImage::slot(const FieldTableEntry& row) {
  if (row.imageOffset < 0 || static_cast<std::size_t>(row.imageOffset) + slotSize(row) > kImageSize)
    return nullptr;
  return bytes.data() + row.imageOffset;
}

const std::uint8_t* RecordImage::slot(const FieldTableEntry& row) const {
  return const_cast<RecordImage*>(this)->slot(row);
}

std::string RecordImage::text(const FieldTableEntry& row) const {
  const std::uint8_t* p = slot(row);
  if (!p) return {};
  const auto length =
      std::clamp<std::int32_t>(get<std::int32_t>(p), 0, static_cast<std::int32_t>(textRoom(row)));
  return std::string(reinterpret_cast<const char*>(p + 4), static_cast<std::size_t>(length));
}

void RecordImage::setText(const FieldTableEntry& row, std::string_view value) {
  std::uint8_t* p = slot(row);
  if (!p) return;
  const std::size_t count = std::min(value.size(), textRoom(row));
  std::memset(p + 4, 0, kTextSlot - 4);
  std::memcpy(p + 4, value.data(), count);
  put(p, static_cast<std::int32_t>(count));
}

std::uint8_t RecordImage::byteValue(const FieldTableEntry& row) const {
  const std::uint8_t* p = slot(row);
  return p ? *p : 0;
}

void RecordImage::setByte(const FieldTableEntry& row, std::uint8_t value) {
  if (std::uint8_t* p = slot(row)) *p = value;
}

std::string engineTextOf(const FieldTableEntry& row, const std::uint8_t* p) {
  char text[64] = {};
  switch (row.dataType) {
    case kFieldByte:
    case kFieldByteAlt:
    case kFieldBoolean:
      return std::to_string(*p);
    case kFieldNumber16:
      return std::to_string(get<std::uint16_t>(p));
    case kFieldNumber32:
      return std::to_string(get<std::int32_t>(p));
    case kFieldDate:
      GetEngineDateStringFromUlongDate(get<std::uint32_t>(p), text);
      return std::string(fixedText(text));
    case kFieldTime:
      GetEngineTimeStringFromUlongTime(get<std::uint32_t>(p), text);
      return std::string(fixedText(text));
    case kFieldDateTime:
      GetLocalTimeStringFromUTCSeconds(get<std::uint32_t>(p), text);
      return std::string(fixedText(text));
    case kFieldPhoneNumber:
      return std::string(
          reinterpret_cast<const char*>(p),
          strnlen(reinterpret_cast<const char*>(p), static_cast<std::size_t>(std::max(row.size, 0))));
    case kFieldText: {
      const auto length =
          std::clamp<std::int32_t>(get<std::int32_t>(p), 0, static_cast<std::int32_t>(textRoom(row)));
      return std::string(reinterpret_cast<const char*>(p + 4), static_cast<std::size_t>(length));
    }
    case kFieldByteString:
      return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(std::max(row.size, 0)));
    default:
      FWNLog_Printf(kLogError, "CopyField_BufferToEngineString() : FieldDataType %d unknown Nothing to copy",
                    row.dataType);
      return {};
  }
}

void storeEngineText(const FieldTableEntry& row, const char* text, std::uint8_t* p) {
  const char* value = text ? text : "";
  switch (row.dataType) {
    case kFieldByte:
    case kFieldByteAlt:
      *p = static_cast<std::uint8_t>(decimal(value));
      break;
    case kFieldNumber16:
      put(p, static_cast<std::uint16_t>(decimal(value)));
      break;
    case kFieldNumber32:
      put(p, static_cast<std::int32_t>(decimal(value)));
      break;
    case kFieldBoolean:
      *p = decimal(value) != 0 ? 1 : 0;
      break;
    case kFieldDate: {
      unsigned long date = 0;
      if (*value) GetUlongDateFromEngineDateString(value, &date);
      put(p, static_cast<std::uint32_t>(date));
      break;
    }
    case kFieldTime: {
      std::uint32_t time = 0;
      if (*value) GetUlongTimeFromEngineTimeString(value, &time);
      put(p, time);
      break;
    }
    case kFieldDateTime: {
      unsigned long seconds = 0;
      if (*value) GetUTCSecondsFromLocalTimeString(value, &seconds);
      put(p, static_cast<std::uint32_t>(seconds));
      break;
    }
    case kFieldPhoneNumber: {
      const std::size_t size = static_cast<std::size_t>(std::max(row.size, 0));
      const std::size_t count = strnlen(value, size);
      std::memset(p, 0, size + 1);
      std::memcpy(p, value, count);
      break;
    }
    case kFieldText: {
      const std::size_t count = strnlen(value, textRoom(row));
      std::memset(p + 4, 0, kTextSlot - 4);
      std::memcpy(p + 4, value, count);
      put(p, static_cast<std::int32_t>(count));
      break;
    }
    case kFieldByteString: {
      const std::size_t size = static_cast<std::size_t>(std::max(row.size, 0));
      std::memset(p, 0, size);
      std::memcpy(p, value, strnlen(value, size));
      break;
    }
    default:
      FWNLog_Printf(kLogError, "CopyField_EngineStringToBuffer() : FieldDataType %d unknown Nothing to copy",
                    row.dataType);
      break;
  }
}

}  // namespace tess::phone_data
