// A Notes session over the test's own folder, and small database files to start from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lncpp.h"
#include "support/test_env.h"

namespace tess::test {

class NotesSession : public ::testing::Test {
 protected:
  void SetUp() override {
    LNSetThrowAllErrors(1);
    writeFile(testDir() / "Notes.ini",
              "[Notes]\r\nDirectory=" + testDir().string() +
                  "\r\nMailFile=mail\\jsmith.nsf\r\nUserName=John Smith/Sales/Acme\r\n"
                  "TimeZone=-1\r\nDST=0\r\n");
    ASSERT_EQ(session.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str()), LNNOERROR);
  }
  void TearDown() override {
    if (session.IsInitialized()) session.Term();
    LNStandinFailCall(0, 0);
    LNSetThrowAllErrors(0);
  }

  // An empty database file named `name`.nsf (beside the others, or under mail\).
  static void emptyDatabase(const std::string& name, const std::string& extra = "") {
    writeFile(testDir() / (name + ".nsf"), R"({"id": "00AB00CD11223344", "notes": [])" + extra + "}");
  }

  LNDatabase open(const char* name) {
    LNDatabase db;
    session.GetDatabase(name, &db);
    db.Open();
    return db;
  }

  // A new empty mail database of the session's user, open.
  LNDatabase openMail(const std::string& extra = "") {
    emptyDatabase("mail\\jsmith", extra);
    LNDatabase mail;
    session.GetMailDatabase(&mail);
    mail.Open();
    return mail;
  }

  // Creates and saves a document with a form and a subject; returns its universal id.
  static std::string addDocument(LNDatabase& db, const char* form, const char* subject) {
    LNDocument doc;
    db.CreateDocument(&doc, form);
    doc.CreateItem(LNItem::Text("Subject", {subject}));
    doc.Save();
    return doc.GetUniversalID().str();
  }

  LNNotesSession session;
};

}  // namespace tess::test
