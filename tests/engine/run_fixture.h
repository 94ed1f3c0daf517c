// Whole runs of jxsync.dll: the emulated phone behind the real connector and data access
// servers, and a PC application behind its plug-in. The engine, its record store, its message
// module and the plug-in are copied into a folder of the test's own, with a tables.vrb that maps
// the PC's contacts to the phone's; the engine keeps JXDATA there.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "phone/connector/com_fixture.h"
#include "reconcile.h"

namespace tess::test {

using Fields = jxsync::Fields;

// The PC side of the scenarios: any application whose plug-in the engine drives.
class PcStore {
 public:
  virtual ~PcStore() = default;
  virtual std::string add(const Fields& fields) = 0;
  virtual void change(const std::string& id, const Fields& fields) = 0;
  virtual void remove(const std::string& id) = 0;
  virtual std::map<std::string, Fields> records() = 0;
  virtual int writes() = 0;  // records the plug-in has written so far
  virtual void failReading(bool fail) = 0;
  virtual void refuseWrites(const std::string& id) = 0;  // empty: accept every write
};

class EngineRun : public ComTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // One synchronisation of contacts; the engine's result.
  int synchronise(bool import = false);
  void forgetHistory();
  // Both stores empty and no history, as before a first run.
  void resetStores();

  std::uint32_t phoneAdd(const std::map<std::uint8_t, std::string>& fields);
  void phoneChange(std::uint32_t id, std::uint8_t field, const std::string& text);
  void phoneRemove(std::uint32_t id);
  std::size_t phoneCount();

  std::string engineDir_;
  std::string phoneStore_;
  std::unique_ptr<PcStore> pc_;

 private:
  std::optional<RegisteredClass> data_, manager_, connect_;
};

}  // namespace tess::test
