// The phone data access server through COM, over the phone emulator KX9DBAccess and the phone
// model's store: what the connector reads and writes must be what the phone then holds.
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../connector/com_fixture.h"
#include "contracts/kx9utils.h"
#include "idl/data_api.h"
#include "phone/phone_seed.h"
#include "phone_model.h"
#include "standins/engine/services/engine_objects.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr HRESULT kEndOfRecords = 0x00040FA6;
constexpr HRESULT kReadFailed = static_cast<HRESULT>(0x80040FB2);
constexpr HRESULT kWriteFailed = static_cast<HRESULT>(0x80040FB3);
constexpr int kContacts = 3, kToDos = 4, kAppointments = 0;
constexpr std::uint32_t kDbId = 4711;

class DataApi : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    store_ = useEmulatedPhone();
    RegHKCU_SetStringValue(kConnectionKey, "DBID", std::to_string(kDbId).c_str());
    dataClass_.emplace("FWNApi.dll", CLSID_FWNXlatorDataApi);
    ASSERT_TRUE(dataClass_->ok());
    reporter_.Attach(com::make<engine::Reporter>());
    utility_.Attach(com::make<engine::Utility>(reporter_.Get()));
    clearSeenMessageBoxes();
  }
  void TearDown() override {
    api_.Reset();
    utility_.Reset();
    reporter_.Reset();
    dataClass_.reset();
    ComTest::TearDown();
  }

  // Puts records on the phone before the server first touches it.
  std::uint32_t seed(phone::RecordClass cls, const std::map<std::uint8_t, phone::FieldValue>& fields) {
    return seedRecord(store_, kDbId, cls, fields);
  }

  void create() {
    ASSERT_EQ(CoCreateInstance(CLSID_FWNXlatorDataApi, nullptr, CLSCTX_INPROC_SERVER, IID_IFWNXlatorDataApi,
                               reinterpret_cast<void**>(api_.GetAddressOf())),
              S_OK);
  }

  void startExport(int recordType, unsigned long date, int expectedMode) {
    create();
    ASSERT_EQ(api_->StartUp(nullptr, utility_.Get(), recordType), S_OK);
    ASSERT_EQ(api_->SetRecordType(recordType, nullptr, 0), S_OK);
    int mode = -1;
    ASSERT_EQ(api_->SetSyncMode(date, &mode), S_OK);
    EXPECT_EQ(mode, expectedMode);
    ASSERT_EQ(api_->SyncBeginSynchro(0, &mode), S_OK);
  }

  void startImport(int recordType) {
    create();
    ASSERT_EQ(api_->StartUp(nullptr, utility_.Get(), recordType), S_OK);
    ASSERT_EQ(api_->SetRecordType(recordType, nullptr, 1), S_OK);
    ASSERT_EQ(api_->SyncBeginSynchro(1, nullptr), S_OK);
  }

  std::string field(const char* label) {
    char* value = nullptr;
    EXPECT_EQ(api_->GetField(const_cast<char*>(label), &value), S_OK) << label;
    return value ? value : "(null)";
  }

  HRESULT put(const char* label, const char* value) {
    return api_->PutField(const_cast<char*>(label), const_cast<char*>(value));
  }

  std::string store_;
  std::optional<RegisteredClass> dataClass_;
  ComPtr<engine::Reporter> reporter_;
  ComPtr<engine::Utility> utility_;
  ComPtr<IFWNXlatorDataApi> api_;
};

TEST_F(DataApi, ExportsEveryContactWithItsFieldsInASlowSync) {
  const auto ann =
      seed(phone::kContacts, {{0, phoneText("Smith")}, {1, phoneText("Ann")}, {12, phoneText("+4471234")}});
  const auto bob = seed(phone::kContacts, {{0, phoneText("Jones")}, {4, phoneText(std::string(150, 'n'))}});
  startExport(kContacts, 0, 0);
  long count = 0;
  ASSERT_EQ(api_->GetRecordCount(&count), S_OK);
  EXPECT_EQ(count, 2);

  int status = -1;
  char* id = nullptr;
  ASSERT_EQ(api_->GetNextRecord(&status), S_OK);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(api_->GetRecordID(&id), S_OK);
  EXPECT_EQ(std::string(id), "3" + std::to_string(ann));
  EXPECT_EQ(field("0"), "Smith");
  EXPECT_EQ(field("1"), "Ann");
  EXPECT_EQ(field("12"), "+4471234");
  EXPECT_EQ(field("2"), "");  // absent
  char* none = nullptr;
  EXPECT_EQ(api_->GetField(const_cast<char*>("99"), &none), E_FAIL);

  ASSERT_EQ(api_->GetNextRecord(&status), S_OK);
  ASSERT_EQ(api_->GetRecordID(&id), S_OK);
  EXPECT_EQ(std::string(id), "3" + std::to_string(bob));
  EXPECT_EQ(field("4"), std::string(150, 'n'));
  EXPECT_EQ(api_->GetNextRecord(&status), kEndOfRecords);

  // The exported IDs wait for the import's end in the record-id file.
  const std::string ids = readFile(testDir() / "ReadRecId.tmp");
  ASSERT_EQ(ids.size(), 8u);
  std::int32_t first = 0;
  std::memcpy(&first, ids.data(), 4);
  EXPECT_EQ(static_cast<std::uint32_t>(first), ann);
}

TEST_F(DataApi, ExportsMoreRecordsThanTheFirstListBufferHolds) {
  // One record made by the model, copied in its store under 1,600 numbers.
  seed(phone::kContacts, {{0, phoneText("Many")}});
  nlohmann::json root = nlohmann::json::parse(readFile(store_));
  auto& records = root["contacts"]["records"];
  const nlohmann::json first = records.at(0);
  records = nlohmann::json::array();
  constexpr int kRecords = 1600;
  for (int id = 1; id <= kRecords; ++id) {
    nlohmann::json copy = first;
    copy["id"] = id;
    records.push_back(copy);
  }
  root["nextRecordId"] = kRecords + 1;
  writeFile(store_, root.dump());

  startExport(kContacts, 0, 0);
  long count = 0;
  ASSERT_EQ(api_->GetRecordCount(&count), S_OK);
  EXPECT_EQ(count, kRecords);
  int status = 0;
  int read = 0;
  while (api_->GetNextRecord(&status) == S_OK) ++read;
  EXPECT_EQ(read, kRecords);
  EXPECT_EQ(readFile(testDir() / "ReadRecId.tmp").size(), 4u * kRecords);
}

TEST_F(DataApi, AnEmptyPhoneEndsAtOnce) {
  startExport(kToDos, 0, 0);
  int status = 0;
  EXPECT_EQ(api_->GetNextRecord(&status), kEndOfRecords);
  EXPECT_EQ(api_->GetNextRecord(&status), kEndOfRecords);
}

TEST_F(DataApi, ForcedResyncIsUsedOnceAndCleared) {
  RegHKCU_SetDwordValue(kConnectionKey, "Force Resync ToDos", 5);
  create();
  ASSERT_EQ(api_->StartUp(nullptr, utility_.Get(), kToDos), S_OK);
  ASSERT_EQ(api_->SetRecordType(kToDos, nullptr, 0), S_OK);
  int mode = -1;
  ASSERT_EQ(api_->SetSyncMode(1234, &mode), S_OK);
  EXPECT_EQ(mode, 3);
  DWORD flag = 9;
  RegHKCU_GetDwordValue(kConnectionKey, "Force Resync ToDos", &flag);
  EXPECT_EQ(flag, 0u);
  ASSERT_EQ(api_->SetSyncMode(1234, &mode), S_OK);
  EXPECT_EQ(mode, 1);
}

TEST_F(DataApi, ImportsANewContactAndKeepsTheStamp) {
  startImport(kContacts);
  ASSERT_EQ(api_->CreateRecord(), S_OK);
  ASSERT_EQ(put("0", "Doe"), S_OK);
  ASSERT_EQ(put("12", "+4499"), S_OK);
  ASSERT_EQ(put("5", "Work, "), S_OK);
  char* id = nullptr;
  ASSERT_EQ(api_->AddRecord(&id), S_OK);
  ASSERT_NE(id, nullptr);
  const std::string added = id;
  EXPECT_EQ(added[0], '3');
  ASSERT_EQ(api_->SyncEndSynchro(5000), S_OK);
  ASSERT_EQ(api_->ShutDown(5000), S_OK);
  DWORD stamp = 0;
  RegHKCU_GetDwordValue(kConnectionKey, "LastSyncTimeStamp", &stamp);
  EXPECT_EQ(stamp, 5000u);

  api_.Reset();
  phone::PhoneModel phone(store_);
  const auto& records = phone.section(phone::kContacts).records;
  ASSERT_EQ(records.size(), 1u);
  const auto& [recordId, record] = *records.begin();
  EXPECT_EQ("3" + std::to_string(recordId), added);
  EXPECT_EQ(record.fields.at(0).data, "Doe");
  EXPECT_EQ(record.fields.at(12).data, "+4499");
  // The category name lost its trailing comma and blank and was created on the phone.
  const auto& categories = phone.section(phone::kContacts).categories;
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories.begin()->second, "Work");
  EXPECT_EQ(record.fields.at(5).number, categories.begin()->first);
}

TEST_F(DataApi, AnAddWithNothingToWriteFails) {
  startImport(kContacts);
  ASSERT_EQ(api_->CreateRecord(), S_OK);
  char* id = nullptr;
  EXPECT_EQ(api_->AddRecord(&id), kWriteFailed);
}

TEST_F(DataApi, ADeleteThatThePhoneRefusesIsReported) {
  const auto kept = seed(phone::kContacts, {{0, phoneText("Doe")}});
  startImport(kContacts);
  std::string unknown = "3" + std::to_string(kept + 100);
  EXPECT_EQ(api_->DeleteRecord(unknown.data()), kWriteFailed);
  ASSERT_EQ(seenMessageBoxes().size(), 1u);
  // Aborted: the next delete reaches the phone no more, and says so.
  std::string known = "3" + std::to_string(kept);
  EXPECT_EQ(api_->DeleteRecord(known.data()), kWriteFailed);
  api_.Reset();
  EXPECT_EQ(phone::PhoneModel(store_).section(phone::kContacts).records.count(kept), 1u);
}

TEST_F(DataApi, ASixteenthCategoryIsDropped) {
  {
    phone::PhoneModel model(store_);
    for (int i = 0; i < 15; ++i) {
      std::uint8_t created = 0;
      model.modifyList(phone::kContacts, std::nullopt, "C" + std::to_string(i), &created);
    }
  }
  create();
  ASSERT_EQ(api_->StartUp(nullptr, utility_.Get(), kContacts), S_OK);
  ASSERT_EQ(api_->SetRecordType(kContacts, nullptr, 1), S_OK);
  char cleansed[64] = "unchanged";
  char flag = 0;
  constexpr int kCategoryNameRow = 9;
  ASSERT_EQ(api_->cleanseField(kCategoryNameRow, const_cast<char*>("C3"), cleansed, &flag), S_OK);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(api_->cleanseField(kCategoryNameRow, const_cast<char*>("Sixteenth"), cleansed, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(cleansed, "");
}

TEST_F(DataApi, ACommitThatStaysFullEndsTheRunWithOneMessage) {
  {
    phone::PhoneModel model(store_);
    model.switches().full = true;
    model.setMemorySize(64 * 1024);  // stores the switch
  }
  startImport(kContacts);
  ASSERT_EQ(api_->CreateRecord(), S_OK);
  ASSERT_EQ(put("0", "Doe"), S_OK);
  char* id = nullptr;
  EXPECT_EQ(api_->AddRecord(&id), kWriteFailed);
  const auto boxes = seenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Memory Full");
  // The object is aborted: reads and writes fail, and no second box appears.
  int status = 0;
  EXPECT_EQ(api_->GetNextRecord(&status), kReadFailed);
  EXPECT_EQ(put("0", "x"), kWriteFailed);
  EXPECT_EQ(api_->CreateRecord(), kWriteFailed);
  EXPECT_EQ(seenMessageBoxes().size(), 1u);
}

TEST_F(DataApi, StartUpWithoutADatabaseIdFailsAndShowsOneMessage) {
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kConnectionKey, "DBID");
  create();
  EXPECT_TRUE(FAILED(api_->StartUp(nullptr, utility_.Get(), kContacts)));
  ASSERT_EQ(seenMessageBoxes().size(), 1u);
  EXPECT_EQ(seenMessageBoxes()[0].caption, "Error during Sync");
  ASSERT_FALSE(reporter_->errors.empty());
  EXPECT_EQ(reporter_->errors[0].engineCode, 4107);
  EXPECT_EQ(reporter_->errors[0].hr, 900);
  int mode = 0;
  EXPECT_EQ(api_->SetSyncMode(0, &mode), kReadFailed);
}

TEST_F(DataApi, AWeeklyPhoneRepeatReachesTheEngine) {
  const std::uint32_t start = (2024u << 16) | (3u << 8) | 5u;
  seed(phone::kAppointments, {{0, phoneNumber(phone::FieldValue::kDate, start)},
                              {5, phoneText("Standup")},
                              {7, phoneNumber(phone::FieldValue::kByte, 6)},
                              {10, phoneNumber(phone::FieldValue::kByte, 3)},
                              {17, phoneNumber(phone::FieldValue::kByte, 1)},
                              {18, phoneNumber(phone::FieldValue::kDate, start)}});
  startExport(kAppointments, 0, 0);
  int status = 0;
  ASSERT_EQ(api_->GetNextRecord(&status), S_OK);
  ComPtr<engine::Repeat> repeat;
  repeat.Attach(com::make<engine::Repeat>());
  IRepeat* target = repeat.Get();
  char message[400] = {};
  ASSERT_EQ(api_->GetRepeatInfo(&target, message), S_OK);
  EXPECT_EQ(repeat->type, 12);
  EXPECT_EQ(repeat->dayPattern, (std::array<long, 7>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(repeat->endDate, -1);
  EXPECT_STREQ(message, "");
}

}  // namespace
}  // namespace tess::test
