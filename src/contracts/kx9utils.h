// KX9Utils.dll: logging, HKEY_CURRENT_USER settings, GSM text, phone field copies and date
// conversions shared by the front end, the link client and both phone-side COM servers.
// Every function is cdecl with C linkage.
#pragma once

#include <windows.h>

#include <ctime>

#include "base/bounded_text.h"

#if defined(KX9UTILS_BUILDING)
#define KX9UTILS_API extern "C" __declspec(dllexport)
#else
#define KX9UTILS_API extern "C" __declspec(dllimport)
#endif

// Log levels; a log writes a line when its level bit is in the configured mask.
enum Kx9LogLevel : int {
  kLogError = 1,
  kLogSummary = 2,  // also begin and end markers
  kLogInfo = 4,     // also API entry and exit
  kLogDetail = 8,   // also hex dumps
  kLogTrace = 16,
};

struct FieldTableEntry;  // one row of a phone field table

KX9UTILS_API void FWNLog_Initialize(char* name, char* reserved1, int* reserved2);
KX9UTILS_API void FWNLog_Printf(int level, const char* format, ...) TESS_PRINTF(2, 3);
KX9UTILS_API void FWNLogWriteString(int level, const char* text, const char* sourceFile, int line);
KX9UTILS_API void FWNLog_WriteHex(int level, unsigned char* data, long length, char* title);

KX9UTILS_API int RegHKCU_GetStringValue(const char* key, const char* name, char* buffer, int size);
KX9UTILS_API void RegHKCU_SetStringValue(const char* key, const char* name, const char* text);
KX9UTILS_API void RegHKCU_SetDwordValue(const char* key, const char* name, DWORD value);
KX9UTILS_API int RegHKCU_GetDwordValue(const char* key, const char* name, DWORD* value);

KX9UTILS_API BOOL KX9_IsUseEmulatorDirect();
KX9UTILS_API BOOL KX9_IsUseEmulator();

KX9UTILS_API void ConvertString_GSM_2_ISOASCII(const char* src, int length, char* dst, int dstSize);
KX9UTILS_API void ConvertString_ISOASCII_2_GSM(const char* src, char* dst, int* length);
KX9UTILS_API void CleanseGSMString(const char* src, char* dst, BYTE* changed);

KX9UTILS_API void CopyField_BufferToFieldValue(const FieldTableEntry* row, const void* src, void* value,
                                               BYTE* more, BYTE* empty);
KX9UTILS_API void CopyField_FieldValueToBuffer(const FieldTableEntry* row, const void* value, void* dst);

KX9UTILS_API void GetEngineDateStringFromUlongDate(unsigned long date, char* text);
KX9UTILS_API void GetUlongDateFromEngineDateString(const char* text, unsigned long* date);
KX9UTILS_API void GetEngineTimeStringFromUlongTime(unsigned long time, char* text);
KX9UTILS_API void GetUlongTimeFromEngineTimeString(const char* text, void* time);
KX9UTILS_API void GetLocalTimeStringFromUTCSeconds(unsigned long seconds, char* text);
KX9UTILS_API void GetUTCSecondsFromLocalTimeString(const char* text, unsigned long* seconds);
KX9UTILS_API unsigned long GetUTCSecondsFromLocalTimeStruct(struct tm* local);
KX9UTILS_API int GetLocalTimeStructFromUTCSeconds(unsigned long seconds, struct tm* local);

// The settings key shared by the front end, the link client and the COM components.
inline constexpr const char kConnectionKey[] = "Software\\Korvane\\Tessaline for Korvane Quillo\\Connection";
