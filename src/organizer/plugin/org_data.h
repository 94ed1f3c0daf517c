// COrgFile: the Organizer plug-in's data source. It gives the transfer driver's slots their
// Organizer meaning by handing each on to the Organizer file object, and moves values between
// the driver's state and the file object's texts.
#pragma once

#include "organizer/file/org_file.h"
#include "sdk/transfer/cjx_data.h"
#include "sdk/transfer/cjx_field.h"

namespace tess::organizer {

class COrgFile : public CJXData {
 public:
  // Buffer sizes of the driver's state for Organizer values.
  static constexpr std::int32_t kInstanceCap = 100;
  static constexpr std::int32_t kScratchSize = 1024;
  static constexpr std::int32_t kValueSize = 2048;
  static constexpr std::int32_t kValueLimit = 32768;
  static constexpr std::int32_t kValueStep = 2048;
  static constexpr std::int32_t kConversionSize = 2048;

  explicit COrgFile(JXEnvContext* ctx);
  ~COrgFile() override;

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
  JXStatus SetRecordID(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus GetUniqueID(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  JXStatus SetUniqueID(JXEnvContext* ctx, JXTransState* st, CJXField* fld) override;
  const char* ExportCoded(const char* text, char* conv) override;
  const char* ImportCoded(const char* text, char* conv) override;
  JXStatus AdjustOutgoingField(JXEnvContext* ctx, JXTransState* st, CJXField* fld, char** value,
                               std::int32_t* length, std::int32_t size) override;
  // Picks one of the file's sections; nothing in the system asks for it.
  virtual JXStatus ChooseSection(JXEnvContext* ctx, JXTransState* st);
  virtual JXStatus AdjustIncomingField(JXEnvContext* ctx, JXTransState* st, CJXField* fld, char* value,
                                       std::int32_t* length, std::int32_t size);

  OrgFile& file() { return file_; }

 private:
  OrgFile file_;
};

}  // namespace tess::organizer
