// The translator-interface stubs: one exported stub per operation of the engine's JXTIF32
// library. Each binds the library's entry by ordinal through the module handle in the context,
// looked up anew on every call, and forwards its arguments unchanged. Every argument after the
// context is one 4-byte word in the 32-bit build (JXWord: an integer or a pointer).
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_context.h"

using JXWord = std::intptr_t;

struct JXTifStub {
  int exportOrdinal;   // of the plug-in: 10-63 in the order of the decorated names
  int libraryOrdinal;  // of JXTIF32
  int words;           // 4-byte arguments after the context
  const char* decoratedName;
};

inline constexpr JXTifStub kJXTifStubs[] = {
    {10, 1, 1, "_JXTIFAcceptOutcome@8"},
    {11, 2, 0, "_JXTIFCloneRecord@4"},
    {12, 3, 0, "_JXTIFClose@4"},
    {13, 4, 0, "_JXTIFCloseFileInitially@4"},
    {14, 5, 2, "_JXTIFCreate@12"},
    {15, 6, 7, "_JXTIFDefFieldEx@32"},
    {16, 7, 2, "_JXTIFDefFieldN@12"},
    {17, 8, 0, "_JXTIFEndLoad@4"},
    {18, 9, 0, "_JXTIFExportEnd@4"},
    {19, 10, 0, "_JXTIFExportInit@4"},
    {20, 11, 1, "_JXTIFFanItem@8"},
    {21, 12, 2, "_JXTIFFeatureSet@12"},
    {22, 13, 1, "_JXTIFFieldChanged@8"},
    {25, 14, 4, "_JXTIFGetAndCopyField@20"},
    {27, 15, 4, "_JXTIFGetField@20"},
    {28, 16, 4, "_JXTIFGetFieldAttributes@20"},
    {29, 17, 2, "_JXTIFGetFieldName@12"},
    {30, 18, 1, "_JXTIFGetOutcome@8"},
    {31, 19, 1, "_JXTIFGotoRecord@8"},
    {32, 20, 1, "_JXTIFHowManyField@8"},
    {33, 21, 1, "_JXTIFHowManyRecords@8"},
    {34, 22, 0, "_JXTIFImportEnd@4"},
    {35, 23, 0, "_JXTIFImportInit@4"},
    {36, 24, 2, "_JXTIFInit@12"},
    {37, 25, 0, "_JXTIFInitRecord@4"},
    {38, 26, 0, "_JXTIFItemIsRecurring@4"},
    {40, 27, 3, "_JXTIFNewEpoch@16"},
    {41, 28, 0, "_JXTIFNextRecord@4"},
    {43, 29, 3, "_JXTIFPriorityToDisplay@16"},
    {44, 30, 3, "_JXTIFPutField@16"},
    {45, 31, 5, "_JXTIFPutFieldEx@24"},
    {46, 32, 0, "_JXTIFPutRecord@4"},
    {49, 33, 0, "_JXTIFReadNextRecord@4"},
    {50, 34, 0, "_JXTIFReadRecord@4"},
    {51, 35, 1, "_JXTIFReadRecordNum@8"},
    {52, 36, 1, "_JXTIFRecordNum@8"},
    {53, 37, 1, "_JXTIFRejectOutcome@8"},
    {54, 38, 1, "_JXTIFRemoveRecord@8"},
    {55, 39, 0, "_JXTIFReopenFile@4"},
    {56, 40, 0, "_JXTIFSetPositionAboveTopRecord@4"},
    {57, 41, 1, "_JXTIFSetReconcile@8"},
    {59, 42, 1, "_JXTIFStartNextPhase@8"},
    {60, 43, 0, "_JXTIFSyncFinishUpAndClose@4"},
    {62, 44, 2, "_JXTIFSyncInit@12"},
    {63, 45, 0, "_JXTIFWipeOutHistory@4"},
    {47, 46, 3, "_JXTIFPutSpecialRecord@16"},
    {23, 47, 3, "_JXTIFFindNextRecord@16"},
    {24, 48, 3, "_JXTIFFormatRepeatPattern@16"},
    {26, 49, 6, "_JXTIFGetField2@28"},
    {39, 50, 3, "_JXTIFLog@16"},
    {58, 51, 2, "_JXTIFSkipRecordSet@12"},
    {61, 52, 1, "_JXTIFSyncFinishUpAndCloseButDontCommitNewHistoryFile@8"},
    {48, 53, 0, "_JXTIFPutTweakedRecord@4"},
    {42, 54, 0, "_JXTIFPrepareToTweakRecord@4"},
};

// Loads JXTIF32.DLL (kind 1) or JXTSRV32.DLL from a folder: 0, or 19 reported with the path.
JXStatus JXTIFLoadLibrary(const char* directory, int kind, HMODULE* module);
JXStatus JXTIFFreeLibrary(HMODULE* module);

extern "C" {
JXStatus __stdcall JXTIFAcceptOutcome(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFCloneRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFClose(JXEnvContext* context);
JXStatus __stdcall JXTIFCloseFileInitially(JXEnvContext* context);
JXStatus __stdcall JXTIFCreate(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFDefFieldEx(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                   JXWord a5, JXWord a6, JXWord a7);
JXStatus __stdcall JXTIFDefFieldN(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFEndLoad(JXEnvContext* context);
JXStatus __stdcall JXTIFExportEnd(JXEnvContext* context);
JXStatus __stdcall JXTIFExportInit(JXEnvContext* context);
JXStatus __stdcall JXTIFFanItem(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFFeatureSet(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFFieldChanged(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFGetAndCopyField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4);
JXStatus __stdcall JXTIFGetField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4);
JXStatus __stdcall JXTIFGetFieldAttributes(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4);
JXStatus __stdcall JXTIFGetFieldName(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFGetOutcome(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFGotoRecord(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFHowManyField(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFHowManyRecords(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFImportEnd(JXEnvContext* context);
JXStatus __stdcall JXTIFImportInit(JXEnvContext* context);
JXStatus __stdcall JXTIFInit(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFInitRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFItemIsRecurring(JXEnvContext* context);
// Called as (a, directory, b, c): loads its own copy of the library from the folder.
JXStatus __stdcall JXTIFNewEpoch(JXWord a, const char* directory, JXWord b, JXWord c);
JXStatus __stdcall JXTIFNextRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFPriorityToDisplay(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFPutField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFPutFieldEx(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                   JXWord a5);
JXStatus __stdcall JXTIFPutRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFReadNextRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFReadRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFReadRecordNum(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFRecordNum(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFRejectOutcome(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFRemoveRecord(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFReopenFile(JXEnvContext* context);
JXStatus __stdcall JXTIFSetPositionAboveTopRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFSetReconcile(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFStartNextPhase(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFSyncFinishUpAndClose(JXEnvContext* context);
JXStatus __stdcall JXTIFSyncInit(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFWipeOutHistory(JXEnvContext* context);
JXStatus __stdcall JXTIFPutSpecialRecord(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFFindNextRecord(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFFormatRepeatPattern(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFGetField2(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                  JXWord a5, JXWord a6);
JXStatus __stdcall JXTIFLog(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3);
JXStatus __stdcall JXTIFSkipRecordSet(JXEnvContext* context, JXWord a1, JXWord a2);
JXStatus __stdcall JXTIFSyncFinishUpAndCloseButDontCommitNewHistoryFile(JXEnvContext* context, JXWord a1);
JXStatus __stdcall JXTIFPutTweakedRecord(JXEnvContext* context);
JXStatus __stdcall JXTIFPrepareToTweakRecord(JXEnvContext* context);
}  // extern "C"
