// Reading 100 full contacts through Linkora.dll over a serial line paced at 19200 baud (the
// pseudo-terminal phone), against the time their bytes take on the wire: bytes exchanged in both
// directions / 1920 a second.
//
// The AT set-up is left out: it waits fixed times that are not line time. Two connections are
// made, alike but for the reading; the phone counts the bytes of each, so the bytes of the
// reading are the difference, and only the reading itself is timed.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "paced_line.h"
#include "phone/fields/field_tables.h"
#include "phone_model.h"

namespace {

namespace bench = tess::bench;

constexpr int kContacts = 100;
constexpr double kLimit = 1.10;
constexpr std::uint32_t kDbId = 5150;
constexpr int kFieldBufferSize = 512;
constexpr int kFieldListSize = 221;  // a count and up to 220 field IDs
constexpr long kPhoneLifetimeMs = 20 * 60 * 1000;
constexpr long kPhoneIdleExitMs = 1500;
constexpr DWORD kRunLimitMs = 25 * 60 * 1000;

template <typename F>
F* bind(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void seed(const std::filesystem::path& store) {
  phone::PhoneModel model(store);
  model.setIds(kDbId, 42);
  model.openSync(kDbId);
  std::uint8_t session = 0;
  model.openSession(phone::kContacts, true, false, &session);
  for (int n = 0; n < kContacts; ++n) {
    for (const auto& [id, value] : bench::fullContact(n)) model.putField(session, std::nullopt, id, value);
    std::uint32_t record = 0;
    bool compact = false;
    model.commit(session, &record, &compact);
  }
  model.closeSession(session);
  model.closeSync(std::nullopt);
}

struct Link {
  decltype(&SyncOpenSession) openSync;
  decltype(&SyncCloseSession) closeSync;
  decltype(&UDSOpenSession) open;
  decltype(&UDSCloseSession) close;
  decltype(&UDSSyncGetAllIDList) ids;
  decltype(&UDSGetFieldPresent) present;
  decltype(&UDSGetFieldValue) value;
};

// One connection: the synchronisation and the contacts opened, the identifiers listed, and with
// `read` every field of every contact read; the seconds that the reading took.
std::optional<double> connection(const Link& link, bool read) {
  if (link.openSync(kDbId) != 0) return std::nullopt;
  unsigned char session = 0;
  if (link.open(1, 1, 0, &session) != 0) return std::nullopt;
  std::vector<unsigned char> list(sizeof(LinkIdListHeader) + std::size_t{4} * (kContacts + 16));
  auto* header = reinterpret_cast<LinkIdListHeader*>(list.data());
  header->capacity = kContacts + 16;
  if (link.ids(session, list.data()) != 0 || header->total != kContacts) return std::nullopt;
  std::vector<std::int32_t> ids(kContacts);
  std::memcpy(ids.data(), list.data() + sizeof(LinkIdListHeader), 4 * ids.size());

  const auto started = std::chrono::steady_clock::now();
  if (read) {
    for (const auto id : ids) {
      int present[kFieldListSize] = {};
      if (link.present(session, id, present) != 0) return std::nullopt;
      for (int i = 1; i <= present[0] && i < kFieldListSize; ++i) {
        char buffer[kFieldBufferSize] = {};
        unsigned char more = 0;
        if (link.value(session, id, present[i], buffer, &more) != 0) return std::nullopt;
      }
    }
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
  link.close(session);
  link.closeSync(0, 0);
  return spent.count();
}

int run(std::FILE* out) {
  const auto folder = std::filesystem::temp_directory_path() / "tess_bench_link" / "run";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto store = folder / "phone-data.json";
  const auto stats = folder / "phone-stats.txt";
  seed(store);

  const auto phone = bench::startPacedPhone(folder, store, stats, {kPhoneLifetimeMs, kPhoneIdleExitMs}, out);
  if (!phone) return 1;

  const HMODULE library = LoadLibraryA("Linkora.dll");
  if (!library) return std::fprintf(out, "Linkora.dll not loaded\n"), 1;
  const Link link{bind<decltype(SyncOpenSession)>(library, "SyncOpenSession"),
                  bind<decltype(SyncCloseSession)>(library, "SyncCloseSession"),
                  bind<decltype(UDSOpenSession)>(library, "UDSOpenSession"),
                  bind<decltype(UDSCloseSession)>(library, "UDSCloseSession"),
                  bind<decltype(UDSSyncGetAllIDList)>(library, "UDSSyncGetAllIDList"),
                  bind<decltype(UDSGetFieldPresent)>(library, "UDSGetFieldPresent"),
                  bind<decltype(UDSGetFieldValue)>(library, "UDSGetFieldValue")};

  const auto bare = connection(link, false);
  const auto reading = bare ? connection(link, true) : std::nullopt;
  FreeLibrary(library);
  if (!reading) return std::fprintf(out, "a connection failed\n"), 1;
  const auto connections = bench::connectionBytesOnce(stats, 2);
  if (connections.size() < 2) return std::fprintf(out, "the phone counted no bytes\n"), 1;

  const double bytes = static_cast<double>(connections[1]) - static_cast<double>(connections[0]);
  const double ratio = *reading / (bytes / bench::kWireBytesPerSecond);
  std::fprintf(out, "paced_serial_contact_reads %.4f %.2f\n", ratio, kLimit);
  std::fprintf(out, "%d contacts: %.0f bytes, %.2f s on the wire, %.2f s taken\n", kContacts, bytes,
               bytes / bench::kWireBytesPerSecond, *reading);
  return ratio <= kLimit ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::pacedLineMain(argc, argv, "tess_bench_link", kRunLimitMs, run);
}
