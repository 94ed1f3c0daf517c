// Whole phone-side runs: the engine's calls on the connector of FWNXlator.dll, which drives
// FWNApi.dll over the emulator KX9DBAccess.dll and the phone model's store. Afterwards the
// phone must hold exactly what the engine wrote.
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/calendar.h"
#include "com_fixture.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "idl/connector.h"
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
constexpr int kContacts = 3;
constexpr std::uint32_t kDbId = 815;

class Synchronisation : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    store_ = useEmulatedPhone();
    data_.emplace("FWNApi.dll", CLSID_FWNXlatorDataApi);
    manager_.emplace("FWNXlator.dll", CLSID_ConnectorManager);
    connect_.emplace("FWNXlatorConnect.dll", phone::kConnectClass);
    ASSERT_TRUE(data_->ok() && manager_->ok() && connect_->ok());
    ASSERT_EQ(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                               reinterpret_cast<void**>(connectorManager_.GetAddressOf())),
              S_OK);
    ASSERT_EQ(connectorManager_->GetConnector(IID_IConnector, kContacts, 0, connector_.GetAddressOf()), S_OK);
    services_.Attach(com::make<engine::ConnectorServices>());
    services_->setRecordType(kContacts);
    services_->section = kContacts;
    clearSeenMessageBoxes();
  }
  void TearDown() override {
    connector_.Reset();
    connectorManager_.Reset();
    services_.Reset();
    ComTest::TearDown();
  }

  std::uint32_t seed(const std::map<std::uint8_t, phone::FieldValue>& fields) {
    return seedRecord(store_, kDbId, phone::kContacts, fields);
  }

  // The connection check, as the engine asks for it, stores the phone's identifiers.
  void logIn() {
    ComPtr<IQueryFields> fields;
    ASSERT_EQ(connectorManager_->GetQueryFields(IID_IQueryFields, kContacts, 0, fields.GetAddressOf()), S_OK);
    ComPtr<engine::QueryFieldsServices> fieldServices;
    fieldServices.Attach(com::make<engine::QueryFieldsServices>());
    ASSERT_EQ(fields->Initialize(fieldServices.Get()), S_OK);
    ASSERT_EQ(fields->UpdateFields(nullptr, nullptr), S_OK);
  }

  HRESULT write(const char* label, const char* value) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(label));
    return connector_->WriteField(field.Get(), const_cast<char*>(value));
  }

  std::string read(const char* label) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(label));
    unsigned char* value = nullptr;
    EXPECT_EQ(connector_->ReadField(field.Get(), &value), S_OK);
    return value ? reinterpret_cast<char*>(value) : "(null)";
  }

  // Every record of the export, by identifier, with its last name.
  std::map<std::string, std::string> exportAll(long stamp, int* mode) {
    long count = 0;
    EXPECT_EQ(connector_->BeginExport(&count, mode, stamp), S_OK);
    std::map<std::string, std::string> names;
    for (;;) {
      int status = 0;
      unsigned char* unique = nullptr;
      unsigned char* id = nullptr;
      const HRESULT hr = connector_->BeginReadRecord(&status, &unique, &id);
      if (hr == kEndOfRecords) break;
      EXPECT_EQ(hr, S_OK);
      if (hr != S_OK) break;
      const std::string recordId = reinterpret_cast<char*>(id);  // valid until the next call
      names[recordId] = read("0");
      connector_->EndReadRecord();
    }
    EXPECT_EQ(static_cast<long>(names.size()), count);
    return names;
  }

  std::string store_;
  std::optional<RegisteredClass> data_, manager_, connect_;
  ComPtr<IConnectorManager> connectorManager_;
  ComPtr<IConnector> connector_;
  ComPtr<engine::ConnectorServices> services_;
};

TEST_F(Synchronisation, ExportsThenImportsContactsAndMarksThemSynchronised) {
  const auto ann = seed({{0, phoneText("Smith")}, {1, phoneText("Ann")}});
  const auto bob = seed({{0, phoneText("Jones")}, {1, phoneText("Bob")}});
  const auto cid = seed({{0, phoneText("Brown")}, {1, phoneText("Cid")}});
  logIn();
  char dbId[21] = {};
  ASSERT_TRUE(RegHKCU_GetStringValue(kConnectionKey, "DBID", dbId, sizeof dbId));
  EXPECT_STREQ(dbId, "815");

  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  int mode = -1;
  const auto names = exportAll(0, &mode);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(names.at("3" + std::to_string(ann)), "Smith");
  EXPECT_EQ(names.at("3" + std::to_string(bob)), "Jones");
  ASSERT_EQ(connector_->EndExport(0), S_OK);

  ASSERT_EQ(connector_->BeginImport(), S_OK);
  // A new contact.
  unsigned char newId[256] = {};
  ASSERT_EQ(connector_->BeginWriteRecord(phone::JXSDK_ADD_REC, reinterpret_cast<char*>(newId),
                                         reinterpret_cast<char*>(newId)),
            S_OK);
  ASSERT_EQ(write("0", "Doe"), S_OK);
  ASSERT_EQ(write("12", "+4455"), S_OK);
  ASSERT_EQ(connector_->EndWriteRecord(phone::JXSDK_ADD_REC, sizeof newId, newId, newId), S_OK);
  // Bob's first name changed in the other application.
  std::string bobId = "3" + std::to_string(bob);
  services_->changedLabels = {"1"};
  ASSERT_EQ(connector_->BeginWriteRecord(phone::JXSDK_UPDATE_REC, bobId.data(), bobId.data()), S_OK);
  ASSERT_EQ(write("0", "Jones"), S_OK);
  ASSERT_EQ(write("1", "Robert"), S_OK);
  unsigned char bobBuffer[256] = {};
  std::memcpy(bobBuffer, bobId.c_str(), bobId.size());
  ASSERT_EQ(connector_->EndWriteRecord(phone::JXSDK_UPDATE_REC, sizeof bobBuffer, bobBuffer, bobBuffer),
            S_OK);
  // Cid was deleted there.
  std::string cidId = "3" + std::to_string(cid);
  ASSERT_EQ(connector_->DeleteRecord(cidId.data(), cidId.data()), S_OK);
  long stamp = 7000;
  ASSERT_EQ(connector_->EndImport(0, &stamp), S_OK);
  ASSERT_EQ(connector_->Cleanup(), S_OK);
  EXPECT_TRUE(seenMessageBoxes().empty());

  phone::PhoneModel phone(store_);
  const auto& records = phone.section(phone::kContacts).records;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.count(cid), 0u);
  EXPECT_EQ(records.at(bob).fields.at(1).data, "Robert");
  EXPECT_EQ(records.at(ann).mark, phone::kMarkSynced);
  const std::string added = reinterpret_cast<char*>(newId);
  const auto addedId = static_cast<std::uint32_t>(std::stoul(added.substr(1)));
  EXPECT_EQ(records.at(addedId).fields.at(0).data, "Doe");
  DWORD last = 0;
  RegHKCU_GetDwordValue(kConnectionKey, "LastSyncTimeStamp", &last);
  EXPECT_EQ(last, 7000u);
}

TEST_F(Synchronisation, AReplacedRecordGetsANewIdentifierAndTheOldOneGoes) {
  const auto ann = seed({{0, phoneText("Smith")}, {1, phoneText("Ann")}, {4, phoneText("note")}});
  logIn();
  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  unsigned char id[256] = {};
  const std::string old = "3" + std::to_string(ann);
  std::memcpy(id, old.c_str(), old.size());
  ASSERT_EQ(connector_->BeginWriteRecord(phone::JXSDK_REPLACE_REC, reinterpret_cast<char*>(id),
                                         reinterpret_cast<char*>(id)),
            S_OK);
  ASSERT_EQ(write("0", "Smith"), S_OK);
  ASSERT_EQ(write("1", "Anne"), S_OK);
  unsigned char record[256] = {};
  std::memcpy(record, old.c_str(), old.size());
  ASSERT_EQ(connector_->EndWriteRecord(phone::JXSDK_REPLACE_REC, sizeof id, id, record), S_OK);
  long stamp = 100;
  ASSERT_EQ(connector_->EndImport(0, &stamp), S_OK);

  const std::string replaced = reinterpret_cast<char*>(id);
  EXPECT_NE(replaced, old);
  phone::PhoneModel phone(store_);
  const auto& records = phone.section(phone::kContacts).records;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.count(ann), 0u);
  const auto& fields = records.begin()->second.fields;
  EXPECT_EQ(fields.at(0).data, "Smith");
  EXPECT_EQ(fields.at(1).data, "Anne");
}

TEST_F(Synchronisation, AFastSyncReadsOnlyWhatChangedSince) {
  seed({{0, phoneText("Smith")}});
  logIn();
  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  int mode = -1;
  EXPECT_EQ(exportAll(0, &mode).size(), 1u);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  long stamp = 9000;
  ASSERT_EQ(connector_->EndImport(0, &stamp), S_OK);
  ASSERT_EQ(connector_->Cleanup(), S_OK);

  const auto later = seed({{0, phoneText("Later")}});
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  const auto names = exportAll(9000, &mode);
  EXPECT_EQ(mode, 1);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names.begin()->first, "3" + std::to_string(later));
  EXPECT_EQ(connector_->EndExport(-1), S_OK);  // the engine gives up: the run is aborted
  char userId[21] = {};
  RegHKCU_GetStringValue(kConnectionKey, "UserID", userId, sizeof userId);
  EXPECT_STREQ(userId, "0");
  EXPECT_FALSE(std::filesystem::exists(testDir() / "ReadRecId.tmp"));
}

TEST_F(Synchronisation, AFastExportGivesDeletionsAndChangesWithTheirOwnFields) {
  const auto ann = seed({{0, phoneText("Smith")}, {1, phoneText("Ann")}});
  const auto bob = seed({{0, phoneText("Jones")}, {1, phoneText("Bob")}});
  logIn();
  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  int mode = -1;
  ASSERT_EQ(exportAll(0, &mode).size(), 2u);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  long stamp = 9000;
  ASSERT_EQ(connector_->EndImport(0, &stamp), S_OK);
  ASSERT_EQ(connector_->Cleanup(), S_OK);
  {
    // On the phone, Bob is renamed...
    phone::PhoneModel model(store_);
    model.openSync(kDbId);
    std::uint8_t session = 0;
    model.openSession(phone::kContacts, true, false, &session);
    model.putField(session, bob, 1, phoneText("Bobby"));
    std::uint32_t id = bob;
    bool compact = false;
    ASSERT_EQ(model.commit(session, &id, &compact), phone::kReplyOk);
    model.closeSession(session);
    model.closeSync(std::nullopt);
  }
  {
    // ... and the user deletes Ann there, which the phone keeps as a deletion mark.
    nlohmann::json root = nlohmann::json::parse(readFile(store_));
    for (auto& record : root["contacts"]["records"])
      if (record["id"] == ann) record["mark"] = phone::kMarkDeleted;
    writeFile(store_, root.dump());
  }
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  long count = 0;
  ASSERT_EQ(connector_->BeginExport(&count, &mode, 9000), S_OK);
  EXPECT_EQ(mode, 1);
  std::map<std::string, int> statuses;
  std::string bobName;
  for (;;) {
    int status = 0;
    unsigned char* unique = nullptr;
    unsigned char* id = nullptr;
    if (connector_->BeginReadRecord(&status, &unique, &id) != S_OK) break;
    const std::string recordId = reinterpret_cast<char*>(id);
    statuses[recordId] = status;
    if (status == phone::JXSDK_ADDED) bobName = read("1");
  }
  EXPECT_EQ(statuses, (std::map<std::string, int>{{"3" + std::to_string(ann), phone::JXSDK_DELETED},
                                                  {"3" + std::to_string(bob), phone::JXSDK_ADDED}}));
  EXPECT_EQ(bobName, "Bobby");
}

TEST_F(Synchronisation, AnImportedSectionIsResetAndExportsNothing) {
  seed({{0, phoneText("Smith")}});
  RegHKCU_SetDwordValue(kConnectionKey, "ImportFlag_Contacts", 1);
  logIn();
  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  int mode = -1;
  EXPECT_TRUE(exportAll(5000, &mode).empty());
  EXPECT_EQ(mode, 3);
}

TEST_F(Synchronisation, AnAppointmentKeepsItsWeeklyRepeatOnThePhone) {
  services_->setRecordType(0);
  services_->section = 0;
  logIn();
  unsigned char* lineTerm = nullptr;
  ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  unsigned char id[256] = {};
  ASSERT_EQ(connector_->BeginWriteRecord(phone::JXSDK_ADD_REC, reinterpret_cast<char*>(id),
                                         reinterpret_cast<char*>(id)),
            S_OK);
  ASSERT_EQ(write("0", "20240305"), S_OK);
  ASSERT_EQ(write("1", "0930"), S_OK);
  ASSERT_EQ(write("6", "Standup"), S_OK);
  ASSERT_EQ(write("11", "Room 4"), S_OK);
  ComPtr<engine::Repeat> repeat;
  repeat.Attach(com::make<engine::Repeat>());
  repeat->type = 12;
  repeat->dayPattern = {0, 0, 1, 0, 0, 0, 0};
  repeat->startDate = *dayNumber(Date{2024, 3, 5});
  repeat->endDate = -1;
  char canPut = 0;
  ASSERT_EQ(connector_->CanPutRepeat(repeat.Get(), &canPut), S_OK);
  EXPECT_EQ(canPut, 1);
  ASSERT_EQ(connector_->PutRepeat(repeat.Get()), S_OK);
  ASSERT_EQ(connector_->EndWriteRecord(phone::JXSDK_ADD_REC, sizeof id, id, id), S_OK);
  long stamp = 300;
  ASSERT_EQ(connector_->EndImport(0, &stamp), S_OK);

  phone::PhoneModel phone(store_);
  const auto& records = phone.section(phone::kAppointments).records;
  ASSERT_EQ(records.size(), 1u);
  const auto& fields = records.begin()->second.fields;
  EXPECT_EQ(fields.at(5).data, "Standup (Room 4)");  // the place joins the subject
  EXPECT_EQ(fields.at(7).number, 6u);                // weekly
  EXPECT_EQ(fields.at(10).number, 3u);               // on the third day
  EXPECT_EQ(fields.at(18).number, (2024u << 16) | (3u << 8) | 5u);
  EXPECT_EQ(fields.count(19), 0u);  // open-ended: a new record gets no stop date
}

}  // namespace
}  // namespace tess::test
