#include "phone/connector/connector_manager.h"

#include <wrl/client.h>

#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "idl/engine_private.h"
#include "phone/connector/connector.h"
#include "phone/connector/module.h"
#include "phone/connector/resources.h"

namespace tess::connector {
namespace {

// The page the options component opens for the phone.
constexpr long kPhoneOptionsPage = 4;

}  // namespace

HRESULT ConnectorOptions::Initialize(IConnectorOptionsServices*) { return S_OK; }
HRESULT ConnectorOptions::Cleanup() { return S_OK; }

HRESULT ConnectorOptions::DoOptions() {
  Microsoft::WRL::ComPtr<IFWNXlatorOptions> options;
  const HRESULT hr =
      CoCreateInstance(phone::kOptionsClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFWNXlatorOptions),
                       reinterpret_cast<void**>(options.GetAddressOf()));
  if (FAILED(hr)) {
    showLoadFailure(IDS_OPTIONS_LOAD_FAILED);
    return hr;
  }
  long result = 0;
  return options->DoOptions(kPhoneOptionsPage, &result);
}

CConnectorManager::CConnectorManager() { openLog(); }

CConnectorManager::~CConnectorManager() {
  if (connector_) connector_->Release();
  if (options_) options_->Release();
}

HRESULT CConnectorManager::ensureConnector() {
  if (!connector_) connector_ = com::make<Connector>();
  return connector_ ? S_OK : E_FAIL;
}

HRESULT CConnectorManager::GetConnector(REFIID, int, int, IConnector** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(ensureConnector())) return E_FAIL;
  *out = static_cast<IConnector*>(connector_);
  connector_->AddRef();
  return S_OK;
}

HRESULT CConnectorManager::GetQueryFields(REFIID, int, int, IQueryFields** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(ensureConnector())) return E_FAIL;
  *out = static_cast<IQueryFields*>(connector_);
  connector_->AddRef();
  return S_OK;
}

HRESULT CConnectorManager::GetQueryFolders(REFIID, int, int, IQueryFolders** out) {
  if (out) *out = nullptr;
  return S_OK;
}

HRESULT CConnectorManager::GetConnectorOptions(REFIID, int, int, IConnectorOptions** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!options_) options_ = com::make<ConnectorOptions>();
  if (!options_) return E_FAIL;
  *out = options_;
  options_->AddRef();
  return S_OK;
}

HRESULT CConnectorManager::BeginSession(unsigned long*, ISessionServices* services) {
  session_ = services;
  if (!services) return S_OK;
  Microsoft::WRL::ComPtr<IUnknown> unknown;
  Microsoft::WRL::ComPtr<ISessionInfo> info;
  if (SUCCEEDED(services->GetInterface(__uuidof(ISessionInfo), unknown.GetAddressOf())) && unknown &&
      SUCCEEDED(unknown.As(&info))) {
    long value = 0;
    info->GetSessionValue(&value);
    FWNLog_Printf(kLogInfo, "BeginSession() session value %ld", value);
  }
  return S_OK;
}

HRESULT CConnectorManager::EndSession(unsigned int) { return S_OK; }

}  // namespace tess::connector
