// How a synchronisation through the translator classes grows with the application: 20,000
// records against 2,000, exported and then imported by the in-memory test translator with its
// record-id file in use (every id kept by the export, every one acknowledged by the import).
// Prints "name ratio limit" for each figure.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "plugin_run.h"

namespace {

namespace fs = std::filesystem;
using tess::test::PluginRun;
using tess::test::world;

constexpr double kLimit = 12.0;
constexpr int kSmall = 2000;
constexpr int kLarge = 20000;
constexpr int kRounds = 8;
constexpr std::uint32_t kAcknowledge = 0x200;

fs::path binDir() {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  return fs::path(module).parent_path();
}

struct Times {
  double exporting = 0;
  double importing = 0;
  bool ok = false;
};

Times synchronise(int records, const fs::path& work) {
  using Clock = std::chrono::steady_clock;
  Times times;
  PluginRun run(binDir(), work);
  if (!run.loaded()) return times;
  run.ctx().optionFlags = kJxOptionSyncStamps2;
  world().app.useRecordIdFile = true;
  for (int i = 0; i < records; ++i) {
    tess::test::AppRecord r;
    r.id = "id" + std::to_string(i);
    r.fields = {{"Subject", "Record " + std::to_string(i)}, {"Note", "a note"}, {"Start", "20240105"}};
    world().app.records.push_back(std::move(r));
  }
  auto start = Clock::now();
  const JXStatus exported = run.run();
  times.exporting = std::chrono::duration<double>(Clock::now() - start).count();

  run.prepare(PluginRun::kImport);
  world().engine = tess::test::WorldEngine{};
  for (int i = 0; i < records; ++i)
    world().engine.records.push_back(
        {{{"Subject", "Record"}, {"_UniqueID", "id" + std::to_string(i)}}, kAcknowledge});
  start = Clock::now();
  const JXStatus imported = run.run();
  times.importing = std::chrono::duration<double>(Clock::now() - start).count();
  times.ok = exported == kJxOk && imported == kJxOk &&
             GetFileAttributesA(run.recordIdFile().c_str()) == INVALID_FILE_ATTRIBUTES;
  return times;
}

void keepFaster(Times& fastest, const Times& t) {
  fastest.ok = fastest.ok && t.ok;
  fastest.exporting = std::min(fastest.exporting, t.exporting);
  fastest.importing = std::min(fastest.importing, t.importing);
}

}  // namespace

int main() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const fs::path work = fs::path(temp) / ("tess-translator-bench-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(work);
  synchronise(200, work);  // warm up
  // The best of a few runs of each size, taken in turns: the machine's other work only ever
  // adds time, and it comes and goes.
  Times small = synchronise(kSmall, work);
  Times large = synchronise(kLarge, work);
  for (int round = 1; round < kRounds && small.ok && large.ok; ++round) {
    keepFaster(small, synchronise(kSmall, work));
    keepFaster(large, synchronise(kLarge, work));
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  if (!small.ok || !large.ok) {
    std::printf("translator_sync failed\n");
    return 1;
  }
  const double exportRatio = large.exporting / small.exporting;
  const double importRatio = large.importing / small.importing;
  std::printf("translator_export_20000_vs_2000 %.2f %.1f\n", exportRatio, kLimit);
  std::printf("translator_import_20000_vs_2000 %.2f %.1f\n", importRatio, kLimit);
  return exportRatio <= kLimit && importRatio <= kLimit ? 0 : 1;
}
