// Opening an Organizer file for a translation: files that cannot be opened keep their bytes,
// the session keeps its file open between translations, a file flag is given back, and an
// import with nothing to write leaves the file alone.

#include "org_translation_fixture.h"
#include "organizer/values/field_names.h"
#include "sdk/support/option_file.h"
#include "standins/organizer/orgapi_standin.h"

namespace tess::organizer::test {
namespace {

// Runs the file part of a translation by itself, without moving records, and counts how often the
// library is really asked to open a file.
class OpenFile : public TranslationTest {
 protected:
  // Open is tried only when Init succeeds, so the status is that of the first step that failed.
  // Close runs in either case, as it would at the end of a translation.
  JXStatus open(int mode = kOpenForReading) {
    OrgFile file(ctx_.get());
    JXStatus status = file.Init(ctx_.get());
    if (status == kJxOk) status = file.Open(ctx_.get(), mode);
    file.Close(ctx_.get());
    return status;
  }
  // The count includes opens made before the test's own steps, so callers take it once at the
  // start and compare differences.
  std::int32_t fileOpens() {
    const auto count = reinterpret_cast<orgstandin::CallCountFn>(reinterpret_cast<void*>(
        GetProcAddress(orgApi()->module(), MAKEINTRESOURCEA(orgstandin::kCallCount))));
    return count(orgapi::kFileOpen);
  }
};

TEST_F(OpenFile, FilesThatDoNotOpenGiveTheirStatusAndKeepTheirBytes) {
  use(kContacts);
  const struct {
    const char* what;
    const char* content;  // null: no file
    const char* password;
    JXStatus expected;
  } cases[] = {
      {"missing", nullptr, "", kJxNoAccessToData},
      {"damaged", "{\"format\": \"something else\"}", "", kJxWrongFileType},
      {"wrong password",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 3, "password": "secret", "sections": []})",
       "guess", kJxPasswordProtected},
  };
  for (const auto& c : cases) {
    // The session has to end before the file is swapped, because it keeps its file open between
    // translations.
    endSession();
    std::filesystem::remove(path_);
    if (c.content) tess::test::writeFile(path_, c.content);
    copyText(ctx_->filePassword, c.password);
    beginSession();
    EXPECT_EQ(open(), c.expected) << c.what;
    // Ending the session first means that anything written when the file is closed would show up
    // in the comparison below.
    endSession();
    if (c.content) {
      EXPECT_EQ(tess::test::readFile(path_), c.content) << c.what;
    }
    // The next round begins with endSession and needs a session to end.
    beginSession();
  }
}

TEST_F(OpenFile, AFileInUseElsewhereIsReportedAsInUse) {
  use(kContacts);
  long error = 0;
  // A second API session, separate from the one under test, plays the other user by holding the
  // file exclusively.
  const auto api = orgApi()->init(nullptr, nullptr, 0, 0, "", " ", "", 0, &error);
  const auto held =
      orgApi()->fileOpen(api, nullptr, path_.c_str(), "", orgapi::kOpenExclusive, orgapi::kOpenFlags);
  ASSERT_NE(held, 0);
  EXPECT_EQ(open(kOpenForWriting), kJxDataFileInUse);
  orgApi()->fileClose(held);
  orgApi()->term(api);
  // The same call succeeds once the file is released, so the refusal above came from the holder
  // and not from the file or its path.
  EXPECT_EQ(open(kOpenForWriting), kJxOk);
}

TEST_F(OpenFile, TheSessionKeepsItsFileUntilAnotherIsWanted) {
  use(kContacts);
  const std::int32_t before = fileOpens();
  ASSERT_EQ(open(), kJxOk);
  ASSERT_EQ(open(kOpenForWriting), kJxOk);
  // Reading and then writing share one open, so a change of mode alone does not make the session
  // open the file again.
  EXPECT_EQ(fileOpens() - before, 1) << "a second translation of the same file does not open it again";

  const std::string other = (tess::test::testDir() / "other.or3").string();
  std::filesystem::copy_file(path_, other);
  copyText(ctx_->dataFile, other);
  ASSERT_EQ(open(), kJxOk);
  // One open for each path: the first file's two translations count once, the other file's
  // translation adds the second.
  EXPECT_EQ(fileOpens() - before, 2);
  const auto* session = static_cast<const OrgSession*>(ctx_->session);
  EXPECT_EQ(std::string(session->openPath), other);
}

TEST_F(OpenFile, AFlaggedFileIsFlaggedAgainWhenTheSessionEnds) {
  useFile(R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 3, "state": 5, "flag": 1,
              "sections": [{"name": "Address", "kind": 1024}, {"name": "__REMINDER", "kind": 2048}]})");
  use(kContacts);
  // The result is the record's id and then the file's: first record, fileId 3.
  EXPECT_EQ(write(kActionAdd, {{"Last Name", 'A', "Byron"}}), "1|3")
      << "the flag is cleared while the file is written";
  // The flag is put back only as the session ends, so the file is read after this and not straight
  // after the write.
  endSession();
  const std::string saved = tess::test::readFile(path_);
  EXPECT_NE(saved.find("\"flag\": 1"), std::string::npos) << saved;
  // Restoring the flag must not cost the record that was just written.
  EXPECT_NE(saved.find("Byron"), std::string::npos);
  beginSession();
}

// The API's start fails with the reason the library gives, and the trace log says what was asked.
TEST_F(OpenFile, AnApiThatDoesNotStartGivesItsReason) {
  JXOptSetDir((tess::test::testDir().string() + "\\").c_str());
  const auto failCall = reinterpret_cast<orgstandin::FailCallFn>(
      reinterpret_cast<void*>(GetProcAddress(orgApi()->module(), MAKEINTRESOURCEA(orgstandin::kFailCall))));
  const struct {
    std::int32_t appCode;
    std::int32_t error;
    JXStatus expected;
  } cases[] = {
      {0, 7, kJxCannotInitNetwork},
      {0, -2, kJxCannotInitApi},
      {kNotesBasedAppCode, 7, kJxNotesLogonFailed},
  };
  // The library's error alone does not decide the status: 7 is a network failure for app code 0
  // but a logon failure for a Notes-based one.
  for (const auto& [appCode, error, expected] : cases) {
    endSession();
    beginSession(appCode);
    // The failure is set after the session begins and before Init, which is the step that starts
    // the API.
    failCall(orgapi::kInit, 1, error);
    OrgFile file(ctx_.get());
    EXPECT_EQ(file.Init(ctx_.get()), expected) << appCode << " " << error;
    EXPECT_EQ(static_cast<OrgSession*>(ctx_->session)->apiHandle, 0) << "a later translation tries again";
    const std::string trace = tess::test::readFile(tess::test::testDir() / "OtTrace.log");
    EXPECT_NE(trace.find("OrgAPIInit(\"\", \" \", 0) failed, lOrgError=" + std::to_string(error)),
              std::string::npos)
        << trace;
  }
}

TEST_F(OpenFile, NothingToImportLeavesTheFileAlone) {
  use(kContacts);
  // Both conditions matter here: the transfer is an import and the engine has no records to give.
  // Open then reports success without calling the library's fileOpen.
  ctx_->transferMode = kJxTransferImport40;
  setEngineRecords(0);
  const std::int32_t before = fileOpens();
  EXPECT_EQ(open(kOpenForWriting), kJxOk);
  EXPECT_EQ(fileOpens(), before);
}

TEST_F(OpenFile, ANotesBasedOrganizerIsOpenedByTheDataFilePath) {
  // The app code is given when a session begins, so the current session is replaced before the
  // file is used.
  endSession();
  beginSession(kNotesBasedAppCode);
  use(kContacts);
  EXPECT_EQ(write(kActionAdd, {{"Last Name", 'A', "Byron"}}), "1|0") << "its unique ids have no second part";
}

TEST_F(OpenFile, ANewFileStartsFromTheEmptyTemplate) {
  tess::test::writeFile(path_, "whatever was there");
  // PrepareFile is called without Init or Open, and it replaces the old contents completely: the
  // result equals the template byte for byte.
  OrgFile file(ctx_.get());
  ASSERT_EQ(file.PrepareFile(ctx_.get()), kJxOk);
  EXPECT_EQ(tess::test::readFile(path_), tess::test::readFile(tess::test::binDir() / "orgfil32.jx"));
}

}  // namespace
}  // namespace tess::organizer::test
