// The record that the engine hands a plug-in's JXBeginSession: where the application's data
// lies and how the session runs. Offsets are exact in the 32-bit build.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "contracts/jx_status.h"

#pragma pack(push, 1)
struct JXBeginSessionRequest {
  char engineDir[255];
  std::uint8_t reserved255[1];
  char filePassword[24];
  std::uint8_t reserved280[1];
  char dataFile[259];
  std::uint8_t reserved540[1];
  std::int16_t applicationId;
  std::uint32_t engineWindow;
  std::int16_t sessionMode;
  std::int32_t rangeStart;
  std::int32_t rangeEnd;
  std::uint8_t reserved557[6];
  char translatorName[31];
  std::uint8_t reserved594[1];
  void* applicationRecord;
  std::int32_t value;
  void* profile;
  std::int16_t tablesInConfigDir;
  void* errorText1;
  void* errorText2;
  std::int16_t optionDirOn;
  char optionDir[255];
};
#pragma pack(pop)

#if !defined(_WIN64)
static_assert(offsetof(JXBeginSessionRequest, filePassword) == 256);
static_assert(offsetof(JXBeginSessionRequest, dataFile) == 281);
static_assert(offsetof(JXBeginSessionRequest, applicationId) == 541);
static_assert(offsetof(JXBeginSessionRequest, engineWindow) == 543);
static_assert(offsetof(JXBeginSessionRequest, sessionMode) == 547);
static_assert(offsetof(JXBeginSessionRequest, rangeStart) == 549);
static_assert(offsetof(JXBeginSessionRequest, translatorName) == 563);
static_assert(offsetof(JXBeginSessionRequest, applicationRecord) == 595);
static_assert(offsetof(JXBeginSessionRequest, value) == 599);
static_assert(offsetof(JXBeginSessionRequest, profile) == 603);
static_assert(offsetof(JXBeginSessionRequest, tablesInConfigDir) == 607);
static_assert(offsetof(JXBeginSessionRequest, errorText1) == 609);
static_assert(offsetof(JXBeginSessionRequest, optionDirOn) == 617);
static_assert(offsetof(JXBeginSessionRequest, optionDir) == 619);
#endif

// The plug-in's session entries (stdcall).
using JXBeginSessionFn = JXStatus(__stdcall*)(JXBeginSessionRequest* request, void** session);
using JXEndSessionFn = JXStatus(__stdcall*)(void** session);
