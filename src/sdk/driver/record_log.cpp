// The lines a record leaves: one in the session log with its warnings, and in the engine modes
// one in the engine's log after each exported record.
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/conversion.h"
#include "sdk/fields/field_values.h"
#include "sdk/filter/user_filter.h"
#include "sdk/support/context_format.h"
#include "sdk/support/dates.h"
#include "sdk/support/messages.h"

namespace tess::sdk {
namespace {

constexpr int kNoMessage = 0;
constexpr int kEmptyKeyText = 5047;
constexpr std::size_t kShortKey = 2;
constexpr std::int32_t kLogCategory = 75;
constexpr std::int32_t kLogRecordEnd = 2;
constexpr int kLogLineSize = 512;
constexpr int kFieldNameSize = 31;

struct ActionRow {
  JXRecordAction action;
  const char* word;
  int exportMessage;
  int importMessage;
};

constexpr ActionRow kActions[] = {
    {kJxActionAdd, "ADD", 4502, 4502},
    {kJxActionFan, "FAN", 4503, 4503},
    {kJxActionIgnore, "IGNORE", 4504, 4504},
    {kJxActionRead, "READ", 4505, 4505},
    {kJxActionReplace, "REPLACE", 4506, 4506},
    {kJxActionSkip, "SKIP", kNoMessage, 4514},
    {kJxActionUpdate, "UPDATE", 4515, 4515},
    {kJxActionFilter, "FILTER", 4518, 4518},
    {kJxActionRange, "RANGE", 4525, 4525},
    {kJxActionDelete, "DELETE", 4535, 4535},
    {kJxActionLoaded, "LOADED", kNoMessage, 4505},
};

// An action without a message of its own is logged as a read record.
constexpr int kOtherActionMessage = 4505;

const ActionRow* rowOf(JXRecordAction action) {
  for (const auto& row : kActions)
    if (row.action == action) return &row;
  return nullptr;
}

struct FlagsRow {
  JXStatus flags;
  const char* word;
};

constexpr FlagsRow kFlagWords[] = {
    {0, ""},
    {1, "SKIP_WRITE - "},
    {2, "SKIP_METER - "},
    {4, "  SKIP_LOG - "},
    {6, " SKIP_SHOW - "},
    {7, "  SKIP_ALL - "},
};

bool changesApplication(JXRecordAction action) {
  return action == kJxActionAdd || action == kJxActionFan || action == kJxActionReplace ||
         action == kJxActionUpdate || action == kJxActionDelete;
}

// The key text as the log shows it: a date or time key in the display format, its first line
// only, or a stand-in text when there is none.
std::string keyForLog(JXEnvContext* context, std::int16_t keyField) {
  std::string key(fixedText(context->recordKey));
  const char type = fieldType(context, fieldListName(*context, keyField));
  const JXDateTimeFormat format = contextFormat(*context);
  char formatted[kJxFormattedSize] = {};
  if (type == kJxTypeDate && !key.empty())
    key = JXFormatDayNum(&format, JXDateTextToDayNum(key.c_str()), formatted);
  if (type == kJxTypeTime && !key.empty())
    key = JXFormatSeconds(&format, JXTimeTextToSeconds(key.c_str()), formatted);
  if (key.empty()) {
    char text[kKeyTextSize] = {};
    HMODULE messages = context->messageModule;
    JXLoadMsg(&messages, kEmptyKeyText, text, sizeof text);
    return text;
  }
  const std::string lineBreak(fixedText(context->lineBreak));
  if (!lineBreak.empty()) key = key.substr(0, key.find(lineBreak));
  key = key.substr(0, key.find(kJxLineBreakMark));
  if ((context->moreFlags & kJxMoreShortKeyText) && key.size() > kShortKey)
    key = key.substr(0, kShortKey) + "...";
  return key;
}

}  // namespace

JXStatus logRecordLine(JXEnvContext* context, bool exporting) {
  const char* source = exporting ? kExportSource : kImportSource;
  const JXRecordAction action = context->recordAction;
  const ActionRow* row = rowOf(action);
  int message = row ? (exporting ? row->exportMessage : row->importMessage) : kOtherActionMessage;
  const std::int16_t warnings = context->recordWarningCount;
  if (exporting) {
    if (action == kJxActionSkip) return kJxOk;
    if (message == kNoMessage) message = kOtherActionMessage;
    if (action == kJxActionFilter) ++context->droppedByFilter;
    if (action == kJxActionRange) ++context->droppedByRange;
  } else {
    if (action == kJxActionLoaded && warnings <= 0) return kJxOk;
    if (changesApplication(action)) ++context->importChanges;
  }

  const std::string key =
      keyForLog(context, exporting ? context->map.sourceKeyField : context->map.targetKeyField);
  const bool quiet = exporting && (context->optionFlags & kWarningsOnly) && warnings <= 0;
  const HMODULE messages = context->messageModule;
  if (!quiet) {
    const JXStatus logged = JXLogAppend(context, messages, message, key.c_str(), nullptr);
    if (logged != kJxOk) return JXUTErr(source, __LINE__, message, logged);
  }
  for (std::int16_t i = 0; i < warnings && i < 10; ++i) {
    const JXRecordWarning warning = context->warnings[i];
    char name[kFieldNameSize] = {};
    if (JXFldExtName(context, warning.field, name, sizeof name) != 0 || name[0] == '\0')
      copyText(name, fixedText(warning.field));
    if (JXLogAppend(context, messages, warning.message, name, nullptr) != kJxOk)
      return JXUTErr(source, __LINE__, warning.message, kJxCannotAppendLog);
  }
  return kJxOk;
}

void logExportedRecord(JXEnvContext* context, JXStatus result, JXStatus flags) {
  const JXRecordAction action = context->recordAction;
  std::string first;
  if (!isSoftFlags(result))
    first = "\r\n --------  ABNORMAL ERROR";
  else if (flags == kJxEndOfFile)
    first = "\r\n --------  END OF FILE";
  else if (!(flags == 0 && (action == kJxActionRead || action == kJxActionLoaded)))
    first = std::string("\r\n --------  ") + JXFlagsWord(flags) + JXActionWord(action);
  char line[kLogLineSize] = {};
  formatText(line,
             "%s\r\n --------  %s finished processing  a_record_for_export_to_TIF, rc=%d, nRc=%d, action=%d",
             first.c_str(), std::string(fixedText(context->exportingAppShortName)).c_str(), result, flags,
             static_cast<int>(action));
  JXTIFLog(context, kLogCategory, kLogRecordEnd, reinterpret_cast<JXWord>(line));
}

}  // namespace tess::sdk

const char* JXActionWord(JXRecordAction action) {
  const auto* row = tess::sdk::rowOf(action);
  return row ? row->word : "ACT_???";
}

const char* JXFlagsWord(JXStatus flags) {
  for (const auto& row : tess::sdk::kFlagWords)
    if (row.flags == flags) return row.word;
  return "  SKIP_??? - ";
}
