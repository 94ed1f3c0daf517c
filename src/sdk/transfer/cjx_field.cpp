// One field's way between the engine's form and the application's: out through the data
// source's GetField and conversions towards the engine, in from the engine through the
// conversions and the data source's PutField.

#include "sdk/transfer/cjx_field.h"

#include <algorithm>
#include <cstring>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_values.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/dates.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/transfer_status.h"

namespace {

// Moves one field's value between the data source and the engine, using the shared buffers of
// JXTransState. On export, GetField fills st->pValue, ConvertOut converts it or fetches an
// internal value, and the result goes to PutToTif unless nPutMode holds it back. On import, the
// caller loads st->pValue first, ConvertIn converts it or hands an internal value to its own
// operation, and ordinary fields then go to PutField. ReadFromTif reads a field from the engine
// into the same buffer, growing it as needed. Since the buffers are shared, a value lasts only
// until the next field uses them.
constexpr char kSource[] = "CJXFIELD";
constexpr char kUncleansedMark[] = " uncleansed";
constexpr std::size_t kRecordKeyChars = 79;

bool isDateKind(std::int32_t kind) {
  return kind == kJxKindStartDate || kind == kJxKindEndDate || kind == kJxKindAlarmDate;
}
bool isTimeKind(std::int32_t kind) {
  return kind == kJxKindStartTime || kind == kJxKindEndTime || kind == kJxKindAlarmTime;
}

void copyRecordKey(JXEnvContext* ctx, const char* text) {
  // The key buffer must hold 80 bytes: 79 characters and the terminating zero.
  std::span<char> key(ctx->recordKey, kRecordKeyChars + 1);
  tess::copyText(key, text ? text : "");
}

// The conversion that a plain field takes by its letter; null for letters left unchanged.
using Conversion = const char* (CJXData::*)(const char*, char*);
Conversion byLetter(char letter, bool out) {
  switch (letter) {
    case kJxTypeBoolean:
      return out ? &CJXData::ExportBoolean : &CJXData::ImportBoolean;
    case kJxTypeDate:
      return out ? &CJXData::ExportDate : &CJXData::ImportDate;
    case kJxTypeTime:
      return out ? &CJXData::ExportTime : &CJXData::ImportTime;
    default:
      return nullptr;
  }
}

// Date and time kinds fix the conversion whatever the letter is. Plain kinds go by letter, so a
// plain text field gets null and its value passes through unchanged.
Conversion byKind(std::int32_t kind, char letter, bool out) {
  if (isDateKind(kind)) return out ? &CJXData::ExportDate : &CJXData::ImportDate;
  if (isTimeKind(kind)) return out ? &CJXData::ExportTime : &CJXData::ImportTime;
  switch (kind) {
    case kJxKindAlarmFlag:
    case kJxKindFlag:
      return out ? &CJXData::ExportBoolean : &CJXData::ImportBoolean;
    case kJxKindTypeP:
      return out ? &CJXData::ExportTypeP : &CJXData::ImportTypeP;
    case kJxKindCoded:
      return out ? &CJXData::ExportCoded : &CJXData::ImportCoded;
    case kJxKindPlainByLetter:
    case kJxKindPlain:
      return byLetter(letter, out);
    default:
      return nullptr;
  }
}

// Depends on the enum's numbering: kinds 1 to 12 are converted here, and those from 13 on have
// their own data source operations.
bool isConvertedKind(std::int32_t kind) { return (kind >= kJxKindStartDate && kind <= kJxKindPlain); }

}  // namespace

JXStatus CJXField::ExportField(JXEnvContext* ctx, JXTransState* st) {
  // Internal fields skip this step because ConvertOut fetches their values itself.
  if (source == kJxSourceOrdinary) {
    const JXStatus got = st->pData->GetField(ctx, st, this);
    if (got != kJxOk) return got;
  }
  value = st->pValue;
  valueState = kJxValueConverted;
  JXStatus status = ConvertOut(ctx, st);
  if (status == kJxOk && st->nPutMode == kJxPutOwnValue && value) {
    if (cleansed) {
      CJXFA* array = st->pFields;
      // Once the cleanser has accepted the value, nothing is put here.
      if (array && array->cleanser.SetValue(entry, value) == kJxOk) {
        // The cleansed value is put by the driver once the whole record is read; the raw one
        // stays in the buffer, marked, for the trace line.
        if (value == st->pValue) {
          // The span starts at the terminating zero, so the mark is appended within what is left
          // of the buffer: with 256 bytes and a 5-character value, 251 remain. A value converted
          // into another buffer gets no mark.
          const auto used = std::strlen(st->pValue);
          std::span<char> rest(st->pValue + used, static_cast<std::size_t>(st->cbValue) - used);
          tess::copyText(rest, kUncleansedMark);
        }
      } else {
        // The failure is reported, but the field is still put uncleansed, and the result of that
        // put becomes the status.
        JXUTErr(kSource, __LINE__, kJxCannotComplete, kJxCannotComplete);
        status = PutToTif(ctx, st, value, st->cbValueLen);
      }
    } else {
      status = PutToTif(ctx, st, value, st->cbValueLen);
    }
  }
  // A hold-back applies to one field only.
  st->nPutMode = kJxPutOwnValue;
  return status;
}

JXStatus CJXField::ConvertOut(JXEnvContext* ctx, JXTransState* st) {
  st->nPutMode = kJxPutOwnValue;
  value = st->pValue;
  if (st->pConv) st->pConv[0] = '\0';
  // An empty ordinary value skips conversion and is put as empty text. The record key and
  // nStartDay are then not touched, so nStartDay keeps the 0 that ReadRecord set.
  if (source == kJxSourceOrdinary && st->cbValueLen == 0) return kJxOk;

  CJXData* data = st->pData;
  JXStatus status = kJxOk;
  if (isConvertedKind(kind)) {
    if (const Conversion convert = byKind(kind, type[0], true)) {
      const char* converted = (data->*convert)(value ? value : "", st->pConv);
      if (!converted && kind == kJxKindFlag)
        return JXUTErr(kSource, __LINE__, kJxValueMissing, kJxValueMissing);
      value = const_cast<char*>(converted);
      // Conversion can change the length, so it is counted again. Without a conversion, the length
      // already in the state stands.
      st->cbValueLen = value ? static_cast<std::int32_t>(std::strlen(value)) : 0;
    }
    // Taken after the conversion, so on export the record key holds the engine's form of the
    // value.
    if ((kind == kJxKindPlain || kind == kJxKindPlainByLetter) && (flags & kJxFieldKey))
      copyRecordKey(ctx, value);
    // Works on the converted text; an empty or missing date gives day 0.
    if (kind == kJxKindStartDate) st->nStartDay = value && value[0] ? JXDateTextToDayNum(value) : 0;
    // Only marks the record. ReadRecord acts on the mark after all fields have been read.
    if (kind == kJxKindFlag && st->bFlagFilter && ctx->cutOffSwitch == 1 && value && value[0] == '1')
      st->bFiltered = 1;
  } else {
    switch (kind) {
      case kJxKindAppData:
        status = data->GetAppData(ctx, st, this);
        break;
      case kJxKindRepeatBasic:
        status = data->GetRepeat(ctx, st, this);
        st->nPutMode = kJxPutHeldBack;  // the driver puts the repeat fields itself
        break;
      // No data source call is made for these two kinds; they are just kept from being put.
      case kJxKindRepeatExclusions:
      case kJxKindSubType:
        st->nPutMode = kJxPutHeldBack;
        break;
      case kJxKindRecordId:
        status = data->GetRecordID(ctx, st, this);
        break;
      case kJxKindUniqueId:
        status = data->GetUniqueID(ctx, st, this);
        break;
      case kJxKindDelta:
        status = data->GetDelta(ctx, st, this);
        break;
      default:
        if (kind >= kJxKindFirstCustom) {
          status = data->GetCustomField(ctx, st, this);
          // A custom field that fails is also held back.
          if (status != kJxOk) st->nPutMode = kJxPutHeldBack;
        } else {
          // Reached by kind 0 and by the unused numbers 20 to 49.
          st->nPutMode = kJxPutHeldBack;
          return JXUTErr(kSource, __LINE__, kind, kJxInvalidKind);
        }
    }
    // Taken again after the data source call, so it points at the buffer the state holds now.
    value = st->pValue;
  }
  // A null value is an error only when it was going to be put; held-back fields may have none.
  if (status == kJxOk && !value && st->nPutMode == kJxPutOwnValue)
    return JXUTErr(kSource, __LINE__, kJxValueMissing, kJxValueMissing);
  return status;
}

JXStatus CJXField::ImportField(JXEnvContext* ctx, JXTransState* st) {
  const JXStatus status = ConvertIn(ctx, st);
  if (status != kJxOk) return status;
  valueState = kJxValueConverted;
  // Internal kinds were already handed over inside ConvertIn, so only ordinary fields still need
  // storing.
  return source == kJxSourceOrdinary ? st->pData->PutField(ctx, st, this) : kJxOk;
}

JXStatus CJXField::ConvertIn(JXEnvContext* ctx, JXTransState* st) {
  CJXData* data = st->pData;
  // Falls back to the state's buffer only if no value was set; a caller that reuses the field has
  // to set `value` for each record.
  if (!value) value = st->pValue;
  if (isConvertedKind(kind)) {
    if (const Conversion convert = byKind(kind, type[0], false)) {
      const char* converted = (data->*convert)(value, st->pConv);
      if (!converted) return JXUTErr(kSource, __LINE__, kJxIncomingConversion, kJxIncomingConversion);
      // A converter may return its input or text held elsewhere. Other text is copied back, so
      // that PutField finds the result in st->pValue.
      if (converted != st->pValue) {
        const auto length = static_cast<std::int32_t>(std::strlen(converted));
        JXTransGrowValue(st, length + 1, data->valueLimit);
        if (!st->pValue) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
        // If the limit stopped the growth, the text is cut to fit: 100 characters into a 64-byte
        // buffer leave 63 and the zero, and the length is then counted as 63.
        std::memmove(st->pValue, converted, static_cast<std::size_t>(std::min(length, st->cbValue - 1)));
        st->pValue[std::min(length, st->cbValue - 1)] = '\0';
        st->cbValueLen = static_cast<std::int32_t>(std::strlen(st->pValue));
      }
      value = st->pValue;
    }
    // On import the record key gets the application's form, because the conversion has already
    // run.
    if ((kind == kJxKindPlain || kind == kJxKindPlainByLetter) && (flags & kJxFieldKey))
      copyRecordKey(ctx, value);
    return kJxOk;
  }
  switch (kind) {
    case kJxKindAppData:
      return data->PutAppData(ctx, st, this);
    case kJxKindRepeatBasic:
      return ImportRepeat(ctx, st);
    // The exclusions are not handled on their own: ImportRepeat reads them when it handles
    // "_repBasic". Subtype and delta values are ignored on import.
    case kJxKindRepeatExclusions:
    case kJxKindSubType:
    case kJxKindDelta:
      return kJxOk;
    case kJxKindRecordId:
      return data->SetRecordID(ctx, st, this);
    case kJxKindUniqueId:
      return data->SetUniqueID(ctx, st, this);
    default:
      if (kind >= kJxKindFirstCustom) return data->PutCustomField(ctx, st, this);
      return JXUTErr(kSource, __LINE__, kind, kJxInvalidKind);
  }
}

// The rule of "_repBasic", with the excluded days of "_repExcl", handed to the data source.
JXStatus CJXField::ImportRepeat(JXEnvContext* ctx, JXTransState* st) {
  // An empty value means there is no rule to store, so PutRepeat is not called.
  if (st->cbValueLen == 0) return kJxOk;
  if (!st->pRule) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  JXRepeatRule* rule = st->pRule;
  // What the rule held before is released before its basic part is overwritten.
  JXFreeRepeat(rule);
  std::memset(&rule->basic, 0, sizeof rule->basic);
  // The value is binary and may be shorter or longer than the structure. Missing bytes stay zero
  // from the memset, and surplus bytes are dropped.
  std::memcpy(&rule->basic, value,
              std::min<std::size_t>(sizeof rule->basic, static_cast<std::size_t>(st->cbValueLen)));
  const std::int32_t count = rule->basic.exclusionCount;
  if (count < 0) return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
  if (count > 0) {
    std::int32_t length = 0;
    const char* days = nullptr;
    const JXStatus got = JXTIFGetField(ctx, reinterpret_cast<JXWord>(kJxRepeatExclField), kJxValueBinary,
                                       reinterpret_cast<JXWord>(&length), reinterpret_cast<JXWord>(&days));
    // The byte length must match the count exactly: 3 excluded days need 12 bytes, and 8 or 16 are
    // refused.
    if (got != kJxOk || !days || length != count * static_cast<std::int32_t>(sizeof(std::int32_t)))
      return JXUTErr(kSource, __LINE__, kJxExclusionsMismatch, kJxExclusionsMismatch);
    if (JXRepeatSetExclusions(rule, reinterpret_cast<const std::int32_t*>(days), count) != kJxOk)
      return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  return st->pData->PutRepeat(ctx, st, this);
}

JXStatus CJXField::ReadFromTif(JXEnvContext* ctx, JXTransState* st) {
  CJXData* data = st->pData;
  for (;;) {
    // Goes in as the buffer's capacity and comes back as the length of the value.
    std::int32_t size = st->cbValue;
    JXStatus status = st->pValue ? JXFldGet(ctx, name, st->pValue, &size) : kJxNoMemory;
    if (status == kJxValueTruncated) {
      // Without a step from the data source the buffer doubles: 1024 bytes ask for 2048, while a
      // step of 512 asks for 1536.
      const std::int32_t step = data->valueStep > 0 ? data->valueStep : st->cbValue;
      const std::int32_t before = st->cbValue;
      const JXStatus grown = JXTransGrowValue(st, st->cbValue + step, data->valueLimit);
      if (grown == kJxNoMemory) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
      // A buffer that grew is read again, also when the limit cut its growth short.
      if (st->cbValue > before) continue;
      // At the limit: the value stays cut, with a warning.
      JXRecAddWarning(ctx, name, static_cast<std::int16_t>(kJxValueTruncated));
      size = static_cast<std::int32_t>(std::strlen(st->pValue));
      status = kJxOk;
    }
    value = st->pValue;
    // A field with no data or no mapping counts as empty and causes no warning.
    const bool accepted = status == kJxOk || status == kJxNoData || status == kJxCannotGetPutField ||
                          status == kJxFieldNotMapped;
    if (!accepted) {
      JXRecAddWarning(ctx, name, static_cast<std::int16_t>(status));
      // Only these two failures stop the record and mark it to be ignored. Others leave a warning
      // and continue with an empty value.
      if (status == kJxNoMemory || status == kJxNoAccessToData) {
        ctx->recordAction = kJxActionIgnore;
        st->cbValueLen = 0;
        return status;
      }
    }
    // Clears text that a failed read or an earlier field may have left in the shared buffer.
    if (status != kJxOk && st->pValue) st->pValue[0] = '\0';
    st->cbValueLen = status == kJxOk ? std::max(size, 0) : 0;
    return kJxOk;
  }
}

JXStatus CJXField::PutToTif(JXEnvContext* ctx, JXTransState* st, const char* text, std::int32_t length) {
  switch (st->nPass) {
    case kJxPassExport: {
      const JXStatus status = PutTifField(ctx, text, length);
      // A field the engine's table lacks, or one it cannot put, does not fail the record.
      if (status == kJxIfFieldNotInTable || status == kJxCannotGetPutField) return kJxOk;
      if (status == kJxValueTruncated) {
        JXRecAddWarning(ctx, name, static_cast<std::int16_t>(kJxValueTruncated));
        return kJxOk;
      }
      return status;
    }
    case kJxPassPreload: {
      // Skipping an unlisted field counts as success.
      if (unlisted && st->pData->listedFieldsOnly) return kJxOk;
      const JXStatus status =
          JXTIFPutField(ctx, reinterpret_cast<JXWord>(name), reinterpret_cast<JXWord>(text), length);
      // Unlike the export pass, any failure here is an error, including truncation; the engine's
      // own status goes into the report.
      if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, kJxEngineCallFailed);
      return kJxOk;
    }
    default:
      return JXUTErr(kSource, __LINE__, st->nPass, kJxValueMissing);
  }
}

JXStatus CJXField::PutTifField(JXEnvContext* ctx, const char* text, std::int32_t length) {
  return JXFldPut(ctx, name, text, length);
}
