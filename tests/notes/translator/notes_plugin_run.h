// One synchronisation session of the built Notes plug-in, driven as the engine drives it: every
// translation's context names the plug-in's folders, ids and error texts, and the session is
// begun before the caller's first export or import.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "../../organizer/plugin_harness.h"
#include "base/bounded_text.h"

namespace tess::test {

// The Notes application's id in the engine's tables.
inline constexpr std::int16_t kNotesApplication = 128;

struct NotesRunSettings {
  std::filesystem::path plugin;     // the built jxx_LNts.fil, or a copy of it
  std::filesystem::path configDir;  // the engine's configuration folder
  std::filesystem::path optionDir;  // the option folder the plug-in reads its settings in
  std::int16_t section = 0;
  std::int32_t since = 0;   // the engine's stamp of the last session
  void* profile = nullptr;  // the engine profile object, when the category needs one
  char* error1 = nullptr;   // kJxErrorTextSize each
  char* error2 = nullptr;
};

inline std::unique_ptr<organizer::harness::PluginRun> beginNotesRun(const std::filesystem::path& binDir,
                                                                    const NotesRunSettings& s) {
  using tess::copyText;
  auto run = std::make_unique<organizer::harness::PluginRun>(binDir, s.plugin, std::string());
  EXPECT_TRUE(run->loaded());
  run->extraFields({{"_Delta", 'A'}});
  run->onContext([s](JXEnvContext& ctx) {
    copyText(ctx.engineDir, s.configDir.string());
    copyText(ctx.optionDir, s.optionDir.string());
    copyText(ctx.translatorName, "data");
    copyText(ctx.exportingAppShortName, "JXX_LNTS");
    copyText(ctx.importingAppShortName, "JXX_LNTS");
    ctx.firstAppId = ctx.secondAppId = kNotesApplication;
    ctx.firstSectionId = ctx.secondSectionId = s.section;
    if (s.profile) ctx.profile = s.profile;
    ctx.optionFlags |= kJxOptionSyncStamps2;
    ctx.syncStampSince = s.since;
    ctx.errorText1 = s.error1;
    ctx.errorText2 = s.error2;
  });
  JXBeginSessionRequest request{};
  copyText(request.engineDir, s.configDir.string());
  copyText(request.translatorName, "data");
  copyText(request.optionDir, s.optionDir.string());
  request.errorText1 = s.error1;
  request.errorText2 = s.error2;
  EXPECT_EQ(run->beginSession(request), kJxOk) << s.error1;
  return run;
}

}  // namespace tess::test
