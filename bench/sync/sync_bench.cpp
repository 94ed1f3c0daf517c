// Whole synchronisations of 100 full contacts between the phone on a serial line paced at 19200
// baud (the host build's pseudo-terminal phone) and Organizer, through the built DLLs.
//
//   first_sync_wire_time    the first synchronisation against the time its bytes take on the
//                           wire (bytes in both directions / 1920 a second), its AT set-ups left
//                           out: each connection's set-up is timed apart, by a bare connection
//                           whose own few PLP bytes are taken off at wire speed;
//   unchanged_sync_bytes    a second synchronisation with nothing changed, in bytes against the
//                           first one's;
//   handles_after_50_runs   the process's handle count after 50 runs against after the first.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "../../tests/engine/run_fixture.h"
#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "contracts/phone_connector.h"
#include "paced_line.h"
#include "phone/fields/field_tables.h"
#include "support/open_handles.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using bench::connectionBytes;
using bench::kWireBytesPerSecond;

constexpr int kContacts = 100;
constexpr int kRuns = 50;
constexpr std::uint32_t kPhoneMemory = 1024 * 1024;  // room for every full contact
constexpr double kWireLimit = 1.15;
constexpr double kUnchangedLimit = 0.05;
constexpr long kPhoneLifetimeMs = 40 * 60 * 1000;
constexpr DWORD kRunLimitMs = 45 * 60 * 1000;

std::FILE* g_out = stdout;

class PacedSync : public EngineRun {
 public:
  PacedSync() { organizer = true; }

  // The phone loads its store when it starts: it is started once the store is seeded. It stays
  // up between the connections of a run.
  void startPhone() {
    stats_ = testDir() / "phone-stats.txt";
    std::filesystem::create_directories(testDir() / "pty");
    phone_ = bench::startPacedPhone(testDir() / "pty", phoneStore_, stats_,
                                    {kPhoneLifetimeMs, kPhoneLifetimeMs}, g_out);
    ASSERT_TRUE(phone_) << "the phone did not start";
  }

  // A run's seconds and the bytes of the connections it made.
  struct Measured {
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::size_t connections = 0;
  };

  Measured timedSync() {
    const auto before = connectionBytes(stats_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(synchronise(), 0);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    const auto after = bench::connectionBytesOnce(stats_, before.size() + 1);
    Measured m{spent.count(), 0, after.size() - before.size()};
    for (std::size_t i = before.size(); i < after.size(); ++i) m.bytes += after[i];
    return m;
  }

  // The time one connection's AT set-up takes: a bare connection through Linkora.dll, less the
  // wire time of the few PLP bytes it exchanges.
  double setUpSeconds() {
    const HMODULE library = LoadLibraryA("Linkora.dll");
    EXPECT_NE(library, nullptr);
    if (!library) return 0;
    const auto openSync = bind<decltype(SyncOpenSession)>(library, "SyncOpenSession");
    const auto closeSync = bind<decltype(SyncCloseSession)>(library, "SyncCloseSession");
    const auto before = connectionBytes(stats_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(openSync(815), 0);
    closeSync(0, 0);
    FreeLibrary(library);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    const auto after = bench::connectionBytesOnce(stats_, before.size() + 1);
    const double bytes = after.size() > before.size() ? static_cast<double>(after.back()) : 0;
    return spent.count() - bytes / kWireBytesPerSecond;
  }

 private:
  template <typename F>
  static F* bind(HMODULE library, const char* name) {
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }

  std::filesystem::path stats_;
  std::unique_ptr<linktest::SerialPhone> phone_;
};

void figure(const char* name, double value, double limit) {
  std::fprintf(g_out, "%s %.4f %.2f\n", name, value, limit);
  std::fflush(g_out);
}

TEST_F(PacedSync, HundredFullContacts) {
  {
    phone::PhoneModel model(phoneStore_);
    model.setMemorySize(kPhoneMemory);
  }
  for (int n = 0; n < kContacts; ++n) phoneAdd(phone::kContacts, bench::fullContact(n));
  ASSERT_EQ(phoneCount(), static_cast<std::size_t>(kContacts));
  startPhone();
  if (HasFatalFailure()) return;

  const double setUp = setUpSeconds();
  const auto first = timedSync();
  ASSERT_EQ(pc_->records().size(), static_cast<std::size_t>(kContacts));
  const double wire = static_cast<double>(first.bytes) / kWireBytesPerSecond;
  const double taken = first.seconds - static_cast<double>(first.connections) * setUp;
  figure("first_sync_wire_time", taken / wire, kWireLimit);
  std::fprintf(g_out,
               "%d contacts: %llu bytes over %zu connection(s), %.2f s on the wire, %.2f s taken, "
               "%.2f s of AT set-up left out\n",
               kContacts, static_cast<unsigned long long>(first.bytes), first.connections, wire,
               first.seconds, static_cast<double>(first.connections) * setUp);
  EXPECT_LE(taken / wire, kWireLimit);
  const unsigned long afterFirst = openHandles();

  const auto second = timedSync();
  const double share = static_cast<double>(second.bytes) / static_cast<double>(first.bytes);
  figure("unchanged_sync_bytes", share, kUnchangedLimit);
  EXPECT_LE(share, kUnchangedLimit);

  for (int run = 3; run <= kRuns; ++run) ASSERT_EQ(synchronise(), 0) << "run " << run;
  const unsigned long afterLast = openHandles();
  figure("handles_after_50_runs", static_cast<double>(afterLast) / afterFirst, 1.0);
  std::fprintf(g_out, "handles: %lu after the first run, %lu after %d\n", afterFirst, afterLast, kRuns);
  EXPECT_LE(afterLast, afterFirst);
}

}  // namespace
}  // namespace tess::test

int main(int argc, char** argv) {
  using namespace tess::test;
  return tess::bench::pacedLineMain(argc, argv, "tess_bench_sync", kRunLimitMs, [&](std::FILE* out) {
    g_out = out;
    testing::InitGoogleTest(&argc, argv);
    setUpTestEnvironment();
    const int code = RUN_ALL_TESTS();
    tearDownTestEnvironment();
    return code;
  });
}
