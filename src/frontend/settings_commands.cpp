// The settings commands: the engine's mapping dialog, the connection settings (with the
// one-time registration of the phone-side servers) and the phone connection options.
#include <string>

#include "contracts/kx9utils.h"
#include "frontend/application.h"
#include "frontend/components.h"
#include "frontend/main_frame.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {

void MainFrame::onOptionsMapping() {
  if (!engine_.loaded()) {
    messageBox(IDS_ENGINE_MISSING, MB_OK | MB_ICONERROR);
    return;
  }
  const std::string title = appTitle();
  int result = engine_.initializeEx(window_, instance());
  if (!result) result = engine_.prepare();
  if (!result) {
    engine_.setDialogOptions();
    result = engine_.setProductName(title);
  }
  if (!result) result = engine_.mappingDialog(title);
  if (result) FWNLog_Printf(kLogError, "TV4Korvane : OnOptionsTessaline() failed with %d", result);
  engine_.shutDown();
}

void MainFrame::onOptionsConnection() {
  DWORD registered = 0;
  RegHKCU_GetDwordValue(kConnectionKey, "Registered", &registered);
  if (!registered && registerComponentDlls(options().programFolder) == kRegistered)
    RegHKCU_SetDwordValue(kConnectionKey, "Registered", 1);

  showConnectionOptions();

  if (!engine_.loaded()) {
    messageBox(IDS_ENGINE_MISSING, MB_OK | MB_ICONERROR);
    return;
  }
  if (const int result = engine_.initializeEx(window_, instance())) {
    FWNLog_Printf(kLogError, "TV4Korvane : OptionsConnection() : TRQ_dInitializeEx() failed with %d", result);
    return;
  }
  // The phone side learns the other application only when every active entry names the same.
  std::string first;
  bool any = false;
  std::string written;
  const int count = engine_.entryCount();
  for (int i = 0; i < count; ++i) {
    jxsync::EntryRecord entry;
    if (engine_.readEntry(i, entry, nullptr) || entry.mode == jxsync::kModeInactive) continue;
    std::string application;
    if (engine_.entryApplication(i, application) || application.empty()) continue;
    if (!any) {
      any = true;
      first = application;
      written = application;
    } else if (application != first) {
      written.clear();
    }
    RegHKCU_SetStringValue(kConnectionKey, "OtherApplication", written.c_str());
    FWNLog_Printf(kLogInfo, "OptionsConnection() Configured app name written into Reg \"%s\"",
                  written.c_str());
  }
  engine_.shutDown();
}

void MainFrame::onPhoneOptions() { showPhoneOptions(); }

}  // namespace tv4
