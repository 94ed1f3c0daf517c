// CJXField: one mapped field of a translation. It knows its name, type letter, code, map flags
// and kind, and moves its value between the engine's form and the application's through the
// data source's conversions. Its virtual operations keep their slot order; the destructor
// follows them.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_fields.h"
#include "contracts/jx_status.h"
#include "sdk/fields/field_values.h"
#include "sdk/transfer/trans_state.h"

// Kinds, assigned by CJXFA::Build from the map flags and the type letter.
enum JXFieldKind : std::int32_t {
  kJxKindInvalid = 0,
  kJxKindStartDate = 1,
  kJxKindStartTime = 2,
  kJxKindEndDate = 3,
  kJxKindEndTime = 4,
  kJxKindAlarmFlag = 5,
  kJxKindAlarmDate = 6,
  kJxKindAlarmTime = 7,
  kJxKindPlainByLetter = 8,  // handled like kJxKindPlain
  kJxKindTypeP = 9,
  kJxKindCoded = 10,
  kJxKindFlag = 11,
  kJxKindPlain = 12,
  kJxKindAppData = 13,
  kJxKindRepeatBasic = 14,
  kJxKindRepeatExclusions = 15,
  kJxKindRecordId = 16,
  kJxKindUniqueId = 17,
  kJxKindSubType = 18,
  kJxKindDelta = 19,
  kJxKindFirstCustom = 50,  // kinds of a derived class
};

// Where a field's value comes from and goes to.
enum JXFieldSource : std::int32_t {
  kJxSourceOrdinary = 1,  // the data source's GetField and PutField
  kJxSourceInternal = 2,  // an operation of its kind
};

// Value states.
inline constexpr std::int32_t kJxValueNone = -1;
inline constexpr std::int32_t kJxValueRaw = 1;
inline constexpr std::int32_t kJxValueConverted = 2;

// Value kinds of the engine's field reads.
inline constexpr int kJxValueText = 1;
inline constexpr int kJxValueBinary = 3;

// Map flags that the field classes read, beside those of contracts/jx_fields.h.
inline constexpr std::uint32_t kJxFieldListedAnyway = 0x8;       // never counts as unlisted
inline constexpr std::uint32_t kJxFieldInternalMark = 0x200000;  // added to internal fields

// The names of the internal fields (with kJxSubtypeField and kJxDeltaField).
inline constexpr char kJxAppDataField[] = "_appData";
inline constexpr char kJxRepeatBasicField[] = "_repBasic";
inline constexpr char kJxRepeatExclField[] = "_repExcl";
inline constexpr char kJxRecordIdField[] = "_RecordID";
inline constexpr char kJxUniqueIdField[] = "_UniqueID";

class CJXField {
 public:
  CJXField() = default;
  CJXField(const CJXField&) = delete;
  CJXField& operator=(const CJXField&) = delete;

  virtual JXStatus ExportField(JXEnvContext* ctx, JXTransState* st);  // 0
  virtual JXStatus ConvertOut(JXEnvContext* ctx, JXTransState* st);   // 1
  virtual JXStatus ImportField(JXEnvContext* ctx, JXTransState* st);  // 2
  virtual JXStatus ConvertIn(JXEnvContext* ctx, JXTransState* st);    // 3
  virtual JXStatus ReadFromTif(JXEnvContext* ctx, JXTransState* st);  // 4
  virtual JXStatus PutToTif(JXEnvContext* ctx, JXTransState* st, const char* value,
                            std::int32_t length);                                           // 5
  virtual JXStatus PutTifField(JXEnvContext* ctx, const char* value, std::int32_t length);  // 6

  virtual ~CJXField() = default;

  bool IsInternal() const { return (flags & kJxFieldInternal) != 0; }

  std::int32_t fieldIndex = -1;     // the field number in the engine's record layout
  std::int32_t entryIndex = -1;     // of its map entry
  const char* name = "";            // the engine-side name
  const char* externalName = "";    // shown in trace lines
  char type[2] = {kJxTypeText, 0};  // the type letter as a one-character text
  const char* secondText = "";
  std::int32_t maxLength = 0;  // 0 no limit
  std::int32_t code = 0;       // JXFieldCode
  std::uint32_t flags = 0;     // map flags
  std::int32_t kind = kJxKindPlain;
  char engineLetter = 0;  // 0 when the engine does not list the field
  char* value = nullptr;  // normally the state's value buffer
  std::int32_t valueState = kJxValueNone;
  std::int32_t source = kJxSourceOrdinary;
  void* handle = reinterpret_cast<void*>(-1);  // the translator's handle, bound by the glue
  std::uint8_t unlisted = 0;
  std::uint8_t cleansed = 0;  // the automatic cleanser handles this field
  const JXFieldMapEntry* entry = nullptr;

 private:
  JXStatus ImportRepeat(JXEnvContext* ctx, JXTransState* st);
};
