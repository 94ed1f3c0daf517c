// The link client's operations against the phone stand-in, over an in-process link: what each
// sends, and what it makes of the phone's answers.
#include <gtest/gtest.h>

#include <cstring>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "fake_link.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/field_value.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/linkora.h"
#include "phone_apdu.h"
#include "support/test_env.h"

namespace {

using namespace linktest;

Bytes textValue(const std::string& text) {
  Bytes value(4 + text.size());
  const auto length = static_cast<std::int32_t>(text.size());
  std::memcpy(value.data(), &length, 4);
  std::memcpy(value.data() + 4, text.data(), text.size());
  return value;
}

// The members build on one another in the order declared: the phone works on the model, and the
// link signals the event owned by the client, so the client must exist before the link.
struct LinkoraTest : ::testing::Test {
  // The store is named after the running test, so tests do not see each other's records.
  phone::PhoneModel model{
      tess::test::testDir() /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json")};
  phone::PhoneApdu phone{model};
  CLinkora client{kQuick};
  FakeLink link{client.NotificationEvent()};

  LinkoraTest() {
    client.SetLink(&link);
    link.onSend = [this](FakeLink& l, const Bytes& request) {
      l.list(apdu::kNotifAck);
      for (const auto& answer : phone.respond(request)) l.deliver(answer);
    };
  }

  // Uses EXPECT because gtest's ASSERT macros can only be used in functions returning void. A
  // failure is recorded, and the caller still gets a session number, possibly 0.
  std::uint8_t openContacts() {
    EXPECT_EQ(client.SyncOpenSession(4711), kLinkSuccess);
    std::uint8_t session = 0;
    EXPECT_EQ(client.UDSOpenSession(kSectionContacts, 1, 0, &session), kLinkSuccess);
    EXPECT_NE(session, 0);
    return session;
  }

  // The parameters of the last action sent.
  Bytes lastParameters() const { return Bytes(link.sent.back().begin() + 4, link.sent.back().end()); }

  // Answers the next action with `code`, and nothing else.
  void answerNextWith(std::uint8_t code) {
    link.onSend = [code](FakeLink& l, const Bytes& request) {
      l.list(apdu::kNotifAck);
      l.deliver(replyApdu(apdu::kMAction, request[2] >> 2, code));
    };
  }
};

TEST_F(LinkoraTest, AContactWrittenIsReadBack) {
  const auto session = openContacts();
  const auto lastName = textValue("Quillo");
  // Unlike the name, the phone number goes as a null-terminated string with no length in front:
  // the layout of a value depends on its field.
  const char mobile[] = "+441234567";
  const std::uint8_t isPrivate = 1;
  ASSERT_EQ(client.UDSCreateRecord(session, 0, lastName.data(), 0), kLinkSuccess);
  ASSERT_EQ(client.UDSCreateRecord(session, 12, mobile, 0), kLinkSuccess);
  ASSERT_EQ(client.UDSCreateRecord(session, 6, &isPrivate, 0), kLinkSuccess);
  std::int32_t recordId = 0;
  // Set to 9 so that the 0 checked below must have been written by the commit.
  std::uint8_t compact = 9;
  ASSERT_EQ(client.UDSCommitTransactionOperation(session, &recordId, &compact), kLinkSuccess);
  EXPECT_NE(recordId, 0);
  EXPECT_EQ(compact, 0);
  EXPECT_EQ(client.CommitCounter(), 1);

  int present[1 + kLinkMaxFieldsPresent] = {};
  ASSERT_EQ(client.UDSGetFieldPresent(session, recordId, present), kLinkSuccess);
  EXPECT_EQ(present[0], 3);
  // The IDs come back as 0, 6, 12, although the fields were written in the order 0, 12, 6.
  EXPECT_EQ((std::vector<int>(present + 1, present + 4)), (std::vector<int>{0, 6, 12}));

  char value[kFieldValueBufferSize] = {};
  std::uint8_t more = 9;
  ASSERT_EQ(client.UDSGetFieldValue(session, recordId, 0, value, &more), kLinkSuccess);
  std::int32_t length = 0;
  std::memcpy(&length, value, 4);
  EXPECT_EQ(std::string(value + 4, static_cast<std::size_t>(length)), "Quillo");
  EXPECT_EQ(more, 0);
  ASSERT_EQ(client.UDSGetFieldValue(session, recordId, 12, value, &more), kLinkSuccess);
  EXPECT_STREQ(value, mobile);

  // An update replaces the value; the field-ID-only criterion removes it.
  const auto changed = textValue("Oakes");
  ASSERT_EQ(client.UDSUpdateRecord(session, recordId, 0, changed.data(), 0), kLinkSuccess);
  // The number is still passed, but with this criterion the field goes: the count falls from three
  // to two after the commit.
  ASSERT_EQ(client.UDSUpdateRecord(session, recordId, 12, mobile, kActCritFieldOnly), kLinkSuccess);
  ASSERT_EQ(client.UDSCommitTransactionOperation(session, &recordId, &compact), kLinkSuccess);
  ASSERT_EQ(client.UDSGetFieldPresent(session, recordId, present), kLinkSuccess);
  EXPECT_EQ(present[0], 2);

  ASSERT_EQ(client.UDSSetRecordAsSync(session, recordId), kLinkSuccess);
  std::uint8_t buffer[sizeof(LinkIdListHeader) + 10 * sizeof(LinkChangeEntry)] = {};
  // The 10 is the capacity and matches the entries allocated above. The list call overwrites the
  // header, which is why it is copied back out before the total is read.
  LinkIdListHeader header{0, 10, 0};
  std::memcpy(buffer, &header, sizeof header);
  ASSERT_EQ(client.UDSSyncGetChangeList(session, buffer), kLinkSuccess);
  std::memcpy(&header, buffer, sizeof header);
  EXPECT_EQ(header.total, 0) << "a synchronised record is no change";

  // The deletion takes effect without a commit, as the empty section at the end shows.
  ASSERT_EQ(client.UDSDeleteRecord(session, recordId, &compact), kLinkSuccess);
  EXPECT_EQ(client.SyncCloseSession(0, 0), kLinkSuccess);
  EXPECT_FALSE(link.connected) << "closing the synchronisation takes the link down";
  EXPECT_TRUE(model.section(phone::kContacts).records.empty());
}

TEST_F(LinkoraTest, BeginSynchroSendsModeAndStampOnlyWhenTheyApply) {
  ASSERT_EQ(client.SyncOpenSession(1), kLinkSuccess);
  // The expected bytes show when each part is sent. The second byte is the import flag; 0x85
  // introduces the mode and 0x86 the four-byte stamp, high byte first, so 12345 (0x3039) travels
  // as 00 00 30 39. An export with mode 1 carries both, mode 0 only the mode, and mode 3 or an
  // import neither.
  const struct {
    std::uint8_t import;
    int mode;
    Bytes parameters;
  } cases[] = {
      {0, 1, {0x01, 0x00, 0x85, 0x01, 0x86, 0x00, 0x00, 0x30, 0x39}},
      {0, 0, {0x01, 0x00, 0x85, 0x00}},
      {0, 3, {0x01, 0x00}},
      {1, 1, {0x01, 0x01}},
  };
  for (const auto& c : cases) {
    // The client takes the mode through a pointer, so each case gets a variable of its own.
    int mode = c.mode;
    ASSERT_EQ(client.SyncBeginSynchro(kSectionContacts, c.import, &mode, 12345), kLinkSuccess);
    EXPECT_EQ(lastParameters(), c.parameters) << "import " << int(c.import) << " mode " << c.mode;
  }

  // Without an open synchronisation session nothing is sent.
  ASSERT_EQ(client.SyncCloseSession(0, 1), kLinkSuccess);
  // With the session closed, beginning fails but ending still reports success; the unchanged count
  // shows that neither sent an APDU.
  const auto sent = link.sent.size();
  int mode = 0;
  EXPECT_EQ(client.SyncBeginSynchro(kSectionContacts, 0, &mode, 1), kLinkFailure);
  EXPECT_EQ(client.SyncEndSynchro(kSectionContacts, 1), kLinkSuccess);
  EXPECT_EQ(link.sent.size(), sent);
}

TEST_F(LinkoraTest, CloseSendsTheUserIdOnlyWhenAskedAndNotAborted) {
  ASSERT_EQ(client.SyncOpenSession(1), kLinkSuccess);
  ASSERT_EQ(client.SyncCloseSession(77, 1), kLinkSuccess);
  EXPECT_EQ(model.userId(), 77u);

  ASSERT_EQ(client.SyncOpenSession(1), kLinkSuccess);
  ASSERT_EQ(client.SyncCloseSession(0, 1), kLinkSuccess);
  ASSERT_EQ(link.sent.size() >= 2, true);
  // Searched from the back because the earlier close, which did carry user ID 77, is in the list
  // too. An APDU's header is four bytes, so a size of four means no parameters.
  const auto close =
      std::find_if(link.sent.rbegin(), link.sent.rend(), [](const Bytes& b) { return b[3] == 132; });
  EXPECT_EQ(close->size(), 4u) << "no user ID";

  ASSERT_EQ(client.SyncOpenSession(1), kLinkSuccess);
  // The abort is learnt from the reply to the begin, and the client remembers it until the close.
  // That is why 99 is dropped although the close asks for it to be sent, and 77 stays.
  model.switches().abort = true;
  int mode = 0;
  EXPECT_EQ(client.SyncBeginSynchro(kSectionContacts, 0, &mode, 0), kLinkSyncAborted);
  ASSERT_EQ(client.SyncCloseSession(99, 1), kLinkSuccess);
  EXPECT_EQ(model.userId(), 77u) << "after Sync Aborted no user ID is sent";
}

TEST_F(LinkoraTest, RecordSessionsAreReusedAndBusyIsTold) {
  const auto session = openContacts();
  // A second open of the same section is answered from the client's own state: same session
  // number, no traffic.
  const auto sent = link.sent.size();
  std::uint8_t again = 0;
  EXPECT_EQ(client.UDSOpenSession(kSectionContacts, 1, 0, &again), kLinkSuccess);
  EXPECT_EQ(again, session);
  EXPECT_EQ(link.sent.size(), sent);

  model.switches().busy = true;
  // The 9 shows that a busy phone's refusal clears the caller's session number to 0.
  std::uint8_t todo = 9;
  EXPECT_EQ(client.UDSOpenSession(kSectionToDos, 1, 0, &todo), kLinkBusy);
  EXPECT_EQ(todo, 0);

  // Closing session 0, the number a refused open leaves behind, succeeds without sending anything,
  // so the count still holds just the two APDUs of the busy open.
  EXPECT_EQ(client.UDSCloseSession(0), kLinkSuccess);
  EXPECT_EQ(link.sent.size(), sent + 2) << "the busy open's attach and action only";
  EXPECT_EQ(client.UDSOpenSession(9, 1, 0, &todo), kLinkFailure);
}

TEST_F(LinkoraTest, PhoneReplyCodesAreMapped) {
  const auto session = openContacts();
  const auto name = textValue("x");
  // Codes 44, 52 and 2 have results of their own, while 16 and 3 come out as a general failure.
  // Code 3 follows code 2 on purpose worth keeping: an abort reported for one record call does not
  // change how the next reply is mapped.
  const struct {
    std::uint8_t code;
    int expected;
  } cases[] = {{44, kLinkMemoryFull},
               {52, kLinkRecordLimit},
               {16, kLinkFailure},
               {2, kLinkSyncAborted},
               {3, kLinkFailure}};
  for (const auto& [code, expected] : cases) {
    // Set anew before each call, though the handler would also have stayed in place for the
    // update.
    answerNextWith(code);
    EXPECT_EQ(client.UDSCreateRecord(session, 0, name.data(), 0), expected) << int(code);
    answerNextWith(code);
    EXPECT_EQ(client.UDSUpdateRecord(session, 1, 0, name.data(), 0), expected) << int(code);
  }
  // A value whose type cannot be sent is refused before anything travels.
  const auto sent = link.sent.size();
  const std::uint32_t stamp = 1;
  EXPECT_EQ(client.UDSCreateRecord(session, 102, &stamp, 0), kLinkFailure);
  EXPECT_EQ(link.sent.size(), sent);
}

TEST_F(LinkoraTest, IdListsFillToCapacityAndCountTheRest) {
  const auto session = openContacts();
  // 1600 IDs in events of 50.
  link.onSend = [](FakeLink& l, const Bytes& request) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, request[2] >> 2, 0));
    // Thirty-two events of 50 make 1600 IDs. Each ID takes four bytes, high byte first, so the
    // last, 1600, ends in 0x06 0x40.
    for (int e = 0; e < 32; ++e) {
      Bytes params = {0x66, 50};
      for (int i = 0; i < 50; ++i) {
        const int id = e * 50 + i + 1;
        params.insert(params.end(),
                      {0, 0, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
      }
      // The closing byte says whether more events follow: 1 in the first 31 and 0 in the last,
      // which ends the client's wait.
      params.push_back(e < 31 ? 1 : 0);
      l.deliver(eventApdu(27, 40, params));
    }
  };
  // Room for one entry beyond the stated capacity, filled with 0xEE, so that a write past entry
  // 1500 would show.
  std::vector<std::uint8_t> buffer(sizeof(LinkIdListHeader) + 1501 * sizeof(LinkIdEntry), 0xEE);
  // The -5 and 7 are leftovers the call must replace. The total counts all 1600 IDs received, not
  // just the 1500 stored.
  LinkIdListHeader header{-5, 1500, 7};
  std::memcpy(buffer.data(), &header, sizeof header);
  ASSERT_EQ(client.UDSSyncGetAllIDList(session, buffer.data()), kLinkSuccess);
  std::memcpy(&header, buffer.data(), sizeof header);
  EXPECT_EQ(header.total, 1600);
  EXPECT_EQ(header.more, 0);
  std::int32_t last = 0;
  // Index 1499 is the last entry within the capacity and holds ID 1500, since the IDs start at 1.
  std::memcpy(&last, buffer.data() + sizeof header + 1499 * sizeof(LinkIdEntry), 4);
  EXPECT_EQ(last, 1500);
  EXPECT_EQ(buffer[sizeof header + 1500 * sizeof(LinkIdEntry)], 0xEE) << "nothing past the capacity";

  // An event that does not decode is no end of the list.
  link.onSend = [](FakeLink& l, const Bytes& request) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, request[2] >> 2, 0));
    // The action itself is answered with success, so the failure expected below can come only from
    // the event.
    l.deliver(eventApdu(27, 39, {0x6A, 0x05, 0x69}));
  };
  EXPECT_EQ(client.UDSSyncGetChangeList(session, buffer.data()), kLinkFailure);
  EXPECT_EQ(client.UDSGetFieldPresent(session, 1, nullptr), kLinkFailure);

  // Nor is a commit whose event carries no record ID a commit.
  link.onSend = [](FakeLink& l, const Bytes& request) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, request[2] >> 2, 0));
    l.deliver(eventApdu(27, 32, {0x00, 0x01}));
  };
  // A failed commit must leave the caller's record ID untouched and must not be counted, hence the
  // -1 here and the zero counter below.
  std::int32_t recordId = -1;
  std::uint8_t compact = 0;
  EXPECT_EQ(client.UDSCommitTransactionOperation(session, &recordId, &compact), kLinkFailure);
  EXPECT_EQ(recordId, -1);
  EXPECT_EQ(client.CommitCounter(), 0);
}

TEST_F(LinkoraTest, AFieldOfAnotherRecordIsRefused) {
  const auto session = openContacts();
  link.onSend = [](FakeLink& l, const Bytes& request) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, request[2] >> 2, 0));
    // The first four bytes name record 8, and the value is for field 0. Asking for record 7 or for
    // field 1 gets this same event and must fail; only record 8 with field 0 accepts it.
    l.deliver(eventApdu(27, 31, {0, 0, 0, 8, 0x65, 0x04, 0x00, 0x3C, 0x01, 'a', 0x00}));
  };
  char value[kFieldValueBufferSize];
  std::uint8_t more = 0;
  EXPECT_EQ(client.UDSGetFieldValue(session, 7, 0, value, &more), kLinkFailure);
  EXPECT_EQ(client.UDSGetFieldValue(session, 8, 1, value, &more), kLinkFailure) << "another field";
  EXPECT_EQ(client.UDSGetFieldValue(session, 8, 0, value, &more), kLinkSuccess);
}

TEST_F(LinkoraTest, CategoriesAreCreatedReadAndRenamed) {
  // No synchronisation is opened first: the category calls work here without one.
  std::uint8_t id = 0;
  const auto work = textValue("Work");
  ASSERT_EQ(client.OBJListModifyItem(kSectionToDos, 1, &id, work.data()), kLinkSuccess);
  EXPECT_NE(id, 0);
  LinkCategoryIds ids{};
  ASSERT_EQ(client.OBJListRead(kSectionToDos, &ids), kLinkSuccess);
  ASSERT_EQ(ids.count, 1);
  EXPECT_EQ(ids.ids[0], id);

  // The limit is checked by reading the name back, so the cut shows as a stored length of 60
  // rather than as an error from the change.
  const auto home = textValue(std::string(70, 'h'));  // cut to 60
  ASSERT_EQ(client.OBJListModifyItem(kSectionToDos, 0, &id, home.data()), kLinkSuccess);
  LinkCategoryName name{};
  ASSERT_EQ(client.OBJListReadItem(kSectionToDos, id, &name), kLinkSuccess);
  EXPECT_EQ(name.length, 60);
  EXPECT_EQ(std::string(name.name, 60), std::string(60, 'h'));

  // A phone-side refusal is an error for a change, and an empty answer for a read.
  ASSERT_EQ(client.OBJListReadItem(kSectionToDos, 99, &name), kLinkSuccess);
  // The structure still held the 60-character name from the previous read, so a zero here means
  // the call reset it.
  EXPECT_EQ(name.length, 0);
  EXPECT_EQ(client.OBJListModifyItem(kSectionContacts, 0, &id, work.data()), kLinkFailure);
  EXPECT_EQ(client.OBJListRead(kSectionAppointments, &ids), kLinkFailure) << "appointments keep no list";
}

TEST_F(LinkoraTest, MemoryInfoAndCompaction) {
  const auto session = openContacts();
  // Only wasted starts at a non-zero value, because 0 is the answer expected for it.
  std::uint32_t used = 0, wasted = 9, avail = 0;
  ASSERT_EQ(client.UDSGetMemoryInfo(kSectionContacts, &used, &wasted, &avail), kLinkSuccess);
  EXPECT_EQ(wasted, 0u);
  EXPECT_EQ(avail, model.memory().avail);
  EXPECT_EQ(client.UDSDBCompaction(session), kLinkSuccess);
}

// A global, because a window procedure is a plain function and cannot capture the test's state.
std::vector<WPARAM> g_commands;

// Records each command's WPARAM. The test runs no message loop, so the commands are seen only
// because they are delivered straight to this procedure while the client's call is running.
LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_COMMAND) g_commands.push_back(w);
  return DefWindowProcA(window, message, w, l);
}

TEST_F(LinkoraTest, ClosingAfterTenCommitsIsAnnouncedToTheProgressWindow) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = recordCommands;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "LinkoraProgressProbe";
  RegisterClassA(&windowClass);
  // A message-only window: it receives messages sent to its handle but is never shown.
  HWND window =
      CreateWindowA("LinkoraProgressProbe", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The registry value has 32 bits. That is enough on 64-bit Windows too, where only the lower 32
  // bits of a window handle are significant.
  RegHKCU_SetDwordValue(kConnectionKey, "ProgressCallback_hWnd",
                        static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window)));
  RegHKCU_SetDwordValue(kConnectionKey, "ProgressCallback_StartID", 1041);
  RegHKCU_SetDwordValue(kConnectionKey, "ProgressCallback_EndID", 1042);

  // Opens the contacts section again on each call and returns its session, so commits(0) merely
  // opens it.
  const auto commits = [&](int n) -> std::uint8_t {
    const auto session = openContacts();
    const auto name = textValue("n");
    for (int i = 0; i < n; ++i) {
      std::int32_t id = 0;
      std::uint8_t compact = 0;
      EXPECT_EQ(client.UDSCreateRecord(session, 0, name.data(), 0), kLinkSuccess);
      EXPECT_EQ(client.UDSCommitTransactionOperation(session, &id, &compact), kLinkSuccess);
    }
    return session;
  };
  // The counter runs on across closes: nine commits close silently, and one more after reopening
  // makes ten, which brings the start and end commands.
  g_commands.clear();
  ASSERT_EQ(client.UDSCloseSession(commits(9)), kLinkSuccess);
  EXPECT_TRUE(g_commands.empty()) << "nine commits";
  ASSERT_EQ(client.UDSCloseSession(commits(1)), kLinkSuccess);
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{1041, 1042}));

  const auto session = commits(0);
  ASSERT_EQ(client.UDSCancelTransactionOperation(session), kLinkSuccess);
  // Cancelling takes one off the counter, from ten to nine, so the close below falls under the
  // threshold again and stays silent.
  EXPECT_EQ(client.CommitCounter(), 9);
  g_commands.clear();
  ASSERT_EQ(client.UDSCloseSession(session), kLinkSuccess);
  EXPECT_TRUE(g_commands.empty());

  // A compaction is always announced.
  ASSERT_EQ(client.UDSDBCompaction(commits(0)), kLinkSuccess);
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{1041, 1042}));
  DestroyWindow(window);
}

}  // namespace
