// The glue's data source: its choice of sync kind, the translator's creation and opening, the
// record-id file kept between synchronisations, the translator's end and the session calls.

#include <cstring>
#include <ctime>
#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/jxtif_stubs.h"
#include "sdk/transfer/cjx_fa.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/sdk_glue.h"

namespace {

constexpr char kSource[] = "sdk_data";
constexpr char kRecordIdExtension[] = ".jxs";
constexpr std::int32_t kCodeStartTime = 17030;

bool listHolds(const void* list, std::uint8_t value) {
  if (!list) return false;
  std::int16_t count = 0;
  std::memcpy(&count, list, sizeof count);
  const auto* values = static_cast<const std::uint8_t*>(list) + sizeof count;
  for (std::int16_t i = 0; i < count; ++i)
    if (values[i] == value) return true;
  return false;
}

}  // namespace

CJXXSdkData::CJXXSdkData(JXEnvContext* ctx, JXTransState* st) : callKind_(ctx->callKind), ctx_(ctx), st_(st) {
  instanceCap = 100;
  valueSize = 4096;
  valueStep = 4096;
  valueLimit = 32768;
  listedFieldsOnly = 0;
  eventSubType_ = UsesEventSubType(ctx) ? 1 : 0;
  startTime_ = static_cast<std::int32_t>(std::time(nullptr));
  module_ = JXXModuleInstance();

  if (ctx->sessionMode == 1 || ctx->sessionMode == 2) {
    synchronising_ = 1;
    syncKind_ = kJxSyncFull;
    const std::uint32_t stampFlag =
        ctx->transferMode == kJxTransferExport10 ? kJxOptionSyncStamps1 : kJxOptionSyncStamps2;
    if (ctx->optionFlags & stampFlag) {
      if (ctx->syncStampSince != 0) {
        since_ = ctx->syncStampSince;
        sinceValid_ = 1;
        replaying_ = ctx->replayOnly == 1 ? 1 : 0;
        syncKind_ = replaying_ ? kJxSyncFull : kJxSyncChanges;
        if (ctx->sessionMode == 1) syncKind_ = kJxSyncChanges;
      } else {
        since_ = 0;
        syncKind_ = kJxSyncFull;
        sinceValid_ = replaying_ = ctx->replayOnly == 1 ? 1 : 0;
      }
    }
  } else {
    syncKind_ = (ctx->moreFlags & kJxMoreImportReadsNothing) ? kJxSyncAfterDelete : kJxSyncPlain;
  }
}

CJXXSdkData::~CJXXSdkData() { delete translator_; }

bool CJXXSdkData::UsesEventSubType(const JXEnvContext* ctx) {
  if (ctx->category != 0 || ctx->subtypeOrFolder != 0) return false;
  return listHolds(ctx->callKind == kJxCallKindExport ? ctx->excludedSubtypes : ctx->excludedSubtypesAlt, 1);
}

CJXXField* CJXXSdkData::Handle(std::int32_t index) {
  if (index < 0 || index >= FieldCount()) return nullptr;
  return &handles_[static_cast<std::size_t>(index)];
}

JXStatus CJXXSdkData::OnError(JXStatus code) {
  return OnError(code, static_cast<char*>(ctx_->errorText1), static_cast<char*>(ctx_->errorText2));
}

JXStatus CJXXSdkData::OnError(JXStatus code, char* text1, char* text2) {
  return translator_ ? translator_->FilterError(code, text1, text2) : code;
}

JXStatus CJXXSdkData::TranslatorFailure(int line, JXStatus code) {
  JXUTErr(kSource, line, code, code);
  return OnError(code);
}

JXStatus CJXXSdkData::MakeRecordIdPath() {
  char module[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(module_, module, sizeof module);
  if (length == 0 || length >= sizeof module)
    return JXUTErr(kSource, __LINE__, kJxCannotComplete, kJxCannotComplete);
  std::string path(module, length);
  const auto slash = path.find_last_of("\\/");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  if (const auto dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
  const std::string name(tess::fixedText(ctx_->translatorName));
  if (!name.empty()) path += name + '\\';
  path += base + std::to_string(ctx_->category) + '-' + std::to_string(ctx_->subtypeOrFolder) +
          kRecordIdExtension;
  if (!tess::copyText(recordIdFile_, path))
    return JXUTErrS(kSource, __LINE__, path.c_str(), kJxCannotComplete);
  return kJxOk;
}

JXStatus CJXXSdkData::BindHandles(JXTransState* st) {
  const CJXFA* array = st->pFields;
  const std::int32_t count = array ? array->GetCount() : 0;
  handles_.assign(static_cast<std::size_t>(count), CJXXField());
  for (std::int32_t i = 0; i < count; ++i) {
    CJXField* field = array->GetAt(i);
    if (!field) continue;
    handles_[static_cast<std::size_t>(i)].Attach(field);
    field->handle = &handles_[static_cast<std::size_t>(i)];
    if (field->code == kCodeStartTime && !startTimeField_)
      startTimeField_ = field;
    else if ((field->flags & kJxFieldSubtypeMarker) && !markerField_)
      markerField_ = field;
    else if (std::strcmp(field->name, kJxSubtypeField) == 0 && !subtypeField_)
      subtypeField_ = field;
  }
  return kJxOk;
}

JXStatus CJXXSdkData::Init(JXEnvContext* ctx, JXTransState* st) {
  if (!translator_) {
    translator_ = CreateTranslator(this, callKind_, ctx->category, ctx->subtypeOrFolder);
    if (!translator_) return JXUTErrS(kSource, __LINE__, "Unable to create translator.", kJxNoMemory);
  }
  if (callKind_ != kJxCallKindImport && callKind_ != kJxCallKindExport) return kJxOk;
  if (const JXStatus status = MakeRecordIdPath(); status != kJxOk) return status;
  if (const JXStatus status = BindHandles(st); status != kJxOk) return status;
  char lineBreak[3] = {};
  const JXStatus status = translator_->Open(callKind_, ctx->category, ctx->subtypeOrFolder, lineBreak);
  if (status != kJxOk) return TranslatorFailure(__LINE__, status);
  lineBreak[2] = '\0';
  if (lineBreak[0]) tess::copyText(ctx->lineBreak, lineBreak);
  return kJxOk;
}

JXStatus CJXXSdkData::LoadRecordIdLists(bool exporting) {
  const bool exists = ::GetFileAttributesA(recordIdFile_) != INVALID_FILE_ATTRIBUTES;
  StateList* target = nullptr;
  if (exporting) {
    oldList_ = std::make_unique<StateList>();
    target = oldList_.get();
  } else {
    newList_ = std::make_unique<StateList>();
    target = newList_.get();
  }
  if (exists && !target->Load(recordIdFile_)) {
    ::DeleteFileA(recordIdFile_);
    JXUTErrS(kSource, __LINE__, recordIdFile_, kJxNoAccessToData);
  }
  if (exporting) {
    recordCount_ += oldList_->Count();
    newList_ = std::make_unique<StateList>(recordCount_);
  }
  return kJxOk;
}

JXStatus CJXXSdkData::Open(JXEnvContext* ctx, JXTransState*, int mode) {
  recordKind_ = kJxRecordAdded;
  recordsRead_ = 1;
  recordCount_ = 0;
  replayed_ = 0;
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxVTableProblem, kJxVTableProblem);
  if (mode == kJxOpenForReading) {
    JXStatus status = translator_->BeginExport(&recordCount_, &syncKind_, since_);
    if (status != kJxOk) return TranslatorFailure(__LINE__, status);
    if (recordCount_ < 0) recordCount_ = 0;
    if (callKind_ == kJxCallKindExport && synchronising_ && recordIdFileWanted_ && !sinceValid_)
      ::DeleteFileA(recordIdFile_);
    if (syncKind_ == kJxSyncResync) {
      if (ctx->sessionMode != 2) return kJxResyncRequested;
      syncKind_ = kJxSyncFull;
    }
    if (syncKind_ == kJxSyncNoUid)
      return JXUTErrS(kSource, __LINE__, "Attemped use of obsolete TR_API_SYNC_NOUID", kJxCannotComplete);
    if (ctx->moreFlags & kJxMoreImportReadsNothing) {
      since_ = 0;
    } else {
      if (syncKind_ != kJxSyncChanges && JXTIFFeatureSet(ctx, 0, 1) != kJxOk)
        return JXUTErr(kSource, __LINE__, kJxCannotComplete, kJxCannotComplete);
      if (syncKind_ != kJxSyncDelta) since_ = 0;
    }
  } else if (mode == kJxOpenForWriting) {
    if (callKind_ != kJxCallKindImport) return JXUTErr(kSource, __LINE__, mode, kJxCannotComplete);
    if (ctx->moreFlags & kJxMoreImportReadsNothing) {
      if (const JXStatus status = translator_->DeleteAll(); status != kJxOk)
        return TranslatorFailure(__LINE__, status);
    }
    if (const JXStatus status = translator_->BeginImport(); status != kJxOk)
      return TranslatorFailure(__LINE__, status);
  } else {
    return JXUTErr(kSource, __LINE__, mode, kJxCannotComplete);
  }
  if (recordIdFileWanted_ && synchronising_) return LoadRecordIdLists(callKind_ == kJxCallKindExport);
  return kJxOk;
}

JXStatus CJXXSdkData::Close(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXXSdkData::PrepareFile(JXEnvContext*, JXTransState*) { return kJxOk; }

JXStatus CJXXSdkData::CountRecords(JXEnvContext*, JXTransState* st) {
  st->nRecords = recordCount_;
  return kJxOk;
}

void CJXXSdkData::SaveRecordIdFile() {
  if (!newList_ || ctx_->translatorResult != 0 || !recordIdFile_[0]) return;
  if (newList_->IsEmpty()) {
    ::DeleteFileA(recordIdFile_);
    return;
  }
  std::string folder(recordIdFile_);
  if (const auto slash = folder.find_last_of('\\'); slash != std::string::npos) {
    folder.resize(slash);
    ::CreateDirectoryA(folder.c_str(), nullptr);
  }
  if (!newList_->Save(recordIdFile_)) JXUTErrS(kSource, __LINE__, recordIdFile_, kJxNoAccessToData);
}

JXStatus CJXXSdkData::CloseTranslator(JXEnvContext* ctx, JXTransState*) {
  if (!translator_) return kJxOk;
  JXStatus result = kJxOk;
  const JXStatus runResult = ctx->translatorResult;
  if (callKind_ == kJxCallKindExport) {
    if (ctx->syncStampNew == 0) ctx->syncStampNew = startTime_;
    if (const JXStatus status = translator_->EndExport(runResult); status != kJxOk)
      result = TranslatorFailure(__LINE__, status);
  } else if (callKind_ == kJxCallKindImport) {
    std::int32_t stamp = 0;
    if (synchronising_ && runResult == 0) {
      stamp = ctx->syncStampNew;
      if (syncKind_ == kJxSyncFull) ctx->replayOnly = 1;
    }
    const JXStatus status = translator_->EndImport(runResult, &stamp);
    if (status == kJxOk)
      ctx->syncStampNew = stamp;
    else
      result = TranslatorFailure(__LINE__, status);
  }
  if (const JXStatus status = translator_->Close(); status != kJxOk && result == kJxOk)
    result = TranslatorFailure(__LINE__, status);
  delete translator_;
  translator_ = nullptr;
  SaveRecordIdFile();
  return result;
}

JXStatus CJXXSdkData::BeginSession(JXEnvContext*, JXTransState*, std::int32_t value, void** session) {
  sessionValue_ = value;
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  return translator_->BeginSession(session);
}

JXStatus CJXXSdkData::EndSession(JXEnvContext*, JXTransState*, void* session) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  return translator_->EndSession(session);
}

JXStatus CJXXSdkData::UpdateFields(JXEnvContext*, JXTransState*, CJXXList* input, CJXXList* output) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  return translator_->UpdateFields(input, output);
}

JXStatus CJXXSdkData::WhatFolders(JXEnvContext*, JXTransState*, const std::intptr_t words[4]) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  return translator_->WhatFolders(words[0], words[1], words[2], words[3]);
}

JXStatus CJXXSdkData::GetNews(JXEnvContext*, JXTransState*, std::int32_t stamp) {
  if (!translator_) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  return translator_->GetNews(stamp);
}
