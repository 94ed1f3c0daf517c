// 10,000 field reads through Linkora.dll from the emulated phone, against the time the same
// exchanges would take on the wire at 19200 baud (1920 bytes a second in both directions).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"

namespace {

constexpr int kReads = 10000;
constexpr double kLimit = 0.05;
constexpr double kWireBytesPerSecond = 1920.0;
constexpr char kText[] = "Abernethy-Quillo Ltd";  // 20 characters
constexpr int kTextLength = sizeof kText - 1;

// One read on the wire: the request's data frame (6 + 10), the phone's Ack (4), the reply's data
// frame (6 + 4) and its Ack (4), the event's data frame (6 + 16 + text) and its Ack (4).
constexpr int kWireBytesPerRead = 16 + 4 + 10 + 4 + (22 + kTextLength) + 4;

template <typename F>
F* bind(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

int run() {
  const auto folder = std::filesystem::temp_directory_path() / "tess_bench_link_fields";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto store = (folder / "phone-data.json").string();
  for (auto& c : store)
    if (c == '\\') c = '/';
  const auto settings = folder / "phone.json";
  std::ofstream(settings) << "{\"store\": \"" << store << "\"}";
  SetEnvironmentVariableA("TESS_PHONE_CONFIG", settings.string().c_str());
  RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - PLP");

  const HMODULE library = LoadLibraryA("Linkora.dll");
  if (!library) return std::fprintf(stderr, "Linkora.dll not loaded\n"), 1;
  const auto openSync = bind<decltype(SyncOpenSession)>(library, "SyncOpenSession");
  const auto closeSync = bind<decltype(SyncCloseSession)>(library, "SyncCloseSession");
  const auto open = bind<decltype(UDSOpenSession)>(library, "UDSOpenSession");
  const auto create = bind<decltype(UDSCreateRecord)>(library, "UDSCreateRecord");
  const auto commit = bind<decltype(UDSCommitTransactionOperation)>(library, "UDSCommitTransactionOperation");
  const auto read = bind<decltype(UDSGetFieldValue)>(library, "UDSGetFieldValue");

  unsigned char session = 0;
  long recordId = 0;
  unsigned char compact = 0;
  struct {
    std::int32_t length = kTextLength;
    char text[kTextLength];
  } value;
  std::memcpy(value.text, kText, kTextLength);
  if (openSync(1) || open(1, 1, 0, &session) || create(session, 2, &value, 0) ||
      commit(session, &recordId, &compact))
    return std::fprintf(stderr, "setting up the phone failed\n"), 1;

  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  char buffer[185];
  unsigned char more = 0;
  for (int i = 0; i < kReads; ++i)
    if (read(session, recordId, 2, buffer, &more)) return std::fprintf(stderr, "read %d failed\n", i), 1;
  QueryPerformanceCounter(&stop);
  closeSync(0, 0);
  FreeLibrary(library);

  const double seconds =
      static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  const double wire = kReads * kWireBytesPerRead / kWireBytesPerSecond;
  const double ratio = seconds / wire;
  std::printf("field_reads_from_tarnwick %.4f %.2f\n", ratio, kLimit);
  return ratio <= kLimit ? 0 : 1;
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
