// JXEnvContext: the packed record through which the engine drives a translator plug-in, with the
// callback table and the smaller records that live inside it. The engine allocates and owns it.
//
// Offsets are exact in the 32-bit build, where every member that carries a pointer or handle is
// 4 bytes wide; the 64-bit build keeps the order with wider pointers. The gaps named engineNNN
// belong to the engine and are neither read nor written here.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "contracts/jx_fields.h"
#include "contracts/jx_status.h"

struct JXEnvContext;

// One entry of the callback table: (context, address of the translator handle at `translator`).
using JXCallback = JXStatus(__stdcall*)(JXEnvContext* context, void** translator);
// The engine's progress function: (code, a, b).
using JXProgressCallback = JXStatus(__stdcall*)(std::int32_t code, std::int32_t a, std::int32_t b);

#pragma pack(push, 1)

struct JXCallbackTable {
  JXCallback open;  // 4023: not ready, try again in a later phase 600
  JXCallback close;
  JXCallback getRecord;  // required for an export
  JXCallback prepareFile;
  JXCallback putRecord;  // required for an import
  JXCallback unused;
  JXCallback writeFanned;
};

// The run's field map, the same layout as bytes 6-68 of the engine's field-map record.
struct JXContextMapBlock {
  std::int16_t sourceCount;
  std::int16_t targetCount;
  std::int16_t reserved;
  char name[31];
  std::int16_t dateRangeField;  // indexes into the context field list
  std::int16_t sourceKeyField;
  std::int16_t targetKeyField;
  std::int16_t sourceHead;  // heads of the two name chains
  std::int16_t targetHead;
  HGLOBAL sourceMemory;
  HGLOBAL targetMemory;
  JXFieldMapEntry* source;
  JXFieldMapEntry* target;
};

// A warning noted for the current record.
struct JXRecordWarning {
  std::int16_t message;
  char field[31];
};

// One field of the context field list.
struct JXContextField {
  std::int16_t mapped;  // 1 when any part of the field is mapped
  char name[31];
  std::int16_t firstEntry;
};

struct JXEnvContext {
  std::uint8_t engine0[4];
  std::int32_t cutOffDay;  // items ending before this day are dropped when cutOffSwitch is 1
  std::uint32_t runFlags;  // kJxRun* bits
  std::uint8_t engine12[1];
  char engineDir[256];    // folder of the engine modules
  char dataFile[260];     // application data file
  char firstAppName[26];  // display name of the first application
  char filePassword[25];  // as typed into the password prompt
  char progressText[26];  // second argument of the progress texts
  char formText[26];
  std::int16_t existingFile;  // 0: the import prepares a new file
  std::uint8_t engine634[4];
  std::int16_t callKind;  // 1 export, 0 import, 2-6 session exports
  std::int16_t category;  // 0 appointments
  std::int16_t cutOffSwitch;
  std::int16_t reconcile;
  std::int16_t importSetUp;
  std::int32_t rangeStart;  // day number, 0 open
  std::int32_t rangeEnd;    // day number, 0 open
  char secondAppName[26];   // display name of the second application
  std::uint8_t engine682[290];
  HWND engineWindow;
  std::int16_t userFilterId;        // -1 none
  std::int16_t recordWarningCount;  // 0-10
  std::int16_t mapIndex;            // non-zero skips the map search
  std::int16_t phase;               // 600 start, 601 records, 602 finish
  std::int16_t firstAppId;
  std::int16_t secondAppId;
  std::uint32_t expectedRecords;
  std::int32_t recordsProcessed;
  std::uint8_t engine996[8];
  char lineBreak[3];  // CR LF unless the translator replaces it
  char sessionLogPath[260];
  char recordKey[80];  // key text of the current record
  char intermediatePath[260];
  void* translator;  // the object that the callback table serves
  std::uint8_t engine1611[2];
  std::int16_t runWarningCount;
  std::uint8_t engine1615[2];
  std::int16_t fieldListSide;  // non-zero: field list from the source entries
  std::uint8_t engine1619[2];
  std::int16_t sessionLogOn;
  std::int16_t mapReversed;
  void* intermediateTable;  // intermediate-file table of the current category
  std::uint8_t engine1629[4];
  HANDLE sessionLogFile;
  std::uint8_t engine1637[88];
  HMODULE messageModule;      // texts of messages 45xx and 50xx
  std::int16_t recordAction;  // JXRecordAction
  JXContextMapBlock map;      // the field map of the run
  std::uint16_t recordBufferSize;
  HGLOBAL recordBufferMemory;
  char* recordBuffer;            // grown in steps of 8192 bytes up to 0x9000
  std::int16_t valueBufferSize;  // 512
  HGLOBAL valueBufferMemory;
  char* valueBuffer;
  JXRecordWarning warnings[10];
  std::int16_t fieldListCount;
  HGLOBAL fieldListMemory;
  JXContextField* fieldList;  // 35-byte entries
  JXCallbackTable callbacks;
  std::int16_t translatorResult;
  HWND progressDialog;  // Cancel is IDCANCEL, the text control 107
  HWND progressMeter;   // messages 1724 step and 1726 set range
  std::uint8_t engine2192[16];
  std::int16_t firstSectionId;
  std::int16_t secondSectionId;
  std::int16_t charMapRecord;  // character-map record of an import
  std::int16_t exportCharMapRecord;
  std::int16_t outgoingMapOn;  // application to engine
  HGLOBAL outgoingMapMemory;
  std::uint8_t* outgoingMap;  // 256 bytes
  void* occurrences;          // occurrence buffer of the repeat fan-out
  std::int16_t sessionMode;   // non-zero in a synchronisation session
  std::uint32_t fanOutFlags;
  std::uint8_t engine2236[4];
  JXProgressCallback progress;  // or null
  std::uint8_t engine2244[4];
  std::int16_t translatorCreated;
  std::int16_t windowPropertyValue;
  std::uint8_t engine2252[6];
  void* intermediateFile;  // 30-byte intermediate-file handle
  std::int32_t engineInterfaceOpen;
  std::int32_t importChanges;
  std::uint8_t exportStarted;
  std::uint8_t importStarted;
  std::int16_t version;       // context version
  std::uint8_t transferMode;  // 0 intermediate file, 10 and 20 export, 30 and 40 import
  HGLOBAL intermediateFileMemory;
  std::uint8_t engine2279[4];
  char helpFile[260];  // help file of the password prompt
  std::uint8_t engine2543[2];
  std::int32_t meterRange;
  char exportingAppShortName[9];
  char importingAppShortName[9];
  std::uint8_t engine2567[14];
  std::int16_t sourceOpened;
  std::uint8_t engine2583[18];
  std::uint32_t optionFlags;  // kJxOption* bits
  std::uint8_t engine2605[4];
  void* engineFieldMap;  // engine field-map record (version 14 on)
  std::uint8_t engine2613[1];
  std::int16_t subtypeOrFolder;
  void* valueBuf;  // JXVarBuf: initial 512, step 512, maximum 32001
  HGLOBAL valueBufMemory;
  std::uint8_t displayFormat[23];  // JXDateTimeFormat less its last byte
  void* subtypeSuffix;             // JXVarBuf
  HGLOBAL subtypeSuffixMemory;
  std::uint8_t subtype;
  std::uint8_t wantedSubtype;  // 0 any
  void* excludedSubtypes;      // {int16 count; uint8 values[count]}
  std::uint8_t engine2661[2];
  std::int32_t earliestDate;
  std::int32_t latestDate;
  char dateRangeType[1];          // type letter of the date-range field
  void* session;                  // session value of the translator
  std::int32_t repeatRangeStart;  // version 25 on
  std::int32_t repeatRangeEnd;
  std::int16_t instanceLimits[6];  // daily, weekly, monthly, quarterly, yearly, other
  std::int16_t cancel;             // version 27 on
  std::uint8_t engine2698[4];
  char translatorName[32];     // base name of the .CFG folder
  std::int16_t incomingMapOn;  // engine to application
  HGLOBAL incomingMapMemory;
  std::uint8_t* incomingMap;      // 256 bytes
  std::int16_t charMapRecordV30;  // used in place of charMapRecord from version 30 on
  std::uint8_t engine2746[2];
  HMODULE interfaceLibrary;  // JXTIF32, loaded by the engine
  std::uint8_t engine2752[4];
  void* excludedSubtypesAlt;  // used with option flag 0x1000000
  std::uint8_t engine2760[100];
  std::int32_t droppedByRange;
  std::int32_t droppedByFilter;
  std::uint8_t engine2868[12];
  std::int32_t changedValueWarnings;
  std::int32_t invalidValueWarnings;
  std::int32_t syncStampSince;
  std::int32_t syncStampNew;
  std::uint8_t engine2896[12];
  std::int16_t skipRecordChecks;
  std::int32_t progressCounter;
  void* filter;  // CJXFilter of the run
  std::uint8_t engine2918[4];
  std::int16_t filterRejected;
  std::int16_t translatorFilters;
  std::int16_t userFilterState;
  std::int16_t replayOnly;
  std::int16_t filterBindingKind;  // compared with 108
  std::int16_t tablesInConfigDir;
  std::int16_t filterSide;
  void* profile;            // the engine profile object
  std::uint32_t moreFlags;  // kJxMore* bits
  std::uint8_t engine2944[43];
  std::int16_t userFilterLoaded;
  std::uint8_t engine2989[2];
  void* errorText1;  // error texts of the translator error slot
  void* errorText2;
  std::uint8_t engine2999[40];
  std::int16_t optionDirOn;
  char optionDir[260];
};

#pragma pack(pop)

// Run flags (runFlags).
inline constexpr std::uint32_t kJxRunEngineWindowIsDialog = 0x8;
inline constexpr std::uint32_t kJxRunDataFileEmpty = 0x80000;
inline constexpr std::uint32_t kJxRunSkipSubtypeFilter = 0x10000000;

// Option flags (optionFlags).
inline constexpr std::uint32_t kJxOptionFilterTrace = 0x2;
inline constexpr std::uint32_t kJxOptionFilterSetUp = 0x4;
inline constexpr std::uint32_t kJxOptionFanOutActive = 0x8;
inline constexpr std::uint32_t kJxOptionRecordTrace = 0x10;
inline constexpr std::uint32_t kJxOptionNoSubtypeField = 0x20;
inline constexpr std::uint32_t kJxOptionSubtypeFilterOff = 0x40;
inline constexpr std::uint32_t kJxOptionUnattended = 0x2000;
inline constexpr std::uint32_t kJxOptionBackupDataFile = 0x8000;
inline constexpr std::uint32_t kJxOptionRecordChooser = 0x10000;
inline constexpr std::uint32_t kJxOptionNoSanitising = 0x100000;
inline constexpr std::uint32_t kJxOptionSyncStamps1 = 0x400000;
inline constexpr std::uint32_t kJxOptionSyncStamps2 = 0x800000;
inline constexpr std::uint32_t kJxOptionAltSubtypeList = 0x1000000;
inline constexpr std::uint32_t kJxOptionWarningsOnly1 = 0x8000000;
inline constexpr std::uint32_t kJxOptionWarningsOnly2 = 0x10000000;

// More flags (moreFlags).
inline constexpr std::uint32_t kJxMoreCutTraceValues = 0x8;
inline constexpr std::uint32_t kJxMoreShortKeyText = 0x10;
inline constexpr std::uint32_t kJxMoreNoSanitising = 0x20;
inline constexpr std::uint32_t kJxMoreImportReadsNothing = 0x40;
inline constexpr std::uint32_t kJxMoreFilterGetterSide0 = 0x100;

// Fan-out flags (fanOutFlags).
inline constexpr std::uint32_t kJxFanOneInstance = 0x2000;

// Transfer modes (transferMode).
inline constexpr std::uint8_t kJxTransferIntermediate = 0;
inline constexpr std::uint8_t kJxTransferExport10 = 10;
inline constexpr std::uint8_t kJxTransferExport20 = 20;
inline constexpr std::uint8_t kJxTransferImport30 = 30;
inline constexpr std::uint8_t kJxTransferImport40 = 40;

// Phases (phase).
inline constexpr std::int16_t kJxPhaseStart = 600;
inline constexpr std::int16_t kJxPhaseRecords = 601;
inline constexpr std::int16_t kJxPhaseFinish = 602;

#if !defined(_WIN64)
static_assert(sizeof(JXCallbackTable) == 28);
static_assert(sizeof(JXContextMapBlock) == 63);
static_assert(offsetof(JXContextMapBlock, name) == 6);
static_assert(offsetof(JXContextMapBlock, dateRangeField) == 37);
static_assert(offsetof(JXContextMapBlock, sourceMemory) == 47);
static_assert(offsetof(JXContextMapBlock, source) == 55);
static_assert(offsetof(JXContextMapBlock, target) == 59);
static_assert(sizeof(JXRecordWarning) == 33);
static_assert(sizeof(JXContextField) == 35);
static_assert(offsetof(JXEnvContext, cutOffDay) == 4);
static_assert(offsetof(JXEnvContext, runFlags) == 8);
static_assert(offsetof(JXEnvContext, engineDir) == 13);
static_assert(offsetof(JXEnvContext, dataFile) == 269);
static_assert(offsetof(JXEnvContext, firstAppName) == 529);
static_assert(offsetof(JXEnvContext, filePassword) == 555);
static_assert(offsetof(JXEnvContext, progressText) == 580);
static_assert(offsetof(JXEnvContext, formText) == 606);
static_assert(offsetof(JXEnvContext, existingFile) == 632);
static_assert(offsetof(JXEnvContext, callKind) == 638);
static_assert(offsetof(JXEnvContext, category) == 640);
static_assert(offsetof(JXEnvContext, cutOffSwitch) == 642);
static_assert(offsetof(JXEnvContext, reconcile) == 644);
static_assert(offsetof(JXEnvContext, importSetUp) == 646);
static_assert(offsetof(JXEnvContext, rangeStart) == 648);
static_assert(offsetof(JXEnvContext, rangeEnd) == 652);
static_assert(offsetof(JXEnvContext, secondAppName) == 656);
static_assert(offsetof(JXEnvContext, engineWindow) == 972);
static_assert(offsetof(JXEnvContext, userFilterId) == 976);
static_assert(offsetof(JXEnvContext, recordWarningCount) == 978);
static_assert(offsetof(JXEnvContext, mapIndex) == 980);
static_assert(offsetof(JXEnvContext, phase) == 982);
static_assert(offsetof(JXEnvContext, firstAppId) == 984);
static_assert(offsetof(JXEnvContext, secondAppId) == 986);
static_assert(offsetof(JXEnvContext, expectedRecords) == 988);
static_assert(offsetof(JXEnvContext, recordsProcessed) == 992);
static_assert(offsetof(JXEnvContext, lineBreak) == 1004);
static_assert(offsetof(JXEnvContext, sessionLogPath) == 1007);
static_assert(offsetof(JXEnvContext, recordKey) == 1267);
static_assert(offsetof(JXEnvContext, intermediatePath) == 1347);
static_assert(offsetof(JXEnvContext, translator) == 1607);
static_assert(offsetof(JXEnvContext, runWarningCount) == 1613);
static_assert(offsetof(JXEnvContext, fieldListSide) == 1617);
static_assert(offsetof(JXEnvContext, sessionLogOn) == 1621);
static_assert(offsetof(JXEnvContext, mapReversed) == 1623);
static_assert(offsetof(JXEnvContext, intermediateTable) == 1625);
static_assert(offsetof(JXEnvContext, sessionLogFile) == 1633);
static_assert(offsetof(JXEnvContext, messageModule) == 1725);
static_assert(offsetof(JXEnvContext, recordAction) == 1729);
static_assert(offsetof(JXEnvContext, map) == 1731);
static_assert(offsetof(JXEnvContext, recordBufferSize) == 1794);
static_assert(offsetof(JXEnvContext, recordBufferMemory) == 1796);
static_assert(offsetof(JXEnvContext, recordBuffer) == 1800);
static_assert(offsetof(JXEnvContext, valueBufferSize) == 1804);
static_assert(offsetof(JXEnvContext, valueBufferMemory) == 1806);
static_assert(offsetof(JXEnvContext, valueBuffer) == 1810);
static_assert(offsetof(JXEnvContext, warnings) == 1814);
static_assert(offsetof(JXEnvContext, fieldListCount) == 2144);
static_assert(offsetof(JXEnvContext, fieldListMemory) == 2146);
static_assert(offsetof(JXEnvContext, fieldList) == 2150);
static_assert(offsetof(JXEnvContext, callbacks) == 2154);
static_assert(offsetof(JXEnvContext, translatorResult) == 2182);
static_assert(offsetof(JXEnvContext, progressDialog) == 2184);
static_assert(offsetof(JXEnvContext, progressMeter) == 2188);
static_assert(offsetof(JXEnvContext, firstSectionId) == 2208);
static_assert(offsetof(JXEnvContext, secondSectionId) == 2210);
static_assert(offsetof(JXEnvContext, charMapRecord) == 2212);
static_assert(offsetof(JXEnvContext, exportCharMapRecord) == 2214);
static_assert(offsetof(JXEnvContext, outgoingMapOn) == 2216);
static_assert(offsetof(JXEnvContext, outgoingMapMemory) == 2218);
static_assert(offsetof(JXEnvContext, outgoingMap) == 2222);
static_assert(offsetof(JXEnvContext, occurrences) == 2226);
static_assert(offsetof(JXEnvContext, sessionMode) == 2230);
static_assert(offsetof(JXEnvContext, fanOutFlags) == 2232);
static_assert(offsetof(JXEnvContext, progress) == 2240);
static_assert(offsetof(JXEnvContext, translatorCreated) == 2248);
static_assert(offsetof(JXEnvContext, windowPropertyValue) == 2250);
static_assert(offsetof(JXEnvContext, intermediateFile) == 2258);
static_assert(offsetof(JXEnvContext, engineInterfaceOpen) == 2262);
static_assert(offsetof(JXEnvContext, importChanges) == 2266);
static_assert(offsetof(JXEnvContext, exportStarted) == 2270);
static_assert(offsetof(JXEnvContext, importStarted) == 2271);
static_assert(offsetof(JXEnvContext, version) == 2272);
static_assert(offsetof(JXEnvContext, transferMode) == 2274);
static_assert(offsetof(JXEnvContext, intermediateFileMemory) == 2275);
static_assert(offsetof(JXEnvContext, helpFile) == 2283);
static_assert(offsetof(JXEnvContext, meterRange) == 2545);
static_assert(offsetof(JXEnvContext, exportingAppShortName) == 2549);
static_assert(offsetof(JXEnvContext, importingAppShortName) == 2558);
static_assert(offsetof(JXEnvContext, sourceOpened) == 2581);
static_assert(offsetof(JXEnvContext, optionFlags) == 2601);
static_assert(offsetof(JXEnvContext, engineFieldMap) == 2609);
static_assert(offsetof(JXEnvContext, subtypeOrFolder) == 2614);
static_assert(offsetof(JXEnvContext, valueBuf) == 2616);
static_assert(offsetof(JXEnvContext, valueBufMemory) == 2620);
static_assert(offsetof(JXEnvContext, displayFormat) == 2624);
static_assert(offsetof(JXEnvContext, subtypeSuffix) == 2647);
static_assert(offsetof(JXEnvContext, subtypeSuffixMemory) == 2651);
static_assert(offsetof(JXEnvContext, subtype) == 2655);
static_assert(offsetof(JXEnvContext, wantedSubtype) == 2656);
static_assert(offsetof(JXEnvContext, excludedSubtypes) == 2657);
static_assert(offsetof(JXEnvContext, earliestDate) == 2663);
static_assert(offsetof(JXEnvContext, latestDate) == 2667);
static_assert(offsetof(JXEnvContext, dateRangeType) == 2671);
static_assert(offsetof(JXEnvContext, session) == 2672);
static_assert(offsetof(JXEnvContext, repeatRangeStart) == 2676);
static_assert(offsetof(JXEnvContext, repeatRangeEnd) == 2680);
static_assert(offsetof(JXEnvContext, instanceLimits) == 2684);
static_assert(offsetof(JXEnvContext, cancel) == 2696);
static_assert(offsetof(JXEnvContext, translatorName) == 2702);
static_assert(offsetof(JXEnvContext, incomingMapOn) == 2734);
static_assert(offsetof(JXEnvContext, incomingMapMemory) == 2736);
static_assert(offsetof(JXEnvContext, incomingMap) == 2740);
static_assert(offsetof(JXEnvContext, charMapRecordV30) == 2744);
static_assert(offsetof(JXEnvContext, interfaceLibrary) == 2748);
static_assert(offsetof(JXEnvContext, excludedSubtypesAlt) == 2756);
static_assert(offsetof(JXEnvContext, droppedByRange) == 2860);
static_assert(offsetof(JXEnvContext, droppedByFilter) == 2864);
static_assert(offsetof(JXEnvContext, changedValueWarnings) == 2880);
static_assert(offsetof(JXEnvContext, invalidValueWarnings) == 2884);
static_assert(offsetof(JXEnvContext, syncStampSince) == 2888);
static_assert(offsetof(JXEnvContext, syncStampNew) == 2892);
static_assert(offsetof(JXEnvContext, skipRecordChecks) == 2908);
static_assert(offsetof(JXEnvContext, progressCounter) == 2910);
static_assert(offsetof(JXEnvContext, filter) == 2914);
static_assert(offsetof(JXEnvContext, filterRejected) == 2922);
static_assert(offsetof(JXEnvContext, translatorFilters) == 2924);
static_assert(offsetof(JXEnvContext, userFilterState) == 2926);
static_assert(offsetof(JXEnvContext, replayOnly) == 2928);
static_assert(offsetof(JXEnvContext, filterBindingKind) == 2930);
static_assert(offsetof(JXEnvContext, tablesInConfigDir) == 2932);
static_assert(offsetof(JXEnvContext, filterSide) == 2934);
static_assert(offsetof(JXEnvContext, profile) == 2936);
static_assert(offsetof(JXEnvContext, moreFlags) == 2940);
static_assert(offsetof(JXEnvContext, userFilterLoaded) == 2987);
static_assert(offsetof(JXEnvContext, errorText1) == 2991);
static_assert(offsetof(JXEnvContext, errorText2) == 2995);
static_assert(offsetof(JXEnvContext, optionDirOn) == 3039);
static_assert(offsetof(JXEnvContext, optionDir) == 3041);
static_assert(offsetof(JXEnvContext, map.sourceCount) == 1731);
static_assert(offsetof(JXEnvContext, map.targetCount) == 1733);
static_assert(offsetof(JXEnvContext, map.name) == 1737);
static_assert(offsetof(JXEnvContext, map.dateRangeField) == 1768);
static_assert(offsetof(JXEnvContext, map.sourceKeyField) == 1770);
static_assert(offsetof(JXEnvContext, map.targetKeyField) == 1772);
static_assert(offsetof(JXEnvContext, map.sourceHead) == 1774);
static_assert(offsetof(JXEnvContext, map.targetHead) == 1776);
static_assert(offsetof(JXEnvContext, map.sourceMemory) == 1778);
static_assert(offsetof(JXEnvContext, map.targetMemory) == 1782);
static_assert(offsetof(JXEnvContext, map.source) == 1786);
static_assert(offsetof(JXEnvContext, map.target) == 1790);
static_assert(offsetof(JXEnvContext, callbacks.open) == 2154);
static_assert(offsetof(JXEnvContext, callbacks.close) == 2158);
static_assert(offsetof(JXEnvContext, callbacks.getRecord) == 2162);
static_assert(offsetof(JXEnvContext, callbacks.prepareFile) == 2166);
static_assert(offsetof(JXEnvContext, callbacks.putRecord) == 2170);
static_assert(offsetof(JXEnvContext, callbacks.writeFanned) == 2178);
static_assert(sizeof(JXEnvContext) == 3301);
#endif
