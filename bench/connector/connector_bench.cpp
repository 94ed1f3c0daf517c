// How the phone connector's export grows with the phone: 5,000 contacts against 500, read
// through the connector, FWNApi and the emulator KX9DBAccess. Prints "name ratio limit".
//
// Imports are not measured here: the stand-in phone rewrites its whole store after every
// commit, so an import's time is the stand-in's, not the connector's.
#include <objbase.h>
#include <windows.h>
#include <wrl/client.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/kx9utils.h"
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

// A phone store with `count` contacts of four fields each.
void writeStore(const fs::path& store, int count) {
  fs::remove(store);
  {
    phone::PhoneModel model(store);
    model.setRecordLimit(count + 1);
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

// Seconds to export every contact with four fields each; -1 when the export fails.
double exportSeconds(IConnectorManager* manager, int count) {
  ComPtr<IConnector> connector;
  if (FAILED(manager->GetConnector(IID_IConnector, kContacts, 0, connector.GetAddressOf()))) return -1;
  ComPtr<tess::engine::ConnectorServices> services;
  services.Attach(tess::com::make<tess::engine::ConnectorServices>());
  services->setRecordType(kContacts);
  const char* labels[] = {"0", "1", "4", "12"};
  ComPtr<tess::engine::Field> fields[4];
  for (int i = 0; i < 4; ++i) fields[i].Attach(tess::com::make<tess::engine::Field>(labels[i]));

  const auto start = std::chrono::steady_clock::now();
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
  connector->Cleanup();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return read == count ? seconds : -1;
}

}  // namespace

int main() {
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

  double times[2] = {-1, -1};
  const int counts[2] = {kSmall, kLarge};
  for (int i = 0; i < 2; ++i) {
    writeStore(store, counts[i]);
    ComPtr<IConnectorManager> connectors;
    if (FAILED(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                                reinterpret_cast<void**>(connectors.GetAddressOf()))))
      break;
    times[i] = exportSeconds(connectors.Get(), counts[i]);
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

  if (times[0] <= 0 || times[1] < 0) {
    std::printf("connector_export_5000_vs_500 failed %.1f\n", kLimit);
    return 1;
  }
  const double ratio = times[1] / times[0];
  std::printf("connector_export_5000_vs_500 %.2f %.1f\n", ratio, kLimit);
  return ratio <= kLimit ? 0 : 1;
}
