// The glue that runs a translator written as a CJXXlate under the transfer driver: the create
// function with the callbacks it installs in the context, the data source CJXXSdkData that turns
// every data-source operation into calls of the translator, and CJXXSdkTrans, the driver used
// here. CJXXSdkData also keeps the record-id file of a synchronisation.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contracts/jx_context.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/translator/cjx_xlate.h"
#include "sdk/translator/state_list.h"

// The plug-in's factory hook: makes the application translator for a call, or null. Each plug-in
// built on the glue defines it.
CJXXlate* CreateTranslator(CJXXSdkData* owner, std::int32_t callKind, std::int32_t category,
                           std::int32_t subtype);

// The module that holds the plug-in's code: the instance its entry point kept, else found from
// the address of the glue's own code.
HMODULE JXXModuleInstance();
void JXXSetModuleInstance(HMODULE module);

// Map flag of the field whose text carries the subtype mark "{1}".
inline constexpr std::uint32_t kJxFieldSubtypeMarker = kJxFieldSubtypeSuffix;
// The largest value a field of the glue delivers, with its terminator.
inline constexpr std::int32_t kJxMaxGlueValue = 36864;

class CJXXSdkTrans : public CJXTrans {
 public:
  JXStatus WriteApplicationRecords(JXEnvContext* ctx) override;
};

class CJXXSdkData : public CJXData {
 public:
  CJXXSdkData(JXEnvContext* ctx, JXTransState* st);
  ~CJXXSdkData() override;

  JXStatus Open(JXEnvContext* ctx, JXTransState* st, int mode) override;
  JXStatus Close(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus Init(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus PrepareFile(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus CountRecords(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus ReadNextRecord(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus EndRead(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus BeginWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action, std::int32_t index) override;
  JXStatus EndWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action, std::int32_t index) override;
  JXStatus DeleteRecord(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus GetField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus PutField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus CanStoreRepeat(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus PutRepeat(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus GetRepeat(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus GetRecordID(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus GetUniqueID(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus GetDelta(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus RecordAccepted(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus BeforePutRecord(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus AfterPutRecord(JXEnvContext* ctx, JXTransState* st) override;
  JXStatus AdjustOutgoingField(JXEnvContext* ctx, JXTransState* st, CJXField* fld, char** value,
                               std::int32_t* length, std::int32_t size) override;

  // Ends the translator: EndExport or EndImport, Close, and the record-id file saved.
  JXStatus CloseTranslator(JXEnvContext* ctx, JXTransState* st);
  // Hands a translator failure to its FilterError with the context's error outputs.
  JXStatus OnError(JXStatus code);
  JXStatus OnError(JXStatus code, char* text1, char* text2);
  static bool UsesEventSubType(const JXEnvContext* ctx);

  // The session calls.
  JXStatus BeginSession(JXEnvContext* ctx, JXTransState* st, std::int32_t value, void** session);
  JXStatus EndSession(JXEnvContext* ctx, JXTransState* st, void* session);
  JXStatus UpdateFields(JXEnvContext* ctx, JXTransState* st, CJXXList* input, CJXXList* output);
  JXStatus WhatFolders(JXEnvContext* ctx, JXTransState* st, const std::intptr_t words[4]);
  JXStatus GetNews(JXEnvContext* ctx, JXTransState* st, std::int32_t stamp);

  void WantRecordIdFile() { recordIdFileWanted_ = 1; }
  std::int32_t CallKind() const { return callKind_; }
  std::int32_t SessionValue() const { return sessionValue_; }
  std::int32_t SyncKind() const { return syncKind_; }
  const char* RecordIdFile() const { return recordIdFile_; }
  CJXXlate* Translator() const { return translator_; }
  JXEnvContext* Context() const { return ctx_; }
  JXTransState* State() const { return st_; }
  std::int32_t FieldCount() const { return static_cast<std::int32_t>(handles_.size()); }
  CJXXField* Handle(std::int32_t index);

 private:
  JXStatus TranslatorFailure(int line, JXStatus code);
  JXStatus MakeRecordIdPath();
  JXStatus BindHandles(JXTransState* st);
  JXStatus LoadRecordIdLists(bool exporting);
  JXStatus NextReplayed();
  JXStatus StoreValue(JXTransState* st, const std::string& text);
  JXStatus CommitWrite(std::int16_t action);
  void SaveRecordIdFile();

  std::int32_t callKind_;
  std::int32_t syncKind_ = kJxSyncPlain;
  std::int32_t recordKind_ = kJxRecordAdded;
  std::int32_t recordCount_ = 0;
  std::int32_t recordsRead_ = 0;
  std::int32_t replayed_ = 0;
  char idText_[kJxMaxRecordText + 2] = {};
  char nameText_[kJxMaxRecordText + 2] = {};
  char recordIdFile_[MAX_PATH] = {};
  std::int32_t replaying_ = 0;
  std::int32_t valueDelivered_ = 0;
  std::int32_t sinceValid_ = 0;
  std::int32_t recordIdFileWanted_ = 0;
  std::int32_t synchronising_ = 0;
  std::int32_t startTime_ = 0;
  std::int32_t since_ = 0;
  HMODULE module_ = nullptr;
  std::vector<CJXXField> handles_;
  CJXXlate* translator_ = nullptr;
  JXEnvContext* ctx_;
  JXTransState* st_;
  std::unique_ptr<StateList> newList_;
  std::unique_ptr<StateList> oldList_;
  CJXField* startTimeField_ = nullptr;
  CJXField* markerField_ = nullptr;
  CJXField* subtypeField_ = nullptr;
  std::int32_t startTimePresent_ = 0;
  std::int32_t markerPresent_ = 0;
  std::int32_t eventSubType_ = 0;
  std::int32_t sessionValue_ = 0;
};

extern "C" {
// Called by the export and import drivers in phase 600: makes the driver, its state and the data
// source and installs the callbacks.
JXStatus __stdcall JXXCreateSdkTranslator(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkOpen(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkClose(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkReadRecord(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkWriteRecord(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkPutRecord(JXEnvContext* ctx, void** handle);
JXStatus __stdcall JXXSdkWriteFannedRecord(JXEnvContext* ctx, void** handle);
}
