// The sync engine jxsync.dll, loaded at start and bound by ordinal. A missing library or entry
// leaves the engine unusable; each command then says so and goes no further.
#pragma once

#include <windows.h>

#include <string>

#include "base/handles.h"
#include "contracts/jxsync.h"

namespace tv4 {

class Engine {
 public:
  // Loads `library` and binds every entry that the front end uses; false when any is missing.
  bool load(const std::string& library);
  bool loaded() const { return module_ && ready_; }

  int initializeEx(HWND window, HINSTANCE instance);
  int prepare();
  int mappingDialog(const std::string& title);
  int translate(const std::string& logName);
  int shutDown();
  int entryCount();
  int readEntry(int index, jxsync::EntryRecord& entry, jxsync::DateRange* range);
  int setProgressCallback(jxsync::ProgressCallbackFn callback);
  int setDialogOptions();
  // The engine's text for `code`, empty when it has none.
  std::string errorText(int code);
  int setProductName(const std::string& name);
  int writeEntry(int index, jxsync::EntryRecord& entry, jxsync::DateRange& range);
  int setApplicationFiles(HINSTANCE instance, const std::string& tables, const std::string& counters,
                          const std::string& backup, jxsync::SupportedSystems& systems);
  // The application configured for entry `index`, through `application`.
  int entryApplication(int index, std::string& application);

 private:
  tess::UniqueModule module_;
  bool ready_ = false;
  jxsync::InitializeExFn initializeEx_ = nullptr;
  jxsync::PrepareFn prepare_ = nullptr;
  jxsync::MappingDialogFn mappingDialog_ = nullptr;
  jxsync::TranslateFn translate_ = nullptr;
  jxsync::ShutDownFn shutDown_ = nullptr;
  jxsync::EntryCountFn entryCount_ = nullptr;
  jxsync::ReadEntryFn readEntry_ = nullptr;
  jxsync::SetProgressCallbackFn setProgressCallback_ = nullptr;
  jxsync::SetDialogOptionsFn setDialogOptions_ = nullptr;
  jxsync::ErrorTextFn errorText_ = nullptr;
  jxsync::SetProductNameFn setProductName_ = nullptr;
  jxsync::WriteEntryFn writeEntry_ = nullptr;
  jxsync::SetApplicationFilesFn setApplicationFiles_ = nullptr;
  jxsync::EntryApplicationFn entryApplication_ = nullptr;
};

}  // namespace tv4
