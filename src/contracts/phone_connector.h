// What the phone connector and the phone data access server share beyond their IDL: the
// HRESULTs they return, the engine's error codes they report, the engine's record statuses and
// the engine record types with their phone sections.
#pragma once

#include <windows.h>

namespace phone {

// Results of the data access methods, as HRESULTs of facility ITF carrying engine codes.
inline constexpr HRESULT kEndOfRecords = 0x00040FA6;                          // 4006, a success code
inline constexpr HRESULT kReadFailed = static_cast<HRESULT>(0x80040FB2);      // 4018
inline constexpr HRESULT kWriteFailed = static_cast<HRESULT>(0x80040FB3);     // 4019
inline constexpr HRESULT kGeneralFailure = static_cast<HRESULT>(0x8004100B);  // 4107
inline constexpr int kEngineCodeEndOfRecords = 4006;
inline constexpr int kEngineCodeSkippedRecord = 3001;

// Engine error codes given to IErrorReport.
inline constexpr int kEngineReadError = 4018;
inline constexpr int kEngineWriteError = 4019;
inline constexpr int kEngineWrongRecordType = 4031;
inline constexpr int kEngineGeneralError = 4107;

// Export statuses of a record.
inline constexpr int JXSDK_UNKNOWN = 0;
inline constexpr int JXSDK_ADDED = 1;
inline constexpr int JXSDK_DELETED = 2;
// Import statuses.
inline constexpr int JXSDK_REPLACE_REC = 0;
inline constexpr int JXSDK_ADD_REC = 3;
inline constexpr int JXSDK_UPDATE_REC = 4;
inline constexpr int JXSDK_NO_ACTION = 8;
// BeginReadRecordByID: reading one record by its identifier is not offered.
inline constexpr HRESULT kNotSupported = 7;

// Engine record types of the phone's sections.
inline constexpr int kEngineAppointments = 0;
inline constexpr int kEngineContacts = 3;
inline constexpr int kEngineToDos = 4;

// The phone section (1 contacts, 2 to-dos, 3 appointments) of an engine record type, or 0.
constexpr int phoneSectionOf(int engineRecordType) {
  switch (engineRecordType) {
    case kEngineAppointments:
      return 3;
    case kEngineContacts:
      return 1;
    case kEngineToDos:
      return 2;
    default:
      return 0;
  }
}

// The outside connection and options components.
inline constexpr CLSID kConnectClass = {
    0x23C02176, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr CLSID kOptionsClass = {
    0x23C02179, 0x6876, 0x11D3, {0xA7, 0x26, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The field query type on which the connector checks the phone connection.
inline constexpr int kQueryConnection = 3;

// The value of "OtherApplication" under which to-do alarms are never synchronised.
inline constexpr char kNotesApplication[] = "Lotus Notes 5.0";

// The subject the phone's call records are exported with; never written back.
inline constexpr char kCallRecordSubject[] = "This record is a call on your Mobile Phone";

}  // namespace phone
