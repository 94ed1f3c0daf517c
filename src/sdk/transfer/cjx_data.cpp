// The defaults of the data source's optional operations.

#include "sdk/transfer/cjx_data.h"

#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/transfer_status.h"

CJXData::~CJXData() = default;

JXStatus CJXData::EmptyValue(JXTransState* st) {
  if (st->pValue) st->pValue[0] = '\0';
  st->cbValueLen = 0;
  return kJxOk;
}

JXStatus CJXData::Init(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXData::CanStoreRepeat(JXEnvContext*, JXTransState*) { return kJxRepeatsFannedOut; }
JXStatus CJXData::PutRepeat(JXEnvContext*, JXTransState*, CJXField*) { return kJxOk; }

JXStatus CJXData::GetRepeat(JXEnvContext*, JXTransState* st, CJXField*) {
  if (st->pRule) st->pRule->basic.type = 0;
  return kJxOk;
}

JXStatus CJXData::GetAppData(JXEnvContext*, JXTransState* st, CJXField*) { return EmptyValue(st); }
JXStatus CJXData::PutAppData(JXEnvContext*, JXTransState*, CJXField*) { return kJxOk; }
JXStatus CJXData::GetRecordID(JXEnvContext*, JXTransState* st, CJXField*) { return EmptyValue(st); }
JXStatus CJXData::SetRecordID(JXEnvContext*, JXTransState*, CJXField*) { return kJxOk; }
JXStatus CJXData::GetUniqueID(JXEnvContext*, JXTransState* st, CJXField*) { return EmptyValue(st); }
JXStatus CJXData::SetUniqueID(JXEnvContext*, JXTransState*, CJXField*) { return kJxOk; }
JXStatus CJXData::GetDelta(JXEnvContext*, JXTransState* st, CJXField*) { return EmptyValue(st); }
JXStatus CJXData::RecordAccepted(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXData::GetCustomField(JXEnvContext*, JXTransState*, CJXField*) { return kJxNoCustomOperation; }
JXStatus CJXData::PutCustomField(JXEnvContext*, JXTransState*, CJXField*) { return kJxNoCustomOperation; }

const char* CJXData::ExportDate(const char* text, char*) { return text; }
const char* CJXData::ExportTime(const char* text, char*) { return text; }
const char* CJXData::ExportBoolean(const char* text, char*) { return text; }
const char* CJXData::ExportCoded(const char* text, char*) { return text; }
const char* CJXData::ExportTypeP(const char* text, char*) { return text; }
const char* CJXData::ImportDate(const char* text, char*) { return text; }
const char* CJXData::ImportTime(const char* text, char*) { return text; }
const char* CJXData::ImportBoolean(const char* text, char*) { return text; }
const char* CJXData::ImportCoded(const char* text, char*) { return text; }
const char* CJXData::ImportTypeP(const char* text, char*) { return text; }

JXStatus CJXData::BeforePutRecord(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXData::AfterPutRecord(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXData::AdjustOutgoingField(JXEnvContext*, JXTransState*, CJXField*, char**, std::int32_t*,
                                      std::int32_t) {
  return kJxOk;
}
JXStatus CJXData::BeginRecordGroup(JXEnvContext*, JXTransState*) { return kJxOk; }
JXStatus CJXData::EndRecordGroup(JXEnvContext*, JXTransState*) { return kJxOk; }
std::int32_t CJXData::GetGroupCount() { return 0; }
