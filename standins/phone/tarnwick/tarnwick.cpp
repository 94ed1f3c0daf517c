// Tarnwick.dll: the phone served in-process in place of the serial port.
//
// Frames from the client are queued by PLPEntryPoint and handled on the phone's own thread,
// which also delivers the phone's frames and sends them again when they go unacknowledged. The
// thread holds a reference to this library and ends with FreeLibraryAndExitThread, so that
// TarnwickShutdown may be called while the client's library is being unloaded: it waits for
// the thread to finish its work, never for the thread to exit.
//
// The client loads this library while it is being loaded itself, so the thread may not have
// begun when the client is unloaded again at once: it cannot begin while the loader is busy
// unloading. Shutdown then calls its work off instead of waiting for it, and the thread keeps
// the phone alive until it has begun and seen that.

#include <windows.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "apdu_responder.h"
#include "base/module_of.h"
#include "contracts/tarnwick.h"
#include "link_settings.h"
#include "phone_link.h"

namespace {

// The phone looks at its retransmissions this often when no frame wakes it.
constexpr DWORD kTickMs = 50;

std::uint32_t nowMs() { return GetTickCount(); }

std::string pathFromEnvironment(const char* variable) {
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(variable, path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

void appendCounters(const phone::LinkCounters& counters) {
  const std::string path = pathFromEnvironment(phone::kPhoneCountersVariable);
  if (path.empty()) return;
  std::ofstream out(path, std::ios::app);
  out << counters.dataOut << ' ' << counters.requests << ' ' << counters.bytesIn << ' ' << counters.bytesOut
      << '\n';
}

class Phone : public std::enable_shared_from_this<Phone> {
 public:
  explicit Phone(TarnwickFrameFunction deliver) : deliver_(deliver) {
    const std::string settingsText =
        phone::readPhoneSettings(pathFromEnvironment(phone::kPhoneSettingsVariable));
    const auto settings = phone::parseLinkSettings(settingsText);
    responder_ = phone::makePhoneResponder(settingsText);
    link_ = std::make_unique<phone::PhoneLinkEnd>(
        *responder_,
        [this](std::span<const std::uint8_t> frame) { outgoing_.emplace_back(frame.begin(), frame.end()); },
        settings.faults, settings.timings, false);
    wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  }

  ~Phone() {
    if (thread_) CloseHandle(thread_);
    CloseHandle(wake_);
    CloseHandle(done_);
  }

  // The phone's thread, which shares the phone until it ends.
  void start() {
    module_ = tess::referenceModuleContaining(&kTickMs);
    self_ = shared_from_this();
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
    if (thread_) return;
    self_.reset();
    state_ = kEnded;
    if (module_) FreeLibrary(module_);
  }

  // No frame is delivered once this returns; the link's counters are written.
  void stop() {
    stop_ = true;
    SetEvent(wake_);
    int state = kNotBegun;
    if (!state_.compare_exchange_strong(state, kCalledOff) && state == kRunning) {
      // The thread may already have been ended with the process: its handle then counts too.
      const HANDLE ends[] = {done_, thread_};
      WaitForMultipleObjects(2, ends, FALSE, INFINITE);
    }
    appendCounters(link_->counters());
  }

  void fromClient(const unsigned char* frame, int length) {
    {
      std::lock_guard guard(lock_);
      inbox_.emplace_back(frame, frame + length);
    }
    SetEvent(wake_);
  }

 private:
  enum State { kNotBegun, kRunning, kCalledOff, kEnded };

  static DWORD WINAPI run(void* self) {
    const HMODULE module = static_cast<Phone*>(self)->module_;
    {
      const std::shared_ptr<Phone> phone = std::move(static_cast<Phone*>(self)->self_);
      int state = kNotBegun;
      if (phone->state_.compare_exchange_strong(state, kRunning)) {
        phone->loop();
        phone->state_ = kEnded;
        SetEvent(phone->done_);  // the last touch of the phone's work
      }
    }
    FreeLibraryAndExitThread(module, 0);
  }

  void loop() {
    while (!stop_) {
      WaitForSingleObject(wake_, kTickMs);
      std::deque<std::vector<std::uint8_t>> frames;
      {
        std::lock_guard guard(lock_);
        frames.swap(inbox_);
      }
      for (const auto& frame : frames) link_->receiveFrame(frame, nowMs());
      link_->tick(nowMs());
      for (auto& frame : outgoing_)
        if (!stop_) deliver_(frame.data(), static_cast<int>(frame.size()), ++delivered_);
      outgoing_.clear();
    }
  }

  TarnwickFrameFunction deliver_;
  std::unique_ptr<phone::ApduResponder> responder_;
  std::unique_ptr<phone::PhoneLinkEnd> link_;
  std::vector<std::vector<std::uint8_t>> outgoing_;  // touched by the phone's thread only
  unsigned long delivered_ = 0;

  std::mutex lock_;
  std::deque<std::vector<std::uint8_t>> inbox_;

  HANDLE wake_ = nullptr, done_ = nullptr, thread_ = nullptr;
  HMODULE module_ = nullptr;
  std::shared_ptr<Phone> self_;  // the thread's share, handed to it when it begins
  std::atomic<int> state_{kNotBegun};
  volatile bool stop_ = false;
};

std::shared_ptr<Phone> g_phone;

}  // namespace

extern "C" {

__declspec(dllexport) void TarnwickInitialize(TarnwickFrameFunction deliver) {
  if (g_phone || !deliver) return;
  g_phone = std::make_shared<Phone>(deliver);
  g_phone->start();
}

__declspec(dllexport) int PLPEntryPoint(unsigned char* frame, int length, unsigned long) {
  if (!g_phone || !frame || length <= 0) return 1;
  g_phone->fromClient(frame, length);
  return 0;
}

__declspec(dllexport) void TarnwickShutdown() {
  if (!g_phone) return;
  g_phone->stop();
  g_phone.reset();
}

}  // extern "C"
