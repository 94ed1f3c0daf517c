// The records with which the engine asks a plug-in for its five session services, and the two
// optional records they point to. Offsets are exact in the 32-bit build, where every member that
// carries a pointer or handle is 4 bytes wide; the 64-bit build keeps the order with wider ones.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Each error output of a request is a buffer of this many characters that the engine provides.
inline constexpr std::size_t kJxErrorTextSize = 256;

#pragma pack(push, 1)

// The application of a session call.
struct JXSessionAppRecord {
  std::int16_t word0;
  std::int16_t firstAppId;
  std::int16_t word2;
  std::uint8_t gap6[2];
  char firstAppName[25];
  std::uint8_t gap33[103];
  char exportingAppShortName[8];
  std::uint8_t gap144[4];
  char text708[259];
  std::uint8_t gap407[13];
  std::uint32_t runFlags;
};

// The section of a session call.
struct JXSessionSectionRecord {
  std::int16_t firstSectionId;
  std::int16_t category;
  std::int16_t subtype;
  std::uint8_t gap6[34];
  char progressText[25];
  std::uint8_t gap65[39];
  char formText[25];
  std::uint8_t gap129[107];
  std::uint32_t fanOutFlags;
};

struct JXBeginSessionRequest {
  char engineDir[255];
  std::uint8_t gap255[1];
  char filePassword[24];
  std::uint8_t gap280[1];
  char dataFile[259];
  std::uint8_t gap540[1];
  std::int16_t firstAppId;
  HWND engineWindow;
  std::int16_t sessionMode;
  std::int32_t rangeStart;
  std::int32_t rangeEnd;
  std::uint8_t gap557[6];
  char translatorName[31];
  std::uint8_t gap594[1];
  const JXSessionAppRecord* app;
  std::int32_t value;  // handed to the translator's BeginSession
  void* profile;       // CJXXProfile
  std::int16_t tablesInConfigDir;
  char* errorText1;
  char* errorText2;
  std::int16_t optionDirOn;
  char optionDir[255];
};

struct JXUpdateFieldsRequest {
  const char* dataFile;
  HGLOBAL* descriptors;  // a block of JXFieldDesc, in and out
  std::int32_t* count;   // in and out
  std::int32_t word2577;
  const JXSessionAppRecord* app;
  const JXSessionSectionRecord* section;
  std::uint8_t gap24[4];
  std::int16_t secondAppId;
  std::int16_t secondSectionId;
  char translatorName[31];
  std::uint8_t gap63[1];
  std::int16_t tablesInConfigDir;
  void* session;
  void* profile;
  char* errorText1;
  char* errorText2;
};

struct JXWhatFoldersRequest {
  std::intptr_t words[4];  // handed to the translator
  char translatorName[31];
  std::uint8_t gap47[1];
  char optionDir[255];
  std::uint8_t gap303[5];
  std::int16_t tablesInConfigDir;
  std::int16_t optionDirOn;
  void* profile;
  std::int32_t moreFlag;  // non-zero adds kJxMoreFoldersFlag to the context's more flags
  std::uint8_t gap320[2];
  char* errorText1;
  char* errorText2;
};

struct JXGetNewsRequest {
  void* session;
  std::int16_t secondAppId;
  std::uint8_t gap6[2];
  std::int16_t secondSectionId;
  std::uint8_t gap10[2];
  std::int16_t tablesInConfigDir;
  char translatorName[31];
  std::uint8_t gap45[1];
  char dataFile[259];
  std::uint8_t gap305[1];
  std::int32_t stamp;  // the engine's stamp: news since then
  std::uint32_t optionFlags;
  void* profile;
};

#pragma pack(pop)

inline constexpr std::uint32_t kJxMoreFoldersFlag = 0x4;

#if !defined(_WIN64)
static_assert(offsetof(JXSessionAppRecord, firstAppName) == 8);
static_assert(offsetof(JXSessionAppRecord, exportingAppShortName) == 136);
static_assert(offsetof(JXSessionAppRecord, text708) == 148);
static_assert(offsetof(JXSessionAppRecord, runFlags) == 420);
static_assert(offsetof(JXSessionSectionRecord, progressText) == 40);
static_assert(offsetof(JXSessionSectionRecord, formText) == 104);
static_assert(offsetof(JXSessionSectionRecord, fanOutFlags) == 236);
static_assert(offsetof(JXBeginSessionRequest, filePassword) == 256);
static_assert(offsetof(JXBeginSessionRequest, dataFile) == 281);
static_assert(offsetof(JXBeginSessionRequest, firstAppId) == 541);
static_assert(offsetof(JXBeginSessionRequest, engineWindow) == 543);
static_assert(offsetof(JXBeginSessionRequest, sessionMode) == 547);
static_assert(offsetof(JXBeginSessionRequest, rangeStart) == 549);
static_assert(offsetof(JXBeginSessionRequest, rangeEnd) == 553);
static_assert(offsetof(JXBeginSessionRequest, translatorName) == 563);
static_assert(offsetof(JXBeginSessionRequest, app) == 595);
static_assert(offsetof(JXBeginSessionRequest, value) == 599);
static_assert(offsetof(JXBeginSessionRequest, profile) == 603);
static_assert(offsetof(JXBeginSessionRequest, tablesInConfigDir) == 607);
static_assert(offsetof(JXBeginSessionRequest, errorText1) == 609);
static_assert(offsetof(JXBeginSessionRequest, errorText2) == 613);
static_assert(offsetof(JXBeginSessionRequest, optionDirOn) == 617);
static_assert(offsetof(JXBeginSessionRequest, optionDir) == 619);
static_assert(offsetof(JXUpdateFieldsRequest, word2577) == 12);
static_assert(offsetof(JXUpdateFieldsRequest, section) == 20);
static_assert(offsetof(JXUpdateFieldsRequest, secondAppId) == 28);
static_assert(offsetof(JXUpdateFieldsRequest, translatorName) == 32);
static_assert(offsetof(JXUpdateFieldsRequest, tablesInConfigDir) == 64);
static_assert(offsetof(JXUpdateFieldsRequest, session) == 66);
static_assert(offsetof(JXUpdateFieldsRequest, profile) == 70);
static_assert(offsetof(JXUpdateFieldsRequest, errorText1) == 74);
static_assert(offsetof(JXUpdateFieldsRequest, errorText2) == 78);
static_assert(offsetof(JXWhatFoldersRequest, translatorName) == 16);
static_assert(offsetof(JXWhatFoldersRequest, optionDir) == 48);
static_assert(offsetof(JXWhatFoldersRequest, tablesInConfigDir) == 308);
static_assert(offsetof(JXWhatFoldersRequest, optionDirOn) == 310);
static_assert(offsetof(JXWhatFoldersRequest, profile) == 312);
static_assert(offsetof(JXWhatFoldersRequest, moreFlag) == 316);
static_assert(offsetof(JXWhatFoldersRequest, errorText1) == 322);
static_assert(offsetof(JXWhatFoldersRequest, errorText2) == 326);
static_assert(offsetof(JXGetNewsRequest, secondAppId) == 4);
static_assert(offsetof(JXGetNewsRequest, secondSectionId) == 8);
static_assert(offsetof(JXGetNewsRequest, tablesInConfigDir) == 12);
static_assert(offsetof(JXGetNewsRequest, translatorName) == 14);
static_assert(offsetof(JXGetNewsRequest, dataFile) == 46);
static_assert(offsetof(JXGetNewsRequest, stamp) == 306);
static_assert(offsetof(JXGetNewsRequest, optionFlags) == 310);
static_assert(offsetof(JXGetNewsRequest, profile) == 314);
#endif
