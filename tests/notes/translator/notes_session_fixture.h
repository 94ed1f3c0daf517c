// A Notes session begun the way the translator begins one: a configuration folder whose
// settings name the user's Notes.ini, a data folder, and databases in the Notes data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/profile_file.h"
#include "lncpp.h"
#include "notes/session/notes_session.h"
#include "support/test_env.h"

namespace tess::test {

class NotesPluginSession : public ::testing::Test {
 protected:
  void SetUp() override {
    LNSetThrowAllErrors(0);
    std::filesystem::create_directories(configDir());
    std::filesystem::create_directories(dataDir());
    writeFile(notesDir() / "Notes.ini",
              "[Notes]\r\nDirectory=" + notesDir().string() +
                  "\r\nMailFile=mail\\jsmith.nsf\r\nUserName=CN=John Smith/OU=Sales/O=Acme"
                  "\r\nTimeZone=0\r\nDST=0\r\n");
    config().write("Settings", "NotesINI", notesDir().string());
  }
  void TearDown() override {
    notes::EndNotesSession();
    LNStandinFailCall(0, 0);
    LNSetThrowAllErrors(0);
  }

  static std::filesystem::path configDir() { return testDir() / "config"; }
  static std::filesystem::path dataDir() { return testDir() / "data"; }
  static std::filesystem::path notesDir() { return testDir() / "notes"; }
  static ProfileFile config() { return ProfileFile((configDir() / "JXX_LNTS.CFG").string()); }
  static ProfileFile state() { return ProfileFile((dataDir() / "jxx_lnts.tlm").string()); }
  static notes::NotesConfig notesConfig() {
    return notes::NotesConfig((configDir() / "JXX_LNTS.CFG").string());
  }

  JXStatus begin() {
    void* value = nullptr;
    return notes::BeginNotesSession(nullptr, {configDir().string(), dataDir().string()}, &value);
  }

  // A database file of the Notes data folder, from its notes' JSON.
  static void database(const std::string& name, const std::string& notes, const std::string& extra = "",
                       const std::string& id = "00AB00CD11223344") {
    writeFile(notesDir() / (name + ".nsf"),
              R"({"id": ")" + id + R"(", "notes": [)" + notes + "]" + extra + "}");
  }
};

}  // namespace tess::test
