// How the phone connector's export and import grow with the phone: 5,000 contacts against 500,
// read and written through the connector, FWNApi and the emulator KX9DBAccess. Prints
// "name ratio limit" for each.
#include <objbase.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "idl/connector.h"
#include "idl/data_api.h"
#include "phone_model.h"
#include "standins/engine/services/engine_objects.h"

namespace {

using Microsoft::WRL::ComPtr;
namespace fs = std::filesystem;

constexpr double kLimit = 12.0;
constexpr int kSmall = 500;
constexpr int kLarge = 5000;
constexpr int kContacts = 3;

fs::path binDir() {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  return fs::path(module).parent_path();
}

DWORD registerClass(const char* dll, REFCLSID clsid) {
  const HMODULE module = LoadLibraryA((binDir() / dll).string().c_str());
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  const auto get =
      reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  IClassFactory* factory = nullptr;
  DWORD cookie = 0;
  if (get && SUCCEEDED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
    CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    factory->Release();
  }
  return cookie;
}

// A phone store with `count` contacts of four fields each, with room for `room` more.
void writeStore(const fs::path& store, int count, int room) {
  fs::remove(store);
  {
    phone::PhoneModel model(store);
    model.setRecordLimit(count + room + 1);
    model.setMemorySize(64u * 1024 * 1024);
    model.openSync(1);
    std::uint8_t session = 0;
    model.openSession(phone::kContacts, true, false, &session);
    const auto text = [](const std::string& s) {
      phone::FieldValue v;
      v.kind = phone::FieldValue::kText;
      v.data = s;
      return v;
    };
    model.putField(session, std::nullopt, 0, text("Lastname"));
    model.putField(session, std::nullopt, 1, text("Firstname"));
    model.putField(session, std::nullopt, 4, text(std::string(100, 'n')));
    model.putField(session, std::nullopt, 12, text("+441234567890"));
    std::uint32_t id = 0;
    bool compact = false;
    model.commit(session, &id, &compact);
    model.closeSession(session);
    model.closeSync(std::nullopt);
  }
  std::ifstream in(store, std::ios::binary);
  nlohmann::json root = nlohmann::json::parse(in);
  in.close();
  auto& records = root["contacts"]["records"];
  const nlohmann::json first = records.at(0);
  records = nlohmann::json::array();
  for (int id = 1; id <= count; ++id) {
    nlohmann::json copy = first;
    copy["id"] = id;
    records.push_back(copy);
  }
  root["nextRecordId"] = count + 1;
  std::ofstream(store, std::ios::binary | std::ios::trunc) << root.dump();
}

// The requests that the emulated phone has answered since it was loaded; 0 when it is not.
unsigned long phoneRequests() {
  const HMODULE phone = GetModuleHandleA("KX9DBAccess.dll");
  using Count = unsigned long (*)();
  const auto count =
      phone
          ? reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(phone, "KX9EmulatorRequestCount")))
          : nullptr;
  return count ? count() : 0;
}

// What an export of `count` contacts with four short fields each and no categories asks of the
// phone, from the start to the end of the export: the synchronisation session, the section
// session, the begin of the synchronisation, the ID list (once more with room for all when the
// phone holds more than the first buffer's 1,500), the section session again and the category
// list, then per record its present fields and one value each.
unsigned long exportRequests(int count) {
  const unsigned long records = static_cast<unsigned long>(count);
  return 5 + (records > 1500 ? 2 : 1) + records * 5;
}

// Seconds to export every contact with four fields each; -1 when the export fails. The
// requests sent to the phone come back in `*requests`.
double exportSeconds(IConnectorManager* manager, int count, unsigned long* requests) {
  ComPtr<IConnector> connector;
  if (FAILED(manager->GetConnector(IID_IConnector, kContacts, 0, connector.GetAddressOf()))) return -1;
  ComPtr<tess::engine::ConnectorServices> services;
  services.Attach(tess::com::make<tess::engine::ConnectorServices>());
  services->setRecordType(kContacts);
  const char* labels[] = {"0", "1", "4", "12"};
  ComPtr<tess::engine::Field> fields[4];
  for (int i = 0; i < 4; ++i) fields[i].Attach(tess::com::make<tess::engine::Field>(labels[i]));

  const auto start = std::chrono::steady_clock::now();
  const unsigned long before = phoneRequests();
  unsigned char* lineTerm = nullptr;
  if (connector->Initialize(services.Get(), &lineTerm) != S_OK) return -1;
  long records = 0;
  int mode = 0;
  if (connector->BeginExport(&records, &mode, 0) != S_OK || records != count) return -1;
  int read = 0;
  for (;;) {
    int status = 0;
    unsigned char* unique = nullptr;
    unsigned char* id = nullptr;
    if (connector->BeginReadRecord(&status, &unique, &id) != S_OK) break;
    for (auto& field : fields) {
      unsigned char* value = nullptr;
      connector->ReadField(field.Get(), &value);
    }
    connector->EndReadRecord();
    ++read;
  }
  connector->EndExport(0);
  *requests = phoneRequests() - before;
  connector->Cleanup();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return read == count ? seconds : -1;
}

// Seconds to import `count` new contacts with four fields each; -1 when the import fails or the
// phone does not hold them all afterwards.
double importSeconds(IConnectorManager* manager, int count, const fs::path& store) {
  ComPtr<IConnector> connector;
  if (FAILED(manager->GetConnector(IID_IConnector, kContacts, 0, connector.GetAddressOf()))) return -1;
  ComPtr<tess::engine::ConnectorServices> services;
  services.Attach(tess::com::make<tess::engine::ConnectorServices>());
  services->setRecordType(kContacts);
  services->section = kContacts;
  const char* labels[] = {"0", "1", "4", "12"};
  ComPtr<tess::engine::Field> fields[4];
  for (int i = 0; i < 4; ++i) fields[i].Attach(tess::com::make<tess::engine::Field>(labels[i]));
  std::string note(100, 'n');
  std::string values[4] = {"Lastname", "Firstname", note, "+441234567890"};

  const auto start = std::chrono::steady_clock::now();
  unsigned char* lineTerm = nullptr;
  if (connector->Initialize(services.Get(), &lineTerm) != S_OK) return -1;
  if (connector->BeginImport() != S_OK) return -1;
  int written = 0;
  for (int n = 0; n < count; ++n) {
    unsigned char id[256] = {};
    if (connector->BeginWriteRecord(phone::JXSDK_ADD_REC, reinterpret_cast<char*>(id),
                                    reinterpret_cast<char*>(id)) != S_OK)
      break;
    for (int i = 0; i < 4; ++i) connector->WriteField(fields[i].Get(), values[i].data());
    if (connector->EndWriteRecord(phone::JXSDK_ADD_REC, sizeof id, id, id) != S_OK) break;
    ++written;
  }
  long stamp = 100;
  const HRESULT ended = connector->EndImport(0, &stamp);
  connector->Cleanup();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  connector.Reset();
  if (written != count || ended != S_OK) return -1;
  const phone::PhoneModel kept(store);
  return kept.section(phone::kContacts).records.size() == static_cast<std::size_t>(count) ? seconds : -1;
}

int run() {
  const fs::path folder =
      fs::temp_directory_path() / ("tess-bench-connector-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(folder);
  fs::current_path(folder);
  HKEY user = nullptr;
  const std::string userPath = "Software\\TessalineBench\\" + std::to_string(GetCurrentProcessId());
  RegCreateKeyExA(HKEY_CURRENT_USER, userPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &user,
                  nullptr);
  RegOverridePredefKey(HKEY_CURRENT_USER, user);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  const fs::path store = folder / "phone.json";
  RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - Direct");
  RegHKCU_SetStringValue(kConnectionKey, "PhoneStore", store.string().c_str());
  RegHKCU_SetStringValue(kConnectionKey, "DBID", "1");
  const DWORD data = registerClass("FWNApi.dll", CLSID_FWNXlatorDataApi);
  const DWORD manager = registerClass("FWNXlator.dll", CLSID_ConnectorManager);

  double exports[2] = {-1, -1}, imports[2] = {-1, -1};
  unsigned long requests[2] = {0, 0};
  const int counts[2] = {kSmall, kLarge};
  for (int i = 0; i < 2; ++i) {
    ComPtr<IConnectorManager> connectors;
    if (FAILED(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                                reinterpret_cast<void**>(connectors.GetAddressOf()))))
      break;
    writeStore(store, counts[i], 0);
    exports[i] = exportSeconds(connectors.Get(), counts[i], &requests[i]);
    writeStore(store, 0, counts[i]);
    imports[i] = importSeconds(connectors.Get(), counts[i], store);
  }
  if (manager) CoRevokeClassObject(manager);
  if (data) CoRevokeClassObject(data);
  CoUninitialize();
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(user);
  RegDeleteTreeA(HKEY_CURRENT_USER, userPath.c_str());
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(folder, ignored);

  // A figure that could not be measured is a miss.
  const auto report = [](const char* name, const double(&seconds)[2]) {
    if (seconds[0] <= 0 || seconds[1] < 0) {
      std::printf("%s failed %.1f\n", name, kLimit);
      return false;
    }
    const double ratio = seconds[1] / seconds[0];
    std::printf("%s %.2f %.1f\n", name, ratio, kLimit);
    return ratio <= kLimit;
  };
  const bool exported = report("connector_export_5000_vs_500", exports);
  const bool imported = report("connector_import", imports);
  // Sent against called for, at both sizes; the worse of the two is the figure.
  double sent = 0;
  for (int i = 0; i < 2; ++i)
    sent = std::max(sent, static_cast<double>(requests[i]) / static_cast<double>(exportRequests(counts[i])));
  std::printf("connector_export_requests %.2f 1.0\n", sent);
  return exported && imported && sent > 0 && sent <= 1.0 ? 0 : 1;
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
