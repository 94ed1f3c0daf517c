// CConnector: the phone connector that the engine drives record by record and field by field
// for every phone section. Each engine call becomes calls on one data access object, created
// anew at every Initialize; failures go to the engine's error reporter.
#pragma once

#include <wrl/client.h>

#include <string>

#include "base/com_server.h"
#include "idl/connector.h"
#include "idl/data_api.h"
#include "idl/engine_private.h"
#include "phone/connector/cleanser.h"

namespace tess::connector {

class Connector final : public com::ComObject<IConnector, IQueryFields> {
 public:
  Connector();
  ~Connector() override;

  // IConnector
  HRESULT STDMETHODCALLTYPE Initialize(IConnectorServices* services, unsigned char** lineTerm) override;
  HRESULT STDMETHODCALLTYPE Cleanup() override;  // also IQueryFields::Cleanup
  HRESULT STDMETHODCALLTYPE BeginExport(long* recordCount, int* syncMode, long lastSyncStamp) override;
  HRESULT STDMETHODCALLTYPE EndExport(int result) override;
  HRESULT STDMETHODCALLTYPE BeginImport() override;
  HRESULT STDMETHODCALLTYPE EndImport(int result, long* newSyncStamp) override;
  HRESULT STDMETHODCALLTYPE BeginReadRecord(int* exportStatus, unsigned char** uniqueId,
                                            unsigned char** recordId) override;
  HRESULT STDMETHODCALLTYPE EndReadRecord() override;
  HRESULT STDMETHODCALLTYPE BeginWriteRecord(int importStatus, LPSTR uniqueId, LPSTR recordId) override;
  HRESULT STDMETHODCALLTYPE EndWriteRecord(int importStatus, int uniqueSize, unsigned char* uniqueId,
                                           unsigned char* recordId) override;
  HRESULT STDMETHODCALLTYPE DeleteRecord(LPSTR uniqueId, LPSTR recordId) override;
  HRESULT STDMETHODCALLTYPE ReadField(IField* field, unsigned char** value) override;
  HRESULT STDMETHODCALLTYPE WriteField(IField* field, LPSTR value) override;
  HRESULT STDMETHODCALLTYPE BeginReadRecordByID(int* exportStatus, LPSTR uniqueId) override;
  HRESULT STDMETHODCALLTYPE CanPutRepeat(IRepeat* repeat, char* canPut) override;
  HRESULT STDMETHODCALLTYPE PutRepeat(IRepeat* repeat) override;
  HRESULT STDMETHODCALLTYPE GetRepeat(IRepeat* repeat) override;
  HRESULT STDMETHODCALLTYPE CommitRecord(LPSTR uniqueId) override;
  HRESULT STDMETHODCALLTYPE BeginCleanseRecord() override;
  HRESULT STDMETHODCALLTYPE EndCleanseRecord() override;
  HRESULT STDMETHODCALLTYPE CleanseField(IField* field, LPSTR value, unsigned char** newValue) override;
  HRESULT STDMETHODCALLTYPE CleanseRepeat(IRepeat* repeat) override;
  HRESULT STDMETHODCALLTYPE CleanseExclusions(long* dates, int* count, int maxDates) override;
  HRESULT STDMETHODCALLTYPE BeginSortPassOne(long records) override;
  HRESULT STDMETHODCALLTYPE UnloadRecordPassOne(long index, long outcome) override;
  HRESULT STDMETHODCALLTYPE BeginSortPassTwo() override;
  HRESULT STDMETHODCALLTYPE UnloadRecordPassTwo(long* index) override;
  HRESULT STDMETHODCALLTYPE EndSortedUnload() override;

  // IQueryFields
  HRESULT STDMETHODCALLTYPE Initialize(IQueryFieldsServices* services) override;
  HRESULT STDMETHODCALLTYPE UpdateFields(IFieldList* current, IFieldList* next) override;

 private:
  // Reports a failure through the engine's reporter and gives back what it answers.
  HRESULT report(int line, int engineCode, HRESULT hr);
  HRESULT refreshRecordType();
  HRESULT writeToDoField(int label, LPSTR& value, std::string& replacement);
  void releaseAll();

  Microsoft::WRL::ComPtr<IFWNXlatorDataApi> dataApi_;
  Microsoft::WRL::ComPtr<IConnectorServices> services_;
  Microsoft::WRL::ComPtr<IConnectorSectionInfo> sectionInfo_;
  Microsoft::WRL::ComPtr<IConnectorTypeServices> typeServices_;
  Microsoft::WRL::ComPtr<IRecordTypeInfo> recordTypeInfo_;
  Microsoft::WRL::ComPtr<IUtility> utility_;
  Microsoft::WRL::ComPtr<IErrorReport> errorReport_;
  Microsoft::WRL::ComPtr<IMessageReport> messageReport_;
  Microsoft::WRL::ComPtr<IQueryFieldsServices> fieldServices_;
  int recordType_ = -1;
  int importStatus_ = 4;
  Cleanser cleanser_;
  bool alarmFlagWritten_ = false;  // the engine gave this to-do's alarm flag
  bool started_ = false;
  bool emulator_ = false;
  std::string lineTerm_ = "\r\n";
};

}  // namespace tess::connector
