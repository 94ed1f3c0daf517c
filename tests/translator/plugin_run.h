// A run of the in-memory test translator through its exports, as the engine drives it: a
// context with the run's field map, the engine double as the translator-interface library, and
// the phases 600 to 602 stepped until the run ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "contracts/jx_context.h"
#include "contracts/jx_session.h"
#include "sdk/fields/field_map.h"
#include "world.h"

namespace tess::test {

// The run's fields, the same on both sides: Note, Start (date, the date-range field), Subject
// (the key), and the internal _Delta, _UniqueID, _repBasic and _repExcl as extra entries after
// the counted ones, as the engine hands them over.
inline constexpr int kMapEntries = 7;
inline constexpr int kCountedEntries = 3;

struct PluginExports {
  JXStatus(__stdcall* exportStep)(JXEnvContext*);
  JXStatus(__stdcall* importStep)(JXEnvContext*);
  JXStatus(__stdcall* beginSession)(JXBeginSessionRequest*, void**);
  JXStatus(__stdcall* endSession)(void**);
  JXStatus(__stdcall* updateFields)(JXUpdateFieldsRequest*);
  JXStatus(__stdcall* whatFolders)(JXWhatFoldersRequest*);
  JXStatus(__stdcall* getNews)(JXGetNewsRequest*);
};

class PluginRun {
 public:
  // Through the engine interface (modes 20 and 40), or through the intermediate file (mode 0).
  enum Kind { kExport, kImport, kFileExport, kFileImport };
  // The test DLLs lie in `bin`; the run's own files go to `work`.
  PluginRun(std::filesystem::path bin, std::filesystem::path work);
  bool loaded() const { return plugin_ && engine_ && exports_.exportStep; }
  ~PluginRun();

  // A context for an export in mode 20 (side switch 1) or an import in mode 40 (side switch 0)
  // of a synchronisation of to-dos.
  void prepare(Kind kind);
  // Steps the run to its end: after a failure the engine keeps the code as the run result and
  // calls phase 602 once. The first failure, or 0.
  JXStatus run();

  JXEnvContext& ctx() { return *context_; }
  // Adds map flags to entry `index` on both sides.
  void addFlags(int index, std::uint32_t flags);
  const PluginExports& exports() const { return exports_; }
  // The record-id file of this run's translator.
  std::string recordIdFile() const;
  char errorText1[kJxErrorTextSize] = {};
  char errorText2[kJxErrorTextSize] = {};

 private:
  std::filesystem::path bin_, work_;
  HMODULE plugin_ = nullptr;
  HMODULE engine_ = nullptr;
  PluginExports exports_{};
  std::unique_ptr<JXEnvContext> context_;
  JXFieldMapEntry pc_[kMapEntries] = {};
  JXFieldMapEntry phone_[kMapEntries] = {};
  JXEngineFieldMap map_{};
  Kind kind_ = kExport;
};

// One engine record with these fields (names as above), its outcome and whether it recurs.
EngineRecord engineRecord(Fields fields, std::uint32_t outcome = 0, bool recurring = false);

// The 144 bytes of a repeat rule as the value of _repBasic.
std::string ruleBytes(const RepeatRule& rule);

// Answers the password prompt of this process with `answer` once it appears.
class PasswordAnswerer {
 public:
  explicit PasswordAnswerer(std::string answer);
  ~PasswordAnswerer();
  int prompts() const { return prompts_; }

 private:
  std::string answer_;
  HANDLE thread_ = nullptr;
  volatile LONG stop_ = 0;
  volatile LONG prompts_ = 0;
  static DWORD WINAPI watch(void* self);
};

}  // namespace tess::test
