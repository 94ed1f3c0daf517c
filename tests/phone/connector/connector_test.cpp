// The phone connector through COM: the manager and connector from the built FWNXlator.dll,
// the engine's services from the stand-in, and a recording data access object under FWNApi's
// class ID.
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <algorithm>

#include "base/calendar.h"
#include "com_fixture.h"
#include "contracts/kx9utils.h"
#include "fake_data_api.h"
#include "idl/connector.h"
#include "idl/data_api.h"
#include "standins/engine/services/engine_objects.h"
#include "support/message_boxes.h"

namespace tess::test {
namespace {

using Microsoft::WRL::ComPtr;

// The severity bit is clear, so this is a success code: FAILED would not notice the end of the
// records, and tests have to compare the whole value.
constexpr HRESULT kEndOfRecords = 0x00040FA6;
// Record types as GetConnector and the data object's StartUp take them. The unscoped int enum
// converts to their int parameters without casts.
enum : int { kAppointments = 0, kContacts = 3, kToDos = 4 };

class Connector : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    // The state lives as long as the process, so calls and answers of an earlier test would
    // otherwise show up here. start does not clear it, which lets a test set its answers first.
    fakeDataApi() = FakeDataApiState{};
    factory_ = com::make<FakeDataApiFactory>();
    // When the connector asks COM for the data object's class, this registration gives it the
    // fake.
    dataClass_.emplace(CLSID_FWNXlatorDataApi, factory_);
    managerClass_.emplace("FWNXlator.dll", CLSID_ConnectorManager);
    ASSERT_TRUE(managerClass_->ok());
    ASSERT_EQ(CoCreateInstance(CLSID_ConnectorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IConnectorManager,
                               reinterpret_cast<void**>(manager_.GetAddressOf())),
              S_OK);
    // Attach takes over the reference that make returns without adding another, so the ComPtr's
    // release is the matching one.
    services_.Attach(com::make<engine::ConnectorServices>());
    // This text is expected back as the first argument of the data object's StartUp.
    services_->command = "phone";
  }
  // Interface pointers go first, then the class registrations, and the factory's own reference
  // last, after dataClass_, which was built from it. GoogleTest also runs this when an ASSERT in
  // SetUp fails; by then factory_ is set, and resetting an empty pointer or optional does nothing.
  void TearDown() override {
    connector_.Reset();
    manager_.Reset();
    services_.Reset();
    managerClass_.reset();
    dataClass_.reset();
    factory_->Release();
    ComTest::TearDown();
  }

  // A connector initialised for the record type.
  void start(int recordType) {
    services_->setRecordType(recordType);
    // ASSERT macros return from the function they stand in, so this helper has to return void.
    ASSERT_EQ(manager_->GetConnector(IID_IConnector, recordType, 0, connector_.GetAddressOf()), S_OK);
    unsigned char* lineTerm = nullptr;
    ASSERT_EQ(connector_->Initialize(services_.Get(), &lineTerm), S_OK);
    ASSERT_STREQ(reinterpret_cast<char*>(lineTerm), "\r\n");
  }

  // Passes one field to the connector as the engine would, and returns the result for the test to
  // check. The const_cast is there because WriteField takes a non-const pointer.
  HRESULT write(const char* label, const char* value) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(label));
    return connector_->WriteField(field.Get(), const_cast<char*>(value));
  }

  // The replacement CleanseField hands back, or "(kept)".
  std::string cleanse(const char* label, const char* value) {
    ComPtr<engine::Field> field;
    field.Attach(com::make<engine::Field>(label));
    unsigned char* replaced = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a result. A null
    // replacement means the value stays as it is, while an empty string is a real answer that
    // empties the field; the two must stay distinct.
    EXPECT_EQ(connector_->CleanseField(field.Get(), const_cast<char*>(value), &replaced), S_OK);
    return replaced ? reinterpret_cast<char*>(replaced) : "(kept)";
  }

  // The engine codes of all reported errors in the order of reporting, so comparing with a
  // one-element vector also proves that nothing else was reported.
  std::vector<int> reportedCodes() const {
    std::vector<int> codes;
    for (const auto& e : services_->reporter().errors) codes.push_back(e.engineCode);
    return codes;
  }

  // A raw pointer that owns one reference, given back by the Release in TearDown.
  FakeDataApiFactory* factory_ = nullptr;
  // Optional, so that SetUp decides when the class is registered and a test can withdraw it early
  // by resetting.
  std::optional<RegisteredClass> dataClass_;
  std::optional<RegisteredClass> managerClass_;
  ComPtr<IConnectorManager> manager_;
  ComPtr<engine::ConnectorServices> services_;
  ComPtr<IConnector> connector_;
};

TEST_F(Connector, OneConnectorServesEverySection) {
  ComPtr<IConnector> a, b, c;
  ASSERT_EQ(manager_->GetConnector(IID_IConnector, 0, 0, a.GetAddressOf()), S_OK);
  ASSERT_EQ(manager_->GetConnector(IID_IConnector, 3, 0, b.GetAddressOf()), S_OK);
  ASSERT_EQ(manager_->GetConnector(IID_IConnector, 4, 0, c.GetAddressOf()), S_OK);
  // The record types 0, 3 and 4 all lead to the same interface pointer, so state kept in the
  // connector is shared between sections.
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(b.Get(), c.Get());
  ComPtr<IQueryFields> fields, fromConnector;
  ASSERT_EQ(manager_->GetQueryFields(IID_IQueryFields, 3, 0, fields.GetAddressOf()), S_OK);
  // Asking the connector itself for IQueryFields gives the pointer the manager handed out, so both
  // interfaces belong to one object.
  ASSERT_EQ(a.As(&fromConnector), S_OK);
  EXPECT_EQ(fields.Get(), fromConnector.Get());
  // Starts as a non-null dummy, so the null found below proves that the manager wrote the result.
  // Having no folders is a success with a null pointer, not an error.
  IQueryFolders* folders = reinterpret_cast<IQueryFolders*>(1);
  EXPECT_EQ(manager_->GetQueryFolders(IID_IQueryFolders, 3, 0, &folders), S_OK);
  EXPECT_EQ(folders, nullptr);
}

TEST_F(Connector, InitializeStartsANewDataObjectForTheRecordType) {
  start(kToDos);
  EXPECT_TRUE(fakeDataApi().called("StartUp(phone,utility,4)"));
  EXPECT_EQ(services_->connectorLevel, 4);
  // Without an import there is no new stamp, so both closing calls carry 0.
  connector_->Cleanup();
  EXPECT_TRUE(fakeDataApi().called("SyncEndSynchro(0)"));
  EXPECT_TRUE(fakeDataApi().called("ShutDown(0)"));
  connector_->Cleanup();  // safe to repeat, and ends nothing twice
  EXPECT_EQ(fakeDataApi().count("ShutDown"), 1);
}

TEST_F(Connector, AMissingDataServerIsShownAndReported) {
  // With the class withdrawn, the connector cannot create its data object. start is not used here
  // because it asserts that Initialize succeeds.
  dataClass_.reset();
  services_->setRecordType(kContacts);
  ASSERT_EQ(manager_->GetConnector(IID_IConnector, 3, 0, connector_.GetAddressOf()), S_OK);
  clearSeenMessageBoxes();
  unsigned char* lineTerm = nullptr;
  EXPECT_TRUE(FAILED(connector_->Initialize(services_.Get(), &lineTerm)));
  const auto boxes = seenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "FWNApi.dll failed to load");
  EXPECT_EQ(reportedCodes(), std::vector<int>{4107});
}

TEST_F(Connector, ExportsRecordsUntilTheEnd) {
  // Two statuses serve two reads, and the third read finds the end. recordCount is answered
  // separately, so the two have to be kept in step by hand.
  fakeDataApi().statuses = {1, 2};
  fakeDataApi().recordCount = 2;
  fakeDataApi().syncMode = 3;
  start(kContacts);
  long count = 0;
  int mode = 0;
  // The 1000 passed here is expected to arrive in SetSyncMode, and the fake's count and mode to
  // come back through the pointers.
  ASSERT_EQ(connector_->BeginExport(&count, &mode, 1000), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(mode, 3);
  EXPECT_TRUE(fakeDataApi().called("SetRecordType(3,0)"));
  EXPECT_TRUE(fakeDataApi().called("SetSyncMode(1000)"));
  // The argument is 0 for an export; the import tests expect 1.
  EXPECT_TRUE(fakeDataApi().called("SyncBeginSynchro(0)"));

  int status = -1;
  unsigned char* unique = nullptr;
  unsigned char* id = nullptr;
  ASSERT_EQ(connector_->BeginReadRecord(&status, &unique, &id), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_STREQ(reinterpret_cast<char*>(id), "31");
  // A comparison of pointers, not text: both ids refer to the same buffer.
  EXPECT_EQ(unique, id);
  ASSERT_EQ(connector_->BeginReadRecord(&status, &unique, &id), S_OK);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(connector_->BeginReadRecord(&status, &unique, &id), kEndOfRecords);
  EXPECT_TRUE(services_->reporter().errors.empty());

  // The order matters because the call log only grows: the absence of Abort has to be checked
  // before the call with -1 causes it.
  EXPECT_EQ(connector_->EndExport(0), S_OK);
  EXPECT_FALSE(fakeDataApi().called("Abort()"));
  EXPECT_EQ(connector_->EndExport(-1), S_OK);
  EXPECT_TRUE(fakeDataApi().called("Abort()"));
}

TEST_F(Connector, AFailedReadIsReported) {
  fakeDataApi().statuses = {1};
  // Only the id lookup fails; the status before it is still read normally. The low 16 bits of this
  // code, 0x0FB2, are 4018, the code expected in the report below.
  fakeDataApi().results["GetRecordID"] = static_cast<HRESULT>(0x80040FB2);
  start(kContacts);
  int status = 0;
  unsigned char* unique = nullptr;
  unsigned char* id = nullptr;
  EXPECT_EQ(connector_->BeginReadRecord(&status, &unique, &id), static_cast<HRESULT>(0x80040FB2));
  EXPECT_EQ(reportedCodes(), std::vector<int>{4018});
}

TEST_F(Connector, AReplacedRecordIsWrittenWholeAndTheOldOneDeletedAfter) {
  start(kContacts);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  EXPECT_TRUE(fakeDataApi().called("SyncBeginSynchro(1)"));
  // Kind 0 with an existing id replaces the record. Kind 4 in a later test updates it in place,
  // and kind 3 with empty ids makes a new one.
  ASSERT_EQ(connector_->BeginWriteRecord(0, const_cast<char*>("312"), const_cast<char*>("312")), S_OK);
  ASSERT_EQ(write("0", "Smith"), S_OK);  // unchanged in the engine, written all the same
  // Goes in with the old id and comes back with the new one, which is the fake's default newId,
  // 377. The size is passed along as the limit for that write.
  unsigned char unique[256] = "312";
  unsigned char record[] = "312";
  ASSERT_EQ(connector_->EndWriteRecord(0, sizeof unique, unique, record), S_OK);
  const auto& calls = fakeDataApi().calls;
  // The positions in the log are compared below, since called() would only tell that both calls
  // happened. Adding first means that a failed add leaves the old record in place.
  const auto add = std::find(calls.begin(), calls.end(), "AddRecord()");
  const auto del = std::find(calls.begin(), calls.end(), "DeleteRecord(312)");
  ASSERT_NE(add, calls.end());
  ASSERT_NE(del, calls.end());
  EXPECT_LT(add, del);
  EXPECT_TRUE(fakeDataApi().called("PutField(0=Smith)"));
  EXPECT_STREQ(reinterpret_cast<char*>(unique), "377");
}

TEST_F(Connector, AFailedAddKeepsTheOldRecord) {
  start(kContacts);
  // Set after start; the fake looks its results up at each call, so this still takes effect.
  fakeDataApi().results["AddRecord"] = static_cast<HRESULT>(0x80040FB3);
  ASSERT_EQ(connector_->BeginWriteRecord(0, const_cast<char*>("312"), const_cast<char*>("312")), S_OK);
  unsigned char unique[256] = "312";
  unsigned char record[] = "312";
  EXPECT_EQ(connector_->EndWriteRecord(0, sizeof unique, unique, record), static_cast<HRESULT>(0x80040FB3));
  EXPECT_EQ(fakeDataApi().count("DeleteRecord"), 0);
  // The id buffer keeps the old value, so the caller goes on naming the record that still exists.
  EXPECT_STREQ(reinterpret_cast<char*>(unique), "312");
}

TEST_F(Connector, AnUpdateWritesOnlyWhatTheEngineChanged) {
  start(kContacts);
  // Only label 1 counts as changed. The write of label 0 below still returns S_OK but never
  // reaches PutField.
  services_->changedLabels = {"1"};
  ASSERT_EQ(connector_->BeginWriteRecord(4, const_cast<char*>("35"), const_cast<char*>("35")), S_OK);
  EXPECT_TRUE(fakeDataApi().called("FindRecord(35)"));
  ASSERT_EQ(write("0", "Smith"), S_OK);
  ASSERT_EQ(write("1", "Ann"), S_OK);
  unsigned char unique[16] = "35";
  ASSERT_EQ(connector_->EndWriteRecord(4, sizeof unique, unique, unique), S_OK);
  EXPECT_EQ(fakeDataApi().putFields, (std::vector<std::pair<std::string, std::string>>{{"1", "Ann"}}));
  EXPECT_TRUE(fakeDataApi().called("PutRecord()"));
}

TEST_F(Connector, ANewToDoWithAnEmptyAlarmTimeGetsItsAlarmFlagFirst) {
  start(kToDos);
  ASSERT_EQ(connector_->BeginWriteRecord(3, const_cast<char*>(""), const_cast<char*>("")), S_OK);
  ASSERT_EQ(write("0", "20240320"), S_OK);
  ASSERT_EQ(write("4", ""), S_OK);
  const auto& puts = fakeDataApi().putFields;
  // Two writes give three puts: the connector inserts field 2 with the value 1 before it passes on
  // the empty field 4.
  ASSERT_EQ(puts.size(), 3u);
  EXPECT_EQ(puts[1], (std::pair<std::string, std::string>{"2", "1"}));
  EXPECT_EQ(puts[2].first, "4");
}

TEST_F(Connector, EndImportReportsAFailureToWriteThePhone) {
  start(kContacts);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  // As an HRESULT, 1 is S_FALSE and passes SUCCEEDED, yet EndImport has to turn it into a failure.
  // A plain FAILED test on the data object's answer would miss it.
  fakeDataApi().results["SyncEndSynchro"] = 1;
  long stamp = 5000;
  EXPECT_TRUE(FAILED(connector_->EndImport(0, &stamp)));
  // No new stamp is kept, so the next run compares everything again.
  EXPECT_TRUE(fakeDataApi().called("ShutDown(0)"));
  EXPECT_FALSE(fakeDataApi().called("ShutDown(5000)"));
  EXPECT_FALSE(services_->reporter().errors.empty());
}

TEST_F(Connector, EndImportClosesTheSynchronisationWithTheNewStamp) {
  start(kContacts);
  ASSERT_EQ(connector_->BeginImport(), S_OK);
  long stamp = 5000;
  EXPECT_EQ(connector_->EndImport(0, &stamp), S_OK);
  EXPECT_TRUE(fakeDataApi().called("SyncEndSynchro(5000)"));
  EXPECT_TRUE(fakeDataApi().called("ShutDown(5000)"));
  // EndImport has already shut the data object down, so this Cleanup must not do it again with a
  // stamp of 0.
  connector_->Cleanup();
  EXPECT_EQ(fakeDataApi().count("ShutDown"), 1);
}

TEST_F(Connector, CanPutOnlyRepeatsThePhoneStores) {
  start(kAppointments);
  // Builds a fresh Repeat for each case, so no setting carries over, lets the case fill it in and
  // returns the connector's answer.
  const auto canPut = [&](auto setUp) {
    ComPtr<engine::Repeat> repeat;
    repeat.Attach(com::make<engine::Repeat>());
    setUp(*repeat.Get());
    // Neither 0 nor 1, so an answer that was never written shows up as a mismatch.
    char answer = 9;
    EXPECT_EQ(connector_->CanPutRepeat(repeat.Get(), &answer), S_OK);
    return answer;
  };
  // Every month has a 28th but not a 30th. Monthly repeats starting on these two days are told
  // apart below.
  const long the30th = *dayNumber(Date{2024, 1, 30});
  const long the28th = *dayNumber(Date{2024, 1, 28});
  EXPECT_EQ(canPut([](engine::Repeat& r) { r.type = 1; }), 1);
  EXPECT_EQ(canPut([](engine::Repeat& r) {
              r.type = 1;
              r.exclusions = {40000};
            }),
            0);
  EXPECT_EQ(canPut([&](engine::Repeat& r) {
              r.type = 3;
              r.startDate = the30th;
            }),
            0);
  EXPECT_EQ(canPut([&](engine::Repeat& r) {
              r.type = 3;
              r.startDate = the28th;
            }),
            1);
  EXPECT_EQ(canPut([](engine::Repeat& r) {
              r.type = 12;
              // Two weekdays are set; one weekday would be accepted.
              r.dayPattern = {0, 1, 0, 1, 0, 0, 0};
            }),
            0);
  EXPECT_EQ(canPut([](engine::Repeat& r) {
              r.type = 1;
              // Above the limit of 255 that the tests of canPutRepeat pin down.
              r.frequency = 300;
            }),
            0);
}

TEST_F(Connector, ARepeatWarningReachesTheEngine) {
  start(kAppointments);
  ComPtr<engine::Repeat> repeat;
  repeat.Attach(com::make<engine::Repeat>());
  // The fake writes its text into the message buffer of GetRepeatInfo and still succeeds. The
  // connector passes the text on as a message, and GetRepeat returns S_OK.
  EXPECT_EQ(connector_->GetRepeat(repeat.Get()), S_OK);
  EXPECT_TRUE(fakeDataApi().called("GetRepeatInfo(repeat)"));
  EXPECT_EQ(services_->reporter().messages, std::vector<std::string>{"warning text"});
}

TEST_F(Connector, CleansesAppointmentTimesAndAlarms) {
  start(kAppointments);
  services_->section = kAppointments;
  // Each Begin starts a record with nothing remembered. Within a record the fields are given in
  // label order, because later answers depend on earlier values.
  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  EXPECT_EQ(cleanse("0", "20240305"), "(kept)");
  // With both times empty the appointment covers the whole day, 0000 to 2359. In the next record a
  // start time is given, and the empty end time is kept.
  EXPECT_EQ(cleanse("1", ""), "0000");
  EXPECT_EQ(cleanse("2", ""), "2359");
  EXPECT_EQ(connector_->EndCleanseRecord(), S_OK);

  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  EXPECT_EQ(cleanse("0", "20240305"), "(kept)");
  EXPECT_EQ(cleanse("1", "1000"), "(kept)");
  EXPECT_EQ(cleanse("2", ""), "(kept)");
  EXPECT_EQ(cleanse("3", "1"), "(kept)");
  EXPECT_EQ(cleanse("4", "20240305"), "(kept)");
  EXPECT_EQ(cleanse("5", "0953"), "0950");  // a lead of 7 minutes snaps to 10
  // The leading plus and the digits remain; spaces, brackets, the hyphen and the letter p are
  // dropped.
  EXPECT_EQ(cleanse("10", "+1 (555) 010-99 p1"), "+1555010991");
  // Text of 200 characters is cut to the first 150.
  EXPECT_EQ(cleanse("6", std::string(200, 'n').c_str()), std::string(150, 'n'));
  EXPECT_EQ(connector_->EndCleanseRecord(), S_OK);

  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  EXPECT_EQ(cleanse("3", "0"), "(kept)");
  EXPECT_EQ(cleanse("4", "20240305"), "");  // no alarm: its date and time are emptied
  EXPECT_EQ(cleanse("5", "0900"), "");
}

TEST_F(Connector, CleansesToDoPriorityCategoryAndAlarmDate) {
  start(kToDos);
  services_->section = kToDos;
  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  EXPECT_EQ(cleanse("0", "20240320"), "(kept)");
  // The alarm lies ten days before the date in field 0, the 20th, and is moved to two days before
  // it, the 18th.
  EXPECT_EQ(cleanse("3", "20240310"), "20240318");
  EXPECT_EQ(cleanse("8", ""), "2");
  // Only the first of several categories is kept, and the data object is asked about that one, not
  // about the whole list.
  EXPECT_EQ(cleanse("7", "Work, Home"), "Work");
  EXPECT_TRUE(fakeDataApi().called("cleanseField(11,Work)"));
}

TEST_F(Connector, TheDataObjectMayDropACategory) {
  start(kContacts);
  services_->section = kContacts;
  // The flag tells the connector that the data object has a replacement. Since that is empty, the
  // category is emptied rather than kept.
  fakeDataApi().cleansedFlag = 1;
  fakeDataApi().cleansedValue = "";
  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  EXPECT_EQ(cleanse("5", "Sixteenth"), "");
}

TEST_F(Connector, ToDoAlarmsAreOffForNotes) {
  // Written before start, so the value is in place whenever the connector reads it.
  RegHKCU_SetStringValue(kConnectionKey, "OtherApplication", "Lotus Notes 5.0");
  start(kToDos);
  services_->section = kToDos;
  ASSERT_EQ(connector_->BeginCleanseRecord(), S_OK);
  // The alarm flag is turned off although the engine sent 1, and the alarm date and time are then
  // emptied as for any record without an alarm.
  EXPECT_EQ(cleanse("2", "1"), "0");
  EXPECT_EQ(cleanse("3", "20240310"), "");
  EXPECT_EQ(cleanse("4", "0900"), "");
}

TEST_F(Connector, UpdateFieldsShowsAMissingConnectionComponent) {
  ComPtr<IQueryFields> fields;
  ASSERT_EQ(manager_->GetQueryFields(IID_IQueryFields, 3, 0, fields.GetAddressOf()), S_OK);
  ComPtr<engine::QueryFieldsServices> fieldServices;
  fieldServices.Attach(com::make<engine::QueryFieldsServices>());
  ASSERT_EQ(fields->Initialize(fieldServices.Get()), S_OK);
  clearSeenMessageBoxes();
  // The missing component is only shown to the user; the call itself still succeeds, unlike
  // Initialize without a data server.
  EXPECT_EQ(fields->UpdateFields(nullptr, nullptr), S_OK);
  const auto boxes = seenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "FWNXlatorConnect.dll failed to load");
}

}  // namespace
}  // namespace tess::test
