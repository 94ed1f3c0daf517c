// JXExport: the engine pulls the application's records out one step at a time.
//
//   phase 600  ExportStart: first-time set-up, create the translator and open the source (the
//              field map, the engine interface or a new intermediate file, the user filter);
//              the open entry may answer 4023 "not yet", and phase 600 comes again later
//   phase 601  ExportNextRecord: one record from the get-record entry, checked, logged and
//              written; the end of the records moves the phase to 602
//   phase 602  ExportFinish: the close entry, the end message, the engine interface or the
//              intermediate file closed, everything the run held freed
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_map.h"
#include "sdk/fields/field_values.h"
#include "sdk/filter/user_filter.h"
#include "sdk/support/messages.h"

using namespace tess::sdk;
using tess::fixedText;
using tess::formatText;

namespace {

constexpr std::int32_t kLogCategory = 75;
constexpr std::int32_t kLogRecordStart = 1;
constexpr std::int32_t kEnginePhaseExport = 36;
constexpr int kLogLineSize = 256;
constexpr int kSubtypeTextSize = 8;

int startMessage(const JXEnvContext& c) {
  const bool mode10 = c.transferMode == kJxTransferExport10;
  if (c.sessionMode != 0) return mode10 ? 4556 : 4557;
  return mode10 ? 4544 : 4508;
}

int endMessage(const JXEnvContext& c) {
  const bool mode10 = c.transferMode == kJxTransferExport10;
  if (c.sessionMode != 0) return mode10 ? 4558 : 4559;
  return mode10 ? 4507 : 4509;
}

JXStatus openSource(JXEnvContext* context) {
  const JXCallback getRecord = context->callbacks.getRecord;
  if (!getRecord) return JXUTErr(kExportSource, __LINE__, kJxNoGetCallback, kJxNoGetCallback);
  if (const JXStatus loaded = JXLoadFieldMap(context); loaded != kJxOk)
    return JXUTErr(kExportSource, __LINE__, loaded, loaded);
  if (engineMode(*context)) {
    if (const JXStatus opened = JXTIFExportInit(context); opened != kJxOk)
      return JXUTErr(kExportSource, __LINE__, opened, opened);
  } else {
    const std::string path(fixedText(context->intermediatePath));
    std::int16_t tables = 1;
    if (const JXStatus created =
            JXIFOpen(intermediateFile(context), 0, path.c_str(), kJxIfCreate, 0, &tables);
        created != kJxOk)
      return JXUTErrSL(kExportSource, __LINE__, path.c_str(), created, kJxCannotOpenIntermediate);
  }
  if (allocateValueBuffer(context) != kJxOk)
    return JXUTErr(kExportSource, __LINE__, kJxNoMemory, kJxNoMemory);
  if (context->userFilterId != -1) {
    if (const JXStatus filter = JXFilterInit(context); filter != kJxOk) return filter;
    context->userFilterState = 0;
  }
  if (!engineMode(*context)) {
    if (allocateRecordBuffer(context) != kJxOk)
      return JXUTErr(kExportSource, __LINE__, kJxNoMemory, kJxNoMemory);
    if (const JXStatus declared = JXIFDeclareFields(context); declared != kJxOk) return declared;
  }
  return kJxOk;
}

JXStatus exportStart(JXEnvContext* context) {
  if (!context->exportStarted) {
    if (const JXStatus setUp = setUpRun(context, true); setUp != kJxOk) return setUp;
    context->exportStarted = 1;
    context->translatorCreated = 0;
    context->sourceOpened = 0;
  }
  if (!context->translatorCreated) {
    if (const JXStatus created = callCreate(context); created != kJxOk)
      return JXUTErr(kExportSource, __LINE__, created, created);
    context->sourceOpened = 1;
    if (const JXStatus opened = openSource(context); opened != kJxOk) return opened;
    context->translatorCreated = 1;
  }
  if (const JXCallback open = context->callbacks.open) {
    const JXStatus opened = callEntry(context, open);
    if (opened == kJxCannotStartApplication) {
      if (context->sourceOpened && context->intermediateTable) closeIntermediateTable(context);
      dropOpenedSource(context);
      JXFilterFree(context);
      context->translatorCreated = 0;
      return opened;
    }
    if (opened != kJxOk) return JXUTErr(kExportSource, __LINE__, opened, opened);
  }
  if (context->transferMode == kJxTransferExport20 &&
      JXTIFStartNextPhase(context, kEnginePhaseExport) != kJxOk)
    return JXUTErr(kExportSource, __LINE__, kEnginePhaseExport, kJxExportPhaseFailed);
  if (context->userFilterState != 0 && context->translatorFilters != 0) return kJxForcingSlowSync;
  JXNotifyReadStart(context, context->expectedRecords);
  if (context->sessionLogOn) {
    const int message = startMessage(*context);
    const std::string first(fixedText(context->firstAppName)), second(fixedText(context->secondAppName));
    if (const JXStatus logged =
            JXLogAppend(context, context->messageModule, message, first.c_str(), second.c_str());
        logged != kJxOk)
      return JXUTErr(kExportSource, __LINE__, message, logged);
  }
  if (context->category == kCategoryAppointments) {
    const std::string field = fieldListName(*context, context->map.dateRangeField);
    if (!field.empty()) context->dateRangeType[0] = fieldType(context, field);
  }
  return kJxOk;
}

// Starts an empty record: in mode 0 the intermediate record with the run's _subType, in the
// engine modes through the engine.
JXStatus beginRecord(JXEnvContext* context) {
  if (!engineMode(*context)) {
    const JXStatus reset =
        JXIFResetRecord(intermediateFile(context), static_cast<JXIFTable*>(context->intermediateTable),
                        context->recordBuffer, static_cast<std::uint16_t>(context->recordBufferSize));
    if (reset != kJxOk) return JXUTErr(kExportSource, __LINE__, reset, JXMapInterfaceError(reset));
    if (context->version >= kJxContextVersionSubtype && !(context->optionFlags & kJxOptionNoSubtypeField)) {
      char subtype[kSubtypeTextSize] = {};
      formatText(subtype, "%d", static_cast<int>(context->subtype));
      if (JXFldPut(context, kJxSubtypeField, subtype, static_cast<std::int32_t>(std::strlen(subtype))) !=
          kJxOk)
        return JXUTErrS(kExportSource, __LINE__, kJxSubtypeField, kJxFieldListInconsistent);
    }
    return kJxOk;
  }
  char line[kLogLineSize] = {};
  formatText(line, "\r\n --------  %s starting assembly of a_record_for_export_to_TIF",
             std::string(fixedText(context->exportingAppShortName)).c_str());
  JXTIFLog(context, kLogCategory, kLogRecordStart, reinterpret_cast<JXWord>(line));
  return JXTIFInitRecord(context);
}

JXStatus putRecord(JXEnvContext* context) {
  if (engineMode(*context)) {
    const JXStatus put = JXTIFPutRecord(context);
    return put == kJxOk || put == kJxEngineRecordStored ? kJxOk : JXUTErr(kExportSource, __LINE__, put, put);
  }
  const JXStatus written =
      JXIFWriteRecord(intermediateFile(context), static_cast<JXIFTable*>(context->intermediateTable),
                      context->recordBuffer, static_cast<std::uint16_t>(context->recordBufferSize));
  return written == kJxOk ? kJxOk : JXUTErr(kExportSource, __LINE__, written, JXMapInterfaceError(written));
}

// One record: the soft flags it ended with in *flags (4006 at the end of the records).
JXStatus assembleRecord(JXEnvContext* context, JXStatus* flags) {
  *flags = 0;
  context->recordAction = kJxActionRead;
  context->recordWarningCount = 0;
  context->recordKey[0] = '\0';
  std::memset(context->warnings, 0, sizeof context->warnings);
  if (const JXStatus begun = beginRecord(context); begun != kJxOk) return begun;

  const JXCallback getRecord = context->callbacks.getRecord;
  if (!getRecord) return JXUTErr(kExportSource, __LINE__, kJxNoGetCallback, kJxNoGetCallback);
  const JXStatus got = callEntry(context, getRecord);
  if (got == kJxEndOfFile) {
    *flags = kJxEndOfFile;
    context->phase = kJxPhaseFinish;
    return kJxOk;
  }
  ++context->progressCounter;
  ++context->recordsProcessed;
  if (!isSoftFlags(got)) return got;
  *flags = got;

  const JXStatus checked = exportCheckRecord(context, *flags);
  if (!isSoftFlags(checked)) return checked;
  *flags = checked;
  readKeyText(context, context->map.sourceKeyField);
  if (!(*flags & kJxFlagNoMeter)) JXNotifyRecord(context);
  if (context->recordAction == kJxActionSkip) --context->recordsProcessed;
  if (context->sessionLogOn && !(*flags & kJxFlagNoLog))
    if (const JXStatus logged = logRecordLine(context, true); logged != kJxOk) return logged;
  if (!(*flags & kJxFlagNoWrite)) return putRecord(context);
  return kJxOk;
}

JXStatus nextRecord(JXEnvContext* context) {
  JXStatus flags = 0;
  const JXStatus result = assembleRecord(context, &flags);
  if (engineMode(*context)) logExportedRecord(context, result, flags);
  return result;
}

JXStatus exportFinish(JXEnvContext* context) {
  if (!context->exportStarted) return kJxOk;
  if (!engineMode(*context)) {
    const std::int32_t earliest = context->earliestDate, latest = context->latestDate;
    const std::int32_t start = context->rangeStart, end = context->rangeEnd;
    if (start == 0 || start < earliest) context->rangeStart = earliest;
    if (end == 0 || (latest != 0 && latest < end)) context->rangeEnd = latest;
  }
  const HMODULE messages = hookSetUpText(context);

  JXStatus result = kJxOk;
  if (const JXCallback close = context->callbacks.close) result = callEntry(context, close);
  const JXStatus logged = logRecordCount(context, messages, endMessage(*context));
  if (logged != kJxOk && result == kJxOk) result = logged;
  if (!engineMode(*context)) {
    closeIntermediateFile(context);
  } else if (context->engineInterfaceOpen) {
    const JXStatus ended = JXTIFExportEnd(context);
    if (ended != kJxOk && result == kJxOk) result = JXUTErr(kExportSource, __LINE__, ended, ended);
  }
  removeEnvironmentProperty(context);
  context->exportStarted = 0;
  const JXStatus reported = context->translatorResult;
  if (reported != 0 && (!engineMode(*context) || reported != kJxNoSourceRecords) && context->sessionLogOn)
    JXLogFieldMap(context, context->sessionLogFile);
  JXFreeFieldMap(context);
  freeValueBuffer(context);
  JXFilterFree(context);
  JXNotifyFinish(context);
  return result;
}

}  // namespace

extern "C" JXStatus __stdcall JXExport(JXEnvContext* context) {
  static constexpr PhaseSteps kSteps{kExportSource, exportStart, nextRecord, exportFinish, nullptr};
  return stepPhase(context, kSteps);
}
