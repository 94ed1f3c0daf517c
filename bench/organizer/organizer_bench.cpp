// How the Organizer side grows with the file: 20,000 contacts may take at most 12 times as long
// as 2,000, written and read through the file library alone, and imported and exported through
// the plug-in as the engine drives it.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "contracts/organizer_fields.h"
#include "organizer/api/org_api_library.h"
#include "plugin_harness.h"

namespace {

using tess::organizer::OrgApiLibrary;
using tess::orgapi::OrgHandle;
namespace af = tess::organizer::address_field;

constexpr double kLimit = 12.0;
constexpr int kRounds = 5;

std::filesystem::path programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

struct Times {
  double write = 0;
  double read = 0;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool run(OrgApiLibrary& api, OrgHandle session, const std::filesystem::path& file, int contacts,
         Times& times) {
  std::filesystem::copy_file(programFolder() / "orgfil32.jx", file,
                             std::filesystem::copy_options::overwrite_existing);

  auto start = std::chrono::steady_clock::now();
  OrgHandle f = api.fileOpen(session, nullptr, file.string().c_str(), "", tess::orgapi::kOpenExclusive, 3);
  if (!f) return false;
  OrgHandle section = api.sectionOpen(f, "Address");
  for (int i = 0; i < contacts; ++i) {
    const std::string first = "First " + std::to_string(i);
    const std::string last = "Last " + std::to_string(i);
    std::vector<const void*> block(tess::organizer::kAddressSlots.size());
    block[1] = first.c_str();
    block[2] = last.c_str();
    const OrgHandle record = api.newAddress(f, section, block.data());
    if (!record) return false;
    api.fieldPut(record, af::kPhone, -1, "(555) 123 4567");
    api.fieldPut(record, af::kEmail, -1, "someone@example.org");
    api.recordRelease(record);
  }
  if (!api.fileClose(f)) return false;
  times.write = seconds(start);

  start = std::chrono::steady_clock::now();
  f = api.fileOpen(session, nullptr, file.string().c_str(), "", tess::orgapi::kOpenRead, 3);
  section = api.sectionOpen(f, "Address");
  int seen = 0;
  for (OrgHandle r = api.recordNext(section, -1); r; r = api.recordNext(section, -2), ++seen) {
    for (const auto field : {af::kFirstName, af::kLastName, af::kPhone, af::kEmail}) api.fieldGet(r, field);
    api.recordRelease(r);
  }
  api.fileClose(f);
  times.read = seconds(start);
  return seen == contacts;
}

// One import of `contacts` new records into an empty file, then one export of them all.
bool runPlugin(const std::filesystem::path& file, int contacts, Times& times) {
  using namespace tess::organizer::harness;
  PluginRun run(programFolder(), file.string());
  if (!run.loaded() || run.beginSession() != kJxOk) return false;
  const std::vector<Field> fields = {{"First Name"}, {"Last Name"}, {"Phone"}, {"E-mail"}};
  std::vector<std::pair<std::uint32_t, Values>> records;
  records.reserve(static_cast<std::size_t>(contacts));
  for (int i = 0; i < contacts; ++i)
    records.push_back({kAdd,
                       {{"First Name", "First " + std::to_string(i)},
                        {"Last Name", "Last " + std::to_string(i)},
                        {"Phone", "(555) 123 4567"},
                        {"E-mail", "someone@example.org"}}});
  std::vector<std::string> ids;
  auto start = std::chrono::steady_clock::now();
  if (run.importRecords(tess::organizer::kContacts, 0, fields, records, ids) != kJxOk) return false;
  times.write = seconds(start);
  std::vector<Values> read;
  start = std::chrono::steady_clock::now();
  if (run.exportRecords(tess::organizer::kContacts, 0, fields, read) != kJxOk) return false;
  times.read = seconds(start);
  return static_cast<int>(ids.size()) == contacts && static_cast<int>(read.size()) == contacts;
}

}  // namespace

int main() {
  auto api = OrgApiLibrary::load((programFolder() / "orgapi32.dll").string());
  if (!api) return 2;
  long error = 0;
  const OrgHandle session = api->init(nullptr, nullptr, 0, 0, "", " ", "", 0, &error);
  const auto folder =
      std::filesystem::temp_directory_path() / ("tess-org-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);

  // Each figure is the best of a few runs, so that a busy machine's pauses do not decide it.
  Times small{1e9, 1e9}, large{1e9, 1e9}, pluginSmall{1e9, 1e9}, pluginLarge{1e9, 1e9};
  const auto best = [](Times& kept, const Times& run) {
    kept.write = std::min(kept.write, run.write);
    kept.read = std::min(kept.read, run.read);
  };
  bool ok = true;
  for (int round = 0; ok && round < kRounds; ++round) {
    Times t[4];
    ok = run(*api, session, folder / "small.or3", 2000, t[0]) &&
         run(*api, session, folder / "large.or3", 20000, t[1]) &&
         runPlugin(folder / "plugin-small.or3", 2000, t[2]) &&
         runPlugin(folder / "plugin-large.or3", 20000, t[3]);
    best(small, t[0]);
    best(large, t[1]);
    best(pluginSmall, t[2]);
    best(pluginLarge, t[3]);
  }
  api->term(session);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ok) return 2;

  const struct {
    const char* name;
    double ratio;
  } figures[] = {
      {"orgapi_write_20000_vs_2000", large.write / small.write},
      {"orgapi_read_20000_vs_2000", large.read / small.read},
      {"plugin_import_20000_vs_2000", pluginLarge.write / pluginSmall.write},
      {"plugin_export_20000_vs_2000", pluginLarge.read / pluginSmall.read},
  };
  bool within = true;
  for (const auto& [name, ratio] : figures) {
    std::printf("%s %.2f %.0f\n", name, ratio, kLimit);
    within = within && ratio <= kLimit;
  }
  return within ? 0 : 1;
}
