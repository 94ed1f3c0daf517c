// FWNApi.dll: the phone data access server's in-process server entries.

#include "base/com_server.h"
#include "idl/data_api.h"
#include "phone/data/data_api.h"

namespace {

constexpr tess::com::ClassInfo kClasses[] = {
    {&CLSID_FWNXlatorDataApi, "FWNXlatorDataApi Class", "KX9XlatorDataApi.KX9XlatorDataApi.1",
     "KX9XlatorDataApi.KX9XlatorDataApi", nullptr, &LIBID_FWNXLATORDATAAPILib,
     &tess::com::createInstance<tess::phone_data::DataApi>},
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  return tess::com::onDllMain(instance, reason);
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return tess::com::getClassObject(kClasses, clsid, iid, out);
}
STDAPI DllCanUnloadNow() { return tess::com::canUnloadNow(); }
STDAPI DllRegisterServer() { return tess::com::registerServer(kClasses, true); }
STDAPI DllUnregisterServer() { return tess::com::unregisterServer(kClasses, &LIBID_FWNXLATORDATAAPILib); }
