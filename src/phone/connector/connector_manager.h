// CConnectorManager, the COM class ConnectorManager that the engine creates: it hands out the one
// connector for every section, and the options object.
#pragma once

#include "base/com_server.h"
#include "idl/connector.h"

namespace tess::connector {

class Connector;

// Runs the options dialog of the outside options component.
class ConnectorOptions final : public com::ComObject<IConnectorOptions> {
 public:
  HRESULT STDMETHODCALLTYPE Initialize(IConnectorOptionsServices* services) override;
  HRESULT STDMETHODCALLTYPE DoOptions() override;
  HRESULT STDMETHODCALLTYPE Cleanup() override;
};

class CConnectorManager final : public com::ComObject<IConnectorManager> {
 public:
  CConnectorManager();
  ~CConnectorManager() override;

  HRESULT STDMETHODCALLTYPE GetConnector(REFIID riid, int section, int subType, IConnector** out) override;
  HRESULT STDMETHODCALLTYPE GetQueryFields(REFIID riid, int section, int subType,
                                           IQueryFields** out) override;
  HRESULT STDMETHODCALLTYPE GetQueryFolders(REFIID riid, int section, int subType,
                                            IQueryFolders** out) override;
  HRESULT STDMETHODCALLTYPE GetConnectorOptions(REFIID riid, int section, int subType,
                                                IConnectorOptions** out) override;
  HRESULT STDMETHODCALLTYPE BeginSession(unsigned long* session, ISessionServices* services) override;
  HRESULT STDMETHODCALLTYPE EndSession(unsigned int session) override;

 private:
  HRESULT ensureConnector();

  Connector* connector_ = nullptr;  // one for every section
  ConnectorOptions* options_ = nullptr;
  ISessionServices* session_ = nullptr;  // the engine's, not counted
};

}  // namespace tess::connector
