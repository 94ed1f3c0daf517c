// CJXTrans: the transfer driver of one translation. It moves the records of a data source to
// and from the engine through the engine's translator interface and the field library, and owns
// the translation's trace lines and the optional record chooser. Its virtual operations keep
// their slot order; the destructor follows them.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "sdk/transfer/trans_state.h"

class CJXField;

// The engine phases the driver starts.
inline constexpr std::int32_t kJxEnginePhaseSanitise = 32;
inline constexpr std::int32_t kJxEnginePhaseExport = 36;
inline constexpr std::int32_t kJxEnginePhaseFanOut = 51;
inline constexpr std::int32_t kJxEnginePhaseAfterFanOut = 52;

// Outcome bits of an engine record, in the order they are tested.
inline constexpr std::uint32_t kJxOutcomeAdd = 0x2;
inline constexpr std::uint32_t kJxOutcomeChange = 0x10;
inline constexpr std::uint32_t kJxOutcomeReplace = 0x8;
inline constexpr std::uint32_t kJxOutcomeDelete = 0x4;
inline constexpr std::uint32_t kJxOutcomeAcknowledge = 0x200;
inline constexpr std::uint32_t kJxOutcomeLocate = 0x1;

// Transfer kinds of Begin.
inline constexpr std::int16_t kJxCallImport = 0;
inline constexpr std::int16_t kJxCallExport = 1;

// Answers of the record chooser.
inline constexpr JXStatus kJxChooserCancel = 2;

class CJXTrans {
 public:
  CJXTrans() = default;
  CJXTrans(const CJXTrans&) = delete;
  CJXTrans& operator=(const CJXTrans&) = delete;

  virtual JXStatus Init(JXEnvContext* ctx);                                     // 0
  virtual JXStatus Begin(JXEnvContext* ctx);                                    // 1
  virtual JXStatus ExportRecord(JXEnvContext* ctx);                             // 2
  virtual JXStatus ImportRecord(JXEnvContext* ctx);                             // 3
  virtual JXStatus PutRecord(JXEnvContext* ctx, JXRepeatRule* holder);          // 4
  virtual JXStatus End(JXEnvContext* ctx);                                      // 5
  virtual JXStatus PrepareFile(JXEnvContext* ctx);                              // 6
  virtual JXStatus CreateTif(JXEnvContext* ctx);                                // 7
  virtual JXStatus Preload(JXEnvContext* ctx);                                  // 8
  virtual JXStatus WriteApplicationRecords(JXEnvContext* ctx);                  // 9
  virtual JXStatus ProcessOutcome(JXEnvContext* ctx);                           // 10
  virtual JXStatus WriteFannedRecord(JXEnvContext* ctx, JXRepeatRule* holder);  // 11
  virtual JXStatus OpenData(JXEnvContext* ctx, JXTransState* st, int mode);     // 12
  virtual JXStatus FanOutRecurring(JXEnvContext* ctx);                          // 13
  virtual JXStatus SanitizeRecords(JXEnvContext* ctx);                          // 14
  virtual JXStatus SanitizeRecord(JXEnvContext* ctx);                           // 15

  virtual ~CJXTrans();

  // Trace lines go to the session log with option flag 0x10 (at most 200 characters of text).
  static void TraceLine(JXEnvContext* ctx, const char* text);
  static void TraceLines(JXEnvContext* ctx, const char* first, const char* second);
  // The trace line of one field into `out` (at least 201 bytes); empty without tracing.
  static void FormatFieldTrace(JXEnvContext* ctx, char* out, const CJXField* field, const char* value);
  static void TraceField(JXEnvContext* ctx, const CJXField* field, const char* value);
  // Runs jxchoose.dll from the engine folder: 0 or 1 go on, 2 cancels.
  static JXStatus RunRecordChooser(JXEnvContext* ctx);

  std::uint8_t groupFlag = 1;  // a record group must be begun before the next read
  JXTransState* state = nullptr;
  std::uint8_t prepared = 0;  // PrepareFile ran

 private:
  JXStatus BeginExport(JXEnvContext* ctx, JXTransState* st);
  JXStatus BeginImport(JXEnvContext* ctx, JXTransState* st);
  JXStatus AllocateBuffers(JXTransState* st);
  JXStatus PutRepeatFields(JXEnvContext* ctx, JXTransState* st, JXRepeatRule* holder);
  JXStatus PutCleansedFields(JXEnvContext* ctx, JXTransState* st);
};
