// Mail address lists, and the address conversion answered by the Notes session and the
// directory library bound by ordinal.

#include <gtest/gtest.h>

#include "../standin/notes_fixture.h"
#include "notes/email/address_directory.h"
#include "notes/email/mail_rules.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using namespace tess::notes;

// Checks how address lists change form between the engine and Notes, and how the names in them are
// resolved. The engine-to-Notes direction takes the name conversion as a function, so it runs
// without a session. The other direction goes through a directory object built from a session, an
// ini file and the name library, so its fixture writes the ini line and the JSON directory those
// calls answer from.
const CodePage kCp1252;

TEST(MailRules, EngineAddressesBecomeANotesListWithCanonicalNames) {
  const auto canonical = [](const std::string& name) { return "CN=" + name; };
  // The comma inside the quotes does not split the first entry. Entries with an @ address skip the
  // name function, while "Ann Lee|Acme" passes through it and has its bar turned into a slash. The
  // separator also follows the last entry.
  EXPECT_EQ(addressListToNotes(kCp1252, R"("Doe, John" <jd@host>, Ann Lee|Acme, SMTP:bo@x)", canonical),
            "Doe, John <jd@host>\n^^^\nCN=Ann Lee/Acme\n^^^\nbo@x\n^^^\n");
  EXPECT_EQ(addressListToNotes(kCp1252, "", canonical), "");
}

class AddressDirectoryTest : public NotesSession {
 protected:
  void SetUp() override {
    NotesSession::SetUp();
    writeFile(testDir() / "names_directory.json", R"({"servers": {"Mail1": {"$Users": {
        "John Smith/Sales/Acme": {"ShortName": ["jsmith", "john.smith@acme.com"]},
        "Ann Lee/Acme": {"ShortName": "alee"}}}}})");
    // The base SetUp writes Notes.ini from scratch, so the line can be added only after it.
    writeFile(testDir() / "Notes.ini", readFile(testDir() / "Notes.ini") + "MailServer=CN=Mail1/O=Acme\r\n");
  }
};

TEST_F(AddressDirectoryTest, CanonicalNamesUseTheShortNameFromTheServersDirectory) {
  NotesNameDirectory names((binDir() / "nNOTES.dll").string().c_str());
  ASSERT_TRUE(names.bound());
  NotesAddressDirectory directory(session, (testDir() / "Notes.ini").string(), names);
  ASSERT_TRUE(directory.mailServer());
  EXPECT_EQ(directory.mailServer()->server, "Mail1");
  EXPECT_EQ(directory.shortName("John Smith/Sales/Acme", *directory.mailServer()),
            "jsmith; john.smith@acme.com");
  EXPECT_EQ(directory.shortName("Ann Lee/Acme", *directory.mailServer()), "alee");
  EXPECT_EQ(directory.shortName("Nobody/Acme", *directory.mailServer()), "");
  EXPECT_EQ(directory.abbreviateName("CN=Ann Lee/O=Acme"), "Ann Lee/Acme");

  EXPECT_EQ(ConvertAddressList(kCp1252, "CN=Ann Lee/O=Acme\n^^^\nbo@example.com\n^^^\n", directory),
            R"("Ann Lee/Acme", bo@example.com)");
  // The same through the adjust rule, from the engine's own text.
  EXPECT_EQ(adjustAddressList(kCp1252, "CN=Ann Lee/O=Acme,  bo@example.com", directory, nullptr),
            R"("Ann Lee/Acme", bo@example.com)");
  // With the LNOTES: prefix the name comes out unquoted, unlike the canonical name above.
  EXPECT_EQ(adjustAddressList(kCp1252, "LNOTES:Ann Lee/Acme,  x@y", directory, nullptr), "Ann Lee/Acme, x@y");
}

TEST(NameDirectory, AMissingLibraryFindsNothing) {
  NotesNameDirectory names((binDir() / "no-such-library.dll").string().c_str());
  EXPECT_FALSE(names.bound());
  std::vector<DirectoryItem> matches;
  EXPECT_NE(names.lookup("Mail1", "$Users", "John Smith/Sales/Acme", "ShortName", matches), 0);
  EXPECT_TRUE(matches.empty());
}

}  // namespace
}  // namespace tess::test
