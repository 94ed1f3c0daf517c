// Beginning and ending an Organizer session, and the process's Organizer file library.

#include "organizer/file/org_session.h"

#include <memory>
#include <new>
#include <string>
#include "base/lazy.h"

namespace tess::organizer {
namespace {

// Makes and ends the session block and finds the file library. beginOrgSession fills in only the
// application code; the handles are set later, and endOrgSession releases those that are set.
// orgApi loads the library on its first call and serves the same one afterwards.
constexpr char kSource[] = "ORGTRANS";
constexpr char kLibraryName[] = "orgapi32.dll";

}  // namespace

std::string ownModuleFolder() {
  HMODULE self = nullptr;
  // Looking up by an address in this code finds the plug-in's module and not the host program. The
  // reference count is unchanged, so nothing has to be freed.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ownModuleFolder), &self);
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off; the folder then comes out empty.
  std::string folder(path, length < MAX_PATH ? length : 0);
  const auto slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// Loaded once for each load of the plug-in (the plug-in runs on the engine's thread alone).
struct OrgApiHolder {
  std::unique_ptr<OrgApiLibrary> library;
  OrgApiHolder() {
    library = OrgApiLibrary::load(ownModuleFolder() + kLibraryName);
    if (!library) library = OrgApiLibrary::load(kLibraryName);
  }
};
tess::Lazy<OrgApiHolder> g_orgApi;

const OrgApiLibrary* orgApi() { return g_orgApi.get().library.get(); }

JXStatus beginOrgSession(std::int32_t appCode, OrgSession** out) {
  auto* session = new (std::nothrow) OrgSession{};
  if (!session) return kJxNoMemory;
  session->appCode = appCode;
  if (appCode == kNotesBasedAppCode && FindWindowA(kOrganizerWindowClass, nullptr)) {
    delete session;
    return JXUTErr(kSource, __LINE__, kJxOrganizerRunning, kJxOrganizerRunning);
  }
  *out = session;
  return kJxOk;
}

void endOrgSession(OrgSession* session) {
  if (!session) return;
  if (const OrgApiLibrary* api = orgApi()) {
    if (session->fileHandle) {
      // The flag needs the open file, so it is set before the close, and the API ends last.
      if (session->fileFlag) api->setFileFlag(session->fileHandle, 1);
      api->fileClose(session->fileHandle);
    }
    if (session->apiHandle) api->term(session->apiHandle);
  }
  delete session;
}

}  // namespace tess::organizer
