// Steps that the export and import drivers share: the first-time set-up of a run, the call of
// the translator layer's entries, the record checks, the record's session-log line and the
// intermediate file of the run.
#pragma once

#include <cstdint>
#include <string>

#include "contracts/jx_context.h"
#include "sdk/fields/intermediate_file.h"

namespace tess::sdk {

inline constexpr char kExportSource[] = "EXPORT";
inline constexpr char kImportSource[] = "IMPORT";
inline constexpr std::int16_t kCategoryAppointments = 0;
inline constexpr std::int16_t kCategoryToDos = 4;
inline constexpr std::int16_t kCutOffOn = 1;
inline constexpr int kSetUpText = 4529;
inline constexpr int kKeyTextSize = 80;
inline constexpr std::int32_t kValueBufferSize = 512;
inline constexpr std::uint32_t kWarningsOnly = kJxOptionWarningsOnly1 | kJxOptionWarningsOnly2;

inline bool engineMode(const JXEnvContext& context) {
  return context.transferMode != kJxTransferIntermediate;
}
inline bool isSoftFlags(JXStatus status) { return status >= 0 && status <= kJxLastSoftFlag; }

// The first-time set-up of an export (`exporting`) or an import. 0 or 4003.
JXStatus setUpRun(JXEnvContext* context, bool exporting);

// Takes the context off the engine window again.
void removeEnvironmentProperty(JXEnvContext* context);

// Calls the create function, or an entry of the callback table, with the context's translator
// handle (copied out of the packed context and back, so that the callee gets an aligned one).
JXStatus callCreate(JXEnvContext* context);
JXStatus callEntry(JXEnvContext* context, JXCallback entry);

// The 512-byte field value buffer of a run: 0 or 4003; and freeing it (its size becomes 0).
JXStatus allocateValueBuffer(JXEnvContext* context);
void freeValueBuffer(JXEnvContext* context);

// Drops the field map and the field value buffer that opening the source made, when the
// application is not ready yet (4023): the next phase 600 opens the source again.
void dropOpenedSource(JXEnvContext* context);

// The intermediate file of the run, and the record buffer of mode 0.
JXIFHandle* intermediateFile(JXEnvContext* context);
JXStatus allocateRecordBuffer(JXEnvContext* context);
// Closes the table and the file, keeping the handle for a later phase 600; or everything.
void closeIntermediateTable(JXEnvContext* context);
void closeIntermediateFile(JXEnvContext* context);

// The name of entry `index` of the context field list, or empty.
std::string fieldListName(const JXEnvContext& context, std::int16_t index);
// A field's type letter, from the engine's field-map record or the run's map; 0 when unknown.
char fieldType(JXEnvContext* context, const std::string& name);

// The key text of the current record from a key field, unless it already has one.
void readKeyText(JXEnvContext* context, std::int16_t keyField);

// The export's record checks (deleted marker, subtype filter, appointment dates, user filter):
// the soft flags, or an error.
JXStatus exportCheckRecord(JXEnvContext* context, JXStatus flags);
// Whether an appointment to import lies outside the run's dates: 0 or an error.
JXStatus importCheckRange(JXEnvContext* context, bool* outside);

// The session-log line of the current record and its warnings.
JXStatus logRecordLine(JXEnvContext* context, bool exporting);

// The engine log's line after a record of an export.
void logExportedRecord(JXEnvContext* context, JXStatus result, JXStatus flags);

// What an export or an import does in each phase. The engine calls the driver once a step: the
// start, then once a record until `record` gives kJxEndOfFile, then the finish; each step ends
// with a yield to the engine, but for a run that `readsNothing` names, which skips its records.
struct PhaseSteps {
  const char* source;  // the driver's name in error reports
  JXStatus (*start)(JXEnvContext*);
  JXStatus (*record)(JXEnvContext*);
  JXStatus (*finish)(JXEnvContext*);
  bool (*readsNothing)(const JXEnvContext&);  // may be null
};

// At the finish of a run: hands the engine's log hook the set-up text, and gives the message
// module it came from.
HMODULE hookSetUpText(JXEnvContext* context);
// The session log's closing line: message `number` with the count of records processed; kJxOk
// when the session log is off.
JXStatus logRecordCount(JXEnvContext* context, HMODULE messages, int number);

// Takes the context's phase one step on; sets the option folder first when the context names one.
JXStatus stepPhase(JXEnvContext* context, const PhaseSteps& steps);

}  // namespace tess::sdk
