// JXStatus: the one integer outcome of every translator SDK operation, with a name for each code,
// and the reporting functions that write a failure to the error log and hand its status back.
#pragma once

#include <cstdint>

using JXStatus = std::int32_t;

// Success and the soft record flags of the record callbacks (bits; 1-7 are not errors).
inline constexpr JXStatus kJxOk = 0;
// The three flags are single bits and may be joined, so compare them with a bit test and not with
// ==. A callback that returns 1 | 4 = 5 asks for no write and no log line, while the progress step
// still counts.
inline constexpr JXStatus kJxFlagNoWrite = 1;  // do not write the record
// Test the range before the bits. Error codes have these bits set too: kJxNoMemory is 4003, and
// 4003 & 2 gives 2, so a bare bit test would read a memory failure as a record flag.
inline constexpr JXStatus kJxFlagNoMeter = 2;  // no progress step
inline constexpr JXStatus kJxFlagNoLog = 4;    // no session-log line
// A bound and not a fourth flag: 1 | 2 | 4 = 7. A new flag of 8 would raise it to 15, which still
// lies below 19; a flag of 16 would raise it to 31 and take in kJxInterfaceNotLoaded. The engine
// results are negative, so a test for soft flags needs a lower bound as well as this upper one.
inline constexpr JXStatus kJxLastSoftFlag = 7;

// The same number as kJxActionLoaded in jx_record_action.h, but in another set of values. Both are
// plain integer aliases, so the compiler accepts one where the other is meant.
inline constexpr JXStatus kJxInterfaceNotLoaded = 19;  // JXTIF32 could not be loaded

// Engine results.
inline constexpr JXStatus kJxEngineRecordStored = -706;
// Engine results are negative and so cannot collide with the positive codes below. A check such as
// status > 0 does not see them; compare with the named value.
inline constexpr JXStatus kJxEngineNoMoreRecords = -707;
inline constexpr JXStatus kJxEngineEntryMissing = -717;

// Message numbers of texts used by translators.
inline constexpr JXStatus kJxMsgReadingRecords = 1000;
// The numbers from 1000 to 1021 pick a text and are not outcomes, though they share the type
// JXStatus. Nothing in the type stops one from being returned as a status, where it would count as
// neither success nor a soft flag.
inline constexpr JXStatus kJxMsgWritingRecords = 1001;
inline constexpr JXStatus kJxMsgBadRecord = 1002;
inline constexpr JXStatus kJxMsgSanitizing = 1003;
inline constexpr JXStatus kJxMsgOfficePhone = 1004;
inline constexpr JXStatus kJxMsgHomePhone = 1005;
inline constexpr JXStatus kJxMsgOfficeFax = 1006;
inline constexpr JXStatus kJxMsgHomeFax = 1007;
inline constexpr JXStatus kJxMsgCellPhone = 1008;
inline constexpr JXStatus kJxMsgPager = 1009;
inline constexpr JXStatus kJxMsgSkip = 1010;
inline constexpr JXStatus kJxMsgSkipOther = 1011;
inline constexpr JXStatus kJxMsgCompanies = 1012;
inline constexpr JXStatus kJxMsgTaskCompleteAsOf = 1013;
inline constexpr JXStatus kJxMsgUnnamedTask = 1014;
inline constexpr JXStatus kJxMsgCompletedTask = 1015;
inline constexpr JXStatus kJxMsgReceived = 1016;
inline constexpr JXStatus kJxMsgDeliveryFailure = 1017;
// The numbers jump from 1017 to 1021, so a loop over the message range cannot assume that each
// number has a name here.
inline constexpr JXStatus kJxMsgNoRecipients = 1021;

// Intermediate-file and interface errors; JXMapInterfaceError turns them into translator codes.
inline constexpr JXStatus kJxIfFirst = 3100;
// The named codes start at 3102. kJxIfFirst (3100) is the lower bound of the range, so it belongs
// in range tests and not in a report of a particular error.
inline constexpr JXStatus kJxIfCannotOpen = 3102;
inline constexpr JXStatus kJxIfCannotCreate = 3103;
inline constexpr JXStatus kJxIfBadSignature = 3104;
inline constexpr JXStatus kJxIfNoFreeDescriptor = 3105;
inline constexpr JXStatus kJxIfValueCut = 3106;
// The end of the data has a separate code in each layer: 3107 here, -707 from the engine, 4006 for
// a file and 4241 for a folder. A read loop must compare with the code its own layer returns, or
// it takes a normal end for a failure.
inline constexpr JXStatus kJxIfEndOfTable = 3107;
inline constexpr JXStatus kJxIfEndsInRecord = 3108;
inline constexpr JXStatus kJxIfFieldNotInTable = 3109;
// A second number for the same condition as 3109. Code that handles a field absent from the table
// has to accept both values.
inline constexpr JXStatus kJxIfFieldNotInTable2 = 3110;
inline constexpr JXStatus kJxIfNoTerminator = 3111;
inline constexpr JXStatus kJxIfBufferTooSmall = 3112;
inline constexpr JXStatus kJxIfReadOnly = 3113;
// The range has holes: 3101, 3114, 3117, 3119 and 3122 lie between the bounds but have no name. A
// value that passes the range test is therefore not proved to be one of the codes listed here.
inline constexpr JXStatus kJxIfBadMode = 3115;
inline constexpr JXStatus kJxIfBadOption = 3116;
inline constexpr JXStatus kJxIfNoMemory = 3118;
inline constexpr JXStatus kJxIfNotOpen = 3120;
inline constexpr JXStatus kJxIfForeignTable = 3121;
inline constexpr JXStatus kJxIfMisplacedSeparator = 3123;
inline constexpr JXStatus kJxIfTableClosed = 3124;
inline constexpr JXStatus kJxIfNotOpenForReading = 3125;
inline constexpr JXStatus kJxIfValuePadded = 3126;
inline constexpr JXStatus kJxIfWriteFailed = 3127;
// The upper bound, equal to kJxIfWriteFailed, so the two cannot both be case labels in one switch.
// A new code of 3128 would need this bound raised, or range tests built on it would leave the code
// out.
inline constexpr JXStatus kJxIfLast = 3127;

// Translator status codes.
inline constexpr JXStatus kJxCannotOpenIntermediate = 4000;
inline constexpr JXStatus kJxNoData = 4001;
inline constexpr JXStatus kJxCannotLoadFieldMap = 4002;
// Memory failures have three codes: 4003 here, 3118 in the interface range and 7004 among the
// utilities. Only 3118 lies in the range that JXMapInterfaceError takes.
inline constexpr JXStatus kJxNoMemory = 4003;
inline constexpr JXStatus kJxInvalidFieldMap = 4004;
inline constexpr JXStatus kJxNoAccessToData = 4005;
inline constexpr JXStatus kJxEndOfFile = 4006;
inline constexpr JXStatus kJxCannotGetPutField = 4007;
inline constexpr JXStatus kJxInvalidRepeatType = 4008;
inline constexpr JXStatus kJxInvalidCategory = 4009;
// Cut values also appear as 3106 in the interface range and as 4075 below. Handling just one of
// them misses the others.
inline constexpr JXStatus kJxValueTruncated = 4010;
inline constexpr JXStatus kJxInvalidExclusion = 4011;
inline constexpr JXStatus kJxCannotAccessCommandFile = 4012;
inline constexpr JXStatus kJxCannotAppendLog = 4013;
inline constexpr JXStatus kJxResourceFileError = 4014;
inline constexpr JXStatus kJxNoPutCallback = 4015;
inline constexpr JXStatus kJxNoGetCallback = 4016;
inline constexpr JXStatus kJxCancelled = 4017;
inline constexpr JXStatus kJxCannotReadRecord = 4018;
inline constexpr JXStatus kJxCannotWriteRecord = 4019;
inline constexpr JXStatus kJxNotProtectedMode = 4020;
inline constexpr JXStatus kJxKeySearchFailed = 4021;
inline constexpr JXStatus kJxCannotUpdateTarget = 4022;
inline constexpr JXStatus kJxCannotStartApplication = 4023;
inline constexpr JXStatus kJxCannotInitApplication = 4024;
inline constexpr JXStatus kJxNoApplicationPath = 4025;
inline constexpr JXStatus kJxCannotAccessFieldMapFile = 4026;
inline constexpr JXStatus kJxWrongFileType = 4027;
inline constexpr JXStatus kJxNoTimer = 4028;
inline constexpr JXStatus kJxInvalidSourceData = 4029;
inline constexpr JXStatus kJxCannotComplete = 4031;
inline constexpr JXStatus kJxCannotCommunicate = 4032;
inline constexpr JXStatus kJxCannotOpenCategory = 4033;
inline constexpr JXStatus kJxFileInUse = 4034;
inline constexpr JXStatus kJxNoSourceRecords = 4035;
inline constexpr JXStatus kJxNoKeyValue = 4036;
inline constexpr JXStatus kJxDataFileInUse = 4039;
// Out of numeric order, after 4039. Before giving a new code a number, search the whole block:
// these are constants and not an enum, and two names with one value compile without complaint.
inline constexpr JXStatus kJxInvalidValueNoText = 4037;  // counted as an invalid value; no text of its own
inline constexpr JXStatus kJxFieldNotMapped = 4040;
inline constexpr JXStatus kJxNoFilePassword = 4041;
inline constexpr JXStatus kJxBadFilePassword = 4042;
inline constexpr JXStatus kJxNonStandardPhonebook = 4043;
inline constexpr JXStatus kJxCannotTalkToApplication = 4044;
inline constexpr JXStatus kJxTimeSetTo2359 = 4046;
inline constexpr JXStatus kJxTargetFull = 4048;
inline constexpr JXStatus kJxNoRoomInCategoryList = 4049;
inline constexpr JXStatus kJxFieldHasNoValue = 4050;
inline constexpr JXStatus kJxInvalidRecordFound = 4051;
inline constexpr JXStatus kJxRecordOfOtherFunction = 4052;
inline constexpr JXStatus kJxExpectedFieldsMissing = 4053;
inline constexpr JXStatus kJxUnknownError = 4054;
inline constexpr JXStatus kJxCalendarFull = 4055;
inline constexpr JXStatus kJxNoDataInRecord = 4056;
inline constexpr JXStatus kJxCardfileFull = 4057;
inline constexpr JXStatus kJxDuplicateAlarm = 4058;
inline constexpr JXStatus kJxCannotAccessCharMap = 4059;
inline constexpr JXStatus kJxCannotLoadCharMap = 4060;
inline constexpr JXStatus kJxFieldNotInTarget = 4061;
inline constexpr JXStatus kJxAlarmChanged = 4064;
inline constexpr JXStatus kJxNotAFileName = 4065;
inline constexpr JXStatus kJxStartDateNotMapped = 4066;
inline constexpr JXStatus kJxStopDateNotMapped = 4067;
inline constexpr JXStatus kJxMemoNoData = 4068;
inline constexpr JXStatus kJxMemoUnknownType = 4069;
inline constexpr JXStatus kJxNoMappedFieldsInFile = 4072;
inline constexpr JXStatus kJxLogonFailed = 4073;
inline constexpr JXStatus kJxInternalError = 4074;
inline constexpr JXStatus kJxValueTruncatedToRecord = 4075;
inline constexpr JXStatus kJxNoAccessRights = 4076;
inline constexpr JXStatus kJxDateDefaultedToStart = 4077;
inline constexpr JXStatus kJxRecordTooLarge = 4078;
inline constexpr JXStatus kJxNoDeviceInfo = 4079;
inline constexpr JXStatus kJxDeviceProtected = 4080;
inline constexpr JXStatus kJxChangedValueNoText = 4082;  // counted as a changed value; no text of its own
inline constexpr JXStatus kJxSourceValueConverted = 4085;
inline constexpr JXStatus kJxExportPhaseFailed = 4088;  // the engine refused the export phase
inline constexpr JXStatus kJxExportOnlyField = 4091;
inline constexpr JXStatus kJxTypeNotConvertible = 4095;
inline constexpr JXStatus kJxValueNotConvertible = 4096;
// 4094 stands after 4096, so the last line of a group need not hold its highest number.
inline constexpr JXStatus kJxFieldListInconsistent = 4094;  // also a bad character-map request
inline constexpr JXStatus kJxInterfaceError = 4097;         // an interface code without a translation
inline constexpr JXStatus kJxCannotRemoveBackup = 4098;
inline constexpr JXStatus kJxBadInputFile = 4099;
// The plural form, 4100, is a different code from kJxFieldNotMapped, 4040. The names differ by one
// letter and the compiler cannot catch a swap.
inline constexpr JXStatus kJxFieldsNotMapped = 4100;
inline constexpr JXStatus kJxNoFileOpen = 4101;
inline constexpr JXStatus kJxOnlyOneImportFile = 4102;
inline constexpr JXStatus kJxCannotOpenDatabase = 4103;
inline constexpr JXStatus kJxCreateInApplication = 4104;
inline constexpr JXStatus kJxCannotAccessDatabaseApp = 4105;
inline constexpr JXStatus kJxRadioValueIgnored = 4106;
inline constexpr JXStatus kJxCannotInitApi = 4107;
inline constexpr JXStatus kJxCannotInitNetwork = 4108;
inline constexpr JXStatus kJxDefaultValueSupplied = 4109;
inline constexpr JXStatus kJxUnmappedFieldHasData = 4114;
inline constexpr JXStatus kJxDatabaseCapacity = 4115;
inline constexpr JXStatus kJxCannotAccessDevice = 4116;
inline constexpr JXStatus kJxCannotReadDevice = 4117;
inline constexpr JXStatus kJxCannotWriteDevice = 4118;
inline constexpr JXStatus kJxDatabaseMustBeOpen = 4119;
inline constexpr JXStatus kJxDatabaseMustBeClosed = 4120;
inline constexpr JXStatus kJxPhoneFieldOmitted = 4127;
inline constexpr JXStatus kJxResyncRequested = 4128;
inline constexpr JXStatus kJxCannotReachRemote = 4133;
inline constexpr JXStatus kJxCannotCompleteRemote = 4134;
inline constexpr JXStatus kJxDurationTruncated = 4135;
inline constexpr JXStatus kJxCannotLoadTarget = 4137;
inline constexpr JXStatus kJxCannotLoadSource = 4138;
inline constexpr JXStatus kJxRepeatFrequencyTruncated = 4139;
inline constexpr JXStatus kJxRepeatEndTruncated = 4140;
inline constexpr JXStatus kJxRemoteTranslatorBusy = 4141;
inline constexpr JXStatus kJxSkippingInvalidRecord = 4142;
inline constexpr JXStatus kJxFieldReadOnly = 4143;
inline constexpr JXStatus kJxApplicationNotFound = 4144;
inline constexpr JXStatus kJxFolderNotFound = 4145;
inline constexpr JXStatus kJxPasswordProtected = 4146;
inline constexpr JXStatus kJxOrganizerWriteError = 4147;
inline constexpr JXStatus kJxOrganizerDeleteError = 4148;
inline constexpr JXStatus kJxOrganizerReadError = 4149;
// The numbers do not follow the usual COM order of initialise, find the class id, create, query.
// Here creation is 4150, the class id 4151, initialisation 4152 and the query 4153, so a higher
// number does not mean a later step.
inline constexpr JXStatus kJxOleCreateFailed = 4150;
inline constexpr JXStatus kJxOleNoClassId = 4151;
inline constexpr JXStatus kJxOleInitFailed = 4152;
inline constexpr JXStatus kJxOleQueryFailed = 4153;
inline constexpr JXStatus kJxApplicationException = 4154;
inline constexpr JXStatus kJxRecordNotFound = 4155;
inline constexpr JXStatus kJxDeleteMyRecord = 4156;
inline constexpr JXStatus kJxConnectionLost = 4157;
inline constexpr JXStatus kJxBadDispId = 4158;
inline constexpr JXStatus kJxBadUserOrPassword = 4164;
inline constexpr JXStatus kJxBadUrlOrProxy = 4165;
inline constexpr JXStatus kJxCannotDeleteRecord = 4166;
inline constexpr JXStatus kJxNoServerOrDriver = 4168;
inline constexpr JXStatus kJxRepeatConversionError = 4170;
inline constexpr JXStatus kJxUnsupportedRepeat = 4171;
inline constexpr JXStatus kJxCannotApplyFilter = 4172;
inline constexpr JXStatus kJxCannotCountItems = 4173;
inline constexpr JXStatus kJxNotesLogonFailed = 4176;
inline constexpr JXStatus kJxOrganizerRunning = 4178;
inline constexpr JXStatus kJxFolderMissing = 4180;
inline constexpr JXStatus kJxDeviceApiFailed = 4184;
inline constexpr JXStatus kJxWrongFolderType = 4185;
inline constexpr JXStatus kJxFieldDeletedOnRead = 4186;
inline constexpr JXStatus kJxFieldDeletedOnWrite = 4187;
inline constexpr JXStatus kJxDiskFull = 4188;
inline constexpr JXStatus kJxNetworkTimeout = 4191;
inline constexpr JXStatus kJxInvalidFieldList = 4192;
inline constexpr JXStatus kJxFieldListMismatch = 4193;
inline constexpr JXStatus kJxDatabaseMissing = 4194;
inline constexpr JXStatus kJxServerNotResponding = 4195;
inline constexpr JXStatus kJxNoPathToServer = 4196;
inline constexpr JXStatus kJxDatabaseLogonFailed = 4197;
inline constexpr JXStatus kJxNoUniqueId = 4199;
inline constexpr JXStatus kJxConnectionBusy = 4200;
inline constexpr JXStatus kJxInvalidDateField = 4201;
inline constexpr JXStatus kJxInvalidTimeField = 4202;
inline constexpr JXStatus kJxInvalidAlarmFlag = 4203;
inline constexpr JXStatus kJxAlarmAdjusted = 4207;
inline constexpr JXStatus kJxCannotAccessConfig = 4210;
inline constexpr JXStatus kJxCannotMarkDeleted = 4211;
inline constexpr JXStatus kJxDatabaseFileMissing = 4212;
inline constexpr JXStatus kJxCannotCreateFolder = 4213;
inline constexpr JXStatus kJxNoDataSection = 4214;
inline constexpr JXStatus kJxNetworkLogonRetry = 4218;
inline constexpr JXStatus kJxDeviceMemoryFull = 4219;
inline constexpr JXStatus kJxNewDevice = 4220;
inline constexpr JXStatus kJxNotesBadPassword = 4221;
inline constexpr JXStatus kJxNotesPasswordRequired = 4222;
inline constexpr JXStatus kJxNotesIniMissing = 4223;
inline constexpr JXStatus kJxSessionMismatch = 4224;
// Separate from kJxDeviceMemoryFull (4219), kJxTargetFull (4048) and kJxDiskFull (4188). Code that
// must stop when there is no more room has to list each one that applies.
inline constexpr JXStatus kJxDeviceFull = 4225;
inline constexpr JXStatus kJxFieldNameNotFound = 4226;
inline constexpr JXStatus kJxForcingSlowSync = 4227;
inline constexpr JXStatus kJxFolderNotAccessible = 4232;
inline constexpr JXStatus kJxConfigIncomplete = 4235;
inline constexpr JXStatus kJxConnectorAccessFailed = 4239;
inline constexpr JXStatus kJxInsufficientRights = 4240;
inline constexpr JXStatus kJxEndOfFolder = 4241;
inline constexpr JXStatus kJxCannotUpdateFieldList = 4244;

// Message loading.
inline constexpr JXStatus kJxMsgNotFound = 5004;
// 5004 and 5008 tell how loading a text went, whereas the numbers from 1000 to 1021 name the text
// to load.
inline constexpr JXStatus kJxMsgTruncated = 5008;

// Dates and times.
inline constexpr JXStatus kJxBadFormat = 6000;
// Minutes come before hours here: 6001 is minutes, 6002 hours and 6003 seconds. Do not work out
// the code from the position of a part in hh:mm:ss.
inline constexpr JXStatus kJxBadMinutes = 6001;
inline constexpr JXStatus kJxBadHours = 6002;
inline constexpr JXStatus kJxBadSeconds = 6003;
inline constexpr JXStatus kJxBadTimeText = 6007;
inline constexpr JXStatus kJxBadDate = 6008;

// Utilities.
inline constexpr JXStatus kJxCopyFailed = 7001;
inline constexpr JXStatus kJxBufNoMemory = 7004;
inline constexpr JXStatus kJxBufMaxBelowStep = 7008;
inline constexpr JXStatus kJxBufOverMaximum = 7012;
inline constexpr JXStatus kJxOutputTooSmall = 7014;
inline constexpr JXStatus kJxDeleteFailed = 7015;
inline constexpr JXStatus kJxRemoveDirFailed = 7016;

// Error reporting. Each writes one line to the error log and returns `result`, so a failing call
// can end with `return JXUTErr(kSource, __LINE__, code, code);`. They never fail towards the caller.
JXStatus JXUTErr(const char* source, int line, JXStatus code, JXStatus result);
// Logs `value` in place of a status code, so the logged number and the returned one can differ: a
// call with value 5 and result kJxNoMemory logs 5 and returns 4003. On Windows long is 32 bits
// even in the 64-bit build, so a pointer or handle does not fit.
JXStatus JXUTErrL(const char* source, int line, long value, JXStatus result);
// The result is handed back as given, whatever the text says. Passing kJxOk logs the line and
// still lets the caller go on as after a success.
JXStatus JXUTErrS(const char* source, int line, const char* text, JXStatus result);
JXStatus JXUTErrSL(const char* source, int line, const char* text, long value, JXStatus result);

// Trace lines; their status is that of opening the log.
JXStatus JXUTTrace0(const char* text);
// Takes the same single argument as JXUTTrace0, so a mix-up of the two compiles unnoticed.
JXStatus JXUTTrace00(const char* text);
// Unlike the JXUTErr group, this returns the status of the log and not one chosen by the caller.
// Ending an operation with `return JXUTTrace1(...)` would replace its own outcome with that of
// opening the log.
JXStatus JXUTTrace1(const char* source, int line, const char* text);
// Writes the formatted line when the configured verbosity is at least `level`.
JXStatus JXTracePrintf(int level, const char* format, ...);

// Turns an intermediate-file code (3100-3127) into a translator code before it leaves the SDK.
JXStatus JXMapInterfaceError(JXStatus code);
