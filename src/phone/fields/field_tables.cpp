// The field tables, one row a line:
//   label index, always-write, field ID, type, name, image offset, size, write, GSM, special.
#include "phone/fields/field_tables.h"

#include <span>

const FieldTableEntry ContactFieldTable[kContactFieldRows] = {
    {-2, 0, 100, kFieldNumber32, "RecordID", 0, 4, 0, 0, 0},
    {-2, 0, 101, kFieldNumber32, "RecordStatus", 4, 4, 1, 0, 0},
    {-2, 0, 102, kFieldDateTime, "CreateModDate", 8, 4, 0, 0, 0},
    {0, 0, 0, kFieldText, "LastName", 176, 50, 1, 1, 0},
    {1, 0, 1, kFieldText, "FirstName", 12, 50, 1, 1, 0},
    {2, 0, 2, kFieldText, "Company", 340, 50, 1, 1, 0},
    {3, 0, 3, kFieldText, "JobTitle", 504, 20, 1, 1, 0},
    {4, 0, 4, kFieldText, "Note", 668, 150, 1, 1, 0},
    {-2, 0, 5, kFieldByte, "Category", 832, 1, 1, 0, 0},
    {5, 0, 25, kFieldText, "", 833, 60, 0, 1, 0},
    {6, 0, 6, kFieldBoolean, "Private", 997, 1, 1, 0, 0},
    {7, 0, 7, kFieldPhoneNumber, "WorkNumber", 998, 61, 1, 0, 0},
    {8, 0, 8, kFieldPhoneNumber, "MainNumber", 1061, 61, 1, 0, 0},
    {9, 0, 9, kFieldPhoneNumber, "FaxNumber", 1124, 61, 1, 0, 0},
    {10, 0, 10, kFieldPhoneNumber, "OtherNumber", 1187, 61, 1, 0, 0},
    {11, 0, 11, kFieldPhoneNumber, "PagerNumber", 1250, 61, 1, 0, 0},
    {12, 0, 12, kFieldPhoneNumber, "MobileNumber", 1313, 61, 1, 0, 0},
    {13, 0, 13, kFieldPhoneNumber, "HomeNumber", 1376, 61, 1, 0, 0},
    {14, 0, 14, kFieldText, "Email1", 1439, 50, 1, 1, 0},
    {15, 0, 15, kFieldText, "Email2", 1603, 50, 1, 1, 0},
    {16, 0, 16, kFieldText, "Address", 1767, 150, 1, 1, 0},
    {17, 0, 17, kFieldText, "City", 1931, 50, 1, 1, 0},
    {18, 0, 18, kFieldText, "State", 2095, 50, 1, 1, 0},
    {19, 0, 19, kFieldText, "Zip", 2259, 20, 1, 1, 0},
    {20, 0, 20, kFieldText, "Country", 2423, 50, 1, 1, 0},
    {21, 0, 21, kFieldText, "Custom1", 2587, 60, 1, 1, 0},
    {22, 0, 22, kFieldText, "Custom2", 2751, 60, 1, 1, 0},
    {23, 0, 23, kFieldText, "Custom3", 2915, 60, 1, 1, 0},
    {24, 0, 24, kFieldText, "Custom4", 3079, 60, 1, 1, 0},
    {-1, 0, -1, kFieldByte, "", 0, 0, 0, 0, 0},
};

const FieldTableEntry ToDoFieldTable[kToDoFieldRows] = {
    {-2, 0, 100, kFieldNumber32, "RecordID", 0, 4, 0, 0, 0},
    {-2, 0, 101, kFieldNumber32, "RecordStatus", 4, 4, 1, 0, 0},
    {-2, 0, 102, kFieldDateTime, "CreateModDate", 8, 4, 0, 0, 0},
    {0, 0, 0, kFieldDate, "DueDate", 12, 4, 1, 0, 0},
    {1, 0, 1, kFieldBoolean, "Completed", 16, 1, 1, 0, 0},
    {2, 0, 13, kFieldBoolean, "", 423, 1, 0, 0, 0},
    {3, 0, 2, kFieldDate, "AlarmDate", 17, 4, 1, 0, 1},
    {4, 0, 3, kFieldTime, "AlarmTime", 21, 4, 1, 0, 1},
    {5, 0, 4, kFieldText, "Subject", 25, 150, 1, 1, 0},
    {6, 0, 5, kFieldBoolean, "Private", 189, 1, 1, 0, 0},
    {-2, 0, 6, kFieldByte, "Category", 190, 1, 1, 0, 1},
    {7, 0, 12, kFieldText, "", 191, 60, 0, 1, 0},
    {8, 0, 7, kFieldByte, "Priority", 355, 1, 1, 0, 0},
    {9, 0, 8, kFieldNumber32, "ContactID", 356, 4, 1, 0, 1},
    {10, 0, 9, kFieldPhoneNumber, "PhoneNumber", 360, 61, 1, 0, 1},
    {-1, 0, -1, kFieldByte, "", 0, 0, 0, 0, 0},
};

const FieldTableEntry AppointmentFieldTable[kAppointmentFieldRows] = {
    {-2, 0, 100, kFieldNumber32, "RecordID", 0, 4, 0, 0, 0},
    {-2, 0, 101, kFieldNumber32, "RecordStatus", 4, 4, 1, 0, 0},
    {-2, 0, 102, kFieldDateTime, "CreateModDate", 8, 4, 0, 0, 0},
    {0, 0, 0, kFieldDate, "Date", 12, 4, 1, 0, 0},
    {1, 0, 1, kFieldTime, "StartTime", 16, 4, 1, 0, 0},
    {2, 0, 2, kFieldTime, "EndTime", 20, 4, 1, 0, 0},
    {3, 0, 23, kFieldBoolean, "", 446, 1, 0, 0, 0},
    {4, 0, 3, kFieldDate, "AlarmDate", 24, 4, 1, 0, 1},
    {5, 0, 4, kFieldTime, "AlarmTime", 28, 4, 1, 0, 1},
    {6, 0, 5, kFieldText, "Subject", 32, 150, 1, 1, 0},
    {7, 0, 6, kFieldBoolean, "Private", 196, 1, 1, 0, 0},
    {8, 0, 7, kFieldByte, "EventType", 197, 1, 1, 0, 0},
    {9, 0, 8, kFieldNumber32, "ContactID", 198, 4, 1, 0, 1},
    {10, 0, 9, kFieldPhoneNumber, "PhoneNumber", 202, 61, 1, 0, 1},
    {11, 0, 22, kFieldText, "", 282, 40, 0, 1, 0},
    {-2, 0, 10, kFieldByte, "DayOfWeek", 265, 1, 1, 0, 0},
    {-2, 0, 11, kFieldByte, "Day", 266, 1, 1, 0, 0},
    {-2, 0, 12, kFieldByte, "WeekOfMonth", 267, 1, 1, 0, 0},
    {-2, 0, 13, kFieldByte, "Month", 268, 1, 1, 0, 0},
    {-2, 0, 14, kFieldByteString, "MonthArray", 269, 2, 1, 0, 0},
    {-2, 0, 15, kFieldByteString, "DayArray", 271, 1, 1, 0, 0},
    {-2, 0, 16, kFieldByteString, "WeekArray", 272, 1, 1, 0, 0},
    {-2, 0, 17, kFieldByte, "Frequency", 273, 1, 1, 0, 0},
    {-2, 0, 18, kFieldDate, "StartDate", 274, 4, 1, 0, 0},
    {-2, 0, 19, kFieldDate, "StopDate", 278, 4, 1, 0, 0},
    {-1, 0, -1, kFieldByte, "", 0, 0, 0, 0, 0},
};

bool GetFieldTable(int sectionType, const FieldTableEntry** table, int* rowCount) {
  const FieldTableEntry* rows = nullptr;
  int count = 0;
  switch (sectionType) {
    case kSectionContacts:
      rows = ContactFieldTable, count = kContactFieldRows;
      break;
    case kSectionToDos:
      rows = ToDoFieldTable, count = kToDoFieldRows;
      break;
    case kSectionAppointments:
      rows = AppointmentFieldTable, count = kAppointmentFieldRows;
      break;
    default:
      return false;
  }
  if (table) *table = rows;
  if (rowCount) *rowCount = count;
  return true;
}

const FieldTableEntry* GetFieldTableEntryFromFieldID(int sectionType, int fieldId) {
  const FieldTableEntry* table = nullptr;
  int count = 0;
  if (!GetFieldTable(sectionType, &table, &count)) return nullptr;
  for (const auto& row : std::span(table, static_cast<std::size_t>(count)))
    if (row.fieldId == fieldId) return &row;
  return nullptr;
}

int GetFieldDataTypeFromFieldID(int sectionType, int fieldId) {
  const auto* row = GetFieldTableEntryFromFieldID(sectionType, fieldId);
  return row ? row->dataType : kFieldTypeUnknown;
}
