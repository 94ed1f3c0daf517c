// The stubs. Each forwards to the library ordinal of its row; a missing entry is reported
// with the stub's line and the ordinal, and gives -717.
#include "sdk/driver/jxtif_stubs.h"

#include <string>

#include "base/handles.h"

namespace {

constexpr char kSource[] = "JXTIFFN";

template <typename... Words>
JXStatus forward(int ordinal, int line, JXEnvContext* context, Words... words) {
  using Entry = JXStatus(__stdcall*)(JXEnvContext*, Words...);
  const FARPROC found = context && context->interfaceLibrary
                            ? ::GetProcAddress(context->interfaceLibrary, MAKEINTRESOURCEA(ordinal))
                            : nullptr;
  if (!found) return JXUTErr(kSource, line, ordinal, kJxEngineEntryMissing);
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(found))(context, words...);
}

}  // namespace

JXStatus JXTIFLoadLibrary(const char* directory, int kind, HMODULE* module) {
  std::string path(directory ? directory : "");
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += kind == 1 ? "JXTIF32.DLL" : "JXTSRV32.DLL";
  *module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!*module) return JXUTErrS(kSource, __LINE__, path.c_str(), kJxInterfaceNotLoaded);
  return kJxOk;
}

JXStatus JXTIFFreeLibrary(HMODULE* module) {
  if (*module) ::FreeLibrary(*module);
  *module = nullptr;
  return kJxOk;
}

JXStatus __stdcall JXTIFNewEpoch(JXWord a, const char* directory, JXWord b, JXWord c) {
  constexpr int kNewEpoch = 27;
  HMODULE module = nullptr;
  if (const JXStatus loaded = JXTIFLoadLibrary(directory, 1, &module); loaded != kJxOk) return loaded;
  tess::UniqueModule owner(module);
  using Entry = JXStatus(__stdcall*)(JXWord, const char*, JXWord, JXWord);
  const FARPROC found = ::GetProcAddress(module, MAKEINTRESOURCEA(kNewEpoch));
  if (!found) return JXUTErr(kSource, __LINE__, kNewEpoch, kJxEngineEntryMissing);
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(found))(a, directory, b, c);
}

JXStatus __stdcall JXTIFAcceptOutcome(JXEnvContext* context, JXWord a1) {
  return forward(1, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFCloneRecord(JXEnvContext* context) { return forward(2, __LINE__, context); }
JXStatus __stdcall JXTIFClose(JXEnvContext* context) { return forward(3, __LINE__, context); }
JXStatus __stdcall JXTIFCloseFileInitially(JXEnvContext* context) { return forward(4, __LINE__, context); }
JXStatus __stdcall JXTIFCreate(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(5, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFDefFieldEx(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                   JXWord a5, JXWord a6, JXWord a7) {
  return forward(6, __LINE__, context, a1, a2, a3, a4, a5, a6, a7);
}
JXStatus __stdcall JXTIFDefFieldN(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(7, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFEndLoad(JXEnvContext* context) { return forward(8, __LINE__, context); }
JXStatus __stdcall JXTIFExportEnd(JXEnvContext* context) { return forward(9, __LINE__, context); }
JXStatus __stdcall JXTIFExportInit(JXEnvContext* context) { return forward(10, __LINE__, context); }
JXStatus __stdcall JXTIFFanItem(JXEnvContext* context, JXWord a1) {
  return forward(11, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFFeatureSet(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(12, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFFieldChanged(JXEnvContext* context, JXWord a1) {
  return forward(13, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFGetAndCopyField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4) {
  return forward(14, __LINE__, context, a1, a2, a3, a4);
}
JXStatus __stdcall JXTIFGetField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4) {
  return forward(15, __LINE__, context, a1, a2, a3, a4);
}
JXStatus __stdcall JXTIFGetFieldAttributes(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3,
                                           JXWord a4) {
  return forward(16, __LINE__, context, a1, a2, a3, a4);
}
JXStatus __stdcall JXTIFGetFieldName(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(17, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFGetOutcome(JXEnvContext* context, JXWord a1) {
  return forward(18, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFGotoRecord(JXEnvContext* context, JXWord a1) {
  return forward(19, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFHowManyField(JXEnvContext* context, JXWord a1) {
  return forward(20, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFHowManyRecords(JXEnvContext* context, JXWord a1) {
  return forward(21, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFImportEnd(JXEnvContext* context) { return forward(22, __LINE__, context); }
JXStatus __stdcall JXTIFImportInit(JXEnvContext* context) { return forward(23, __LINE__, context); }
JXStatus __stdcall JXTIFInit(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(24, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFInitRecord(JXEnvContext* context) { return forward(25, __LINE__, context); }
JXStatus __stdcall JXTIFItemIsRecurring(JXEnvContext* context) { return forward(26, __LINE__, context); }
JXStatus __stdcall JXTIFNextRecord(JXEnvContext* context) { return forward(28, __LINE__, context); }
JXStatus __stdcall JXTIFPriorityToDisplay(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(29, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFPutField(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(30, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFPutFieldEx(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                   JXWord a5) {
  return forward(31, __LINE__, context, a1, a2, a3, a4, a5);
}
JXStatus __stdcall JXTIFPutRecord(JXEnvContext* context) { return forward(32, __LINE__, context); }
JXStatus __stdcall JXTIFReadNextRecord(JXEnvContext* context) { return forward(33, __LINE__, context); }
JXStatus __stdcall JXTIFReadRecord(JXEnvContext* context) { return forward(34, __LINE__, context); }
JXStatus __stdcall JXTIFReadRecordNum(JXEnvContext* context, JXWord a1) {
  return forward(35, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFRecordNum(JXEnvContext* context, JXWord a1) {
  return forward(36, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFRejectOutcome(JXEnvContext* context, JXWord a1) {
  return forward(37, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFRemoveRecord(JXEnvContext* context, JXWord a1) {
  return forward(38, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFReopenFile(JXEnvContext* context) { return forward(39, __LINE__, context); }
JXStatus __stdcall JXTIFSetPositionAboveTopRecord(JXEnvContext* context) {
  return forward(40, __LINE__, context);
}
JXStatus __stdcall JXTIFSetReconcile(JXEnvContext* context, JXWord a1) {
  return forward(41, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFStartNextPhase(JXEnvContext* context, JXWord a1) {
  return forward(42, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFSyncFinishUpAndClose(JXEnvContext* context) { return forward(43, __LINE__, context); }
JXStatus __stdcall JXTIFSyncInit(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(44, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFWipeOutHistory(JXEnvContext* context) { return forward(45, __LINE__, context); }
JXStatus __stdcall JXTIFPutSpecialRecord(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(46, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFFindNextRecord(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(47, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFFormatRepeatPattern(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(48, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFGetField2(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3, JXWord a4,
                                  JXWord a5, JXWord a6) {
  return forward(49, __LINE__, context, a1, a2, a3, a4, a5, a6);
}
JXStatus __stdcall JXTIFLog(JXEnvContext* context, JXWord a1, JXWord a2, JXWord a3) {
  return forward(50, __LINE__, context, a1, a2, a3);
}
JXStatus __stdcall JXTIFSkipRecordSet(JXEnvContext* context, JXWord a1, JXWord a2) {
  return forward(51, __LINE__, context, a1, a2);
}
JXStatus __stdcall JXTIFSyncFinishUpAndCloseButDontCommitNewHistoryFile(JXEnvContext* context, JXWord a1) {
  return forward(52, __LINE__, context, a1);
}
JXStatus __stdcall JXTIFPutTweakedRecord(JXEnvContext* context) { return forward(53, __LINE__, context); }
JXStatus __stdcall JXTIFPrepareToTweakRecord(JXEnvContext* context) { return forward(54, __LINE__, context); }
