// JXImport: the engine pushes records into the application one step at a time.
//
//   phase 600  ImportStart: first-time set-up, create the translator and open the source (the
//              field map, the engine interface or the intermediate table of the category), let
//              the translator prepare a new data file; the open entry may answer 4023
//   phase 601  ImportNextRecord: one record read, its dates checked, handed to the put-record
//              entry and logged; the end of the records moves the phase to 602. Mode 40 (and
//              the modes that read nothing) goes to 602 at once
//   phase 602  ImportEnd: the close entry, which writes what the translator gathered, the end
//              message, the engine interface or the intermediate file closed
#include <algorithm>
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_map.h"
#include "sdk/fields/field_values.h"
#include "sdk/support/memory.h"
#include "sdk/support/messages.h"

using namespace tess::sdk;
using tess::copyText;
using tess::fixedText;

namespace {

JXStatus tell(JXStatus code) { return JXUTErr(kImportSource, __LINE__, code, code); }

int endMessage(const JXEnvContext& c) {
  if (c.sessionMode != 0) return c.transferMode == kJxTransferImport30 ? 4562 : 4563;
  return 4507;
}

bool readsNoRecords(const JXEnvContext& c) {
  return (c.transferMode == kJxTransferImport30 && (c.optionFlags & kJxOptionNoSanitising)) ||
         c.transferMode == kJxTransferImport40 || (c.moreFlags & kJxMoreImportReadsNothing);
}

// 1 when no file matches the path or the file is empty, else 0.
int IsFileMissingOrEmpty(const char* path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  ::FindClose(search);
  return found.nFileSizeHigh == 0 && found.nFileSizeLow == 0 ? 1 : 0;
}

bool newFile(const JXEnvContext& c) { return c.existingFile == 0 || (c.runFlags & kJxRunDataFileEmpty); }

JXStatus openSource(JXEnvContext* context) {
  if (!context->callbacks.putRecord)
    return JXUTErr(kImportSource, __LINE__, kJxNoPutCallback, kJxNoPutCallback);
  if (const JXStatus loaded = JXLoadFieldMap(context); loaded != kJxOk) return tell(loaded);
  if (engineMode(*context)) {
    if (const JXStatus opened = JXTIFImportInit(context); opened != kJxOk) return tell(opened);
    if (!(context->moreFlags & kJxMoreImportReadsNothing)) {
      std::int32_t count = 0;
      if (const JXStatus counted = JXTIFHowManyRecords(context, reinterpret_cast<JXWord>(&count));
          counted != kJxOk)
        return tell(counted);
      JXNotifyCount(context, static_cast<std::uint32_t>(count));
      if (count == 0 && context->sessionMode == 0) return kJxNoSourceRecords;
    }
  } else {
    const std::string path(fixedText(context->intermediatePath));
    std::int16_t tables = 0;
    JXIFHandle* file = intermediateFile(context);
    if (JXIFOpen(file, 0, path.c_str(), kJxIfRead, 0, &tables) != kJxOk)
      return JXUTErrS(kImportSource, __LINE__, path.c_str(), kJxCannotOpenIntermediate);
    const std::string name = std::to_string(context->category);
    JXIFTable* table = JXIFFindTable(file, name.c_str());
    if (!table) return JXUTErrS(kImportSource, __LINE__, name.c_str(), kJxCannotOpenIntermediate);
    context->intermediateTable = table;
    const int count = JXIFTableCount(file, table);
    JXNotifyCount(context, static_cast<std::uint32_t>(std::max(count, 0)));
    if (count <= 0) return kJxNoSourceRecords;
    if (allocateRecordBuffer(context) != kJxOk) return tell(kJxNoMemory);
  }
  if (allocateValueBuffer(context) != kJxOk) return tell(kJxNoMemory);
  if (IsFileMissingOrEmpty(std::string(fixedText(context->dataFile)).c_str()))
    context->runFlags |= kJxRunDataFileEmpty;
  if (newFile(*context))
    if (const JXCallback prepare = context->callbacks.prepareFile)
      if (const JXStatus prepared = callEntry(context, prepare); prepared != kJxOk) return prepared;
  return kJxOk;
}

JXStatus startMessage(JXEnvContext* context) {
  int message = 0;
  if (context->sessionMode != 0) {
    if (context->transferMode == kJxTransferImport30) return kJxOk;
    message = 4561;
  } else {
    message = newFile(*context) ? 4501 : 4500;
  }
  const std::string first(fixedText(context->firstAppName)), second(fixedText(context->secondAppName));
  const JXStatus logged =
      JXLogAppend(context, context->messageModule, message, first.c_str(), second.c_str());
  return logged == kJxOk ? kJxOk : JXUTErr(kImportSource, __LINE__, message, logged);
}

JXStatus importStart(JXEnvContext* context) {
  if (!context->importStarted) {
    if (const JXStatus setUp = setUpRun(context, false); setUp != kJxOk) return setUp;
    context->importStarted = 1;
    context->translatorCreated = 0;
    context->sourceOpened = 0;
  }
  if (!context->translatorCreated) {
    if (const JXStatus created = callCreate(context); created != kJxOk) return tell(created);
    context->sourceOpened = 1;
    if (const JXStatus opened = openSource(context); opened != kJxOk) return opened;
    context->translatorCreated = 1;
  }
  if (const JXCallback open = context->callbacks.open) {
    const JXStatus opened = callEntry(context, open);
    if (opened == kJxCannotStartApplication) {
      dropOpenedSource(context);
      context->translatorCreated = 0;
      return opened;
    }
    if (opened != kJxOk) return tell(opened);
  }
  JXNotifyWriteStart(context, context->expectedRecords);
  return context->sessionLogOn ? startMessage(context) : kJxOk;
}

// Reads the next intermediate record, growing the record buffer while the record does not fit.
JXStatus readIntermediate(JXEnvContext* context) {
  JXIFHandle* file = intermediateFile(context);
  auto* table = static_cast<JXIFTable*>(context->intermediateTable);
  for (;;) {
    const std::int32_t size = static_cast<std::uint16_t>(context->recordBufferSize);
    const JXStatus read = JXIFReadRecord(file, table, context->recordBuffer, size);
    if (read == kJxIfEndOfTable) return kJxEndOfFile;
    if (read == kJxOk) return kJxOk;
    if (read != kJxIfBufferTooSmall) return JXUTErr(kImportSource, __LINE__, read, kJxCannotOpenIntermediate);
    const std::int32_t grown = size + kJxRecordBufferStep;
    if (grown > kJxMaxRecordBuffer) return JXUTErrL(kImportSource, __LINE__, size, kJxRecordTooLarge);
    HGLOBAL memory = context->recordBufferMemory;
    auto* bigger =
        static_cast<char*>(JXMemReAlloc(static_cast<std::uint32_t>(grown), &memory, context->recordBuffer));
    context->recordBufferMemory = memory;
    context->recordBuffer = bigger;
    context->recordBufferSize = static_cast<std::uint16_t>(bigger ? grown : 0);
    if (!bigger) return tell(kJxNoMemory);
  }
}

JXStatus readRecord(JXEnvContext* context) {
  context->recordKey[0] = '\0';
  context->recordWarningCount = 0;
  std::memset(context->warnings, 0, sizeof context->warnings);
  JXStatus read = kJxOk;
  if (engineMode(*context)) {
    read = JXTIFReadNextRecord(context);
    if (read == kJxEngineNoMoreRecords) read = kJxEndOfFile;
  } else {
    read = readIntermediate(context);
  }
  if (read != kJxEndOfFile) {
    ++context->progressCounter;
    ++context->recordsProcessed;
  }
  return read;
}

// The key text from the target key field when the translator left none.
JXStatus readTargetKey(JXEnvContext* context) {
  if (context->recordKey[0] != '\0' || context->map.targetKeyField == -1) return kJxOk;
  const std::string name = fieldListName(*context, context->map.targetKeyField);
  char key[kKeyTextSize] = {};
  std::int32_t size = sizeof key;
  if (context->transferMode == kJxTransferIntermediate)
    JXFldGet(context, name.c_str(), key, &size);
  else if (context->transferMode == kJxTransferImport30)
    JXFldGetValue(context, name.c_str(), key, &size);
  else
    return JXUTErrL(kImportSource, __LINE__, context->transferMode, kJxFieldListInconsistent);
  copyText(context->recordKey,
           std::string_view(key, static_cast<std::size_t>(std::clamp(size, 0, kKeyTextSize - 1))));
  return kJxOk;
}

JXStatus nextRecord(JXEnvContext* context) {
  const JXStatus read = readRecord(context);
  if (read != kJxOk) return read;
  bool outside = false;
  if (context->category == kCategoryAppointments && context->recordAction != kJxActionSkip)
    if (const JXStatus checked = importCheckRange(context, &outside); checked != kJxOk) return checked;
  JXStatus flags = 0;
  if (outside) {
    context->recordAction = kJxActionRange;
  } else {
    context->recordAction = kJxActionAdd;
    const JXCallback putRecord = context->callbacks.putRecord;
    if (!putRecord) return JXUTErr(kImportSource, __LINE__, kJxNoPutCallback, kJxNoPutCallback);
    const JXStatus put = callEntry(context, putRecord);
    if (!isSoftFlags(put)) return put;
    flags = put;
  }
  if (const JXStatus key = readTargetKey(context); key != kJxOk) return key;
  if (!(flags & kJxFlagNoMeter)) JXNotifyRecord(context);
  if (!(flags & kJxFlagNoLog) && context->sessionLogOn)
    if (const JXStatus logged = logRecordLine(context, false); logged != kJxOk) return logged;
  return kJxOk;
}

JXStatus importEnd(JXEnvContext* context) {
  if (!context->importStarted) return kJxOk;
  const HMODULE messages = hookSetUpText(context);

  JXStatus result = kJxOk;
  if (const JXCallback close = context->callbacks.close) {
    if (engineMode(*context)) {
      context->recordsProcessed = 0;
      if (context->engineInterfaceOpen) context->importChanges = 0;
    }
    result = callEntry(context, close);
  }
  removeEnvironmentProperty(context);
  const JXStatus logged = logRecordCount(context, messages, endMessage(*context));
  if (logged != kJxOk && result == kJxOk) result = logged;
  if (!engineMode(*context)) {
    closeIntermediateFile(context);
  } else if (context->engineInterfaceOpen) {
    const JXStatus ended = JXTIFImportEnd(context);
    if (ended != kJxOk && result == kJxOk) result = tell(ended);
  }
  context->importStarted = 0;
  const JXStatus reported = context->translatorResult;
  const bool listMap = context->sessionMode == 0 || context->transferMode == kJxTransferImport40 ||
                       (reported != 0 && reported != kJxNoSourceRecords);
  if (!(context->optionFlags & kWarningsOnly) && listMap && context->sessionLogOn)
    JXLogFieldMap(context, context->sessionLogFile);
  JXFreeFieldMap(context);
  freeValueBuffer(context);
  JXNotifyFinish(context);
  return result;
}

}  // namespace

extern "C" JXStatus __stdcall JXImport(JXEnvContext* context) {
  static constexpr PhaseSteps kSteps{kImportSource, importStart, nextRecord, importEnd, readsNoRecords};
  return stepPhase(context, kSteps);
}
