// The PC half of a run: the plug-in of the configured application, driven through its exports
// (JXBeginSession, JXExport, JXImport, JXEndSession) with the engine's context record, and the
// record store it shares with the engine (JXTIF32.DLL).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/jx_context.h"
#include "contracts/jx_session.h"
#include "engine_map.h"
#include "phone_side.h"
#include "reconcile.h"

namespace tess::jxsync {

struct PcApplication {
  std::string name;       // as configured, e.g. "Lotus Organizer 97"
  std::string shortName;  // of up to 8 characters
  std::string plugIn;     // file names tried in turn, beside the engine
  std::string alternatePlugIn;
  std::int16_t id = 0;       // in tables.vrb
  std::int16_t section = 0;  // of the run's record type, in tables.vrb
};

struct RunSettings {
  std::string engineDir;   // the folder of the engine's modules
  std::string dataFolder;  // JXDATA
  std::string sessionLogPath;
  HANDLE sessionLog = INVALID_HANDLE_VALUE;
  HWND engineWindow = nullptr;
  JXProgressCallback progress = nullptr;
  bool* cancelled = nullptr;
};

struct PcReading {
  std::vector<PhoneRecord> phone;  // the phone's records as the plug-in mapped them
  std::vector<PcRecord> pc;
  bool fullListing = false;
};

struct PcWriteResult {
  bool done = false;
  std::string id;  // the PC record's unique id afterwards
  // The application could not hold the record's rule: its single occurrences were written in
  // its place (and for a change the record it changed was deleted).
  bool asOccurrences = false;
  std::vector<std::string> occurrenceIds;
};

class PcSide {
 public:
  PcSide(const RunSettings& run, const PcApplication& app, std::string dataFile, int recordType,
         EngineMap& map);
  ~PcSide();
  PcSide(const PcSide&) = delete;
  PcSide& operator=(const PcSide&) = delete;

  // The appointments' date range handed to the plug-in in the context (day numbers, 0 open).
  void setDateRange(std::int32_t first, std::int32_t last) {
    rangeStart_ = first;
    rangeEnd_ = last;
  }

  // 0, or the failure that stops the section (the plug-in or the store did not load, the
  // session did not begin).
  JXStatus open();
  // Hands the phone's records to the plug-in for mapping and reads the application's.
  std::optional<PcReading> read(const std::vector<PhoneEntry>& phone, JXStatus* status);
  // Writes into the application; with `acknowledge`, the records it delivered and that need
  // no write are confirmed as taken.
  std::optional<std::vector<PcWriteResult>> write(const std::vector<PcWrite>& writes,
                                                  const std::vector<std::string>& acknowledge,
                                                  JXStatus* status);

 private:
  struct Context;
  JXStatus drive(Context& context, bool exporting);
  void fill(Context& context, bool exporting);

  RunSettings run_;
  PcApplication app_;
  std::string dataFile_;
  int recordType_;
  EngineMap& map_;
  HMODULE plugIn_ = nullptr;
  HMODULE store_ = nullptr;
  HMODULE messages_ = nullptr;
  void* session_ = nullptr;
  char errorTexts_[2][kJxErrorTextSize] = {};
  bool sessionOpen_ = false;
  std::int32_t rangeStart_ = 0, rangeEnd_ = 0;
};

}  // namespace tess::jxsync
