// One field's value as the phone protocol carries it (`CTS_PUDS_FIELD`), the packed phone date
// and time, and the copy between a value buffer of the link exports and that record.
//
// Value buffer by data type:
//   0, 4 byte        1 byte
//   1 16-bit         16-bit number            2 32-bit      32-bit number
//   3 boolean        1 byte, given back 0/1   5 date, 6 time  packed, 32-bit
//   7 phone number   zero-terminated; at most 61 characters sent, 180 given back
//   8 text           int32 length, characters; at most 180 sent; given back with a zero after
//   9 byte string    the row's size in bytes; given back as many as the record holds
#pragma once

#include <cstdint>

inline constexpr int kFieldTextCapacity = 180;
inline constexpr int kFieldBytesCapacity = 2;
inline constexpr int kPhoneNumberSendLimit = 61;
// The largest value buffer that a read can fill: a text's length, 180 characters and a zero.
inline constexpr int kFieldValueBufferSize = 4 + kFieldTextCapacity + 1;

#pragma pack(push, 1)
struct PhoneDateParts {
  std::uint8_t first;
  std::uint8_t second;
  std::uint16_t year;
};
struct PhoneTimeParts {
  std::uint8_t first;
  std::uint8_t second;
  std::uint8_t third;
};

// The host form of the protocol's field structure; each `has` byte is 1 when the value follows.
struct CTS_PUDS_FIELD {
  std::uint8_t fieldId;
  std::uint8_t hasType;
  std::uint8_t dataType;
  std::uint8_t hasByte;
  std::uint8_t byteValue;
  std::uint8_t hasNumber16;
  std::uint16_t number16;
  std::uint8_t hasNumber32;
  std::uint32_t number32;
  std::uint8_t hasBoolean;
  std::uint8_t boolean;
  std::uint8_t hasDate;
  PhoneDateParts date;
  std::uint8_t hasTime;
  PhoneTimeParts time;
  std::uint8_t hasText;
  std::uint8_t textCount;
  char text[kFieldTextCapacity];
  std::uint8_t hasBytes;
  std::uint8_t bytesCount;
  std::uint8_t bytes[kFieldBytesCapacity];
};
#pragma pack(pop)
static_assert(sizeof(CTS_PUDS_FIELD) == 210);

// Packed phone date: bits 0-7 first byte, 8-15 second byte, 16-31 year. Packed time: bits 0-7,
// 8-15 and 16-23 the three bytes. Which byte is day or month, hour or minute is for the caller.
inline PhoneDateParts unpackPhoneDate(std::uint32_t packed) {
  return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint16_t>(packed >> 16)};
}
inline std::uint32_t packPhoneDate(const PhoneDateParts& d) {
  return static_cast<std::uint32_t>(d.first) | (static_cast<std::uint32_t>(d.second) << 8) |
         (static_cast<std::uint32_t>(d.year) << 16);
}
inline PhoneTimeParts unpackPhoneTime(std::uint32_t packed) {
  return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed >> 16)};
}
inline std::uint32_t packPhoneTime(const PhoneTimeParts& t) {
  return static_cast<std::uint32_t>(t.first) | (static_cast<std::uint32_t>(t.second) << 8) |
         (static_cast<std::uint32_t>(t.third) << 16);
}

// The ActCrit that sends a field ID with no value.
inline constexpr std::uint8_t kActCritFieldOnly = 1;

// Fills `out` (zeroed first) from a value buffer of the field's type. False for a field whose
// type cannot be sent (date and time, unknown fields).
bool CopyFieldValue(int objectClass, int fieldId, const void* value, CTS_PUDS_FIELD* out,
                    std::uint8_t actCrit);
// Gives back the first value present in the record. False when none is present.
bool CopyFieldValue(int objectClass, const CTS_PUDS_FIELD& record, void* value);
