// CJXData: the application data source that the transfer driver reads records from and writes
// records to. An application translator derives from it. The virtual operations are a contract
// between the SDK and the translators and keep their slot order; the destructor follows them.
#pragma once

#include <cstdint>

#include "contracts/jx_context.h"
#include "contracts/jx_status.h"
#include "sdk/transfer/trans_state.h"

class CJXField;

// Open modes.
inline constexpr int kJxOpenForReading = 1;
inline constexpr int kJxOpenForWriting = 2;

class CJXData {
 public:
  CJXData() = default;
  CJXData(const CJXData&) = delete;
  CJXData& operator=(const CJXData&) = delete;

  virtual JXStatus Open(JXEnvContext* ctx, JXTransState* st, int mode) = 0;  // 0
  virtual JXStatus Close(JXEnvContext* ctx, JXTransState* st) = 0;           // 1
  virtual JXStatus Init(JXEnvContext* ctx, JXTransState* st);                // 2
  virtual JXStatus PrepareFile(JXEnvContext* ctx, JXTransState* st) = 0;     // 3
  // Sets st->nRecords.
  virtual JXStatus CountRecords(JXEnvContext* ctx, JXTransState* st) = 0;  // 4
  // 4006 at the end, 4241 at the end of a record group.
  virtual JXStatus ReadNextRecord(JXEnvContext* ctx, JXTransState* st) = 0;  // 5
  virtual JXStatus EndRead(JXEnvContext* ctx, JXTransState* st) = 0;         // 6
  virtual JXStatus BeginWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action,
                              std::int32_t index) = 0;  // 7
  virtual JXStatus EndWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action,
                            std::int32_t index) = 0;                       // 8
  virtual JXStatus DeleteRecord(JXEnvContext* ctx, JXTransState* st) = 0;  // 9
  // The value into st->pValue and st->cbValueLen.
  virtual JXStatus GetField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) = 0;  // 10
  virtual JXStatus PutField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) = 0;  // 11
  // 0 when the application stores the current repeat rule itself, 4081 when it is fanned out.
  virtual JXStatus CanStoreRepeat(JXEnvContext* ctx, JXTransState* st);                 // 12
  virtual JXStatus PutRepeat(JXEnvContext* ctx, JXTransState* st, CJXField* fld);       // 13
  virtual JXStatus GetRepeat(JXEnvContext* ctx, JXTransState* st, CJXField* fld);       // 14
  virtual JXStatus GetAppData(JXEnvContext* ctx, JXTransState* st, CJXField* fld);      // 15
  virtual JXStatus PutAppData(JXEnvContext* ctx, JXTransState* st, CJXField* fld);      // 16
  virtual JXStatus GetRecordID(JXEnvContext* ctx, JXTransState* st, CJXField* fld);     // 17
  virtual JXStatus SetRecordID(JXEnvContext* ctx, JXTransState* st, CJXField* fld);     // 18
  virtual JXStatus GetUniqueID(JXEnvContext* ctx, JXTransState* st, CJXField* fld);     // 19
  virtual JXStatus SetUniqueID(JXEnvContext* ctx, JXTransState* st, CJXField* fld);     // 20
  virtual JXStatus GetDelta(JXEnvContext* ctx, JXTransState* st, CJXField* fld);        // 21
  virtual JXStatus RecordAccepted(JXEnvContext* ctx, JXTransState* st);                 // 22
  virtual JXStatus GetCustomField(JXEnvContext* ctx, JXTransState* st, CJXField* fld);  // 23
  virtual JXStatus PutCustomField(JXEnvContext* ctx, JXTransState* st, CJXField* fld);  // 24
  // Conversions return the converted text (the text itself, `conv` or a buffer of their own);
  // null is a failure. `conv` is null when the data source asks for no conversion buffer.
  virtual const char* ExportDate(const char* text, char* conv);           // 25
  virtual const char* ExportTime(const char* text, char* conv);           // 26
  virtual const char* ExportBoolean(const char* text, char* conv);        // 27
  virtual const char* ExportCoded(const char* text, char* conv);          // 28
  virtual const char* ExportTypeP(const char* text, char* conv);          // 29
  virtual const char* ImportDate(const char* text, char* conv);           // 30
  virtual const char* ImportTime(const char* text, char* conv);           // 31
  virtual const char* ImportBoolean(const char* text, char* conv);        // 32
  virtual const char* ImportCoded(const char* text, char* conv);          // 33
  virtual const char* ImportTypeP(const char* text, char* conv);          // 34
  virtual JXStatus BeforePutRecord(JXEnvContext* ctx, JXTransState* st);  // 35
  virtual JXStatus AfterPutRecord(JXEnvContext* ctx, JXTransState* st);   // 36
  // May point *value at another text and change *length; `size` is the value buffer's size.
  virtual JXStatus AdjustOutgoingField(JXEnvContext* ctx, JXTransState* st, CJXField* fld, char** value,
                                       std::int32_t* length, std::int32_t size);  // 37
  virtual JXStatus BeginRecordGroup(JXEnvContext* ctx, JXTransState* st);         // 38
  virtual JXStatus EndRecordGroup(JXEnvContext* ctx, JXTransState* st);           // 39
  virtual std::int32_t GetGroupCount();                                           // 40

  virtual ~CJXData();

  // The most single occurrences into which one repeating record is fanned out on an import.
  std::int32_t instanceCap = 50;
  std::int32_t scratchSize = 0;       // bytes of the scratch buffer the driver allocates; 0 none
  std::int32_t valueSize = 0;         // initial size of the value buffer
  std::int32_t valueLimit = 0;        // largest size the value buffer grows to
  std::int32_t valueStep = 0;         // its growth step
  std::int32_t convSize = 0;          // conversion buffer; 0 none
  std::uint8_t listedFieldsOnly = 1;  // fields the engine does not list are left alone
  std::uint8_t readInReconcile8 = 0;  // read the application also with reconcile value 8

 protected:
  // The empty value: 0 with an empty text in the state's value buffer.
  static JXStatus EmptyValue(JXTransState* st);
};
