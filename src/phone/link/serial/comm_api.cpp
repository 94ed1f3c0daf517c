// The transport object: construction, and the frame operations of both modes. The serial port
// itself is in comm_port.cpp.

#include "phone/link/serial/comm_api.h"

#include <algorithm>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "phone/link/plp/link_log.h"

namespace {

// The emulator hands its frames to a plain function; there is one transport in the library.
CCommApi* g_client = nullptr;

// Plain function the emulator calls with each frame; it forwards to the transport registered in
// g_client and gives 1 when there is none. The length check comes before the cast, because a
// negative int would turn into a huge std::size_t.
int ClientEntryPoint(unsigned char* frame, int length, unsigned long packetNumber) {
  if (!g_client || !frame || length < 0) return 1;
  return g_client->EntryPoint({frame, static_cast<std::size_t>(length)}, packetNumber);
}

// An export of the emulator library as the function type it is documented with.
template <typename Function>
Function exportOf(HMODULE library, const char* name) {
  // The step through void (*)() keeps compilers from warning about a cast between unrelated
  // function types. A missing export stays null, so callers test the result.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

unsigned long ul(std::uint32_t v) { return static_cast<unsigned long>(v); }

std::string readPortSetting() {
  char port[128] = {};
  RegHKCU_GetStringValue(kConnectionKey, "Port", port, sizeof port);
  return std::string(tess::fixedText(port));
}

}  // namespace

CCommApi::CCommApi(bool isClient, CommTimings timings)
    : CCommApi(isClient, readPortSetting(), kTarnwickLibrary, timings) {}

CCommApi::CCommApi(bool isClient, std::string_view port, const char* emulatorLibrary, CommTimings timings)
    : isClient_(isClient ? 1 : 0), timings_(timings) {
  // The lock and the receive event must exist before loadEmulator(), since EntryPoint uses both
  // once the emulator has the callback.
  InitializeCriticalSection(&queueLock_);
  // Manual reset, initially unset: the event stays set until Receive finds the queue empty and
  // resets it.
  m_hEventReceive = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  tess::copyText(portName_, port);
  if (port == kEmulatorPortPlp || port == kEmulatorPortDirect) {
    emulator_ = 1;
    // Emulator mode counts as open even if the library fails to load; Send then fails on the null
    // entry point.
    portOpen_ = 1;
    loadEmulator(emulatorLibrary);
  } else {
    for (OVERLAPPED* record : {&readOverlapped_, &writeOverlapped_, &eventOverlapped_}) {
      *record = {};
      record->hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
  }
}

void CCommApi::loadEmulator(const char* library) {
  // Registered before initialize() hands over the callback, so that a frame delivered at once
  // finds its transport.
  g_client = this;
  emulatorLibrary_ = LoadLibraryA(library);
  if (!emulatorLibrary_) return;
  m_pfnPLPOtherSideEntryPoint = exportOf<TarnwickFrameFunction>(emulatorLibrary_, kTarnwickEntryPointName);
  plp::logLine(plp::kLogDetail, "CommApi constr : LoadLibrary()");
  const auto initialize = exportOf<TarnwickInitializeFunction>(emulatorLibrary_, kTarnwickInitializeName);
  if (!initialize) {
    plp::logSourceLine(plp::kLogError, "TarnwickInitialize() function pointer NULL. Serious error",
                       "Common\\CommApi", 85);
    return;
  }
  initialize(ClientEntryPoint);
}

CCommApi::~CCommApi() {
  plp::logLine(plp::kLogDetail, "%s : Begin CCommApi::~CCommApi()", IsClient() ? "Clt" : "Srv");
  if (emulator_) {
    if (emulatorLibrary_) {
      const auto shutdown = exportOf<TarnwickShutdownFunction>(emulatorLibrary_, kTarnwickShutdownName);
      if (shutdown) shutdown();
      FreeLibrary(emulatorLibrary_);
      plp::logLine(plp::kLogDetail, "CommApi destr : FreeLibrary()");
    }
  } else {
    // Closed before the events go, because Comm_Close may still wait on the event of a pending
    // comm event wait.
    Comm_Close();
    for (OVERLAPPED* record : {&readOverlapped_, &writeOverlapped_, &eventOverlapped_})
      if (record->hEvent) CloseHandle(record->hEvent);
  }
  // Another transport may have registered itself since; its registration is left alone.
  if (g_client == this) g_client = nullptr;
  if (m_hEventReceive) CloseHandle(m_hEventReceive);
  DeleteCriticalSection(&queueLock_);
  plp::logLine(plp::kLogDetail, "%s : End CCommApi::~CCommApi()", IsClient() ? "Clt" : "Srv");
}

int CCommApi::InitializeConnection() {
  if (!emulator_) return Comm_Open(portName_);
  // Frames of an earlier connection do not belong to this one.
  {
    tess::CriticalSectionLock guard(queueLock_);
    receiveQueue_.clear();
  }
  // Shutdown and Interrupt leave the flag set in emulator mode, and Receive gives 1 until it is
  // cleared here.
  bShuttingDown = 0;
  return 0;
}

// In emulator mode the library stays loaded, so InitializeConnection can make the transport ready
// again.
int CCommApi::Shutdown() {
  if (!emulator_) {
    Comm_Close();
    return 0;
  }
  // Set before the event, so that a receiver woken by it sees the flag.
  bShuttingDown = 1;
  plp::logLine(plp::kLogDetail, "%s : CComApi::Shutdown() SetEvent(m_hEventReceive)",
               IsClient() ? "Clt" : "Srv");
  SetEvent(m_hEventReceive);
  Sleep(timings_.emulatorShutdownGraceMs);
  return 0;
}

void CCommApi::Interrupt() {
  if (emulator_) {
    bShuttingDown = 1;
    SetEvent(m_hEventReceive);
  } else if (m_hDevice) {
    // A null record cancels every pending operation on the port, writes and the comm event wait
    // included.
    CancelIoEx(m_hDevice, nullptr);
  }
}

int CCommApi::Send(std::span<const std::uint8_t> frame, std::uint32_t packetNumber) {
  if (!emulator_) {
    const int result = Comm_Write(frame);
    if (result != 0) plp::logLine(plp::kLogError, "Clt : CommApi Comm_Write() failure");
    return result;
  }
  if (!m_pfnPLPOtherSideEntryPoint) {
    plp::logLine(plp::kLogError, "%s : CommApi Send() m_pfnPLPOtherSideEntryPoint == NULL", "Clt");
    return 1;
  }
  // The emulator gets a copy of its own: the caller's frame stays untouched whatever it does.
  CPLPFrame copy;
  if (!copy.Assign(frame, packetNumber)) return 1;
  return m_pfnPLPOtherSideEntryPoint(copy.frame, copy.length, packetNumber);
}

// Serial frames carry no number from outside, so they are counted here: the first is 1. Emulator
// frames keep the number they were delivered with.
int CCommApi::Receive(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packetNumber) {
  if (!emulator_) {
    if (!m_hDevice) {
      plp::logLine(plp::kLogError, "Clt : CommApi Receive() failure. Device handle NULL");
      return 1;
    }
    const int result = Comm_Read(buffer, length, false);
    if (result != 0) {
      plp::logLine(plp::kLogError, "Clt : CommApi Comm_Read() failure");
      return result;
    }
    *packetNumber = ++receivedFrames_;
    return 0;
  }

  // The queue is looked at before the event is waited for: a frame delivered between two waits
  // is taken at once, not after the next time-out.
  bool empty = false;
  {
    tess::CriticalSectionLock guard(queueLock_);
    empty = receiveQueue_.empty();
    // Reset under the lock that EntryPoint pushes under: a frame pushed later sets the event after
    // this reset, so its wake is not lost.
    if (empty) ResetEvent(m_hEventReceive);
  }
  // The wait's result is not needed, as the flag and the queue are checked again below.
  if (empty) WaitForSingleObject(m_hEventReceive, timings_.emulatorReceiveWaitMs);
  if (bShuttingDown) {
    plp::logLine(plp::kLogDetail, "%s : CComApi::Receive() bShuttingDown = true", "Clt");
    return 1;
  }
  CPLPFrame head;
  {
    tess::CriticalSectionLock guard(queueLock_);
    // A time-out gives 1, just as a shutdown does.
    if (receiveQueue_.empty()) return 1;
    // Copied here and removed by PurgeReceiveQueue under a second lock. Both mean the same frame
    // only while a single thread takes frames out; EntryPoint only appends at the back.
    head = receiveQueue_.front();
  }
  PurgeReceiveQueue();
  // The frame has already left the queue, so one too big for the buffer is dropped, not offered
  // again.
  if (static_cast<std::size_t>(head.length) > buffer.size()) return 1;
  std::copy_n(head.frame, head.length, buffer.begin());
  *length = head.length;
  *packetNumber = head.packetNumber;
  return 0;
}

int CCommApi::EntryPoint(std::span<const std::uint8_t> frame, std::uint32_t packetNumber) {
  CPLPFrame element;
  if (!element.Assign(frame, packetNumber)) {
    plp::logLine(plp::kLogError, "%s : CommApi EntryPoint() #%lu length %lu too long, dropped", "Clt",
                 ul(packetNumber), static_cast<unsigned long>(frame.size()));
    // A dropped frame still reports 0 to the emulator.
    return 0;
  }
  int size = 0;
  {
    tess::CriticalSectionLock guard(queueLock_);
    receiveQueue_.push_back(element);
    size = static_cast<int>(receiveQueue_.size());
  }
  plp::logLine(plp::kLogTrace,
               "%s : CommApi EntryPoint() #%lu Adding to ReceiveQ (Q size %d). SetEvent(m_hEventReceive)",
               "Clt", ul(packetNumber), size);
  SetEvent(m_hEventReceive);
  return 0;
}

// Removes only the front frame, not the whole queue: three waiting frames become two.
void CCommApi::PurgeReceiveQueue() {
  std::uint32_t number = 0;
  int size = 0;
  bool purged = false;
  {
    tess::CriticalSectionLock guard(queueLock_);
    if (!receiveQueue_.empty()) {
      number = receiveQueue_.front().packetNumber;
      receiveQueue_.pop_front();
      purged = true;
    }
    size = static_cast<int>(receiveQueue_.size());
  }
  if (purged)
    plp::logLine(plp::kLogTrace, "%s : CommApi ReceiveQueue #%lu purged (Q size %d)", "Clt", ul(number),
                 size);
  else
    plp::logLine(plp::kLogTrace, "%s : CommApi ReceiveQueue nothing to purge (Q size 0)", "Clt");
}
