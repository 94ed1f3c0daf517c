// JXTransState: the state of one translation, shared by the transfer driver, the data source and
// the record and field objects. The plug-in's create function allocates it with the driver; the
// session exports use it without a driver. It stays inside the plug-in that made it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"

class CJXData;
class CJXRec;
class CJXFA;

inline constexpr std::size_t kJxIdTextSize = 256;  // both id texts, with their terminator

// nPass: what the value of a field is being moved for.
enum JXPass : std::int32_t {
  kJxPassNone = 0,
  kJxPassWrite = 1,    // engine records into the application
  kJxPassExport = 2,   // application records out through the field library
  kJxPassPreload = 3,  // application records into the engine's record store
};

// nPutMode: whether a field puts its own value towards the engine.
enum JXPutMode : std::int32_t { kJxPutOwnValue = 1, kJxPutHeldBack = 2 };

// Write actions (sAction) that the driver hands the data source, chosen from the outcome bits.
inline constexpr std::int16_t kJxWriteReplace = 0;  // add, then remove the record it replaces
inline constexpr std::int16_t kJxWriteAdd = 3;
inline constexpr std::int16_t kJxWriteChange = 4;
inline constexpr std::int16_t kJxWriteLocated = 8;  // the record located, nothing to write
inline constexpr std::int16_t kJxWriteDelete = 9;
inline constexpr std::int16_t kJxWriteAcknowledge = 10;

struct JXTransState {
  CJXData* pData;
  CJXRec* pRec;
  CJXFA* pFields;
  HGLOBAL hAux;  // application scratch buffer
  void* pAux;
  std::int32_t cbAux;
  HGLOBAL hValue;  // value buffer
  char* pValue;
  std::int32_t cbValue;
  std::int32_t cbValueLen;  // length of the current value
  HGLOBAL hConv;            // conversion buffer
  char* pConv;
  std::int32_t cbConv;
  std::int32_t nExtraEntries;
  std::int32_t nRecords;
  std::int32_t nPass;  // JXPass
  std::int16_t sAction;
  std::uint8_t bHasRecordId;
  std::uint8_t bHasUniqueId;
  std::int32_t nRecordIndex;  // from "_RecordID", -1 none
  char szRecordId[kJxIdTextSize];
  std::int32_t cbUniqueId;
  char szUniqueId[kJxIdTextSize];
  std::uint8_t bCancelled;
  std::uint8_t bFiltered;
  std::uint8_t bFlagFilter;
  std::int32_t nPutMode;  // JXPutMode
  JXRepeatRule* pRule;    // the repeat rule of the current record and its exclusion list
  std::uint8_t bHasRepeat;
  std::int32_t nStartDateField;  // positions in the field array, -1 none
  std::int32_t nEndDateField;
  std::int32_t nStartDay;
  std::uint32_t ulOutcomeMask;
  std::int32_t nOrderedWrite;
  std::int32_t nWritePass;  // 1 while the application records are written
  void* pSdkData;           // session calls: the data source
  JXEnvContext* pCtx;       // session calls: the call context
};

// The state as the create function hands it over: nothing held, action 8, no positions.
void JXTransStateInit(JXTransState* state);

// Gives a rule its own copy of `count` excluded days (freed with JXFreeRepeat): 0 or 4003.
JXStatus JXRepeatSetExclusions(JXRepeatRule* rule, const std::int32_t* days, std::int32_t count);

// Grows the value buffer to at least `size` bytes within the data source's limit: 0, 4010 when
// the limit cut it, 4003 without memory (the old buffer is kept).
JXStatus JXTransGrowValue(JXTransState* state, std::int32_t size, std::int32_t limit);
