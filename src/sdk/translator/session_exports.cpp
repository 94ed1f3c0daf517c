// The session exports: each builds a call context of its own from the engine's request, makes
// one translator through the glue and forwards the request to one of its slots.

#include "sdk/translator/session_exports.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/bounded_text.h"
#include "sdk/support/dates.h"
#include "sdk/support/memory.h"
#include "sdk/support/option_file.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/sdk_glue.h"

namespace {

constexpr char kSource[] = "callback";
constexpr std::size_t kShortNameChars = 8;
// Context bytes that the requests fill without a named member.
constexpr std::size_t kWord0 = 0;
constexpr std::size_t kWord2 = 2;
constexpr std::size_t kText708 = 708;
constexpr std::size_t kWord2577 = 2577;

// A zeroed call context and the translator made for it, released together.
struct SessionCall {
  JXEnvContext ctx{};
  JXTransState state{};
  std::unique_ptr<CJXXSdkData> data;
};

void putAt(JXEnvContext& ctx, std::size_t offset, const void* value, std::size_t size) {
  std::memcpy(reinterpret_cast<std::uint8_t*>(&ctx) + offset, value, size);
}

template <std::size_t N>
void copyField(char (&out)[N], const char* text, std::size_t size) {
  tess::copyText(out, tess::fixedText(std::span<const char>(text, size)));
}

JXStatus buildCallContext(JXEnvContext& ctx, std::int16_t callKind, const JXSessionAppRecord* app,
                          const JXSessionSectionRecord* section) {
  HMODULE module = JXXModuleInstance();
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(module, path, sizeof path);
  if (length == 0 || length >= sizeof path)
    return JXUTErr(kSource, __LINE__, kJxCannotComplete, kJxCannotComplete);
  std::string folder(path, length);
  folder.resize(folder.find_last_of('\\') + 1);

  std::memset(&ctx, 0, sizeof ctx);
  ctx.callKind = callKind;
  tess::copyText(ctx.engineDir, folder);
  ctx.cutOffDay = JXCurrentDate();
  if (app) {
    putAt(ctx, kWord0, &app->word0, sizeof app->word0);
    ctx.firstAppId = app->firstAppId;
    putAt(ctx, kWord2, &app->word2, sizeof app->word2);
    copyField(ctx.firstAppName, app->firstAppName, sizeof app->firstAppName);
    copyField(ctx.exportingAppShortName, app->exportingAppShortName, sizeof app->exportingAppShortName);
    char text[sizeof app->text708 + 1] = {};
    copyField(text, app->text708, sizeof app->text708);
    putAt(ctx, kText708, text, sizeof app->text708);
    ctx.runFlags = app->runFlags;
  } else {
    std::string base(path, length);
    base = base.substr(base.find_last_of('\\') + 1);
    if (const auto dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
    tess::copyText(ctx.exportingAppShortName, base.substr(0, kShortNameChars));
  }
  if (section) {
    ctx.firstSectionId = section->firstSectionId;
    ctx.category = section->category;
    ctx.subtypeOrFolder = section->subtype;
    copyField(ctx.progressText, section->progressText, sizeof section->progressText);
    copyField(ctx.formText, section->formText, sizeof section->formText);
    ctx.fanOutFlags = section->fanOutFlags;
  }
  return kJxOk;
}

JXStatus createSessionTranslator(SessionCall& call) {
  JXTransStateInit(&call.state);
  call.state.pCtx = &call.ctx;
  call.data.reset(new (std::nothrow) CJXXSdkData(&call.ctx, &call.state));
  if (!call.data) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  call.state.pData = call.data.get();
  call.state.pSdkData = call.data.get();
  if (const JXStatus status = call.data->Init(&call.ctx, &call.state); status != kJxOk)
    return JXUTErr(kSource, __LINE__, status, status);
  return kJxOk;
}

bool isNewsAnswer(JXStatus status) {
  for (const JXStatus answer : kJxNewsAnswers)
    if (status == answer) return true;
  return false;
}

std::unique_ptr<SessionCall> newCall() {
  return std::unique_ptr<SessionCall>(new (std::nothrow) SessionCall);
}

// A translator failure: reported, then handed to the translator's FilterError.
JXStatus filtered(SessionCall& call, int line, JXStatus status, char* text1, char* text2) {
  if (status == kJxOk) return status;
  JXUTErr(kSource, line, status, status);
  return call.data->OnError(status, text1, text2);
}

}  // namespace

JXStatus __stdcall JXBeginSession(JXBeginSessionRequest* request, void** session) {
  auto call = newCall();
  if (!call || !request) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  JXEnvContext& ctx = call->ctx;
  if (const JXStatus status = buildCallContext(ctx, kJxCallKindBeginSession, request->app, nullptr);
      status != kJxOk)
    return status;
  copyField(ctx.engineDir, request->engineDir, sizeof request->engineDir);
  copyField(ctx.filePassword, request->filePassword, sizeof request->filePassword);
  copyField(ctx.dataFile, request->dataFile, sizeof request->dataFile);
  ctx.firstAppId = request->firstAppId;
  ctx.engineWindow = request->engineWindow;
  ctx.sessionMode = request->sessionMode;
  ctx.rangeStart = request->rangeStart;
  ctx.rangeEnd = request->rangeEnd;
  copyField(ctx.translatorName, request->translatorName, sizeof request->translatorName);
  ctx.profile = request->profile;
  ctx.tablesInConfigDir = request->tablesInConfigDir;
  ctx.errorText1 = request->errorText1;
  ctx.errorText2 = request->errorText2;
  ctx.optionDirOn = request->optionDirOn;
  copyField(ctx.optionDir, request->optionDir, sizeof request->optionDir);
  if (ctx.optionDirOn == 1) JXOptSetDir(ctx.optionDir);
  if (const JXStatus status = createSessionTranslator(*call); status != kJxOk) return status;

  void* value = nullptr;
  JXStatus status = call->data->BeginSession(&ctx, &call->state, request->value, &value);
  status = filtered(*call, __LINE__, status, request->errorText1, request->errorText2);
  call.reset();
  if (session) *session = value;
  return status;
}

JXStatus __stdcall JXEndSession(void** session) {
  auto call = newCall();
  if (!call) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  if (const JXStatus status = buildCallContext(call->ctx, kJxCallKindEndSession, nullptr, nullptr);
      status != kJxOk)
    return status;
  if (const JXStatus status = createSessionTranslator(*call); status != kJxOk) return status;
  call->ctx.session = session ? *session : nullptr;
  const JXStatus status = call->data->EndSession(&call->ctx, &call->state, call->ctx.session);
  if (status != kJxOk) JXUTErr(kSource, __LINE__, status, status);
  return status;
}

JXStatus __stdcall JXUpdateFields(JXUpdateFieldsRequest* request) {
  auto call = newCall();
  if (!call || !request) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  JXEnvContext& ctx = call->ctx;
  if (const JXStatus status = buildCallContext(ctx, kJxCallKindUpdateFields, request->app, request->section);
      status != kJxOk)
    return status;
  if (request->dataFile) tess::copyText(ctx.dataFile, request->dataFile);
  putAt(ctx, kWord2577, &request->word2577, sizeof request->word2577);
  ctx.secondAppId = request->secondAppId;
  ctx.secondSectionId = request->secondSectionId;
  copyField(ctx.translatorName, request->translatorName, sizeof request->translatorName);
  ctx.tablesInConfigDir = request->tablesInConfigDir;
  ctx.session = request->session;
  ctx.profile = request->profile;
  ctx.errorText1 = request->errorText1;
  ctx.errorText2 = request->errorText2;
  if (const JXStatus status = createSessionTranslator(*call); status != kJxOk) return status;

  const std::int32_t count = request->count ? *request->count : 0;
  HGLOBAL block = request->descriptors ? *request->descriptors : nullptr;
  auto* descriptors = block ? static_cast<JXFieldDesc*>(::GlobalLock(block)) : nullptr;
  if (count > 0 && !descriptors) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  CJXXList input;
  CJXXList output;
  JXStatus status = input.Attach(descriptors, count > 0 ? count : 0);
  if (status == kJxOk) status = call->data->UpdateFields(&ctx, &call->state, &input, &output);
  status = filtered(*call, __LINE__, status, request->errorText1, request->errorText2);
  if (block) ::GlobalUnlock(block);
  call.reset();
  if (status != kJxOk || output.GetCount() == 0) return status;

  const std::int32_t made = output.GetCount();
  HGLOBAL fresh =
      ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(made) * sizeof(JXFieldDesc));
  auto* out = fresh ? static_cast<JXFieldDesc*>(::GlobalLock(fresh)) : nullptr;
  if (!out) {
    if (fresh) ::GlobalFree(fresh);
    return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  }
  for (std::int32_t i = 0; i < made; ++i) {
    const JXFieldDesc* desc = output.GetAt(i)->Desc();
    if (!desc) {
      ::GlobalUnlock(fresh);
      ::GlobalFree(fresh);
      return JXUTErr(kSource, __LINE__, kJxCannotComplete, kJxCannotComplete);
    }
    out[i] = *desc;
  }
  ::GlobalUnlock(fresh);
  *request->descriptors = fresh;
  *request->count = made;
  return kJxOk;
}

JXStatus __stdcall JXWhatFolders(JXWhatFoldersRequest* request) {
  auto call = newCall();
  if (!call || !request) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  JXEnvContext& ctx = call->ctx;
  if (const JXStatus status = buildCallContext(ctx, kJxCallKindWhatFolders, nullptr, nullptr);
      status != kJxOk)
    return status;
  copyField(ctx.translatorName, request->translatorName, sizeof request->translatorName);
  copyField(ctx.optionDir, request->optionDir, sizeof request->optionDir);
  ctx.tablesInConfigDir = request->tablesInConfigDir;
  ctx.optionDirOn = request->optionDirOn;
  ctx.profile = request->profile;
  if (request->moreFlag) ctx.moreFlags |= kJxMoreFoldersFlag;
  ctx.errorText1 = request->errorText1;
  ctx.errorText2 = request->errorText2;
  if (const JXStatus status = createSessionTranslator(*call); status != kJxOk) return status;
  const JXStatus status = call->data->WhatFolders(&ctx, &call->state, request->words);
  return filtered(*call, __LINE__, status, request->errorText1, request->errorText2);
}

JXStatus __stdcall JXGetNews(JXGetNewsRequest* request) {
  auto call = newCall();
  if (!call || !request) return JXUTErr(kSource, __LINE__, kJxNoMemory, kJxNoMemory);
  JXEnvContext& ctx = call->ctx;
  if (const JXStatus status = buildCallContext(ctx, kJxCallKindGetNews, nullptr, nullptr); status != kJxOk)
    return status;
  ctx.session = request->session;
  ctx.secondAppId = request->secondAppId;
  ctx.secondSectionId = request->secondSectionId;
  ctx.tablesInConfigDir = request->tablesInConfigDir;
  copyField(ctx.translatorName, request->translatorName, sizeof request->translatorName);
  copyField(ctx.dataFile, request->dataFile, sizeof request->dataFile);
  ctx.syncStampSince = request->stamp;
  ctx.optionFlags = request->optionFlags;
  ctx.profile = request->profile;
  if (const JXStatus status = createSessionTranslator(*call); status != kJxOk) return status;
  const JXStatus status = call->data->GetNews(&ctx, &call->state, request->stamp);
  if (status != kJxOk && !isNewsAnswer(status)) JXUTErr(kSource, __LINE__, status, status);
  return status;
}
