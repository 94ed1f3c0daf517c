// The transport under the link: a serial port with its AT set-up, or the Tarnwick emulator in
// its place. It moves whole PLP frames; it does not judge them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "contracts/tarnwick.h"
#include "phone/link/plp/plp_frame.h"

// The "Port" values that select the emulator.
inline constexpr const char kEmulatorPortPlp[] = "Emulator - PLP";
inline constexpr const char kEmulatorPortDirect[] = "Emulator - Direct";

// Waits of the transport. Tests shorten them; the product uses the defaults.
struct CommTimings {
  DWORD settleAfterDtrMs = 1000;        // after raising DTR, before the AT dialogue
  DWORD atReplyDelayMs = 500;           // between writing an AT command and reading its reply
  DWORD atReadConstantMs = 2000;        // read time-out of the AT dialogue, plus 1 ms a byte
  DWORD emulatorReceiveWaitMs = 100;    // one wait for a frame from the emulator
  DWORD emulatorShutdownGraceMs = 100;  // after waking the receiver at shutdown
};

// One row of the comm error texts (log lines only).
struct CommErrorText {
  DWORD error;
  const char* text;
};

class CCommApi {
 public:
  // Reads "Port" from the connection settings; the emulator library is loaded at once in
  // emulator mode.
  explicit CCommApi(bool isClient, CommTimings timings = {});
  // The same with the port setting and the emulator library given (tests).
  CCommApi(bool isClient, std::string_view port, const char* emulatorLibrary, CommTimings timings);
  ~CCommApi();
  CCommApi(const CCommApi&) = delete;
  CCommApi& operator=(const CCommApi&) = delete;

  // Opens the serial port and switches the phone to PLP; in emulator mode only readies the
  // receiver. 0, or 1, 3, 5, 7 (link result codes).
  int InitializeConnection();
  int Shutdown();
  // Ends a wait of the receiving thread in the transport, so that it can see it is to stop.
  void Interrupt();
  int Send(std::span<const std::uint8_t> frame, std::uint32_t packetNumber);
  // The next whole frame. `buffer` holds at least plp::kMaxReadableFrame bytes.
  int Receive(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packetNumber);
  // The emulator's delivery of one frame from the phone.
  int EntryPoint(std::span<const std::uint8_t> frame, std::uint32_t packetNumber);
  void PurgeReceiveQueue();

  bool IsPortOpen() const { return portOpen_ != 0; }
  bool IsEmulator() const { return emulator_ != 0; }
  const char* PortName() const { return portName_; }
  bool IsClient() const { return isClient_ != 0; }

  // The serial port.
  int Comm_Open(const char* portName);
  int Comm_SetupPort();
  int WriteAndReceive(std::string_view command, std::string_view expected);
  void Comm_Close();
  int Comm_Write(std::span<const std::uint8_t> bytes);
  int Comm_Read(std::span<std::uint8_t> buffer, int* length, bool raw);
  int Comm_Read2(std::span<std::uint8_t> buffer, int* count);
  int SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant);
  static const plp::CommandRow* FindPLPCommand(std::uint8_t command);
  // The position in `text` from which the rest equals `pattern`, or npos.
  static std::size_t FindSubString(std::string_view text, std::string_view pattern);
  bool GetCommErrorText(std::string* text);

 private:
  void loadEmulator(const char* library);
  void logCommError();
  int checkBreak(const char* place);

  std::uint8_t isClient_ = 1;
  std::uint8_t emulator_ = 0;
  std::uint8_t portOpen_ = 0;
  char portName_[128] = {};
  CommTimings timings_;

  HMODULE emulatorLibrary_ = nullptr;
  TarnwickFrameFunction m_pfnPLPOtherSideEntryPoint = nullptr;

  HANDLE m_hDevice = nullptr;
  // One record per kind of operation, each with its own event: no two pending operations ever
  // share one.
  OVERLAPPED readOverlapped_ = {};
  OVERLAPPED writeOverlapped_ = {};
  OVERLAPPED eventOverlapped_ = {};
  bool commEventPending_ = false;
  DWORD commEventMask_ = 0;
  std::uint32_t receivedFrames_ = 0;  // packet numbers of frames from the port

  HANDLE m_hEventReceive = nullptr;
  volatile std::uint8_t bShuttingDown = 0;
  CRITICAL_SECTION queueLock_;
  std::deque<CPLPFrame> receiveQueue_;
};
