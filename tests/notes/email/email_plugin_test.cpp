// The mail folder list through the built plug-in's JXWhatFolders export.
#include <windows.h>

#include <cstring>

#include "../translator/notes_session_fixture.h"
#include "base/bounded_text.h"
#include "base/handles.h"
#include "contracts/jx_session.h"
#include "contracts/notes_folders.h"

namespace tess::test {
namespace {

using WhatFolders = JXStatus(__stdcall*)(JXWhatFoldersRequest*);

class MailFolderList : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    std::filesystem::create_directories(configDir() / "data");
    writeFile(notesDir() / "mail" / "jsmith.nsf", R"json({"id": "00AB00CD11223344", "folders": [
        {"id": 2, "name": "($Inbox)", "entries": []}, {"id": 6, "name": "($Alarms)", "entries": []},
        {"id": 14, "name": "Projects", "entries": []}], "notes": []})json");
    plugin.reset(::LoadLibraryA((binDir() / "jxx_LNts.fil").string().c_str()));
    ASSERT_TRUE(plugin);
  }

  // The names and id texts of the list the plug-in hands out for these folder flags.
  std::vector<std::string> folders(std::intptr_t folderFlags) {
    HGLOBAL list = nullptr;
    JXWhatFoldersRequest r{};
    r.words[0] = 0, r.words[1] = 7, r.words[2] = folderFlags,
    r.words[3] = reinterpret_cast<std::intptr_t>(&list);
    copyText(r.translatorName, "data");
    copyText(r.optionDir, configDir().string());
    r.optionDirOn = 1;
    r.errorText1 = error1, r.errorText2 = error2;
    const auto call = reinterpret_cast<WhatFolders>(
        reinterpret_cast<void (*)()>(::GetProcAddress(plugin.get(), "JXWhatFolders")));
    EXPECT_EQ(call(&r), kJxOk) << error1;
    std::vector<std::string> rows;
    if (!list) return rows;
    auto* block = static_cast<JXFolderList*>(GlobalLock(list));
    std::int32_t count = 0;
    std::memcpy(&count, &block->count, sizeof count);
    for (std::int32_t i = 0; i < count; ++i) {
      JXFolderRecord record;
      std::memcpy(&record, &block->records[i], sizeof record);
      rows.push_back(std::string(record.name) + " " + record.idText);
      HeapFree(GetProcessHeap(), 0, record.name);
      HeapFree(GetProcessHeap(), 0, record.idText);
    }
    GlobalUnlock(list);
    GlobalFree(list);
    return rows;
  }

  UniqueModule plugin;
  char error1[kJxErrorTextSize] = {}, error2[kJxErrorTextSize] = {};
};

TEST_F(MailFolderList, NamesEveryFolderButTheAlarmsAndEndsWithTheOutbox) {
  EXPECT_EQ(folders(0), (std::vector<std::string>{"Inbox 0;2:256", "Projects 0;14:268435456",
                                                  "Virtual Outbox 0;9999:512"}));
  EXPECT_EQ(folders(1), (std::vector<std::string>{"Inbox 0;2:256", "Virtual Outbox 0;9999:512"}));
}

}  // namespace
}  // namespace tess::test
