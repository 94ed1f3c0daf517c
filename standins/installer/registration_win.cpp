#include "registration.h"

#include <ole2.h>
#include <windows.h>

#include "base/handles.h"
#include "base/proc_address.h"

namespace tess::installer {
namespace {

using ServerEntryFn = HRESULT(STDAPICALLTYPE*)();

const char* entryName(Registration what) {
  return what == Registration::kRegister ? "DllRegisterServer" : "DllUnregisterServer";
}

}  // namespace

RegistrationResult callRegistrationEntry(const std::string& path, Registration what) {
  if (path.empty()) return kRegistrationNoFile;
  if (FAILED(OleInitialize(nullptr))) return kRegistrationNoOle;
  // A missing or broken file is reported by the result, never by a system dialog.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  RegistrationResult result = kRegistrationDone;
  {
    UniqueModule library(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library) {
      result = kRegistrationNoFile;
    } else if (const auto entry = procAddress<ServerEntryFn>(library.get(), entryName(what)); !entry) {
      result = kRegistrationNoEntry;
    } else if (FAILED(entry())) {
      result = kRegistrationFailed;
    }
  }
  SetErrorMode(oldMode);
  OleUninitialize();
  return result;
}

}  // namespace tess::installer
