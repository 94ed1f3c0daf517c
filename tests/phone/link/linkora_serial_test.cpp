// Linkora.dll over a real overlapped COM port: a pseudo-terminal with the phone stand-in on its
// far end, from the AT dialogue to the disconnect.
#include <gtest/gtest.h>
#include <windows.h>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/linkora.h"
#include "phone/link/client/plp_link_port.h"
#include "phone/link/serial/comm_api.h"
#include "phone_model.h"
#include "serial_phone.h"
#include "support/test_env.h"

namespace {

template <typename F>
F* bind(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

TEST(OverTheSerialPort, ARecordWrittenIsReadBack) {
  const auto store = tess::test::testDir() / "phone-data.json";
  // The phone sends again only after the client's own ten seconds, and gives a frame up only
  // after a minute: a client slowed down by a loaded machine is not taken for a lost link.
  linktest::SerialPhone phone(tess::test::testDir(),
                              "{\"store\": \"" + linktest::unixPathOf(store.string()) +
                                  "\", \"link\": {\"resendMs\": 10000, \"maxSends\": 6}}");
  ASSERT_TRUE(phone.ready()) << "the phone on the pseudo-terminal did not start";
  RegHKCU_SetStringValue(kConnectionKey, "Port", phone.port().c_str());
  const HMODULE library = LoadLibraryA("Linkora.dll");
  ASSERT_NE(library, nullptr);

  const auto openSync = bind<decltype(SyncOpenSession)>(library, "SyncOpenSession");
  const auto closeSync = bind<decltype(SyncCloseSession)>(library, "SyncCloseSession");
  const auto open = bind<decltype(UDSOpenSession)>(library, "UDSOpenSession");
  const auto create = bind<decltype(UDSCreateRecord)>(library, "UDSCreateRecord");
  const auto commit = bind<decltype(UDSCommitTransactionOperation)>(library, "UDSCommitTransactionOperation");
  const auto value = bind<decltype(UDSGetFieldValue)>(library, "UDSGetFieldValue");

  ASSERT_EQ(openSync(5150), kLinkSuccess);
  unsigned char session = 0;
  ASSERT_EQ(open(2, 1, 0, &session), kLinkSuccess);  // to-dos
  const struct {
    std::int32_t length = 9;
    char text[9] = {'C', 'a', 'l', 'l', ' ', 'K', 'o', 'r', 'v'};
  } subject;
  ASSERT_EQ(create(session, 4, &subject, 0), kLinkSuccess);
  long recordId = 0;
  unsigned char compact = 0;
  ASSERT_EQ(commit(session, &recordId, &compact), kLinkSuccess);
  char buffer[185] = {};
  unsigned char more = 1;
  ASSERT_EQ(value(session, recordId, 4, buffer, &more), kLinkSuccess);
  EXPECT_EQ(std::string(buffer + 4), "Call Korv");
  EXPECT_EQ(closeSync(0, 0), kLinkSuccess);
  EXPECT_TRUE(FreeLibrary(library));

  phone::PhoneModel kept(store);
  ASSERT_EQ(kept.section(phone::kToDos).records.size(), 1u);
  EXPECT_EQ(kept.dbId(), 5150u);
}

// The library's own objects, built here with timings of the test's choosing.
class SerialClient {
 public:
  SerialClient(const std::string& port, SessionTimings timings)
      : transport_(true, port, nullptr, kAtDialogue),
        client_(timings),
        link_(true, client_.NotificationEvent(), &transport_),
        port_(link_) {
    client_.SetLink(&port_);
  }
  ~SerialClient() { client_.SetLink(nullptr); }
  CLinkora& client() { return client_; }

 private:
  // No settling time and short AT replies; each step still waits its whole read time.
  static constexpr CommTimings kAtDialogue{0, 0, 1000, 100, 100};

  CCommApi transport_;
  CLinkora client_;
  CPLPApi link_;
  PlpLinkPort port_;
};

TEST(OverTheSerialPort, APulledCableEndsTheWaitForAnAnswerAtOnce) {
  // The phone acknowledges the attach of the synchronisation session, then its cable is pulled.
  linktest::SerialPhone phone(tess::test::testDir(), "{}", {.cutAtRequest = 1});
  ASSERT_TRUE(phone.ready()) << "the phone on the pseudo-terminal did not start";
  // An answer is waited for 40 seconds; the break has to end that at once.
  constexpr SessionTimings kPatient{20000, 2000, 20, 40000, 1, 10000};
  SerialClient serial(phone.port(), kPatient);

  const DWORD start = GetTickCount();
  EXPECT_EQ(serial.client().SyncOpenSession(5150), kLinkDisconnected);
  const DWORD spent = GetTickCount() - start;
  // The AT dialogue takes its four read times; the wait itself must add next to nothing.
  EXPECT_LT(spent, 30000u) << "the wait for the answer ran on after the break";
}

// The probe library's answer to its first call, or 0 when it did not load.
DWORD WINAPI loadProbe(void*) {
  const HMODULE probe = LoadLibraryA("thread_data_probe.dll");
  const auto call = probe ? bind<int()>(probe, "ThreadDataProbe") : nullptr;
  return call ? static_cast<DWORD>(call()) : 0;
}

// The engine loads its plug-in once the phone has answered. Under Wine a comm event wait ran on a
// thread that ended without the loader's thread shutdown, which left the loader's list of
// threads looping after a connection or two: the next library with thread-local data never
// finished loading.
TEST(OverTheSerialPort, ALibraryLoadsAfterConnections) {
  linktest::SerialPhone phone(tess::test::testDir(), "{}");
  ASSERT_TRUE(phone.ready()) << "the phone on the pseudo-terminal did not start";
  constexpr SessionTimings kPatient{20000, 2000, 20, 40000, 1, 10000};
  for (int connection = 1; connection <= 3; ++connection) {
    SerialClient serial(phone.port(), kPatient);
    ASSERT_EQ(serial.client().SyncOpenSession(5150), kLinkSuccess) << "connection " << connection;
    EXPECT_EQ(serial.client().SyncCloseSession(0, 0), kLinkSuccess) << "connection " << connection;
  }
  // On a thread of its own, so that a load that spins fails the test instead of hanging it.
  const HANDLE loader = CreateThread(nullptr, 0, loadProbe, nullptr, 0, nullptr);
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(WaitForSingleObject(loader, 30000), WAIT_OBJECT_0) << "the library did not finish loading";
  DWORD calls = 0;
  GetExitCodeThread(loader, &calls);
  CloseHandle(loader);
  EXPECT_EQ(calls, 1u);
}

}  // namespace
