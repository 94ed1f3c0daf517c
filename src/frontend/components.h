// The COM components that the front end drives around the engine: the phone connection and
// options components, and the one-time self-registration of the phone-side servers.
#pragma once

#include <windows.h>

#include <string>

namespace tv4 {

// Tries the phone through the connection component before a run: 0 when it answers, a
// negative result otherwise (the port-in-use box has then been shown).
HRESULT tryLogin();

// The Connection command's use of the options component.
void showConnectionOptions();

// The Options command: tries the phone, then shows its connection settings and options.
void showPhoneOptions();

// Registers the phone-side COM servers of `folder`: 0 when all succeeded, else the last of
// the codes below.
enum RegistrationResult : int {
  kRegistered = 0,
  kOleFailed = 2,
  kLoadFailed = 3,
  kNoRegisterEntry = 4,
  kRegisterFailed = 5,
};
int registerComponentDlls(const std::string& folder);

}  // namespace tv4
