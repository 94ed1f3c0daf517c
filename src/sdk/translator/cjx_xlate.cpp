// The translator base class: the defaults of its virtual operations and the services that a
// translator uses: field handles and handler tables, values of the current engine record and
// context accessors.

#include "sdk/translator/cjx_xlate.h"

#include <cstring>
#include <new>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/fields/field_values.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/sdk_glue.h"

namespace {

constexpr char kSource[] = "cjxxlate";
constexpr std::int32_t kFirstFieldBuffer = 4096;
constexpr std::int32_t kFieldBufferStep = 8192;
constexpr std::int32_t kVersion[3] = {12, 658, 6};
constexpr JXStatus kNoSuchRecord = 7;

}  // namespace

CJXXlate::CJXXlate(CJXXSdkData* owner) : callKind_(owner ? owner->CallKind() : 0), owner_(owner) {}

CJXXlate::~CJXXlate() = default;

JXStatus CJXXlate::GotoRecord(std::int32_t*, const char*) { return kNoSuchRecord; }
JXStatus CJXXlate::CanStoreRepeat(const JXRepeatRule*) { return 0; }
JXStatus CJXXlate::PutRepeat(const JXRepeatRule*) { return kJxOk; }
JXStatus CJXXlate::GetRepeat(JXRepeatRule*) { return kJxOk; }
JXStatus CJXXlate::RecordAccepted(const char*) { return kJxOk; }
JXStatus CJXXlate::AdjustFieldValue(CJXXField*, const char*, std::optional<std::string>&) { return kJxOk; }
JXStatus CJXXlate::AdjustRepeat(RepeatRule*) { return kJxOk; }
JXStatus CJXXlate::AdjustExclusions(std::int32_t*, std::int32_t*, std::int32_t) { return kJxOk; }
JXStatus CJXXlate::BeginSession(void**) { return kJxOk; }
JXStatus CJXXlate::EndSession(void*) { return kJxOk; }
JXStatus CJXXlate::UpdateFields(CJXXList*, CJXXList*) { return kJxOk; }
JXStatus CJXXlate::BeforePutRecord() { return kJxOk; }
JXStatus CJXXlate::AfterPutRecord() { return kJxOk; }
JXStatus CJXXlate::BeginOrderedWrite(std::int32_t) { return kJxCannotComplete; }
JXStatus CJXXlate::QueueRecord(std::int32_t, std::uint32_t) { return kJxCannotComplete; }
JXStatus CJXXlate::StartReplay() { return kJxCannotComplete; }
JXStatus CJXXlate::NextQueued(std::int32_t*) { return kJxCannotComplete; }
JXStatus CJXXlate::EndOrderedWrite() { return kJxCannotComplete; }

JXStatus CJXXlate::GetVersion(const std::int32_t** version) {
  std::memcpy(version_, kVersion, sizeof version_);
  if (version) *version = version_;
  return kJxOk;
}

JXStatus CJXXlate::WhatFolders(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) { return kJxOk; }
JXStatus CJXXlate::GetNews(std::int32_t) { return kJxOk; }
JXStatus CJXXlate::DeleteAll() {
  return JXUTErrS(kSource, __LINE__, "DeleteAll not supported", kJxFieldListInconsistent);
}
JXStatus CJXXlate::FilterError(JXStatus code, char*, char*) { return code; }
JXStatus CJXXlate::Reserved37() { return JXUTErrS(kSource, __LINE__, "VTable Problem", kJxVTableProblem); }
JXStatus CJXXlate::Reserved38() { return JXUTErrS(kSource, __LINE__, "VTable Problem", kJxVTableProblem); }
JXStatus CJXXlate::Reserved39() { return JXUTErrS(kSource, __LINE__, "VTable Problem", kJxVTableProblem); }
JXStatus CJXXlate::Reserved40() { return JXUTErrS(kSource, __LINE__, "VTable Problem", kJxVTableProblem); }

JXEnvContext* CJXXlate::Context() const { return owner_ ? owner_->Context() : nullptr; }
JXTransState* CJXXlate::State() const { return owner_ ? owner_->State() : nullptr; }
std::int32_t CJXXlate::GetSessionValue() const { return owner_ ? owner_->SessionValue() : 0; }

int CJXXlate::BindFieldNames(const JXXHandlerEntry* table) {
  const std::int32_t count = GetFieldCount();
  if (!table) return count;
  int entries = 0;
  for (; entries < kJxMaxHandlers && table[entries].name; ++entries) {
    for (std::int32_t i = 0; i < count; ++i) {
      CJXXField* handle = GetFieldHandle(i);
      if (handle && std::strcmp(handle->GetName(), table[entries].name) == 0) {
        handle->Bind(&table[entries]);
        break;
      }
    }
  }
  return entries == kJxMaxHandlers ? kJxMaxHandlers : count;
}

void CJXXlate::UseRecordIdFile() {
  if (owner_) owner_->WantRecordIdFile();
}

std::int32_t CJXXlate::GetFieldCount() const { return owner_ ? owner_->FieldCount() : 0; }
CJXXField* CJXXlate::GetFieldHandle(std::int32_t index) const {
  return owner_ ? owner_->Handle(index) : nullptr;
}

JXStatus CJXXlate::GetField(const char* name, std::string& text) {
  text.clear();
  JXEnvContext* ctx = Context();
  const JXTransState* st = State();
  if (!ctx || !name) return JXUTErr(kSource, __LINE__, kJxCannotGetPutField, kJxCannotGetPutField);
  if (st && st->nWritePass == 1) {
    std::int32_t length = 0;
    const char* value = nullptr;
    const JXStatus status =
        JXTIFGetField(ctx, reinterpret_cast<JXWord>(name), kJxValueBinary, reinterpret_cast<JXWord>(&length),
                      reinterpret_cast<JXWord>(&value));
    if (status != kJxOk) return JXUTErrSL(kSource, __LINE__, name, status, status);
    if (value && length > 0) text.assign(value, static_cast<std::size_t>(length));
    return kJxOk;
  }
  if (fieldBuffer_.empty()) fieldBuffer_.resize(kFirstFieldBuffer);
  for (;;) {
    auto size = static_cast<std::int32_t>(fieldBuffer_.size());
    const JXStatus status = JXFldGet(ctx, name, fieldBuffer_.data(), &size);
    if (status == kJxValueTruncated) {
      try {
        fieldBuffer_.assign(fieldBuffer_.size() + kFieldBufferStep, '\0');
      } catch (const std::bad_alloc&) {
        return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
      }
      continue;
    }
    text = fieldBuffer_.data();
    return status;
  }
}

std::int32_t CJXXlate::FieldChanged(const char* name) {
  JXEnvContext* ctx = Context();
  const JXTransState* st = State();
  if (!ctx || !st || st->nWritePass != 1) return kJxCannotComplete;
  const JXStatus answer = JXTIFFieldChanged(ctx, reinterpret_cast<JXWord>(name));
  if (answer < 0) return JXUTErrSL(kSource, __LINE__, name, answer, kJxNoAccessToData);
  return answer;
}

std::int32_t CJXXlate::GetCategory() const { return Context() ? Context()->category : 0; }
std::int32_t CJXXlate::GetSubType() const { return Context() ? Context()->subtypeOrFolder : 0; }

const char* CJXXlate::GetApplicationName() const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return "";
  const auto& name = callKind_ != kJxCallKindImport ? ctx->exportingAppShortName : ctx->importingAppShortName;
  tess::copyText(appName_, tess::fixedText(name));
  return appName_;
}

std::int32_t CJXXlate::GetFieldMapId() const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return 0;
  return callKind_ != kJxCallKindImport ? ctx->firstAppId : ctx->secondAppId;
}

const char* CJXXlate::GetFormName() const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return "";
  tess::copyText(formName_, tess::fixedText(ctx->formText));
  return formName_;
}

const char* CJXXlate::GetEnginePath() const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return "";
  tess::copyText(enginePath_, tess::fixedText(ctx->engineDir));
  return enginePath_;
}

void CJXXlate::LogMessage(int message, const char* first, const char* second) const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return;
  JXLogWriteMsg(ctx->sessionLogFile, JXXModuleInstance(), message, first, second);
}

bool CJXXlate::IsSynchronize() const { return Context() && Context()->sessionMode == 2; }

JXStatus CJXXlate::Yield() const {
  JXEnvContext* ctx = Context();
  return ctx ? JXYield(ctx) : kJxOk;
}
