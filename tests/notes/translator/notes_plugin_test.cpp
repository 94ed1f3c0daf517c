// The built plug-in jxx_LNts.fil through its exports: names and ordinals, a session begun and
// ended, a field list handed back, and the server hold.
#include <windows.h>

#include <cstring>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "contracts/jx_fields.h"
#include "contracts/jx_session.h"
#include "notes_session_fixture.h"

namespace tess::test {
namespace {

using BeginSession = JXStatus(__stdcall*)(JXBeginSessionRequest*, void**);
using EndSession = JXStatus(__stdcall*)(void**);
using UpdateFields = JXStatus(__stdcall*)(JXUpdateFieldsRequest*);
using ServerStartup = JXStatus(__stdcall*)(std::int32_t);
using ServerShutdown = JXStatus (*)();

class NotesPlugin : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    plugin.reset(::LoadLibraryA((binDir() / "jxx_LNts.fil").string().c_str()));
    ASSERT_TRUE(plugin);
  }
  template <typename F>
  F entry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(plugin.get(), name)));
  }
  JXBeginSessionRequest request() {
    JXBeginSessionRequest r{};
    copyText(r.engineDir, configDir().string());
    copyText(r.translatorName, "data");
    copyText(r.optionDir, testDir().string());
    r.optionDirOn = 0;
    r.errorText1 = error1;
    r.errorText2 = error2;
    return r;
  }
  UniqueModule plugin;
  char error1[kJxErrorTextSize] = {}, error2[kJxErrorTextSize] = {};
};

TEST_F(NotesPlugin, ExportsItsEntriesByNameAndOrdinal) {
  const char* names[] = {"JXExport",      "JXImport",  "JXBeginSession",  "JXEndSession",    "JXUpdateFields",
                         "JXWhatFolders", "JXGetNews", "JXServerStartup", "JXServerShutdown"};
  for (int ordinal = 1; ordinal <= 9; ++ordinal) {
    const FARPROC byName = ::GetProcAddress(plugin.get(), names[ordinal - 1]);
    EXPECT_NE(byName, nullptr) << names[ordinal - 1];
    EXPECT_EQ(byName, ::GetProcAddress(plugin.get(), MAKEINTRESOURCEA(ordinal))) << ordinal;
  }
  EXPECT_NE(::GetProcAddress(plugin.get(), "_JXTIFAcceptOutcome@8"), nullptr);
  EXPECT_EQ(::GetProcAddress(plugin.get(), "_JXTIFAcceptOutcome@8"),
            ::GetProcAddress(plugin.get(), MAKEINTRESOURCEA(10)));
  EXPECT_NE(::GetProcAddress(plugin.get(), MAKEINTRESOURCEA(63)), nullptr);
}

TEST_F(NotesPlugin, BeginsAndEndsASessionThroughItsExports) {
  std::filesystem::create_directories(testDir() / "data");
  JXBeginSessionRequest r = request();
  void* session = nullptr;
  ASSERT_EQ(entry<BeginSession>("JXBeginSession")(&r, &session), kJxOk) << error1;
  EXPECT_EQ(session, reinterpret_cast<void*>(plugin.get()));
  EXPECT_EQ(ProfileFile((configDir() / "Notes.ini").string()).read("Notes", "EXTMGR_ADDINS", ""),
            "jxx_lnts_pwd");
  EXPECT_EQ(entry<EndSession>("JXEndSession")(&session), kJxOk);

  EXPECT_EQ(entry<ServerStartup>("JXServerStartup")(0), kJxOk);
  ASSERT_EQ(entry<BeginSession>("JXBeginSession")(&r, &session), kJxOk);
  EXPECT_EQ(entry<EndSession>("JXEndSession")(&session), kJxOk);
  EXPECT_EQ(entry<ServerShutdown>("JXServerShutdown")(), kJxOk);
  EXPECT_EQ(entry<ServerShutdown>("JXServerShutdown")(), kJxOk);  // no session left: still 0
}

TEST_F(NotesPlugin, AFailedSessionStartIsReported) {
  config().write("Settings", "NotesINI", (testDir() / "nowhere").string());
  JXBeginSessionRequest r = request();
  void* session = nullptr;
  EXPECT_EQ(entry<BeginSession>("JXBeginSession")(&r, &session), kJxNotesIniMissing);
}

// A plug-in folder with the server switch in it: the session reads the server settings.
TEST_F(NotesPlugin, BesideTheServerSwitchItNeedsTheServerSettings) {
  const auto folder = testDir() / "server";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(testDir() / "data");
  plugin.reset();
  std::filesystem::copy_file(binDir() / "jxx_LNts.fil", folder / "jxx_LNts.fil");
  writeFile(folder / "Calverd.dll", "");
  ProfileFile((folder / "jxoptcfg.cfg").string()).write("Lotus_Notes", "Password", "0011223344556677");
  plugin.reset(::LoadLibraryA((folder / "jxx_LNts.fil").string().c_str()));
  ASSERT_TRUE(plugin);

  JXBeginSessionRequest r = request();
  void* session = nullptr;
  config().write("Settings", "ServerName", "Hub");
  config().write("Settings", "UserName", "John Smith");
  EXPECT_EQ(entry<BeginSession>("JXBeginSession")(&r, &session), kJxConfigIncomplete);
  const ProfileFile addIn((configDir() / "jxx_lnts_pwd.cfg").string());
  EXPECT_TRUE(equalsNoCase(addIn.read("Pwd_Params", "pwdFile", ""), (folder / "jxoptcfg.cfg").string()));
  EXPECT_EQ(addIn.read("Pwd_Params", "pwdSect", ""), "Lotus_Notes");
  entry<EndSession>("JXEndSession")(&session);

  config().write("Settings", "CanonicalName", "CN=John Smith/O=Acme");
  config().write("Settings", "PublicAddressBook", "names.nsf");
  EXPECT_EQ(entry<BeginSession>("JXBeginSession")(&r, &session), kJxOk) << error1;
  EXPECT_EQ(entry<EndSession>("JXEndSession")(&session), kJxOk);
}

TEST_F(NotesPlugin, HandsAFieldListBackWithItsLabels) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * sizeof(JXFieldDesc));
  auto* descs = static_cast<JXFieldDesc*>(::GlobalLock(block));
  copyText(descs[0].label, "AB");
  copyText(descs[1].label, "Subject");
  ::GlobalUnlock(block);
  std::int32_t count = 2;
  JXUpdateFieldsRequest r{};
  r.descriptors = &block;
  r.count = &count;
  r.errorText1 = error1;
  r.errorText2 = error2;
  ASSERT_EQ(entry<UpdateFields>("JXUpdateFields")(&r), kJxOk) << error1;
  ASSERT_EQ(count, 2);
  const auto* out = static_cast<const JXFieldDesc*>(::GlobalLock(block));
  EXPECT_STREQ(out[0].label, "AB");
  EXPECT_STREQ(out[1].label, "Subject");
  ::GlobalUnlock(block);
  ::GlobalFree(block);
}

}  // namespace
}  // namespace tess::test
