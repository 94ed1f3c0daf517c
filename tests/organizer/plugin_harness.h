// Drives a built translator plug-in as the engine does, for the plug-ins' tests and benches: a
// run's field map with the same field names on both sides, the engine's context, the phases of an
// import (the engine's records written into the application) and of an export (the
// application's records handed to the engine), over the engine double org_test_engine.dll. By
// default the plug-in is jxxorg32.dll over orgapi32.dll; another plug-in names its own file.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "contracts/jx_context.h"
#include "contracts/jx_repeat.h"
#include "contracts/jx_session.h"
#include "organizer/values/field_names.h"
#include "sdk/fields/field_map.h"

namespace tess::organizer::harness {

using EntryFn = JXStatus(__stdcall*)(JXEnvContext*);
using BeginFn = JXStatus(__stdcall*)(JXBeginSessionRequest*, void**);
using EndFn = JXStatus(__stdcall*)(void**);

constexpr std::uint32_t kAdd = 0x2, kChange = 0x10, kReplace = 0x8, kDelete = 0x4;

struct Field {
  std::string name;
  char letter = 'A';
};
using Values = std::map<std::string, std::string>;

// The engine's rule of a record that does not repeat: its start day, lasting `days`.
inline std::string singleRule(const Values& values, std::int16_t days) {
  RepeatRule rule{};
  rule.frequency = 1;
  rule.duration = days;
  rule.stop = -1;
  if (const auto start = values.find("StartDateTime"); start != values.end() && start->second.size() == 8) {
    const int year = std::stoi(start->second.substr(0, 4)), month = std::stoi(start->second.substr(4, 2)),
              day = std::stoi(start->second.substr(6, 2));
    rule.start = dayNumber({year, month, day}).value_or(0);
  }
  return std::string(reinterpret_cast<const char*>(&rule), sizeof rule);
}

inline JXFieldMapEntry mapEntry(const std::string& name, char letter, std::uint32_t flags,
                                std::int16_t mapped) {
  JXFieldMapEntry e;
  std::memset(&e, 0, sizeof e);
  copyText(e.name, name);
  copyText(e.label, name);
  e.part = 1;
  e.type = letter;
  e.maxLength = letter == 'Y' ? 4096 : 32000;
  e.flags = flags;
  e.unused = -1;
  e.next = e.previous = -1;
  e.mapped = mapped;
  return e;
}

// Both sides of a run's field map with the same field names: the application's first, the
// phone's second, each in a chain by name, the internal fields as extra entries.
struct FieldMap {
  std::vector<JXFieldMapEntry> pc, phone;
  JXEngineFieldMap record{};

  // `extras` are further internal fields, after the unique id and the repeat rules.
  FieldMap(const std::vector<Field>& fields, bool repeats, const std::vector<Field>& extras = {}) {
    std::vector<Field> sorted = fields;
    std::sort(sorted.begin(), sorted.end(), [](const Field& a, const Field& b) { return a.name < b.name; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const auto index = static_cast<std::int16_t>(i);
      const std::uint32_t flags = i == 0 ? kJxFieldKey : 0;
      pc.push_back(mapEntry(sorted[i].name, sorted[i].letter, flags, index));
      phone.push_back(mapEntry(sorted[i].name, sorted[i].letter, flags, index));
    }
    for (auto* side : {&pc, &phone})
      for (std::size_t i = 0; i + 1 < side->size(); ++i) {
        (*side)[i].next = static_cast<std::int16_t>(i + 1);
        (*side)[i + 1].previous = static_cast<std::int16_t>(i);
      }
    std::vector<Field> internal = {{"_UniqueID", 'A'}};
    if (repeats) internal.insert(internal.end(), {{"_repBasic", 'Y'}, {"_repExcl", 'Y'}});
    internal.insert(internal.end(), extras.begin(), extras.end());
    for (const auto& f : internal) {
      pc.push_back(mapEntry(f.name, f.letter, kJxFieldInternal, -1));
      phone.push_back(mapEntry(f.name, f.letter, kJxFieldInternal, -1));
    }
    record.extraCount = static_cast<std::int16_t>(internal.size());
    record.block.sourceCount = record.block.targetCount = static_cast<std::int16_t>(sorted.size());
    record.block.sourceHead = record.block.targetHead = 0;
    record.block.dateRangeField = record.block.sourceKeyField = record.block.targetKeyField = -1;
    record.block.source = pc.data();
    record.block.target = phone.data();
  }
};

// One synchronisation session of the plug-in over one data file.
class PluginRun {
 public:
  // The Organizer plug-in over a new file made from its empty template.
  PluginRun(const std::filesystem::path& binDir, std::string dataFile)
      : PluginRun(binDir, binDir / "jxxorg32.dll", std::move(dataFile)) {
    if (loaded())
      std::filesystem::copy_file(binDir / "orgfil32.jx", path_,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // The plug-in `plugin` over whatever `dataFile` names; nothing is made for it.
  PluginRun(const std::filesystem::path& binDir, const std::filesystem::path& plugin, std::string dataFile)
      : path_(std::move(dataFile)) {
    plugin_ = LoadLibraryA(plugin.string().c_str());
    engine_ = LoadLibraryA((binDir / "org_test_engine.dll").string().c_str());
    if (!plugin_ || !engine_) return;
    exportEntry_ = reinterpret_cast<EntryFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXExport")));
    importEntry_ = reinterpret_cast<EntryFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXImport")));
    begin_ = reinterpret_cast<BeginFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXBeginSession")));
    end_ = reinterpret_cast<EndFn>(reinterpret_cast<void*>(GetProcAddress(plugin_, "JXEndSession")));
  }
  ~PluginRun() {
    endSession();
    if (plugin_) FreeLibrary(plugin_);
    if (engine_) FreeLibrary(engine_);
  }
  PluginRun(const PluginRun&) = delete;
  PluginRun& operator=(const PluginRun&) = delete;

  bool loaded() const { return exportEntry_ && importEntry_ && begin_ && end_; }
  HMODULE plugin() const { return plugin_; }
  BeginFn begin() const { return begin_; }
  EndFn end() const { return end_; }
  const std::string& path() const { return path_; }

  // The engine's own session for the synchronisation; without one the create function begins
  // a session for each translation.
  JXStatus beginSession(std::int16_t appCode = 0) {
    JXBeginSessionRequest request{};
    request.firstAppId = appCode;
    return beginSession(request);
  }
  JXStatus beginSession(JXBeginSessionRequest request) { return begin_(&request, &session_); }
  // Called on every translation's context before its first phase: folders, stamps, profile.
  void onContext(std::function<void(JXEnvContext&)> fill) { fill_ = std::move(fill); }
  // Further internal fields of every translation's field map.
  void extraFields(std::vector<Field> extras) { extras_ = std::move(extras); }
  // The engine's answer, for the imports that follow, to whether a field of a record changed
  // (default 1).
  void setChanged(const std::string& name, std::int32_t answer) { changed_[name] = answer; }
  // The stamp the last translation left for the engine's history.
  std::int32_t newStamp() const { return newStamp_; }
  // Whether the engine asks for a new file, which the plug-in makes from its empty template.
  void wantNewFile(bool wanted) { newFile_ = wanted; }
  void endSession() {
    if (session_ && end_) end_(&session_);
    session_ = nullptr;
  }

  // The engine's records written into Organizer; `ids` gets the unique ids the engine accepted.
  JXStatus importRecords(std::int16_t category, std::int16_t subtype, const std::vector<Field>& fields,
                         const std::vector<std::pair<std::uint32_t, Values>>& records,
                         std::vector<std::string>& ids, std::int16_t days = 1) {
    resetEngine();
    const bool repeats = category == kAppointments || category == kToDos;
    const auto add = engineCall<void(__stdcall*)(std::uint32_t)>("TestEngineAddRecord");
    const auto set =
        engineCall<void(__stdcall*)(const char*, const char*, std::int32_t)>("TestEngineSetValue");
    for (const auto& [outcome, values] : records) {
      add(outcome);
      Values all = values;
      if (repeats) all["_repBasic"] = singleRule(values, days);
      for (const auto& [name, value] : all)
        set(name.c_str(), value.data(), static_cast<std::int32_t>(value.size()));
    }
    FieldMap map(fields, repeats, extras_);
    auto ctx = context(category, subtype, map);
    ctx->callKind = 0;
    ctx->transferMode = kJxTransferImport40;
    ctx->fieldListSide = 0;
    const JXStatus status = run(importEntry_, ctx.get());
    ids.clear();
    char id[256] = {};
    const auto accepted =
        engineCall<std::int32_t(__stdcall*)(std::int32_t, char*, std::int32_t)>("TestEngineAccepted");
    for (std::int32_t i = 0; accepted(i, id, sizeof id) >= 0; ++i) ids.push_back(id);
    return status;
  }

  // Organizer's records handed to the engine, with their unique ids as "_UniqueID".
  JXStatus exportRecords(std::int16_t category, std::int16_t subtype, const std::vector<Field>& fields,
                         std::vector<Values>& out) {
    resetEngine();
    FieldMap map(fields, category == kAppointments || category == kToDos, extras_);
    auto ctx = context(category, subtype, map);
    ctx->callKind = 1;
    ctx->transferMode = kJxTransferExport20;
    ctx->fieldListSide = 1;
    const JXStatus status = run(exportEntry_, ctx.get());
    out.clear();
    const auto count = engineCall<std::int32_t(__stdcall*)()>("TestEngineHandedOver")();
    const auto value = engineCall<std::int32_t(__stdcall*)(std::int32_t, const char*, char*, std::int32_t)>(
        "TestEngineHandedOverValue");
    std::vector<Field> all = fields;
    all.push_back({"_UniqueID", 'A'});
    all.insert(all.end(), extras_.begin(), extras_.end());
    for (std::int32_t i = 0; i < count; ++i) {
      Values r;
      for (const auto& f : all) {
        char text[1024] = {};
        if (value(i, f.name.c_str(), text, sizeof text) >= 0) r[f.name] = text;
      }
      out.push_back(std::move(r));
    }
    return status;
  }

 private:
  // The engine double starts each translation empty but for the changed-field answers.
  void resetEngine() {
    engineCall<void(__stdcall*)()>("TestEngineReset")();
    const auto setChanged = engineCall<void(__stdcall*)(const char*, std::int32_t)>("TestEngineSetChanged");
    for (const auto& [name, answer] : changed_) setChanged(name.c_str(), answer);
  }

  template <typename Fn>
  Fn engineCall(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(engine_, name)));
  }

  std::unique_ptr<JXEnvContext> context(std::int16_t category, std::int16_t subtype, const FieldMap& map) {
    auto ctx = std::make_unique<JXEnvContext>();
    ctx->version = 30;
    ctx->sessionMode = 2;
    ctx->userFilterId = -1;
    ctx->engineInterfaceOpen = 1;
    ctx->existingFile = newFile_ ? 0 : 1;
    ctx->optionFlags = kJxOptionNoSubtypeField | kJxOptionSubtypeFilterOff;
    ctx->category = category;
    ctx->subtypeOrFolder = subtype;
    ctx->interfaceLibrary = engine_;
    ctx->engineFieldMap = const_cast<JXEngineFieldMap*>(&map.record);
    ctx->session = session_;
    ctx->phase = kJxPhaseStart;
    copyText(ctx->dataFile, path_);
    if (fill_) fill_(*ctx);
    return ctx;
  }

  // Runs the phases of one translation to the end: the first failure, else the finish's result.
  // As the engine does, a failure becomes the run's result and the finish phase still runs, so
  // that the plug-in closes what it opened without writing.
  JXStatus run(EntryFn entry, JXEnvContext* ctx) {
    JXStatus failure = kJxOk;
    for (int step = 0; step < 1000000; ++step) {
      const std::int16_t phase = ctx->phase;
      const JXStatus status = entry(ctx);
      if (phase == kJxPhaseFinish) {
        newStamp_ = ctx->syncStampNew;
        return failure != kJxOk ? failure : status;
      }
      if (status != kJxOk && !(status > 0 && status <= kJxLastSoftFlag)) {
        failure = status;
        ctx->translatorResult = static_cast<std::int16_t>(status);
        ctx->phase = kJxPhaseFinish;
      }
    }
    return -1;
  }

  HMODULE plugin_ = nullptr;
  HMODULE engine_ = nullptr;
  EntryFn exportEntry_ = nullptr;
  EntryFn importEntry_ = nullptr;
  BeginFn begin_ = nullptr;
  EndFn end_ = nullptr;
  void* session_ = nullptr;
  bool newFile_ = false;
  std::string path_;
  std::function<void(JXEnvContext&)> fill_;
  std::vector<Field> extras_;
  std::map<std::string, std::int32_t> changed_;
  std::int32_t newStamp_ = 0;
};

}  // namespace tess::organizer::harness
