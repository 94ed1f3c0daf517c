// FWNApi.dll: the phone data access server's in-process server entries.

#include "base/com_dll_entries.h"
#include "base/com_server.h"
#include "idl/data_api.h"
#include "phone/data/data_api.h"

namespace {

// The same table serves class lookup, registration and unregistration, so a class added here takes
// part in all three.
constexpr tess::com::ClassInfo kClasses[] = {
    {&CLSID_FWNXlatorDataApi, "FWNXlatorDataApi Class", "KX9XlatorDataApi.KX9XlatorDataApi.1",
     "KX9XlatorDataApi.KX9XlatorDataApi", nullptr, &LIBID_FWNXLATORDATAAPILib,
     &tess::com::createInstance<tess::phone_data::DataApi>},
};

}  // namespace

// The span refers to kClasses itself, which has static storage and so lasts as long as the DLL is
// loaded.
std::span<const tess::com::ClassInfo> tess::com::dllClasses() { return kClasses; }

STDAPI DllRegisterServer() { return tess::com::registerServer(kClasses, true); }
STDAPI DllUnregisterServer() { return tess::com::unregisterServer(kClasses, &LIBID_FWNXLATORDATAAPILib); }
