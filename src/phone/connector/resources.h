// Resource identifiers of FWNXlator.dll.
#pragma once

#define IDS_PROJNAME 100
#define IDS_CONNECT_LOAD_FAILED 101
#define IDS_DATAAPI_LOAD_FAILED 102
#define IDS_OPTIONS_LOAD_FAILED 103
