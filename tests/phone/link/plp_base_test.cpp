// The session layer over an in-process link: attaching, waiting, the phone's unsolicited
// reports and the link's lifetime.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "fake_link.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/apdu/plp_base.h"

namespace {

using namespace linktest;

class Session : public CPLPBase {
 public:
  explicit Session(SessionTimings t = kQuick) : CPLPBase(t) {}
  apdu::CApdu& Request() { return request_; }
  apdu::CApdu& Reply() { return reply_; }
};

struct SessionTest : ::testing::Test {
  Session session;
  FakeLink link{session.NotificationEvent()};
  SessionTest() { session.SetLink(&link); }

  int action(std::uint8_t cls, std::uint8_t tag) {
    session.Request().objectClass = cls;
    session.Request().tag = tag;
    const Bytes host(apdu::kHeaderSize + 16, 0);
    EXPECT_TRUE(session.EncodeActionEvent(host));
    return session.Send_MInvoke_MAction();
  }
};

TEST_F(SessionTest, TheFirstAttachBringsTheLinkUpAndTheLastDetachTakesItDown) {
  // The phone's nonzero reply code to an attach is not examined.
  link.onSend = [](FakeLink& l, const Bytes& r) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(r[1] & 0x3F, r[2] >> 2, 9));
  };
  ASSERT_EQ(session.MInvoke_MAttach(31), kLinkSuccess);
  ASSERT_EQ(session.MInvoke_MAttach(27), kLinkSuccess);
  EXPECT_EQ(session.MInvoke_MAttach(27), kLinkSuccess);  // already attached: nothing sent
  EXPECT_EQ(link.opens, 1);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0], (Bytes{0x00, 0x00, 31 << 2, 0x20}));
  EXPECT_EQ(link.sent[1], (Bytes{0x00, 0x00, 27 << 2, 0x20}));

  ASSERT_EQ(session.MInvoke_MDetach(27, false), kLinkSuccess);
  EXPECT_EQ(link.sent.back(), (Bytes{0x00, 0x01, 27 << 2, 0x00}));
  EXPECT_EQ(link.disconnectRequests, 0) << "class 31 keeps the link up";
  ASSERT_EQ(session.MInvoke_MDetach(31, false), kLinkSuccess);
  EXPECT_EQ(link.disconnectRequests, 1);
  EXPECT_GE(link.closes, 1);
}

TEST_F(SessionTest, AttachErrorsComeFromTheLink) {
  link.answerConnect = false;
  EXPECT_EQ(session.MInvoke_MAttach(31), kLinkTimeout);
  EXPECT_FALSE(link.connected);

  link.answerConnect = true;
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMDetach, 31, 0));  // the wrong operation
  };
  EXPECT_EQ(session.MInvoke_MAttach(31), kLinkFailure);

  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.list(apdu::kNotifDisconnect);
  };
  EXPECT_EQ(session.MInvoke_MAttach(31), kLinkDisconnected);
}

TEST_F(SessionTest, AlarmSignalsDoNotAnswerARequest) {
  ASSERT_EQ(session.MInvoke_MAttach(25), kLinkSuccess);

  // While the acknowledgement is awaited an alarm restarts the wait; while the reply is awaited
  // it takes one of the turns.
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.deliver(eventApdu(25, apdu::kAlarmSignalTag, {0, 0, 0, 7}));
    l.list(apdu::kNotifAck);
    l.deliver(eventApdu(25, apdu::kAlarmSignalTag, {0, 0, 0, 7}));
    l.deliver(replyApdu(apdu::kMAction, 25, 0));
  };
  EXPECT_EQ(action(25, 43), kLinkSuccess);

  // Five alarms and no reply: no answer in time.
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    for (int i = 0; i < 5; ++i) l.deliver(eventApdu(25, apdu::kAlarmSignalTag, {0, 0, 0, 7}));
  };
  EXPECT_EQ(action(25, 43), kLinkTimeout);

  // The phone's reply code is handed up.
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, 25, 44));
  };
  EXPECT_EQ(action(25, 43), 44);
}

TEST_F(SessionTest, SyncAbortedEndsTheWaitAndIsRemembered) {
  ASSERT_EQ(session.MInvoke_MAttach(31), kLinkSuccess);
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(eventApdu(31, apdu::kSyncAbortedTag, {0, 0, 0, 1}));
  };
  EXPECT_EQ(action(31, 131), kLinkSyncAborted);
  EXPECT_TRUE(session.SyncAborted());
}

TEST_F(SessionTest, AnEventOutsideItsClassListReadsAsZeroes) {
  ASSERT_EQ(session.MInvoke_MAttach(27), kLinkSuccess);
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, 27, 0));
    l.deliver(eventApdu(27, 99, {0x12, 0x34, 0x56, 0x78}));
  };
  ASSERT_EQ(action(27, 43), kLinkSuccess);
  ASSERT_EQ(session.Receive_MInvoke_MEvent(), kLinkSuccess);
  EXPECT_FALSE(session.Reply().eventDecoded);
  const auto image = session.Reply().parameters();
  EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; }));

  // An event of another class is not the awaited one.
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMAction, 27, 0));
    l.deliver(eventApdu(26, 35, {1}));
  };
  ASSERT_EQ(action(27, 34), kLinkSuccess);
  EXPECT_EQ(session.Receive_MInvoke_MEvent(), kLinkFailure);
}

TEST(SessionAfterALostLink, ClassesLeftAttachedAreAttachedAgainOverANewLink) {
  // A run that fails on a broken link may leave its classes marked attached: the next run must
  // not take them for a link that is up.
  const auto hangUp = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.connected = false;
    l.list(apdu::kNotifDisconnect);
  };
  const auto giveUp = [](FakeLink& l, const Bytes&) { l.list(apdu::kNotifDisconnect); };
  const struct {
    const char* how;
    std::function<void(FakeLink&, const Bytes&)> phone;  // null: closed at once
    int result;
  } cases[] = {
      {"the phone hangs up instead of answering", hangUp, kLinkDisconnected},
      {"a request given up, the link state left as it was", giveUp, kLinkDisconnected},
      {"the link closed at once", nullptr, kLinkSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Session session;
    FakeLink link(session.NotificationEvent());
    session.SetLink(&link);
    const auto answers = link.onSend;
    ASSERT_EQ(session.MInvoke_MAttach(31), kLinkSuccess);
    ASSERT_EQ(session.MInvoke_MAttach(27), kLinkSuccess);
    if (c.phone) {
      link.onSend = c.phone;
      session.Request().objectClass = 31;
      session.Request().tag = 128;
      ASSERT_TRUE(session.EncodeActionEvent(Bytes(apdu::kHeaderSize + 4, 0)));
      EXPECT_EQ(session.Send_MInvoke_MAction(), c.result);
    } else {
      EXPECT_EQ(session.Detach(true), c.result);
    }

    link.onSend = answers;
    link.sent.clear();
    ASSERT_EQ(session.MInvoke_MAttach(31), kLinkSuccess);
    EXPECT_EQ(link.opens, 2);
    EXPECT_EQ(link.sent, (std::vector<Bytes>{{0x00, 0x00, 31 << 2, 0x20}})) << "class 31 attached again";
    ASSERT_EQ(session.MInvoke_MAttach(27), kLinkSuccess);
    EXPECT_EQ(link.sent.size(), 2u) << "and class 27 too";
    EXPECT_EQ(link.opens, 2) << "over the one new link";
  }
}

TEST(SessionWaits, ANotificationListedBeforeTheWaitIsNotSleptThrough) {
  // Waits of a minute: a lost wake-up would hold this test far past its time limit.
  Session session({60000, 60000, 1, 60000, 1, 60000});
  FakeLink link(session.NotificationEvent());
  link.signal = false;
  session.SetLink(&link);
  const DWORD started = GetTickCount();
  ASSERT_EQ(session.MInvoke_MAttach(31), kLinkSuccess);
  std::uint32_t value = 0;
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMGet, 31, 0, {0x01, 0x02, 0x03, 0x04}));
  };
  ASSERT_EQ(session.Send_MInvoke_MGet(apdu::kAttrDbId, &value), kLinkSuccess);
  EXPECT_EQ(value, 0x01020304u);
  EXPECT_LT(GetTickCount() - started, 10000u);

  // A reply too short for its value is refused rather than read past.
  link.onSend = [](FakeLink& l, const Bytes&) {
    l.list(apdu::kNotifAck);
    l.deliver(replyApdu(apdu::kMGet, 31, 0, {0x01}));
  };
  EXPECT_EQ(session.Send_MInvoke_MGet(apdu::kAttrDbId, &value), kLinkFailure);
}

TEST(SessionWaits, AWakeUpWithNothingListedDoesNotEndTheWait) {
  // The link lists a notification before it signals it: the acknowledgement is taken at once,
  // and its signal wakes the wait for the reply with nothing listed.
  Session session({50, 5, 20, 5000, 1, 20});
  FakeLink link(session.NotificationEvent());
  session.SetLink(&link);
  ASSERT_EQ(session.MInvoke_MAttach(25), kLinkSuccess);
  link.onSend = [](FakeLink& l, const Bytes&) { l.list(apdu::kNotifAck); };
  std::jthread phone([&] {
    Sleep(100);
    SetEvent(session.NotificationEvent());
    Sleep(100);
    link.deliver(replyApdu(apdu::kMAction, 25, 0));
  });
  session.Request().objectClass = 25;
  session.Request().tag = 43;
  ASSERT_TRUE(session.EncodeActionEvent(Bytes(apdu::kHeaderSize + 4, 0)));
  EXPECT_EQ(session.Send_MInvoke_MAction(), kLinkSuccess);
}

}  // namespace
