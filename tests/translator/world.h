// The world that the translator tests run in: the engine's record store behind the engine
// double, and the application behind the in-memory translator. Both live in the test program,
// which hands them to the two test DLLs through its export TessTestWorld.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "contracts/jx_fields.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_status.h"

namespace tess::test {

using Fields = std::map<std::string, std::string>;

struct EngineRecord {
  Fields fields;
  std::uint32_t outcome = 0;
  bool recurring = false;
};

struct WorldEngine {
  std::vector<EngineRecord> records;
  Fields pending;
  bool assembling = false;
  int cursor = -1;  // -1: above the first record
  int phase = 0;    // the last phase started
  std::vector<std::string> calls;
  std::map<int, JXStatus> failures;         // by ordinal
  std::uint32_t putOutcome = 0;             // the outcome of each record put
  std::map<std::string, JXStatus> changed;  // FieldChanged's answer by field; 1 otherwise

  void log(const std::string& call) { calls.push_back(call); }
  bool called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

struct AppRecord {
  std::string id;
  std::int32_t kind = 1;  // record kind as the translator reports it
  bool listed = true;     // ReadNextRecord lists it; GotoRecord finds it either way
  Fields fields;
  bool hasRule = false;
  JXRepeatRule rule{};
};

struct WorldApp {
  std::vector<AppRecord> records;
  std::vector<std::string> calls;
  std::map<std::string, JXStatus> failures;  // by operation
  std::int32_t syncKindAnswer = -99;         // -99: leave the sync kind as asked
  std::string password;                      // asked for by BeginExport when set
  bool useRecordIdFile = false;
  bool storesRepeats = false;
  JXStatus newsAnswer = 0;
  JXStatus filterTo = 0;  // FilterError's answer; 0 keeps the code
  std::vector<JXFieldDesc> updateOutput;
  int nextId = 1;
  bool cancelAfterCommit = false;  // the user cancels once a record is written
  bool readInReconcile = false;    // the data source is read with reconcile value 8
  bool reportPaths = false;        // the translator writes down where it keeps its files
  bool noteHandlers = false;       // the translator binds its handler table for Note
  int boundHandles = -1;           // what BindFieldNames answered
  bool askChanged = false;         // the translator asks whether Subject changed, reading and writing
  bool logMessage = false;         // the translator writes a message of its own when it closes
  std::int32_t valueStep = 0;      // when set, the data source's value buffer grows by this step...
  std::int32_t valueLimit = 0;     // ...up to this limit

  void log(const std::string& call) { calls.push_back(call); }
  JXStatus failure(const std::string& operation) const {
    const auto found = failures.find(operation);
    return found == failures.end() ? 0 : found->second;
  }
  bool called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  AppRecord* find(const std::string& id) {
    for (auto& r : records)
      if (r.id == id) return &r;
    return nullptr;
  }
};

struct World {
  WorldEngine engine;
  WorldApp app;
};

using WorldFunction = World* (*)();

// The test program's world, found from either DLL.
inline World& world() {
  static World* found = [] {
    const auto get = reinterpret_cast<WorldFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(nullptr), "TessTestWorld")));
    return get ? get() : nullptr;
  }();
  return *found;
}

}  // namespace tess::test
