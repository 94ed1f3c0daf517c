// The copy between a value buffer of the link exports and a field record.
#include "phone/fields/field_value.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "phone/fields/field_log.h"
#include "phone/fields/field_tables.h"

namespace {

template <typename T>
T load(const void* from) {
  T v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <typename T>
void store(void* to, T v) {
  std::memcpy(to, &v, sizeof v);
}

int rowSize(int section, int fieldId) {
  const auto* row = GetFieldTableEntryFromFieldID(section, fieldId);
  return row ? row->size : 1;
}

}  // namespace

bool CopyFieldValue(int objectClass, int fieldId, const void* value, CTS_PUDS_FIELD* out,
                    std::uint8_t actCrit) {
  if (!out) return false;
  *out = {};
  out->fieldId = static_cast<std::uint8_t>(fieldId);
  if (actCrit == kActCritFieldOnly) return true;
  if (!value) return false;

  const int section = GetKX9SectionType_FromObjectClassID(objectClass);
  const int type = GetFieldDataTypeFromFieldID(section, fieldId);
  out->hasType = 1;
  out->dataType = static_cast<std::uint8_t>(type);
  switch (type) {
    case kFieldByte:
    case kFieldByteAlt:
      out->dataType = kFieldByte;
      out->hasByte = 1;
      out->byteValue = load<std::uint8_t>(value);
      return true;
    case kFieldNumber16:
      out->hasNumber16 = 1;
      out->number16 = load<std::uint16_t>(value);
      return true;
    case kFieldNumber32:
      out->hasNumber32 = 1;
      out->number32 = load<std::uint32_t>(value);
      return true;
    case kFieldBoolean:
      out->hasBoolean = 1;
      out->boolean = load<std::uint8_t>(value);
      return true;
    case kFieldDate:
      out->hasDate = 1;
      out->date = unpackPhoneDate(load<std::uint32_t>(value));
      return true;
    case kFieldTime:
      out->hasTime = 1;
      out->time = unpackPhoneTime(load<std::uint32_t>(value));
      return true;
    case kFieldPhoneNumber: {
      const auto* text = static_cast<const char*>(value);
      const auto count = strnlen(text, kPhoneNumberSendLimit);
      out->hasText = 1;
      out->textCount = static_cast<std::uint8_t>(count);
      std::memcpy(out->text, text, count);
      return true;
    }
    case kFieldText: {
      const auto length = std::clamp(load<std::int32_t>(value), 0, kFieldTextCapacity);
      out->hasText = 1;
      out->textCount = static_cast<std::uint8_t>(length);
      std::memcpy(out->text, static_cast<const char*>(value) + 4, static_cast<std::size_t>(length));
      return true;
    }
    case kFieldByteString: {
      const int count = std::clamp(rowSize(section, fieldId), 0, kFieldBytesCapacity);
      out->hasBytes = 1;
      out->bytesCount = static_cast<std::uint8_t>(count);
      std::memcpy(out->bytes, value, static_cast<std::size_t>(count));
      return true;
    }
    default:
      *out = {};
      out->fieldId = static_cast<std::uint8_t>(fieldId);
      phone_fields::logLine(phone_fields::kLogError,
                            "CopyFieldValue() Switch(FieldDataType) Unknown field type %ld",
                            static_cast<long>(type));
      return false;
  }
}

bool CopyFieldValue(int objectClass, const CTS_PUDS_FIELD& record, void* value) {
  if (!value) return false;
  if (record.hasByte == 1) return store(value, record.byteValue), true;
  if (record.hasNumber16 == 1) return store(value, record.number16), true;
  if (record.hasNumber32 == 1) return store(value, record.number32), true;
  if (record.hasBoolean == 1) return store<std::uint8_t>(value, record.boolean ? 1 : 0), true;
  if (record.hasDate == 1) return store(value, packPhoneDate(record.date)), true;
  if (record.hasTime == 1) return store(value, packPhoneTime(record.time)), true;
  if (record.hasText == 1) {
    const int section = GetKX9SectionType_FromObjectClassID(objectClass);
    const int type = GetFieldDataTypeFromFieldID(section, record.fieldId);
    const auto count = std::min<std::size_t>(record.textCount, kFieldTextCapacity);
    auto* out = static_cast<char*>(value);
    if (type == kFieldPhoneNumber) {
      std::memcpy(out, record.text, count);
      out[count] = '\0';
    } else if (type == kFieldText) {
      store(out, static_cast<std::int32_t>(count));
      std::memcpy(out + 4, record.text, count);
      out[4 + count] = '\0';
    }
    return true;
  }
  if (record.hasBytes == 1) {
    std::memcpy(value, record.bytes, std::min<std::size_t>(record.bytesCount, kFieldBytesCapacity));
    return true;
  }
  phone_fields::logHex(phone_fields::kLogError,
                       std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof record),
                       "CopyFieldValue() : Unknown field type. CTS_PUDS_FIELD struct");
  return false;
}
