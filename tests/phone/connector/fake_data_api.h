// A data access object that records what the connector asks of it and answers as told, so the
// connector's side of every call can be checked. Made creatable under FWNApi's class ID.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/com_server.h"
#include "idl/data_api.h"

namespace tess::test {

struct FakeDataApiState {
  std::vector<std::string> calls;          // "Method(args)"
  std::map<std::string, HRESULT> results;  // by method name; S_OK when absent
  std::vector<std::pair<std::string, std::string>> putFields;
  std::map<std::string, std::string> fields;  // GetField answers by label
  std::vector<int> statuses;                  // GetNextRecord, in order
  std::string recordId = "31";
  std::string newId = "377";
  int syncMode = 1;
  long recordCount = 0;
  char cleansedFlag = 0;
  std::string cleansedValue;

  HRESULT result(const std::string& method) const {
    const auto found = results.find(method);
    return found == results.end() ? S_OK : found->second;
  }
  bool called(const std::string& call) const;
  int count(const std::string& prefix) const;
};

// Shared by every object the factory makes; reset by each test.
FakeDataApiState& fakeDataApi();

class FakeDataApiFactory final : public com::ComObject<IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace tess::test
