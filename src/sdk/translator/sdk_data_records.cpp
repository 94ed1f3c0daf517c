// The glue's data source record by record: the translator's records and then the replayed
// record-id file towards the engine, the engine's records into the translator, field values
// through the handler tables, and the untimed-appointment mark "_subType".

#include <cstring>
#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_values.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/sdk_glue.h"

namespace {

constexpr char kSource[] = "sdk_data";
constexpr char kDeletedKeyValue[] = "00000000";
constexpr char kSubtypeMark[] = "{1}";
constexpr char kUntimedSubtype[] = "1";
constexpr JXStatus kSkip = kJxLastSoftFlag;

bool isSoft(JXStatus status) { return status > kJxOk && status <= kJxLastSoftFlag; }

// A record's id and name are kept to their first 255 characters.
void keepRecordText(char (&out)[kJxMaxRecordText + 2], std::string_view text) {
  tess::copyText(std::span<char>(out, kJxMaxRecordText + 1), text);
}

// The length of `text` without its trailing blanks, never cutting a double-byte character.
std::size_t trimmedLength(const char* text, std::size_t length) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length;) {
    const bool lead = ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < length;
    const std::size_t width = lead ? 2 : 1;
    if (lead || text[i] != ' ') kept = i + width;
    i += width;
  }
  return kept;
}

// A value that ends in the subtype mark "{1}" loses it and the blank before it.
void cutSubtypeMark(std::string& value) {
  std::string_view text(value);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.ends_with(kSubtypeMark)) return;
  text.remove_suffix(sizeof kSubtypeMark - 1);
  if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  value.resize(text.size());
}

}  // namespace

JXStatus CJXXSdkData::StoreValue(JXTransState* st, const std::string& text) {
  const auto length = static_cast<std::int32_t>(text.size());
  const JXStatus grown = JXTransGrowValue(st, length + 1, kJxMaxGlueValue);
  if (grown == kJxNoMemory || !st->pValue) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  const std::size_t copied = std::min<std::size_t>(text.size(), static_cast<std::size_t>(st->cbValue - 1));
  std::memcpy(st->pValue, text.data(), copied);
  const std::size_t kept = trimmedLength(st->pValue, copied);
  st->pValue[kept] = '\0';
  st->cbValueLen = static_cast<std::int32_t>(kept);
  return kJxOk;
}

JXStatus CJXXSdkData::NextReplayed() {
  if (!oldList_) return kJxEndOfFile;
  std::int32_t state = 0;
  const char* id = nullptr;
  for (;;) {
    id = replayed_ == 0 ? oldList_->First(&state) : oldList_->Next(&state);
    if (!id) {
      oldList_->Clear();
      return kJxEndOfFile;
    }
    ++replayed_;
    // A record that this export's own walk has handed over already stands in the new list with
    // its latest state; replaying it would hand the engine the same record twice.
    if (!newList_ || newList_->Find(id) < 0) break;
  }
  keepRecordText(idText_, id);
  nameText_[0] = '\0';
  if (state == StateList::kDeleted) {
    recordKind_ = kJxRecordDeleted;
    return kJxOk;
  }
  recordKind_ = kJxRecordAdded;
  return translator_->GotoRecord(&recordKind_, idText_);
}

JXStatus CJXXSdkData::ReadNextRecord(JXEnvContext* ctx, JXTransState* st) {
  valueDelivered_ = startTimePresent_ = markerPresent_ = 0;
  if (syncKind_ == kJxSyncDelta) ctx->skipRecordChecks = 0;
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  JXStatus status = kJxEndOfFile;
  if (!replaying_) {
    std::string id, name;
    status = translator_->ReadNextRecord(&recordKind_, id, name);
    if (status == kJxEndOfFile)
      replaying_ = 1;
    else {
      keepRecordText(idText_, id);
      keepRecordText(nameText_, name);
    }
  }
  if (replaying_) status = NextReplayed();

  if (status == kJxSkipRecord) return kSkip;
  if (status == kJxEndOfFile || status == kJxFlagNoWrite || status == kSkip) return status;
  if (status == 3 || status == 5 || (status != kJxOk && !isSoft(status)))
    return TranslatorFailure(__LINE__, status);

  if (syncKind_ != kJxSyncChanges && syncKind_ != kJxSyncDelta) {
    if (recordKind_ == kJxRecordDeleted) return kSkip;
    recordKind_ = kJxRecordFull;
  }
  if (recordKind_ == kJxRecordUnchanged) {
    if (syncKind_ == kJxSyncChanges) return status | kJxFlagNoWrite;
    ctx->skipRecordChecks = 1;
    tess::copyText(st->szUniqueId, idText_);
    st->cbUniqueId = static_cast<std::int32_t>(std::strlen(st->szUniqueId));
    ++recordsRead_;
    valueDelivered_ = 1;
    return kJxOk;
  }
  return status;
}

JXStatus CJXXSdkData::EndRead(JXEnvContext* ctx, JXTransState*) {
  ++recordsRead_;
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  const JXStatus status = translator_->EndReadRecord();
  if (status == kJxOk) {
    if (!valueDelivered_ && recordKind_ != kJxRecordDeleted) return kSkip;
    if (eventSubType_ && !startTimePresent_ && !markerPresent_)
      JXFldPut(ctx, kJxSubtypeField, kUntimedSubtype, sizeof kUntimedSubtype - 1);
    return kJxOk;
  }
  if (status == kJxSkipRecord) return kSkip;
  if (status == kJxEndOfFile || status == 1 || status == 2 || status == 4 || status == 6 || status == kSkip)
    return status;
  return TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::GetField(JXEnvContext*, JXTransState* st, CJXField* fld) {
  if (st->pValue) st->pValue[0] = '\0';
  st->cbValueLen = 0;
  if (fld->unlisted && listedFieldsOnly) return kJxOk;
  if (recordKind_ == kJxRecordDeleted) {
    if (fld->flags & kJxFieldKey) return StoreValue(st, kDeletedKeyValue);
    return kJxOk;
  }
  auto* handle = static_cast<CJXXField*>(fld->handle);
  if (!translator_ || !handle || fld->handle == reinterpret_cast<void*>(-1))
    return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  std::string text;
  const JXXHandlerEntry* handler = handle->Handler();
  const JXStatus status = handler && handler->get ? (translator_->*handler->get)(handle, text)
                                                  : translator_->GetFieldValue(handle, text);
  if (status == kJxSkipRecord) return kSkip;
  if (isSoft(status)) return status;
  if (status != kJxOk) return TranslatorFailure(__LINE__, status);
  if (const JXStatus stored = StoreValue(st, text); stored != kJxOk) return stored;
  if (eventSubType_ && st->cbValueLen > 0) {
    if (fld == startTimeField_) startTimePresent_ = 1;
    if ((fld->flags & kJxFieldSubtypeMarker) && st->pValue[st->cbValueLen - 1] == '}') markerPresent_ = 1;
  }
  valueDelivered_ = 1;
  return kJxOk;
}

JXStatus CJXXSdkData::PutField(JXEnvContext*, JXTransState* st, CJXField* fld) {
  if (fld->unlisted && listedFieldsOnly) return kJxOk;
  auto* handle = static_cast<CJXXField*>(fld->handle);
  if (!translator_ || !handle || fld->handle == reinterpret_cast<void*>(-1))
    return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  std::string value(fld->value ? fld->value : (st->pValue ? st->pValue : ""));
  if (eventSubType_ && !startTimePresent_ && (fld->flags & kJxFieldSubtypeMarker)) cutSubtypeMark(value);
  const JXXHandlerEntry* handler = handle->Handler();
  const JXStatus status = handler && handler->put ? (translator_->*handler->put)(handle, value.c_str())
                                                  : translator_->PutFieldValue(handle, value.c_str());
  if (status == kJxSkipRecord) return kSkip;
  if (status == kJxOk || isSoft(status)) return status;
  return TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::BeginWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action, std::int32_t) {
  valueDelivered_ = startTimePresent_ = markerPresent_ = 0;
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  JXStatus status;
  switch (action) {
    case kJxWriteReplace:
    case kJxWriteAdd:
    case kJxWriteChange:
    case kJxWriteLocated:
      if (eventSubType_ && startTimeField_) {
        std::int32_t length = 0;
        const char* value = nullptr;
        startTimePresent_ =
            JXTIFGetField(ctx, reinterpret_cast<JXWord>(startTimeField_->name), kJxValueText,
                          reinterpret_cast<JXWord>(&length), reinterpret_cast<JXWord>(&value)) == kJxOk &&
            value && length > 0 && value[0] != '\0';
      }
      status = translator_->PrepareWrite(action, st->szUniqueId, st->szRecordId);
      break;
    case kJxWriteDelete:
      status = DeleteRecord(ctx, st);
      break;
    default:
      return JXUTErr(kSource, __LINE__, action, kJxFieldListInconsistent);
  }
  if (status >= kJxOk && status <= kJxLastSoftFlag) return status;
  if (status == kJxSkipRecord) return kSkip;
  return TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::CommitWrite(std::int16_t action) {
  const JXStatus status = translator_->CommitWrite(action, st_->szUniqueId, st_->szRecordId);
  if (status >= kJxOk && status <= kJxLastSoftFlag) return status;
  if (status == kJxSkipRecord) return kSkip;
  return TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::EndWrite(JXEnvContext*, JXTransState* st, std::int16_t action, std::int32_t) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  switch (action) {
    case kJxWriteReplace:
    case kJxWriteAdd:
    case kJxWriteLocated:
      return CommitWrite(action);
    case kJxWriteChange: {
      const JXStatus status = CommitWrite(action);
      if (status == kJxOk && newList_) newList_->MarkRemoved(st->szUniqueId);
      return status;
    }
    case kJxWriteDelete:
      return kJxOk;
    default:
      return JXUTErr(kSource, __LINE__, action, kJxFieldListInconsistent);
  }
}

JXStatus CJXXSdkData::DeleteRecord(JXEnvContext*, JXTransState* st) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  const JXStatus status = translator_->RemoveRecord(st->szUniqueId, st->szRecordId);
  if (status >= kJxOk && status <= kJxLastSoftFlag) return status;
  if (status == kJxSkipRecord) return kSkip;
  return TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::CanStoreRepeat(JXEnvContext*, JXTransState* st) {
  if (!translator_) return kJxRepeatsFannedOut;
  return translator_->CanStoreRepeat(st->pRule) != 0 ? kJxOk : kJxRepeatsFannedOut;
}

JXStatus CJXXSdkData::PutRepeat(JXEnvContext*, JXTransState* st, CJXField*) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  const JXStatus status = translator_->PutRepeat(st->pRule);
  return status == kJxOk ? kJxOk : TranslatorFailure(__LINE__, status);
}

// A weekly rule on one weekday that lasts several days becomes a rule on each weekday it covers,
// unless it repeats less often than weekly and its days wrap past Saturday: the days would then
// fall into different weeks, and the rule stays as it is.
JXStatus CJXXSdkData::GetRepeat(JXEnvContext*, JXTransState* st, CJXField*) {
  if (!translator_ || !st->pRule) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  RepeatRule& rule = st->pRule->basic;
  rule.type = 0;
  rule.duration = 1;
  if (const JXStatus status = translator_->GetRepeat(st->pRule); status != kJxOk)
    return TranslatorFailure(__LINE__, status);
  constexpr std::int16_t kWeekly = 2, kWeeklyOnDays = 12, kDaysInWeek = 7;
  if (rule.type == kWeekly && rule.duration >= 1 && rule.duration <= kDaysInWeek && rule.weekday >= 1 &&
      rule.weekday <= kDaysInWeek) {
    const bool wraps = rule.weekday + rule.duration - 1 > kDaysInWeek;
    if (!(wraps && rule.frequency > 1)) {
      std::memset(rule.days, 0, sizeof rule.days);
      for (std::int16_t d = 0; d < rule.duration; ++d) rule.days[(rule.weekday - 1 + d) % kDaysInWeek] = 1;
      rule.type = kWeeklyOnDays;
      rule.duration = 1;
      rule.weekday = 0;
    }
  }
  st->bHasRepeat = rule.type != 0 || rule.duration > 1;
  return kJxOk;
}

JXStatus CJXXSdkData::GetRecordID(JXEnvContext*, JXTransState* st, CJXField*) {
  return StoreValue(st, nameText_);
}
JXStatus CJXXSdkData::GetUniqueID(JXEnvContext*, JXTransState* st, CJXField*) {
  return StoreValue(st, idText_);
}

JXStatus CJXXSdkData::GetDelta(JXEnvContext*, JXTransState* st, CJXField*) {
  const char* delta = nullptr;
  switch (recordKind_) {
    case kJxRecordAdded:
    case kJxRecordFull:
    case kJxRecordUnchanged:
      delta = "A";
      if (newList_) newList_->MarkAdded(idText_);
      break;
    case kJxRecordDeleted:
      delta = "D";
      if (newList_) newList_->MarkDeleted(idText_);
      break;
    case kJxRecordChanged:
      delta = "C";
      if (newList_) newList_->MarkChanged(idText_);
      break;
    default:
      return JXUTErr(kSource, __LINE__, recordKind_, kJxCannotComplete);
  }
  return StoreValue(st, delta);
}

JXStatus CJXXSdkData::RecordAccepted(JXEnvContext*, JXTransState* st) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  const JXStatus status = translator_->RecordAccepted(st->szUniqueId);
  if (status != kJxOk) return TranslatorFailure(__LINE__, status);
  if (newList_) newList_->MarkRemoved(st->szUniqueId);
  return kJxOk;
}

JXStatus CJXXSdkData::BeforePutRecord(JXEnvContext*, JXTransState*) {
  if (!translator_) return kJxOk;
  const JXStatus status = translator_->BeforePutRecord();
  return status == kJxOk ? kJxOk : TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::AfterPutRecord(JXEnvContext*, JXTransState*) {
  if (!translator_) return kJxOk;
  const JXStatus status = translator_->AfterPutRecord();
  return status == kJxOk ? kJxOk : TranslatorFailure(__LINE__, status);
}

JXStatus CJXXSdkData::AdjustOutgoingField(JXEnvContext*, JXTransState* st, CJXField* fld, char** value,
                                          std::int32_t* length, std::int32_t size) {
  if (!translator_ || !value || !length) return kJxOk;
  JXStatus status = kJxOk;
  if (fld->kind == kJxKindRepeatBasic) {
    status = translator_->AdjustRepeat(reinterpret_cast<RepeatRule*>(*value));
  } else if (fld->kind == kJxKindRepeatExclusions) {
    std::int32_t count = *length / static_cast<std::int32_t>(sizeof(std::int32_t));
    status = translator_->AdjustExclusions(reinterpret_cast<std::int32_t*>(*value), &count,
                                           size / static_cast<std::int32_t>(sizeof(std::int32_t)));
    *length = count * static_cast<std::int32_t>(sizeof(std::int32_t));
  } else if (fld->engineLetter) {
    auto* handle = static_cast<CJXXField*>(fld->handle);
    if (!handle || fld->handle == reinterpret_cast<void*>(-1)) return kJxOk;
    std::optional<std::string> replacement;
    const JXXHandlerEntry* handler = handle->Handler();
    status = handler && handler->adjust
                 ? (translator_->*handler->adjust)(handle, *value ? *value : "", replacement)
                 : translator_->AdjustFieldValue(handle, *value ? *value : "", replacement);
    if (status == kJxOk && replacement) {
      const auto needed = static_cast<std::int32_t>(replacement->size()) + 1;
      if (JXTransGrowValue(st, needed, kJxMaxGlueValue) == kJxNoMemory || !st->pValue)
        return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
      const std::size_t copied =
          std::min<std::size_t>(replacement->size(), static_cast<std::size_t>(st->cbValue - 1));
      std::memcpy(st->pValue, replacement->data(), copied);
      st->pValue[copied] = '\0';
      *value = st->pValue;
      *length = static_cast<std::int32_t>(copied);
    }
  }
  return status == kJxOk ? kJxOk : TranslatorFailure(__LINE__, status);
}
