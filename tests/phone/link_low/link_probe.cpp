// LinkProbe.dll: an emulator library with no phone behind it. The test plays the phone: it
// takes the frames the link sent and delivers frames of its own choosing.

#include <windows.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "contracts/tarnwick.h"

namespace {
std::mutex g_lock;
std::deque<std::vector<unsigned char>> g_sent;
TarnwickFrameFunction g_deliver = nullptr;
// Set at every frame sent, so that a test waits for frames instead of looking again and again.
HANDLE g_sentEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}  // namespace

extern "C" {

__declspec(dllexport) void TarnwickInitialize(TarnwickFrameFunction deliver) { g_deliver = deliver; }

__declspec(dllexport) int PLPEntryPoint(unsigned char* frame, int length, unsigned long) {
  {
    std::lock_guard guard(g_lock);
    g_sent.emplace_back(frame, frame + length);
  }
  SetEvent(g_sentEvent);
  return 0;
}

__declspec(dllexport) void TarnwickShutdown() { g_deliver = nullptr; }

// The oldest frame sent and not yet taken: its length, or 0 when there is none.
__declspec(dllexport) int ProbeTakeSent(unsigned char* buffer, int size) {
  std::lock_guard guard(g_lock);
  if (g_sent.empty() || static_cast<int>(g_sent.front().size()) > size) return 0;
  const auto frame = g_sent.front();
  g_sent.pop_front();
  std::memcpy(buffer, frame.data(), frame.size());
  return static_cast<int>(frame.size());
}

// An auto-reset event set at every frame sent.
__declspec(dllexport) HANDLE ProbeSentEvent() { return g_sentEvent; }

__declspec(dllexport) int ProbeDeliver(unsigned char* frame, int length, unsigned long packetNumber) {
  return g_deliver ? g_deliver(frame, length, packetNumber) : 1;
}

}  // extern "C"
