// Tarnwick.dll: the phone served in-process in place of the serial port.
//
// Frames from the client are queued by PLPEntryPoint and handled on the phone's own thread,
// which also delivers the phone's frames and sends them again when they go unacknowledged. The
// thread holds a reference to this library and ends with FreeLibraryAndExitThread, so that
// TarnwickShutdown may be called while the client's library is being unloaded: it waits for
// the thread to finish its work, never for the thread to exit.

#include <windows.h>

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

class Phone {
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
    module_ = tess::referenceModuleContaining(&kTickMs);
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
    if (!thread_ && module_) FreeLibrary(module_);
  }

  ~Phone() {
    stop_ = true;
    SetEvent(wake_);
    if (thread_) {
      // The thread may already have been ended with the process: its handle then counts too.
      const HANDLE ends[] = {done_, thread_};
      WaitForMultipleObjects(2, ends, FALSE, INFINITE);
      CloseHandle(thread_);
    }
    appendCounters(link_->counters());
    CloseHandle(wake_);
    CloseHandle(done_);
  }

  void fromClient(const unsigned char* frame, int length) {
    {
      std::lock_guard guard(lock_);
      inbox_.emplace_back(frame, frame + length);
    }
    SetEvent(wake_);
  }

 private:
  static DWORD WINAPI run(void* self) {
    auto* phone = static_cast<Phone*>(self);
    const HMODULE module = phone->module_;
    phone->loop();
    SetEvent(phone->done_);  // the last touch of the object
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
  volatile bool stop_ = false;
};

std::unique_ptr<Phone> g_phone;

}  // namespace

extern "C" {

__declspec(dllexport) void TarnwickInitialize(TarnwickFrameFunction deliver) {
  if (!g_phone && deliver) g_phone = std::make_unique<Phone>(deliver);
}

__declspec(dllexport) int PLPEntryPoint(unsigned char* frame, int length, unsigned long) {
  if (!g_phone || !frame || length <= 0) return 1;
  g_phone->fromClient(frame, length);
  return 0;
}

__declspec(dllexport) void TarnwickShutdown() { g_phone.reset(); }

}  // extern "C"
