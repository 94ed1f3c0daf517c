/*
 * Runs a benchmark body in a process that has the shim preloaded, and gives that body a phone and
 * its byte counts. The main function is normally entered twice: the first process finds no shim,
 * launches the same program through the shell and polls for a results file, while the second finds
 * the shim, runs the body and publishes that file. The file's last line carries the verdict back
 * to the first process. Within the body the phone is started first, and the stats file it appends
 * to is then read for the traffic of each connection.
 */
#include "paced_line.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <fstream>

#include "contracts/kx9utils.h"
#include "phone/fields/field_tables.h"

#ifndef TESS_HOST_BIN
#error "TESS_HOST_BIN names the host build's program folder"
#endif

namespace tess::bench {

std::map<std::uint8_t, phone::FieldValue> fullContact(int n) {
  const auto text = [](const std::string& s) {
    phone::FieldValue v;
    v.kind = phone::FieldValue::kText;
    v.data = s;
    return v;
  };
  // Starting from 1000 keeps the number four digits long for n from 0 to 8999, so contacts differ
  // in content but not in size: n = 7 gives "1007".
  const std::string number = std::to_string(1000 + n);
  std::map<std::uint8_t, phone::FieldValue> fields;
  for (const auto& row : ContactFieldTable) {
    if (row.index < 0) continue;
    const auto id = static_cast<std::uint8_t>(row.fieldId);
    switch (row.dataType) {
      case kFieldText:
        fields[id] = text(std::string(row.name[0] ? row.name : "Category") + " of contact " + number);
        break;
      case kFieldPhoneNumber:
        fields[id] = text("+44 20 7946 " + number);
        break;
      case kFieldBoolean:
        fields[id] = phone::FieldValue{phone::FieldValue::kBoolean, std::nullopt, 1, {}};
        break;
      default:
        break;
    }
  }
  // Set after the loop, so it replaces whatever the table's own row for id 5 produced.
  fields[5] = phone::FieldValue{phone::FieldValue::kByte, std::nullopt, 1, {}};  // the category
  return fields;
}

namespace {

constexpr char kShimVariable[] = "LD_PRELOAD";
constexpr char kShim[] = TESS_HOST_BIN "/libtiocm_shim.so";
constexpr char kShimName[] = "tiocm_shim";
constexpr char kPassed[] = "passed";
constexpr char kFailed[] = "failed";
constexpr DWORD kResultsPollMs = 100;
constexpr DWORD kCountsPollMs = 10;
constexpr int kCountsPolls = 500;
constexpr DWORD kLaterConnectionsMs = 100;  // a run may have ended more than one connection

// Judges by the environment variable alone. A missing variable gives length 0, and a value too
// long for the buffer gives the size needed, which fails the second test; both count as not
// loaded.
bool shimLoaded() {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(kShimVariable, value, sizeof value);
  return length > 0 && length < sizeof value &&
         std::string(value, length).find(kShimName) != std::string::npos;
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runWithShim(const char* name, unsigned long limitMs) {
  const auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  const auto results = folder / "results.txt";
  const auto log = folder / "log.txt";
  // A file left by an earlier run would end the wait below at once and pass off its old verdict as
  // this run's.
  std::filesystem::remove(results);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Must come before CreateProcessA, whose null environment argument makes the child inherit this
  // process's variables.
  SetEnvironmentVariableA(kShimVariable, kShim);
  // The log path is in Unix form because the shell opens it; the results path stays in Windows
  // form because the restarted program does.
  std::string command = "Z:\\bin\\sh -c \"exec wine '" + linktest::unixPathOf(self) + "' '" +
                        results.string() + "' </dev/null >'" + linktest::unixPathOf(log.string()) +
                        "' 2>&1\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return std::fprintf(stderr, "could not start again with the shim\n"), 1;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  for (const DWORD start = GetTickCount(); !std::filesystem::exists(results); Sleep(kResultsPollMs))
    if (GetTickCount() - start > limitMs) return std::fprintf(stderr, "no results\n"), 1;
  std::ifstream in(results);
  std::string line, last;
  while (std::getline(in, line)) {
    std::printf("%s\n", line.c_str());
    last = line;
  }
  // An empty results file leaves `last` empty and so counts as a failure.
  if (last == kPassed) return 0;
  std::printf("%s", readAll(log).c_str());
  return 1;
}

// With an empty path the body writes to stdout, and no verdict line is added.
int runHere(const std::filesystem::path& results, const std::function<int(std::FILE*)>& body) {
  auto written = results;
  written += ".new";
  std::FILE* out = results.empty() ? stdout : _wfopen(written.c_str(), L"w");
  if (!out) return 1;
  // Stays 1 when the body throws, so the verdict is still written and the waiting process is
  // released.
  int code = 1;
  try {
    code = body(out);
  } catch (const std::exception& e) {
    std::fprintf(out, "%s\n", e.what());
  }
  if (results.empty()) return code;
  std::fprintf(out, "%s\n", code == 0 ? kPassed : kFailed);
  std::fclose(out);
  // Renaming only after the close means the polling process never sees a half-written file.
  std::filesystem::rename(written, results);
  return code;
}

}  // namespace

std::unique_ptr<linktest::SerialPhone> startPacedPhone(const std::filesystem::path& folder,
                                                       const std::filesystem::path& store,
                                                       const std::filesystem::path& stats,
                                                       const PhoneLimits& limits, std::FILE* out) {
  auto phone = std::make_unique<linktest::SerialPhone>(
      folder, "{\"store\": \"" + linktest::unixPathOf(store.string()) + "\"}",
      linktest::SerialPhoneOptions{.paced = true,
                                   .stats = stats.string(),
                                   .lifetimeMs = limits.lifetimeMs,
                                   .idleExitMs = limits.idleExitMs});
  if (!phone->ready()) {
    std::fprintf(out, "the phone did not start (is the host build there?)\n");
    return nullptr;
  }
  // Written only once the phone is ready, so a failed start leaves the previous setting in place.
  RegHKCU_SetStringValue(kConnectionKey, "Port", phone->port().c_str());
  return phone;
}

// The phone's lines give what it has received and sent since it started; a connection's bytes
// are what its line adds to the one before.
std::vector<std::uint64_t> connectionBytes(const std::filesystem::path& stats) {
  std::ifstream in(stats);
  std::vector<std::uint64_t> connections;
  std::uint64_t bytesIn = 0, bytesOut = 0, before = 0;
  while (in >> bytesIn >> bytesOut) {
    const std::uint64_t total = bytesIn + bytesOut;
    // Lines "100 50" and "160 90" give 150 and then 250 - 150 = 100. The min turns a falling total
    // into 0 instead of a huge unsigned number.
    connections.push_back(total - std::min(total, before));
    before = total;
  }
  return connections;
}

std::vector<std::uint64_t> connectionBytesOnce(const std::filesystem::path& stats, std::size_t connections) {
  // 500 polls of 10 ms make about five seconds.
  for (int i = 0; i < kCountsPolls; ++i) {
    if (connectionBytes(stats).size() >= connections) {
      Sleep(kLaterConnectionsMs);
      break;
    }
    Sleep(kCountsPollMs);
  }
  return connectionBytes(stats);
}

int pacedLineMain(int argc, char** argv, const char* name, unsigned long limitMs,
                  const std::function<int(std::FILE* out)>& body) {
  try {
    if (!shimLoaded()) return runWithShim(name, limitMs);
    return runHere(argc > 1 ? argv[1] : "", body);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace tess::bench
