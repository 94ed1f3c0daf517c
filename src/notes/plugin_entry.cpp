// The plug-in's entry point and its own exports: the create function that the drivers call,
// and the two server exports that keep one Notes session across synchronisation sessions.
#include <windows.h>

#include "notes/notes_xlate.h"
#include "notes/session/notes_session.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/translator/sdk_glue.h"

const JXCreateFunction JXTranslatorCreate = JXXCreateSdkTranslator;

CJXXlate* CreateTranslator(CJXXSdkData* owner, std::int32_t, std::int32_t, std::int32_t) {
  return tess::notes::CreateNotesTranslator(owner);
}

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    JXXSetModuleInstance(instance);
    ::DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

JXStatus __stdcall JXServerStartup(std::int32_t) { return tess::notes::NotesServerStartup(); }

JXStatus JXServerShutdown() { return tess::notes::NotesServerShutdown(); }

}  // extern "C"
