// The intermediate file: a run's records when no engine interface is used. Little-endian:
//
//   0  "JXINTFIL"   8  int32 version 1   12  int32 directory entries N
//   16 N x 43: {char name[33]; int32 descriptor offset; int16 fields; int16 records;
//               char separator; char terminator}
//   per table at its offset: fields x 41 {int16 number; int32 length; int16 type; char name[33]},
//   then its records: each field followed by the separator, then the terminator. A text field
//   (type 1) runs to its separator; a counted field (type 2) is `length` bytes, or with length 0
//   an int32 count and that many bytes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "contracts/jx_context.h"

inline constexpr char kJxIfMagic[] = "JXINTFIL";
inline constexpr std::int16_t kJxIfText = 1;
inline constexpr std::int16_t kJxIfCounted = 2;
inline constexpr char kJxIfSeparator = 7;
inline constexpr char kJxIfTerminator = 8;
inline constexpr std::int16_t kJxIfCheck = 4321;
inline constexpr int kJxIfRead = 1;
inline constexpr int kJxIfCreate = 2;

struct JXIFField {
  std::int16_t number = 0;
  std::int32_t length = 0;
  std::int16_t type = 0;
  std::string name;
};

struct JXIFTable {
  std::string name;
  std::int32_t offset = 0;
  std::int16_t fieldCount = 0;
  std::int16_t records = 0;
  char separator = kJxIfSeparator;
  char terminator = kJxIfTerminator;
  std::vector<JXIFField> fields;
  std::int16_t check = kJxIfCheck;
  bool finished = false;
  bool inUse = false;
};

struct JXIFHandle {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::int16_t entries = 0;
  std::int16_t tablesInUse = 0;
  std::int32_t version = 0;  // non-zero while open
  std::vector<JXIFTable> tables;
  bool reading = false;
  JXIFTable* current = nullptr;
  std::int32_t recordsRead = 0;
  std::vector<std::uint8_t> bytes;  // the whole file when reading
  std::size_t position = 0;         // read position in `bytes`
};

JXStatus JXIFOpen(JXIFHandle* handle, int option, const char* path, int mode, int ignored,
                  std::int16_t* tableCount);
JXStatus JXIFClose(JXIFHandle* handle);
JXIFTable* JXIFAddTable(JXIFHandle* handle, const char* name, int fields, char separator, char terminator);
JXStatus JXIFUpdateTable(JXIFHandle* handle, JXIFTable* table, const char* fieldName, std::int32_t length,
                         std::int16_t type);
// Adds the table of the context's category and declares the mapped source fields and the
// special fields; 0 or 4000.
JXStatus JXIFDeclareFields(JXEnvContext* context);
JXStatus JXIFCloseTable(JXIFHandle* handle, JXIFTable* table);
JXIFTable* JXIFFindTable(JXIFHandle* handle, const char* name);
int JXIFTableCount(JXIFHandle* handle, JXIFTable* table);
JXStatus JXIFResetRecord(JXIFHandle* handle, JXIFTable* table, char* buffer, int size);
JXStatus JXIFWriteRecord(JXIFHandle* handle, JXIFTable* table, const char* buffer, int size);
JXStatus JXIFReadRecord(JXIFHandle* handle, JXIFTable* table, char* buffer, int size);
JXStatus JXGetDelimitedField(JXIFHandle* handle, JXIFTable* table, const char* record, int recordSize,
                             const char* fieldName, char* buffer, int* size);
JXStatus JXPutDelimitedField(JXIFHandle* handle, JXIFTable* table, char* record, int recordSize,
                             const char* fieldName, const char* value, int valueLength);
