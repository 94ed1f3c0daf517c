// CFWNXlatorDataApi: the phone data access object. The connector makes one per Initialize and
// drives one phone section through it: the synchronisation session and its mode, the change
// list, the records with their fields and categories, and the repeat fields of appointments.
//
// The first phone error shows one message and leaves the object aborted; from then on every
// record call fails. Files: ".\ReadRecId.tmp" holds the IDs of the last export, little-endian
// int32s without a header, so that the import's end can mark them synchronised.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wrl/client.h>

#include "base/com_server.h"
#include "contracts/link_api.h"
#include "idl/data_api.h"
#include "idl/engine_private.h"
#include "phone/data/link_binding.h"
#include "phone/data/record_image.h"

namespace tess::phone_data {

enum SyncMode : int { kSlow = 0, kFast = 1, kReSync = 3 };

// Internal failures, each turned into the method's result where it arises.
enum DataError : int {
  kErrStartUp = 900,
  kErrNoReporter = 901,
  kErrRecordType = 902,
  kErrNoMemory = 905,
  kErrReadRecords = 906,
  kErrDelete = 907,
  kErrUpdate = 908,
  kErrCategories = 909,
  kErrCreate = 910,
};

struct Category {
  std::uint8_t id = 0;
  std::string name;  // at most 60 characters
  bool inPhone = false;
};

class DataApi final : public com::ComObject<IFWNXlatorDataApi> {
 public:
  DataApi();
  ~DataApi() override;

  HRESULT STDMETHODCALLTYPE StartUp(LPSTR command, IUtility* utility, int sectionType) override;
  HRESULT STDMETHODCALLTYPE ShutDown(unsigned long syncDate) override;
  HRESULT STDMETHODCALLTYPE SetRecordType(int recordType, unsigned char* section, char update) override;
  HRESULT STDMETHODCALLTYPE SetSyncMode(unsigned long syncDate, int* syncMode) override;
  HRESULT STDMETHODCALLTYPE SetFilters(LPSTR, LPSTR, LPSTR, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetRecordCount(long* records) override;
  HRESULT STDMETHODCALLTYPE GetNextRecord(int* status) override;
  HRESULT STDMETHODCALLTYPE GetRecordID(LPSTR* recordId) override;
  HRESULT STDMETHODCALLTYPE FindRecord(LPSTR recordId) override;
  HRESULT STDMETHODCALLTYPE DeleteRecord(LPSTR recordId) override;
  HRESULT STDMETHODCALLTYPE CreateRecord() override;
  HRESULT STDMETHODCALLTYPE AddRecord(LPSTR* recordId) override;
  HRESULT STDMETHODCALLTYPE PutRecord() override;
  HRESULT STDMETHODCALLTYPE CommitRecord(LPSTR recordId) override;
  HRESULT STDMETHODCALLTYPE GetField(LPSTR label, LPSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetRepeatInfo(IRepeat** repeat, LPSTR messageLog) override;
  HRESULT STDMETHODCALLTYPE PutRepeatInfo(IRepeat* repeat) override;
  HRESULT STDMETHODCALLTYPE PutField(LPSTR label, LPSTR value) override;
  HRESULT STDMETHODCALLTYPE SyncBeginSynchro(long import, int* syncMode) override;
  HRESULT STDMETHODCALLTYPE SyncEndSynchro(long newTimeStamp) override;
  HRESULT STDMETHODCALLTYPE Abort() override;
  HRESULT STDMETHODCALLTYPE cleanseField(int row, LPSTR value, LPSTR cleansedValue, LPSTR cleansed) override;

 private:
  // Session and synchronisation (data_api_session.cpp).
  // True, with its log line, once the object is aborted. The refused call then returns a failed
  // HRESULT of its kind (read, write or general), never 1 or the end-of-records code, which the
  // engine would take for a success or for a section that has no more records.
  bool refuseAborted(const char* method) const;
  HRESULT reportError(int line, int engineCode, HRESULT error);
  void showErrorDialog(int linkResult);
  HRESULT abortSync(bool endSynchro);
  int readChangeData();
  bool importFlagOf(int section) const;
  void markExportedSynced();

  // Records, fields and categories (data_api_records.cpp).
  int readRecords();
  void applyReadRules(RecordImage& image) const;
  int applyWriteRules(RecordImage& image);
  int sendFields(RecordImage& image, bool update, bool* anyWritable);
  int writeNewRecord(RecordImage& image);
  int updateRecords();
  int deleteRecords();
  int compactMemory();
  int commitWithRecovery(int attempt, RecordImage& image, bool update, bool* retry);
  int readLists();
  int readList(int section);
  std::vector<Category>* categoriesOf(int section);
  int categoryIdFor(int section, const std::string& name, std::uint8_t* id);
  void writeRecordIdFile() const;

  // State, in the order the object keeps it.
  int recordType_ = 0;
  int syncMode_ = kFast;
  long recordCount_ = 0;
  unsigned long syncDate_ = 0;
  Microsoft::WRL::ComPtr<IErrorReport> reporter_;
  std::uint8_t session_ = 0;
  int section_ = 0;
  bool import_ = false;
  int index_ = -1;
  bool recordsRead_ = false;
  bool beginDone_ = false;
  bool syncOpen_ = false;
  bool toDoAlarmsOff_ = false;
  bool emulator_ = false;
  bool aborted_ = false;
  bool messageShown_ = false;
  bool updating_ = false;
  bool newRecord_ = false;
  std::vector<RecordImage> read_;
  std::vector<LinkChangeEntry> changes_;
  RecordImage current_;
  std::vector<RecordImage> pendingUpdates_;
  std::vector<std::int32_t> pendingDeletes_;
  std::vector<std::int32_t> writtenIds_;
  bool contactListRead_ = false;
  bool toDoListRead_ = false;
  std::vector<Category> contactCategories_;
  std::vector<Category> toDoCategories_;
  std::string strings_;  // what the last call returned
  std::string addedId_;  // AddRecord's, until the next AddRecord
  LinkLibrary link_;
};

}  // namespace tess::phone_data
