// One call of the Notes translator as the SDK glue makes it: a zeroed context naming the
// category, the folders of the configuration and the data, a translation state and the data
// source that owns the translator. Shared by the Notes translator's tests and its benchmark.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/bounded_text.h"
#include "notes/notes_xlate.h"
#include "sdk/translator/sdk_glue.h"

namespace tess::test {

inline constexpr std::int16_t kNotesApplication = 128;

// Configuration in `root`\config, data in `root`\data.
struct NotesTranslatorCall {
  NotesTranslatorCall(const std::filesystem::path& root, std::int16_t callKind, std::int16_t category) {
    ctx = std::make_unique<JXEnvContext>();
    std::memset(ctx.get(), 0, sizeof(JXEnvContext));
    ctx->callKind = callKind;
    ctx->category = category;
    ctx->firstAppId = ctx->secondAppId = kNotesApplication;
    ctx->sessionMode = 2;
    copyText(ctx->engineDir, (root / "config").string());
    copyText(ctx->optionDir, root.string());
    copyText(ctx->translatorName, "data");
    copyText(ctx->exportingAppShortName, "JXX_LNTS");
    copyText(ctx->importingAppShortName, "JXX_LNTS");
    JXTransStateInit(&state);
    data = std::make_unique<CJXXSdkData>(ctx.get(), &state);
    xlate = std::make_unique<notes::C_LotusNotes_Xlate>(data.get());
    openResult = xlate->Open(callKind, category, 0, lineBreak);
  }
  ~NotesTranslatorCall() {
    xlate.reset();
    data.reset();
  }

  std::unique_ptr<JXEnvContext> ctx;
  JXTransState state{};
  std::unique_ptr<CJXXSdkData> data;
  std::unique_ptr<notes::C_LotusNotes_Xlate> xlate;
  char lineBreak[3] = {};
  JXStatus openResult = kJxOk;
};

// A field handle over a descriptor of its own.
struct NotesField {
  explicit NotesField(const char* name, char type = 'A') {
    copyText(desc.name, name);
    copyText(desc.label, name);
    desc.type = type;
    handle.SetRecord(&desc);
  }
  JXFieldDesc desc{};
  CJXXField handle;
};

}  // namespace tess::test
