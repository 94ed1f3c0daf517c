// The serial transport on a real overlapped COM port: a pseudo-terminal with the phone on its
// far end, from the AT dialogue to the disconnect.

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "log_capture.h"
#include "serial_phone.h"
#include "support/test_env.h"

namespace {

using namespace linktest;

constexpr CommTimings kSerialTimings{0, 0, 300, 20, 0};
const Bytes kAttachSession{0x00, 0x00, 0x7C, 0x20};
const Bytes kAttachReply{0x00, 0x40, 0x7C, 0x00};

std::string withAfterConnect(const Bytes& bytes) {
  std::string list;
  for (const auto b : bytes) list += (list.empty() ? "" : ",") + std::to_string(b);
  return R"({"link": {"faults": {"afterConnect": [)" + list + "]}}}";
}

// Reads frames straight from the transport.
int readFrame(CCommApi& comm, Bytes& frame) {
  frame.assign(plp::kMaxReadableFrame, 0);
  int length = 0;
  const int result = comm.Comm_Read(frame, &length, false);
  frame.resize(result == 0 ? static_cast<std::size_t>(length) : 0);
  return result;
}

#define REQUIRE_PHONE(phone) \
  if (!(phone).ready()) GTEST_FAIL() << "the phone on the pseudo-terminal did not start"

TEST(SerialLink, SwitchesThePhoneToPlpAndCarriesAnExchange) {
  SerialPhone phone(tess::test::testDir(), "{}");
  REQUIRE_PHONE(phone);
  CCommApi comm(true, phone.port(), nullptr, kSerialTimings);
  ASSERT_FALSE(comm.IsEmulator());
  ASSERT_EQ(comm.InitializeConnection(), 0);
  EXPECT_TRUE(comm.IsPortOpen());

  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  {
    CPLPApi api(true, event, &comm, kFastLink);
    ASSERT_EQ(api.PLP_Open(), 0) << "opening again starts from a closed port";
    ASSERT_EQ(api.PLP_ConnectRequest(), 0);
    const auto wait = [&](PLPNotif wanted) {
      for (DWORD start = GetTickCount(); GetTickCount() - start < 3000;) {
        ResetEvent(event);
        while (api.Notifications().Count() > 0)
          if (api.Notifications().GetClear() == static_cast<std::int32_t>(wanted)) return true;
        WaitForSingleObject(event, 100);
      }
      return false;
    };
    ASSERT_TRUE(wait(PLPNotif::ConnectConf));
    ASSERT_EQ(api.PLP_SendPacket(kAttachSession, nullptr), 0);
    ASSERT_TRUE(wait(PLPNotif::PacketAvailInd));
    Bytes reply(1024);
    int length = 0;
    ASSERT_EQ(api.PLP_ReceivePacket(reply, &length, nullptr), 0);
    reply.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(reply, kAttachReply);
    ASSERT_EQ(api.PLP_DisconnectRequest(), 0);
    EXPECT_TRUE(wait(PLPNotif::DisconnectInd));
    EXPECT_EQ(api.PLP_Close(), 0);
  }
  CloseHandle(event);
  EXPECT_FALSE(comm.IsPortOpen());
}

TEST(SerialLink, ReadsFramesByTheirCommandAndRefusesWhatCannotBeAFrame) {
  Bytes script;
  const auto append = [&](const Bytes& piece) { script.insert(script.end(), piece.begin(), piece.end()); };
  append({0x7E, 0x03, 0x00});  // unknown command: refused after three bytes
  append(numbered(0x06, 1));   // read as the next frame
  Bytes largest(1023, 0xA5);
  append(dataFrame(0, largest));           // length 1023: read whole
  append({0x7E, 0x02, 0x01, 0x04, 0x00});  // length 1024: refused before its body
  SerialPhone phone(tess::test::testDir(), withAfterConnect(script));
  REQUIRE_PHONE(phone);
  CCommApi comm(true, phone.port(), nullptr, kSerialTimings);
  ASSERT_EQ(comm.InitializeConnection(), 0);

  const Bytes connectReq = withChecksum({0x7E, 0x0A, 10, 0x04, 0x00});
  ASSERT_EQ(comm.Comm_Write(connectReq), 0);
  Bytes frame;
  ASSERT_EQ(readFrame(comm, frame), 0);
  EXPECT_EQ(frame, connectInd(10, 1024));
  EXPECT_EQ(readFrame(comm, frame), 1);
  ASSERT_EQ(readFrame(comm, frame), 0);
  EXPECT_EQ(frame, numbered(0x06, 1));
  ASSERT_EQ(readFrame(comm, frame), 0);
  EXPECT_EQ(frame.size(), 1029u);
  EXPECT_EQ(frame, dataFrame(0, largest));
  LogCapture log;
  EXPECT_EQ(readFrame(comm, frame), 1);
  EXPECT_TRUE(log.contains("Bytes expected 1024 is more than 1024"));
  comm.Comm_Close();
}

TEST(SerialLink, TellsNoCarrierFromOtherFailuresAndLeavesThePortClosed) {
  SerialPhone phone(tess::test::testDir(), R"({"link": {"faults": {"noCarrier": true}}})");
  REQUIRE_PHONE(phone);
  CCommApi comm(true, phone.port(), nullptr, kSerialTimings);
  EXPECT_EQ(comm.InitializeConnection(), 5);
  EXPECT_FALSE(comm.IsPortOpen());
  // The port was closed again, so the next attempt does not find it held.
  EXPECT_EQ(comm.InitializeConnection(), 5);
}

TEST(SerialPort, OpenFailuresNameTheirCause) {
  LogCapture log;
  CCommApi comm(true, "C:\\windows", nullptr, kSerialTimings);
  EXPECT_EQ(comm.InitializeConnection(), 7) << "access denied reads as a port held elsewhere";
  EXPECT_TRUE(log.contains("Port is being used currently by some other application"));
  CCommApi missing(true, "\\\\.\\COM250", nullptr, kSerialTimings);
  EXPECT_EQ(missing.InitializeConnection(), 1);
  EXPECT_FALSE(missing.IsPortOpen());
  missing.Comm_Close();
  missing.Comm_Close();
  EXPECT_TRUE(log.contains("Comm_Close() : Port already closed. Exit"));
}

}  // namespace
