// The phone's three field tables (contacts, to-dos, appointments) and the lookups over them.
// One definition for the link client and both phone-side servers: the servers read the label
// index, image offset and the write, GSM and special flags; the link reads ID, type, size, name.
#pragma once

#include <cstdint>

#include "phone/fields/phone_types.h"

// The data type of a phone field.
enum FieldDataType : std::int32_t {
  kFieldTypeUnknown = -1,  // the field is in no table
  kFieldByte = 0,
  kFieldNumber16 = 1,
  kFieldNumber32 = 2,
  kFieldBoolean = 3,
  kFieldByteAlt = 4,
  kFieldDate = 5,
  kFieldTime = 6,
  kFieldPhoneNumber = 7,
  kFieldText = 8,
  kFieldByteString = 9,
  kFieldDateTime = 10,
};

inline constexpr std::int32_t kNoEngineLabel = -2;
inline constexpr std::int32_t kEndRow = -1;
inline constexpr int kFieldNameSize = 30;

// One row of a field table.
struct FieldTableEntry {
  std::int32_t index;        // the engine's label number; kNoEngineLabel, or kEndRow in the end row
  std::int32_t alwaysWrite;  // 0 in every row
  std::int32_t fieldId;      // the phone's field number; -1 in the end row
  std::int32_t dataType;     // FieldDataType
  char name[kFieldNameSize];
  std::int32_t imageOffset;  // in the data access server's record image
  std::int32_t size;         // maximum size in bytes (text: characters)
  std::int32_t write;        // 1: the data access server sends this field
  std::int32_t gsm;          // 1: text converted between the GSM set and the PC's
  std::int32_t special;      // 1: alarm, category or call handling in the data access server
};

// Rows, the end row included.
inline constexpr int kContactFieldRows = 30;
inline constexpr int kToDoFieldRows = 16;
inline constexpr int kAppointmentFieldRows = 26;

extern const FieldTableEntry ContactFieldTable[kContactFieldRows];
extern const FieldTableEntry ToDoFieldTable[kToDoFieldRows];
extern const FieldTableEntry AppointmentFieldTable[kAppointmentFieldRows];

// The table of a section, with its row count; false for any other section type.
bool GetFieldTable(int sectionType, const FieldTableEntry** table, int* rowCount);
// The first row with the field ID, the end row included, or null.
const FieldTableEntry* GetFieldTableEntryFromFieldID(int sectionType, int fieldId);
// That row's data type, or kFieldTypeUnknown.
int GetFieldDataTypeFromFieldID(int sectionType, int fieldId);
