#include "link_fixture.h"

namespace linktest {

Bytes withChecksum(Bytes frame) {
  std::uint8_t sum = 0;
  for (const auto b : frame) sum ^= b;
  frame.push_back(sum);
  return frame;
}

Bytes dataFrame(std::uint8_t ns, const Bytes& user) {
  Bytes f{0x7E, 0x02, ns, static_cast<std::uint8_t>(user.size() >> 8),
          static_cast<std::uint8_t>(user.size())};
  f.insert(f.end(), user.begin(), user.end());
  return withChecksum(f);
}

Bytes numbered(std::uint8_t command, std::uint8_t number) { return withChecksum({0x7E, command, number}); }

Bytes connectInd(std::uint8_t window, std::uint16_t size) {
  return withChecksum(
      {0x7E, 0x0C, window, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
}

Bytes userDataOf(const Bytes& frame) {
  if (frame.size() < 6) return {};
  return Bytes(frame.begin() + 5, frame.end() - 1);
}

Link::Link(const char* library, PlpTimings timings) : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  comm_ = std::make_unique<CCommApi>(true, kEmulatorPortPlp, library, kFastComm);
  api_ = std::make_unique<CPLPApi>(true, event_, comm_.get(), timings);
}

Link::~Link() {
  api_.reset();
  comm_.reset();
  CloseHandle(event_);
}

std::optional<PLPNotif> Link::nextNotif(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    ResetEvent(event_);
    if (api_->Notifications().Count() > 0) return static_cast<PLPNotif>(api_->Notifications().GetClear());
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return std::nullopt;
    WaitForSingleObject(event_, ms - spent);
  }
}

bool Link::waitFor(PLPNotif wanted, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return false;
    const auto notif = nextNotif(ms - spent);
    if (!notif) return false;
    if (*notif == wanted) return true;
  }
}

bool Link::waitForPacket(DWORD ms) { return waitFor(PLPNotif::PacketAvailInd, ms); }

std::optional<Bytes> Link::receive() {
  Bytes buffer(1024);
  int length = 0;
  std::uint32_t number = 0;
  if (api_->PLP_ReceivePacket(buffer, &length, &number) != 0) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

namespace {
template <typename Function>
Function exportOf(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
}  // namespace

Probe::Probe() : library_(GetModuleHandleA("LinkProbe.dll")) {
  take_ = exportOf<decltype(take_)>(library_, "ProbeTakeSent");
  deliver_ = exportOf<decltype(deliver_)>(library_, "ProbeDeliver");
  const auto sentEvent = exportOf<HANDLE (*)()>(library_, "ProbeSentEvent");
  sentEvent_ = sentEvent ? sentEvent() : nullptr;
}

std::optional<Bytes> Probe::sent(DWORD ms) {
  const DWORD start = GetTickCount();
  Bytes buffer(2048);
  for (;;) {
    const int length = take_ ? take_(buffer.data(), static_cast<int>(buffer.size())) : 0;
    if (length > 0) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms || !sentEvent_) return std::nullopt;
    WaitForSingleObject(sentEvent_, ms - spent);
  }
}

std::optional<Bytes> Probe::sentOtherThanAck(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return std::nullopt;
    auto frame = sent(ms - spent);
    if (!frame || (*frame)[1] != 0x06) return frame;
  }
}

void Probe::deliver(const Bytes& frame) {
  Bytes copy = frame;
  if (deliver_) deliver_(copy.data(), static_cast<int>(copy.size()), ++number_);
}

}  // namespace linktest
