// Organizer files that cannot be opened or written: missing, damaged, protected, in use,
// read-only or flagged files, a save that fails, and any call failing on purpose.

#include <nlohmann/json.hpp>

#include <functional>
#include <thread>

#include "base/handles.h"
#include "contracts/organizer_resources.h"

#include "org_file_fixture.h"

namespace tess::organizer::test {
namespace {

constexpr const char* kPlainFile =
    R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 5,
        "sections": [{"name": "Calendar", "kind": 256}]})";

TEST_F(OrgFileTest, OpenFailuresNameTheirCauseAndLeaveTheFileAsItWas) {
  const struct {
    const char* what;
    std::string content;  // empty: no file at all
    const char* password;
    std::int32_t mode;
    std::int32_t error;
  } cases[] = {
      {"missing", "", "", orgapi::kOpenExclusive, orgapi::kErrNotFound},
      {"not json", "{\"format\": ", "", orgapi::kOpenExclusive, orgapi::kErrDamaged},
      {"another format", R"({"format": "other", "version": 1, "fileId": 1, "sections": []})", "",
       orgapi::kOpenRead, orgapi::kErrDamaged},
      {"unknown field",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "sections": [{"name": "Calendar",
          "kind": 256, "records": [{"id": 1, "__UniqID": [1, 1], "Nonsense": "x"}]}]})",
       "", orgapi::kOpenRead, orgapi::kErrDamaged},
      {"bad date",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "sections": [{"name": "Calendar",
          "kind": 256, "records": [{"id": 1, "__UniqID": [1, 1], "Date Time - Sta": "2001-13"}]}]})",
       "", orgapi::kOpenRead, orgapi::kErrDamaged},
      {"value out of range",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "sections": [{"name": "Calendar",
          "kind": 256, "records": [{"id": 1, "__UniqID": [1, 1], "Penciled In?": 256}]}]})",
       "", orgapi::kOpenRead, orgapi::kErrDamaged},
      {"record without its key",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "sections": [{"name": "Calendar",
          "kind": 256, "records": [{"id": 1}]}]})",
       "", orgapi::kOpenRead, orgapi::kErrDamaged},
      {"wrong password",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "password": "s3cret", "sections": []})",
       "guess", orgapi::kOpenExclusive, orgapi::kErrBadPassword},
      {"no password",
       R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "password": "s3cret", "sections": []})",
       "", orgapi::kOpenExclusive, orgapi::kErrCancelled},
  };
  for (const auto& c : cases) {
    const auto path = tess::test::testDir() / "data.or3";
    std::filesystem::remove(path);
    if (!c.content.empty()) tess::test::writeFile(path, c.content);
    EXPECT_EQ(open(path.string(), c.mode, c.password), 0) << c.what;
    EXPECT_EQ(api_->lastErrorNumber(), c.error) << c.what;
    if (!c.content.empty()) {
      EXPECT_EQ(tess::test::readFile(path), c.content) << c.what;
    }
    EXPECT_FALSE(temporaryBeside(path.string())) << c.what;
  }
}

TEST_F(OrgFileTest, AProtectedFileOpensWithItsPasswordWhichIsNotStoredInClear) {
  const std::string path = fileWith(R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1,
      "password": "s3cret", "sections": [{"name": "Calendar", "kind": 256}]})");
  OrgHandle file = open(path, orgapi::kOpenExclusive, "s3cret");
  ASSERT_NE(file, 0);
  const void* block[kCalendarSlots.size()] = {nullptr, nullptr, "kept"};
  ASSERT_NE(api_->newCalendar(file, api_->sectionOpen(file, "Calendar"), block), 0);
  ASSERT_EQ(api_->fileClose(file), 1);

  EXPECT_EQ(tess::test::readFile(path).find("s3cret"), std::string::npos);
  EXPECT_EQ(open(path, orgapi::kOpenRead, "S3CRET"), 0);
  file = open(path, orgapi::kOpenRead, "s3cret");
  ASSERT_NE(file, 0);
  EXPECT_EQ(api_->recordCount(api_->sectionOpen(file, "Calendar")), 1);
  api_->fileClose(file);
}

// Answers the password prompt of the file library as a person would: types the password
// and presses OK, or presses Cancel.
void answerPrompt(const char* password) {
  for (int tries = 0; tries < 500; ++tries) {
    HWND prompt = FindWindowA("#32770", "Organizer file password");
    DWORD process = 0;
    if (prompt) GetWindowThreadProcessId(prompt, &process);
    // Only this process's prompt, and only once it is up with its controls.
    if (prompt && process == GetCurrentProcessId() && IsWindowVisible(prompt) &&
        GetDlgItem(prompt, ORG_RES_LOGIN_PASSWORD) &&
        (!password || SetDlgItemTextA(prompt, ORG_RES_LOGIN_PASSWORD, password))) {
      PostMessageA(prompt, WM_COMMAND, password ? IDOK : IDCANCEL, 0);
      return;
    }
    Sleep(10);
  }
}

TEST_F(OrgFileTest, WithAnOwnerWindowAMissingPasswordIsAskedFor) {
  const std::string path = fileWith(R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1,
      "password": "s3cret", "sections": []})");
  HMODULE resources = LoadLibraryA((tess::test::binDir() / kResourceLibrary).string().c_str());
  ASSERT_NE(resources, nullptr);
  long error = -1;
  const OrgHandle session = api_->init(nullptr, resources, 0, 0, "", " ", "", 0, &error);
  HWND owner =
      CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);

  const struct {
    const char* answer;  // null: Cancel
    std::int32_t error;
  } cases[] = {
      {"s3cret", orgapi::kNoError}, {nullptr, orgapi::kErrCancelled}, {"guess", orgapi::kErrBadPassword}};
  for (const auto& c : cases) {
    std::thread person(answerPrompt, c.answer);
    const OrgHandle file =
        api_->fileOpen(session, owner, path.c_str(), "", orgapi::kOpenRead, orgapi::kOpenFlags);
    person.join();
    if (c.error == orgapi::kNoError) {
      EXPECT_NE(file, 0);
      api_->fileClose(file);
    } else {
      EXPECT_EQ(file, 0);
      EXPECT_EQ(api_->lastErrorNumber(), c.error);
    }
  }
  DestroyWindow(owner);
  api_->term(session);
  FreeLibrary(resources);
}

TEST_F(OrgFileTest, AFileInUseOpensOnlyInASharedMode) {
  const std::string path = fileWith(kPlainFile);
  OrgHandle holder = open(path, orgapi::kOpenExclusive);
  ASSERT_NE(holder, 0);
  for (const auto mode : {orgapi::kOpenExclusive, orgapi::kOpenWrite, orgapi::kOpenRead}) {
    EXPECT_EQ(open(path, mode), 0) << mode;
    EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrFileInUse) << mode;
  }
  ASSERT_EQ(api_->fileClose(holder), 1);

  // Held in a shared mode, as Organizer itself holds an open file.
  holder = open(path, orgapi::kOpenWrite);
  ASSERT_NE(holder, 0);
  EXPECT_EQ(open(path, orgapi::kOpenExclusive), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrFileInUse);
  const OrgHandle shared = open(path, orgapi::kOpenWrite);
  EXPECT_NE(shared, 0);
  api_->fileClose(shared);
  api_->fileClose(holder);

  const OrgHandle again = open(path, orgapi::kOpenExclusive);
  EXPECT_NE(again, 0) << "a closed file is free again";
  api_->fileClose(again);
}

TEST_F(OrgFileTest, WritesAreRefusedWhereTheFileCannotChange) {
  const void* block[kCalendarSlots.size()] = {};
  const std::int32_t one = 1;

  // Opened for reading: nothing may change, and closing leaves the file alone.
  std::string path = fileWith(
      R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "sections": [{"name": "Calendar",
          "kind": 256, "records": [{"id": 1, "__UniqID": [1, 1]}]}]})");
  const std::string before = tess::test::readFile(path);
  OrgHandle file = open(path, orgapi::kOpenRead);
  OrgHandle section = api_->sectionOpen(file, "Calendar");
  const OrgHandle record = api_->recordNext(section, orgapi::kFirstRecord);
  EXPECT_EQ(api_->newCalendar(file, section, block), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrReadOnly);
  EXPECT_EQ(api_->fieldPut(record, calendar_field::kPenciledIn, 4, &one), 0);
  EXPECT_EQ(api_->recordDelete(record), 0);
  EXPECT_EQ(api_->setFileFlag(file, 1), 0);
  EXPECT_EQ(api_->fileClose(file), 1);
  EXPECT_EQ(tess::test::readFile(path), before);

  // A read-only file opens for reading only.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(open(path, orgapi::kOpenExclusive), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrReadOnly);
  file = open(path, orgapi::kOpenRead);
  EXPECT_NE(file, 0);
  api_->fileClose(file);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

  // A flagged file refuses writes until its flag is cleared; the flag is kept in the file.
  path = fileWith(R"({"format": "Tessaline Organizer file", "version": 1, "fileId": 1, "state": 5, "flag": 1,
      "sections": [{"name": "Calendar", "kind": 256}]})");
  file = open(path);
  ASSERT_NE(file, 0);
  EXPECT_EQ(api_->fileState(file), orgapi::kFileFlagged);
  std::int32_t flag = 0;
  ASSERT_EQ(api_->getFileFlag(file, &flag), 1);
  EXPECT_EQ(flag, 1);
  section = api_->sectionOpen(file, "Calendar");
  EXPECT_EQ(api_->newCalendar(file, section, block), 0);
  EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrReadOnly);
  ASSERT_EQ(api_->setFileFlag(file, 0), 1);
  EXPECT_NE(api_->newCalendar(file, section, block), 0);
  ASSERT_EQ(api_->setFileFlag(file, 1), 1);
  ASSERT_EQ(api_->fileClose(file), 1);
  const auto json = nlohmann::json::parse(tess::test::readFile(path));
  EXPECT_EQ(json["flag"], 1);
  EXPECT_EQ(json["sections"][0]["records"].size(), 1u);
}

TEST_F(OrgFileTest, ACloseThatCannotSaveSaysSoAndKeepsTheOldFile) {
  const std::string path = fileWith(kPlainFile);
  const OrgHandle file = open(path);
  const void* block[kCalendarSlots.size()] = {};
  ASSERT_NE(api_->newCalendar(file, api_->sectionOpen(file, "Calendar"), block), 0);
  {
    // Held open without sharing, as another program might: it cannot be replaced now.
    UniqueFileHandle held(
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(api_->fileClose(file), 0);
    EXPECT_EQ(api_->lastErrorNumber(), orgapi::kErrWriteFailed);
  }
  EXPECT_EQ(tess::test::readFile(path), kPlainFile);
  EXPECT_FALSE(temporaryBeside(path));
}

// One writing session; each call's result is checked, and the first that fails ends it.
// Returns how many calls went through.
int writeOneEntry(OrgFileTest& t, OrgApiLibrary& api, const std::string& path) {
  int done = 0;
  const OrgHandle file = t.open(path);
  if (!file) return done;
  ++done;
  auto finish = [&](int count) {
    api.fileClose(file);
    return count;
  };
  const OrgHandle section = api.sectionOpen(file, "Calendar");
  if (!section) return finish(done);
  ++done;
  const void* block[kCalendarSlots.size()] = {nullptr, nullptr, "Lunch"};
  const OrgHandle record = api.newCalendar(file, section, block);
  if (!record) return finish(done);
  ++done;
  if (!api.fieldPut(record, calendar_field::kLocation, orgapi::kTextLength, "Cafe")) return finish(done);
  ++done;
  if (!api.fieldGet(record, calendar_field::kLocation)) return finish(done);
  ++done;
  if (!api.recordRelease(record)) return finish(done);
  ++done;
  if (!api.sectionClose(section)) return finish(done);
  ++done;
  if (!api.fileClose(file)) return finish(done);
  return ++done;
}

TEST_F(OrgFileTest, FailingAnyCallIsReportedAndNeverDamagesTheFile) {
  const std::string path = fileWith(kPlainFile);
  const int calls = writeOneEntry(*this, *api_, path);
  ASSERT_EQ(calls, 8);

  for (int n = 1; n <= calls; ++n) {
    tess::test::writeFile(path, kPlainFile);
    failCall_(0, n, 90);
    EXPECT_EQ(writeOneEntry(*this, *api_, path), n - 1) << "call " << n;
    EXPECT_EQ(api_->lastErrorNumber(), 90) << "call " << n;
    failCall_(0, 0, 0);

    const OrgHandle file = open(path, orgapi::kOpenRead);
    ASSERT_NE(file, 0) << "call " << n;
    const OrgHandle section = api_->sectionOpen(file, "Calendar");
    const auto count = api_->recordCount(section);
    EXPECT_EQ(count, n <= 3 ? 0 : 1) << "call " << n;
    if (count == 1) {
      const OrgHandle record = api_->recordNext(section, orgapi::kFirstRecord);
      EXPECT_EQ(text(record, calendar_field::kDescription), "Lunch");
      EXPECT_EQ(text(record, calendar_field::kLocation), n == 4 ? "" : "Cafe") << "call " << n;
    }
    api_->fileClose(file);
  }
  EXPECT_GT(callCount_(orgapi::kFileOpen), calls);
}

}  // namespace
}  // namespace tess::organizer::test
