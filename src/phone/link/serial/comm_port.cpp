// The serial port: opening and set-up with the AT dialogue, overlapped writes, and reading
// whole frames by the PLP command table.
//
// Reads, writes and the comm event wait each have an OVERLAPPED record and an event of their
// own. A read that is abandoned (a break, a cancel) is waited out before its buffer or record
// can be used again.

#include <algorithm>
#include <cstdint>
#include <string>

#include "contracts/kx9utils.h"
#include "phone/link/plp/link_log.h"
#include "phone/link/serial/at_reply.h"
#include "phone/link/serial/comm_api.h"

namespace {

constexpr DWORD kQueueSize = 4096;
constexpr DWORD kBaudRate = 19200;
constexpr DWORD kWriteMultiplierMs = 1;
constexpr DWORD kWriteConstantMs = 5000;
constexpr DWORD kAtReadMultiplierMs = 1;
constexpr int kAtReplySize = 256;
constexpr int kMaxLengthField = plp::kMaxFrameSize - 1;  // 1023
constexpr int kHeadBytes = 3;                            // start, command, third byte
constexpr DWORD kPurgeAll = PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT;
constexpr DWORD kPurgeInput = PURGE_RXCLEAR | PURGE_RXABORT;
constexpr DWORD kCommEventEndMs = 500;
constexpr int kResultFailure = 1;
constexpr int kResultCableDisconnected = 3;
constexpr int kResultNoCarrier = 5;
constexpr int kResultPortInUse = 7;

struct AtStep {
  const char* command;  // written with CR LF after it
  const char* expected;
};

constexpr AtStep kAtDialogue[] = {
    {"AT", "OK\r\n"},
    {"AT+IPR=19200", "OK\r\n"},
    {"AT+IFC=2,2", "OK\r\n"},
    {"AT+CPROT=16,\"V1.0\",16", "CONNECT"},
};

constexpr CommErrorText kCommErrorTexts[] = {
    {CE_BREAK, "CE_BREAK The hardware detected a break condition"},
    {CE_DNS, "CE_DNS A parallel device is not selected"},
    {CE_FRAME, "CE_FRAME The hardware detected a framing error"},
    {CE_IOE, "CE_IOE An I/O error occurred during communications with the device"},
    {CE_MODE, "CE_MODE The requested mode is not supported, or the handle is invalid"},
    {CE_OOP, "CE_OOP A parallel device signaled that it is out of paper"},
    {CE_OVERRUN, "CE_OVERRUN A character-buffer overrun has occurred; the next character is lost"},
    {CE_PTO, "CE_PTO A time-out occurred on a parallel device"},
    {CE_RXOVER, "CE_RXOVER An input buffer overflow has occurred"},
    {CE_RXPARITY, "CE_RXPARITY The hardware detected a parity error"},
    {CE_TXFULL, "CE_TXFULL The output buffer was full when a character was to be transmitted"},
};

// Wine (8.0 here) waits for a comm event on a thread of its own that ends without the loader's
// thread shutdown. The loader's list of threads is left looping, and the next library with
// thread-local data that the process loads (the engine's plug-in, after the connection) spins
// for ever. The read never waits for the event, so under Wine the wait is not issued. Taken when
// the library loads: a guarded local static would leave a thread handle and an event behind at
// each unload.
const bool g_commEventWaitIsSafe =
    GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr;
bool commEventWaitIsSafe() { return g_commEventWaitIsSafe; }

std::string printable(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  return text.substr(0, text.find('\0'));
}

}  // namespace

// ---- Opening, set-up and closing ------------------------------------------------------------

int CCommApi::Comm_Open(const char* portName) {
  // Always from a closed port: a connect that failed earlier must not find its own port busy.
  Comm_Close();
  m_hDevice = CreateFileA(portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    m_hDevice = nullptr;
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
      plp::logLine(
          plp::kLogError,
          "CreateFile(%s) failed with error %d. Port is being used currently by some other application",
          portName, static_cast<int>(error));
      return kResultPortInUse;
    }
    plp::logLine(plp::kLogError, "CreateFile(%s) failed with error %ld", portName, static_cast<long>(error));
    return kResultFailure;
  }
  const int setup = Comm_SetupPort();
  if (setup != 0) {
    DWORD errors = 0;
    ClearCommError(m_hDevice, &errors, nullptr);
    Comm_Close();
    plp::logLine(plp::kLogError, "Comm_SetupPort(%s) failed. Port closed", portName);
    return errors == CE_BREAK ? kResultCableDisconnected : setup;
  }
  plp::logLine(plp::kLogTrace, "Comm_Open(%s) : handle %p", portName, m_hDevice);
  portOpen_ = 1;
  RegHKCU_SetDwordValue(kConnectionKey, "CommHandle",
                        static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(m_hDevice)));
  return 0;
}

int CCommApi::Comm_SetupPort() {
  SetupComm(m_hDevice, kQueueSize, kQueueSize);
  PurgeComm(m_hDevice, kPurgeAll);
  SetTimeouts(0, kAtReadMultiplierMs, timings_.atReadConstantMs);

  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(m_hDevice, &dcb)) {
    plp::logLine(plp::kLogError, "GetCommState() failure Err %ld", static_cast<long>(GetLastError()));
    return kResultFailure;
  }
  dcb.BaudRate = kBaudRate;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  if (!SetCommState(m_hDevice, &dcb)) {
    plp::logLine(plp::kLogError, "GetCommState() failure Err %ld", static_cast<long>(GetLastError()));
    return kResultFailure;
  }
  if (!EscapeCommFunction(m_hDevice, SETDTR)) {
    plp::logLine(plp::kLogError, "Comm_Close(SETDTR) : EscapeCommFunction() failure Err %ld",
                 static_cast<long>(GetLastError()));
    return kResultFailure;
  }
  Sleep(timings_.settleAfterDtrMs);

  for (const auto& step : kAtDialogue) {
    const std::string command = std::string(step.command) + "\r\n";
    const int result = WriteAndReceive(command, step.expected);
    if (result != 0) {
      plp::logLine(plp::kLogError, "Comm_SetupPort() : AT step \"%s\" failed with %d", step.command, result);
      return result;
    }
  }
  SetTimeouts(0, 0, 0);
  return 0;
}

int CCommApi::SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant) {
  COMMTIMEOUTS timeouts = {};
  timeouts.ReadIntervalTimeout = readInterval;
  timeouts.ReadTotalTimeoutMultiplier = readMultiplier;
  timeouts.ReadTotalTimeoutConstant = readConstant;
  timeouts.WriteTotalTimeoutMultiplier = kWriteMultiplierMs;
  timeouts.WriteTotalTimeoutConstant = kWriteConstantMs;
  if (SetCommTimeouts(m_hDevice, &timeouts)) return 0;
  plp::logLine(plp::kLogError, "SetTimeouts() failure Err %ld", static_cast<long>(GetLastError()));
  return kResultFailure;
}

int CCommApi::WriteAndReceive(std::string_view command, std::string_view expected) {
  const std::span<const std::uint8_t> out(reinterpret_cast<const std::uint8_t*>(command.data()),
                                          command.size());
  if (Comm_Write(out) != 0) {
    plp::logLine(plp::kLogError, "Comm_Write(ATcommand) failure Err %ld", static_cast<long>(GetLastError()));
    return kResultFailure;
  }
  SleepEx(timings_.atReplyDelayMs, TRUE);

  std::uint8_t buffer[kAtReplySize] = {};
  int length = kAtReplySize;
  Comm_Read(buffer, &length, true);
  const std::string reply = printable(std::span(buffer).first(static_cast<std::size_t>(std::max(length, 0))));
  const std::string written(command);
  plp::logLine(plp::kLogDetail, "WriteAndReceive() : Written \"%s\" (len %d) Recd \"%s\" (len %d)",
               written.c_str(), static_cast<int>(written.size()), reply.c_str(),
               static_cast<int>(reply.size()));

  const int result = serial::judgeAtReply(reply, expected);
  if (result == kResultNoCarrier) {
    plp::logLine(plp::kLogInfo, "WriteAndReceive() : \"NO CARRIER\" received as a response to \"%s\"",
                 written.c_str());
  } else if (result != 0) {
    const std::string wanted(expected);
    plp::logLine(
        plp::kLogError,
        "WriteAndReceive() : \"%s\" (len %d) expected as a response to \"%s\" (len %d), Recd \"%s\" (len %d)",
        wanted.c_str(), static_cast<int>(wanted.size()), written.c_str(), static_cast<int>(written.size()),
        reply.c_str(), static_cast<int>(reply.size()));
  }
  return result;
}

void CCommApi::Comm_Close() {
  const bool wasOpen = m_hDevice != nullptr;
  portOpen_ = emulator_;
  if (!wasOpen) {
    plp::logLine(plp::kLogTrace, "Comm_Close() : Port already closed. Exit");
    return;
  }
  PurgeComm(m_hDevice, kPurgeAll);
  if (!EscapeCommFunction(m_hDevice, CLRDTR))
    plp::logLine(plp::kLogError, "Comm_Close() : EscapeCommFunction(CLRDTR) failure Err %ld",
                 static_cast<long>(GetLastError()));
  // The comm event wait is the only operation that can still be pending here; it ends before
  // its record can be reused.
  // A new event mask ends it; the wait is bounded all the same, as a cancel does not always
  // reach it. The record outlives the port either way.
  if (commEventPending_) {
    SetCommMask(m_hDevice, 0);
    CancelIoEx(m_hDevice, &eventOverlapped_);
    WaitForSingleObject(eventOverlapped_.hEvent, kCommEventEndMs);
    commEventPending_ = false;
  }
  CloseHandle(m_hDevice);
  m_hDevice = nullptr;
  RegHKCU_SetDwordValue(kConnectionKey, "CommHandle", 0);
  plp::logLine(plp::kLogTrace, "Comm_Close() : Port close successful. Exit");
}

// ---- Writing --------------------------------------------------------------------------------

int CCommApi::Comm_Write(std::span<const std::uint8_t> bytes) {
  if (!m_hDevice) return kResultFailure;
  ResetEvent(writeOverlapped_.hEvent);
  DWORD written = 0;
  if (!WriteFile(m_hDevice, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &writeOverlapped_)) {
    const DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING) {
      plp::logLine(plp::kLogError, "Comm_Write() : WriteFile() failure Err %ld", static_cast<long>(error));
      logCommError();
      return kResultFailure;
    }
    while (!GetOverlappedResult(m_hDevice, &writeOverlapped_, &written, TRUE)) {
      if (GetLastError() != ERROR_IO_INCOMPLETE) {
        logCommError();
        break;
      }
    }
  }
  return written == bytes.size() ? 0 : kResultFailure;
}

// ---- Reading --------------------------------------------------------------------------------

const plp::CommandRow* CCommApi::FindPLPCommand(std::uint8_t command) { return plp::findCommand(command); }

std::size_t CCommApi::FindSubString(std::string_view text, std::string_view pattern) {
  return serial::findSubString(text, pattern);
}

bool CCommApi::GetCommErrorText(std::string* text) {
  DWORD errors = 0;
  if (!m_hDevice || !ClearCommError(m_hDevice, &errors, nullptr)) return false;
  for (const auto& row : kCommErrorTexts)
    if (row.error == errors) {
      if (text) *text = row.text;
      return true;
    }
  return false;
}

void CCommApi::logCommError() {
  std::string text;
  if (GetCommErrorText(&text)) plp::logLine(plp::kLogError, "%s", text.c_str());
}

// A pulled cable shows as a break condition; a line that has gone altogether (the far end of the
// device closed, an adapter unplugged) no longer reports its state at all. Either is a
// disconnect: an open port whose state cannot be read never carries a frame again.
int CCommApi::checkBreak(const char* place) {
  DWORD errors = 0;
  const bool answered = ClearCommError(m_hDevice, &errors, nullptr);
  if (answered && errors != CE_BREAK) return 0;
  plp::logLine(plp::kLogError, "%s : Serial cable is disconnected", place);
  return kResultCableDisconnected;
}

int CCommApi::Comm_Read2(std::span<std::uint8_t> buffer, int* count) {
  const auto wanted = static_cast<std::size_t>(std::max(*count, 0));
  if (wanted > buffer.size()) {
    *count = 0;
    return kResultFailure;
  }
  std::fill_n(buffer.begin(), wanted, 0);
  ResetEvent(readOverlapped_.hEvent);
  DWORD read = 0;
  if (!ReadFile(m_hDevice, buffer.data(), static_cast<DWORD>(wanted), &read, &readOverlapped_)) {
    if (GetLastError() != ERROR_IO_PENDING) {
      *count = 0;
      if (checkBreak("Comm_Read2() : Place 2")) return kResultCableDisconnected;
      return kResultFailure;
    }
    if (checkBreak("Comm_Read2() : Place 1")) {
      // The read is abandoned; it must not complete into the buffer later.
      CancelIoEx(m_hDevice, &readOverlapped_);
      GetOverlappedResult(m_hDevice, &readOverlapped_, &read, TRUE);
      *count = 0;
      return kResultCableDisconnected;
    }
    while (!GetOverlappedResult(m_hDevice, &readOverlapped_, &read, TRUE)) {
      if (GetLastError() != ERROR_IO_INCOMPLETE) {
        logCommError();
        if (checkBreak("Comm_Read2() : Place 1")) {
          *count = 0;
          return kResultCableDisconnected;
        }
        break;
      }
    }
  }
  *count = static_cast<int>(read);
  if (read <= 4) plp::logHex(plp::kLogTrace, buffer.first(read), "Comm_Read2() : Bytes that are read");
  return 0;
}

int CCommApi::Comm_Read(std::span<std::uint8_t> buffer, int* length, bool raw) {
  if (!m_hDevice) {
    plp::logLine(plp::kLogError, "Comm_Read() : m_hDevice = NULL");
    return kResultFailure;
  }
  if (checkBreak("Comm_Read2() : Place 1")) return kResultCableDisconnected;
  if (!raw && buffer.size() < static_cast<std::size_t>(plp::kMaxReadableFrame)) return kResultFailure;

  if (raw) {
    Comm_Read2(buffer, length);
    return 0;
  }

  // Character events are watched on a record of their own; the read below does not wait for
  // them, and a wait still pending from the last frame is left to run.
  if (commEventWaitIsSafe() && (!commEventPending_ || HasOverlappedIoCompleted(&eventOverlapped_))) {
    DWORD mask = 0;
    if (GetCommMask(m_hDevice, &mask) && !(mask & EV_RXCHAR)) SetCommMask(m_hDevice, mask | EV_RXCHAR);
    ResetEvent(eventOverlapped_.hEvent);
    commEventPending_ =
        !WaitCommEvent(m_hDevice, &commEventMask_, &eventOverlapped_) && GetLastError() == ERROR_IO_PENDING;
  }

  int got = kHeadBytes;
  if (const int error = Comm_Read2(buffer, &got)) return error;
  if (got < kHeadBytes) {
    plp::logLine(plp::kLogError,
                 "Comm_Read2() error. Place 3. Bytes expected 3 bytes read %d. RX buffer cleared", got);
    plp::logHex(plp::kLogError, buffer.first(static_cast<std::size_t>(got)), "Frame read");
    logCommError();
    PurgeComm(m_hDevice, kPurgeInput);
    return kResultFailure;
  }
  const plp::CommandRow* row = FindPLPCommand(buffer[1]);
  if (!row) {
    plp::logLine(plp::kLogError, "Comm_Read() PLP Command byte %d unknown. Frame corrupt", buffer[1]);
    return kResultFailure;
  }
  int total = kHeadBytes;
  if (row->hasLengthField) {
    int lengthBytes = row->bytesAfterThree;
    if (const int error = Comm_Read2(buffer.subspan(kHeadBytes), &lengthBytes)) {
      PurgeComm(m_hDevice, kPurgeInput);
      return error;
    }
    if (lengthBytes < row->bytesAfterThree) {
      plp::logLine(plp::kLogError, "Comm_Read2() error. Place 1. Bytes expected %d bytes read %d",
                   row->bytesAfterThree, lengthBytes);
      return kResultFailure;
    }
    const int userLength = (buffer[3] << 8) | buffer[4];
    if (userLength > kMaxLengthField) {
      plp::logLine(plp::kLogError, "Comm_Read2() error. Place 1. Bytes expected %d is more than 1024",
                   userLength);
      return kResultFailure;
    }
    total = plp::kDataHeaderSize;
    int rest = userLength + 1;
    const int error = Comm_Read2(buffer.subspan(static_cast<std::size_t>(total)), &rest);
    if (error || rest < userLength + 1) {
      PurgeComm(m_hDevice, kPurgeInput);
      if (error) return error;
      plp::logLine(plp::kLogError,
                   "Comm_Read2() error. Place 2. Bytes expected %d bytes read %d. RX buffer cleared",
                   userLength + 1, rest);
      return kResultFailure;
    }
    total += rest;
  } else if (row->bytesAfterThree > 0) {
    int rest = row->bytesAfterThree;
    const int error = Comm_Read2(buffer.subspan(kHeadBytes), &rest);
    if (error || rest < row->bytesAfterThree) {
      PurgeComm(m_hDevice, kPurgeInput);
      if (error) return error;
      plp::logLine(plp::kLogError,
                   "Comm_Read2() error. Place 2. Bytes expected %d bytes read %d. RX buffer cleared",
                   row->bytesAfterThree, rest);
      return kResultFailure;
    }
    total += rest;
  }
  *length = total;
  return 0;
}
