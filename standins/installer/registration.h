// Calling a component's own registration entry, as the installer and its registration helper
// both do: load the file, call DllRegisterServer or DllUnregisterServer, free it again.
#pragma once

#include <string>

namespace tess::installer {

enum RegistrationResult : int {
  kRegistrationDone = 0,
  kRegistrationNoFile = 1,   // no path, or the file cannot be loaded
  kRegistrationNoEntry = 2,  // the file has no such entry
  kRegistrationFailed = 3,   // the entry reported a failure
  kRegistrationNoOle = 4,    // OLE could not be initialised
};

enum class Registration { kRegister, kUnregister };

RegistrationResult callRegistrationEntry(const std::string& path, Registration what);

}  // namespace tess::installer
