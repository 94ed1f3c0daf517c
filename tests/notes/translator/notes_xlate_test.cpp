// The Notes translator's record operations: records written, read back, changed and deleted,
// with the items that the commit composes, in slow and fast exports.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "base/bounded_text.h"
#include "notes/notes_map_table.h"
#include "notes/notes_xlate.h"
#include "notes/session/notes_status.h"
#include "notes_session_fixture.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/translator/sdk_glue.h"
#include "support/notes_translator_call.h"

CJXXlate* CreateTranslator(CJXXSdkData* owner, std::int32_t, std::int32_t, std::int32_t) {
  return tess::notes::CreateNotesTranslator(owner);
}
const JXCreateFunction JXTranslatorCreate = JXXCreateSdkTranslator;

namespace tess::test {
namespace {

struct Call : NotesTranslatorCall {
  Call(std::int16_t callKind, std::int16_t category) : NotesTranslatorCall(testDir(), callKind, category) {
    EXPECT_EQ(openResult, kJxOk);
    EXPECT_STREQ(lineBreak, "\n");
  }
};
using Field = NotesField;

// The engine's type letter of the fields these tests read.
char typeOf(std::string_view name) {
  for (const auto& [field, type] : {std::pair{"CalendarDate", 'D'},
                                    {"CalendarDateTime", 'T'},
                                    {"EndDate", 'D'},
                                    {"EndDateTime", 'T'},
                                    {"DueDateTime", 'D'},
                                    {"StartDateTime", 'D'},
                                    {"DUESTATE", 'B'},
                                    {"Importance", 'N'},
                                    {"$Alarm", 'B'}})
    if (name == field) return type;
  return 'A';
}

class NotesTranslator : public NotesPluginSession {
 protected:
  void SetUp() override {
    NotesPluginSession::SetUp();
    std::filesystem::create_directories(testDir() / "data");
    database("Names", "", R"(, "forms": [{"name": "Person", "alias": "Person"}])");
    database("mail\\jsmith", "", "", "0000A1B200000789");
    database("Journal", "");
    beginSession();
  }

  void beginSession() {
    notes::EndNotesSession();
    Call session(kJxCallKindBeginSession, 0);
    void* value = nullptr;
    ASSERT_EQ(session.xlate->BeginSession(&value), kJxOk);
    ASSERT_NE(value, nullptr);
  }

  // Writes one record: each pair is a field name and its value; returns the new record's id.
  std::string add(std::int16_t category, std::initializer_list<std::pair<const char*, const char*>> values) {
    return write(category, kJxWriteAdd, "", values);
  }

  // Writes one record (added, or changed by its id) as the glue does: each field through its
  // special handler when it has one, else through the ordinary put. Returns the record's id.
  std::string write(std::int16_t category, std::int16_t action, const std::string& id,
                    std::initializer_list<std::pair<const char*, const char*>> values) {
    Call call(kJxCallKindImport, category);
    EXPECT_EQ(call.xlate->BeginImport(), kJxOk);
    char unique[kJxIdTextSize] = {}, record[kJxIdTextSize] = {};
    copyText(unique, id);
    EXPECT_EQ(call.xlate->PrepareWrite(action, unique, record), kJxOk);
    for (const auto& [name, value] : values) {
      Field field(name, typeOf(name));
      const JXXHandlerEntry* entry = handlerOf(name);
      const JXStatus put = entry && entry->put ? (call.xlate.get()->*entry->put)(&field.handle, value)
                                               : call.xlate->PutFieldValue(&field.handle, value);
      EXPECT_EQ(put, kJxOk) << name;
    }
    EXPECT_EQ(call.xlate->CommitWrite(action, unique, record), kJxOk);
    std::int32_t stamp = 0;
    EXPECT_EQ(call.xlate->EndImport(kJxOk, &stamp), kJxOk);
    return unique;
  }

  static const JXXHandlerEntry* handlerOf(std::string_view name) {
    for (const JXXHandlerEntry* entry = notes::kNotesMapTable; entry->name; ++entry)
      if (name == entry->name) return entry;
    return nullptr;
  }

  void remove(std::int16_t category, const std::string& id) {
    Call call(kJxCallKindImport, category);
    ASSERT_EQ(call.xlate->BeginImport(), kJxOk);
    ASSERT_EQ(call.xlate->RemoveRecord(id.c_str(), ""), kJxOk);
    std::int32_t stamp = 0;
    call.xlate->EndImport(kJxOk, &stamp);
  }

  // The records of a category: id, kind and the values of the named fields.
  struct Read {
    std::string id;
    std::int32_t kind;
    std::map<std::string, std::string> values;
  };
  std::vector<Read> exportAll(std::int16_t category, std::initializer_list<const char*> names,
                              std::int32_t since = 0, std::int32_t* syncKind = nullptr) {
    Call call(kJxCallKindExport, category);
    std::int32_t count = 0, kind = since ? kJxSyncChanges : kJxSyncFull;
    EXPECT_EQ(call.xlate->BeginExport(&count, &kind, since), kJxOk);
    if (syncKind) *syncKind = kind;
    std::vector<Read> records;
    for (int guard = 0; guard < 100; ++guard) {
      Read record;
      std::string name;
      const JXStatus status = call.xlate->ReadNextRecord(&record.kind, record.id, name);
      if (status == kJxEndOfFile) break;
      EXPECT_EQ(status, kJxOk);
      if (record.kind != kJxRecordDeleted)
        for (const char* field : names) {
          Field f(field, typeOf(field));
          const JXXHandlerEntry* entry = handlerOf(field);
          const JXStatus got = entry && entry->get
                                   ? (call.xlate.get()->*entry->get)(&f.handle, record.values[field])
                                   : call.xlate->GetFieldValue(&f.handle, record.values[field]);
          EXPECT_EQ(got, kJxOk) << field;
        }
      records.push_back(record);
    }
    EXPECT_EQ(call.xlate->EndExport(kJxOk), kJxOk);
    return records;
  }

  std::string itemOf(const char* database, const std::string& id, const char* item, char letter = 'A') {
    notes::C_LotusNotes_Access access;
    EXPECT_EQ(access.openDatabase(database, nullptr), kJxOk);
    EXPECT_EQ(access.FindRecord(id.c_str()), kJxOk);
    if (!access.HasItem(item)) return "<none>";
    const char* text = nullptr;
    access.GetField(item, &text, letter, 0);
    return text;
  }
};

TEST_F(NotesTranslator, AContactIsWrittenComposedReadBackChangedAndDeleted) {
  const std::string id = add(notes::kCategoryAddress, {{"LastName", "Doe"},
                                                       {"FirstName", "Jane"},
                                                       {"OfficeStreetAddress", "1 High Street"},
                                                       {"OfficeState", "Kent"},
                                                       {"OfficePhoneNumber", "+44 20 7946 0000"}});
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(itemOf("Names", id, "FullName"), "Jane Doe");
  EXPECT_EQ(itemOf("Names", id, "BusinessAddress"), "1 High Street\nKent");  // no city: a line apart
  EXPECT_EQ(itemOf("Names", id, "Form"), "Person");
  EXPECT_EQ(itemOf("Names", id, "PhoneLabel_1"), "Office Phone");

  auto records = exportAll(notes::kCategoryAddress, {"LastName", "FirstName", "OfficePhoneNumber"});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id, id);
  EXPECT_EQ(records[0].values["LastName"], "Doe");
  EXPECT_EQ(records[0].values["OfficePhoneNumber"], "+44 20 7946 0000");

  {
    Call call(kJxCallKindImport, notes::kCategoryAddress);
    ASSERT_EQ(call.xlate->BeginImport(), kJxOk);
    char unique[kJxIdTextSize] = {}, record[kJxIdTextSize] = {};
    copyText(unique, id);
    ASSERT_EQ(call.xlate->PrepareWrite(kJxWriteChange, unique, record), kJxOk);
    Field last("LastName");
    ASSERT_EQ(call.xlate->PutFieldValue(&last.handle, "Smith"), kJxOk);
    ASSERT_EQ(call.xlate->CommitWrite(kJxWriteChange, unique, record), kJxOk);
    std::int32_t stamp = 0;
    call.xlate->EndImport(kJxOk, &stamp);
  }
  EXPECT_EQ(itemOf("Names", id, "FullName"), "Jane Smith");

  {
    Call call(kJxCallKindImport, notes::kCategoryAddress);
    ASSERT_EQ(call.xlate->BeginImport(), kJxOk);
    ASSERT_EQ(call.xlate->RemoveRecord(id.c_str(), ""), kJxOk);
    std::int32_t stamp = 0;
    call.xlate->EndImport(kJxOk, &stamp);
  }
  EXPECT_TRUE(exportAll(notes::kCategoryAddress, {"LastName"}).empty());
  // A fast export of the next session reports the deletion.
  beginSession();
  std::int32_t kind = -1;
  records = exportAll(notes::kCategoryAddress, {}, 983440800, &kind);
  EXPECT_EQ(kind, kJxSyncChanges);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, kJxRecordDeleted);
}

TEST_F(NotesTranslator, CalendarEntriesTakeTheirTypeFromTheirStart) {
  const auto entry = [this](const char* time) {
    Call call(kJxCallKindImport, notes::kCategoryCalendar);
    EXPECT_EQ(call.xlate->BeginImport(), kJxOk);
    char unique[kJxIdTextSize] = {}, record[kJxIdTextSize] = {};
    EXPECT_EQ(call.xlate->PrepareWrite(kJxWriteAdd, unique, record), kJxOk);
    Field subject("Subject"), date("CalendarDate", 'D'), start("CalendarDateTime", 'T'),
        end("EndDateTime", 'T'), type("AppointmentType"), alarm("$Alarm", 'B');
    call.xlate->PutFieldValue(&subject.handle, "Review");
    call.xlate->putCalendarDate(&date.handle, "20010314");
    call.xlate->putCalendarDateTime(&start.handle, time);
    call.xlate->putEndDateTime(&end.handle, "");
    call.xlate->putAppointmentType(&type.handle, "");
    call.xlate->putAlarm(&alarm.handle, "0");
    EXPECT_EQ(call.xlate->CommitWrite(kJxWriteAdd, unique, record), kJxOk);
    std::int32_t stamp = 0;
    call.xlate->EndImport(kJxOk, &stamp);
    return std::string(unique);
  };
  const std::string timed = entry("0930");
  EXPECT_EQ(itemOf("mail\\jsmith", timed, "AppointmentType"), "0");
  EXPECT_EQ(itemOf("mail\\jsmith", timed, "CalendarDateTime", 'T'), "0930");
  EXPECT_EQ(itemOf("mail\\jsmith", timed, "StartDateTime", 'D'), "20010314");
  EXPECT_EQ(itemOf("mail\\jsmith", timed, "Form"), "Appointment");
  EXPECT_EQ(itemOf("mail\\jsmith", timed, "$Alarm"), "<none>");

  const std::string allDay = entry("");
  EXPECT_EQ(itemOf("mail\\jsmith", allDay, "AppointmentType"), "2");
  const char* text = nullptr;
  notes::C_LotusNotes_Access access;
  access.openDatabase(nullptr, nullptr);
  access.FindRecord(allDay.c_str());
  access.GetField("EndDateTime", &text, 'T', 1);
  EXPECT_STREQ(text, "235901");

  const auto records = exportAll(notes::kCategoryCalendar, {"Subject", "CalendarDate"});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].values.at("Subject"), "Review");
  EXPECT_EQ(records[0].values.at("CalendarDate"), "20010314");
}

TEST_F(NotesTranslator, EachCategoryIsWrittenReadBackChangedAndDeletedInSlowAndFastExports) {
  using Values = std::map<std::string, std::string>;
  const struct {
    std::int16_t category;
    std::initializer_list<std::pair<const char*, const char*>> written;
    Values read;
  } cases[] = {
      {notes::kCategoryAddress,
       {{"LastName", "Doe"}, {"FirstName", "Jane"}, {"MailAddress", "jane@example.org"}},
       {{"LastName", "Doe"}, {"FirstName", "Jane"}, {"MailAddress", "jane@example.org"}}},
      {notes::kCategoryCalendar,
       {{"Subject", "Review"},
        {"CalendarDate", "20010314"},
        {"CalendarDateTime", "0930"},
        {"EndDateTime", "1030"},
        {"AppointmentType", ""},
        {"Body", "Bring the figures\nand the plan"}},
       {{"Subject", "Review"},
        {"CalendarDate", "20010314"},
        {"CalendarDateTime", "0930"},
        {"EndDateTime", "1030"},
        {"Body", "Bring the figures\nand the plan"}}},
      {notes::kCategoryToDo,
       {{"Subject", "Call Bob"}, {"DueDateTime", "20010320"}, {"DUESTATE", "0"}, {"Importance", "1"}},
       {{"Subject", "Call Bob"}, {"DueDateTime", "20010320"}, {"DUESTATE", "0"}, {"Importance", "1"}}},
      {notes::kCategoryJournal,
       {{"Subject", "Day one"}, {"Body", "Rain"}},
       {{"Subject", "Day one"}, {"Body", "Rain"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    const char* key = c.category == notes::kCategoryAddress ? "LastName" : "Subject";
    const std::string id = add(c.category, c.written);
    std::vector<const char*> names;
    for (const auto& [name, value] : c.read) names.push_back(name.c_str());
    const auto readAll = [&](std::int32_t since = 0) {
      Call call(kJxCallKindExport, c.category);
      std::int32_t count = 0, kind = since ? kJxSyncChanges : kJxSyncFull;
      EXPECT_EQ(call.xlate->BeginExport(&count, &kind, since), kJxOk);
      std::vector<Read> records;
      std::string unused;
      for (Read record; call.xlate->ReadNextRecord(&record.kind, record.id, unused) == kJxOk; record = {}) {
        for (const char* name : names) {
          Field f(name, typeOf(name));
          const JXXHandlerEntry* entry = handlerOf(name);
          std::string& text = record.values[name];
          if (record.kind != kJxRecordDeleted)
            entry && entry->get ? (call.xlate.get()->*entry->get)(&f.handle, text)
                                : call.xlate->GetFieldValue(&f.handle, text);
          if (text.empty()) record.values.erase(name);
        }
        records.push_back(record);
      }
      call.xlate->EndExport(kJxOk);
      return records;
    };
    auto records = readAll();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, id);
    EXPECT_EQ(records[0].values, c.read);

    write(c.category, kJxWriteChange, id, {{key, "Changed"}});
    records = readAll();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].values[key], "Changed");

    beginSession();  // the next session: its exports may be fast ones
    write(c.category, kJxWriteChange, id, {{key, "Again"}});
    // A fast export also reports the deletion stubs of the other kinds of note in the database.
    const auto ours = [&](std::int32_t since) {
      std::vector<Read> found;
      for (const Read& record : readAll(since))
        if (record.id == id) found.push_back(record);
      return found;
    };
    records = ours(983440800);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kJxRecordChanged);
    EXPECT_EQ(records[0].values[key], "Again");

    remove(c.category, id);
    EXPECT_TRUE(readAll().empty());
    records = ours(983440800);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kJxRecordDeleted);
    beginSession();
  }
}

TEST_F(NotesTranslator, UpdateFieldsHandsTheLabelsBackUnchanged) {
  Call call(kJxCallKindUpdateFields, notes::kCategoryAddress);
  JXFieldDesc descs[2] = {};
  copyText(descs[0].label, "AB");
  copyText(descs[1].label, "X");
  CJXXList input, output;
  ASSERT_EQ(input.Attach(descs, 2), kJxOk);
  ASSERT_EQ(call.xlate->UpdateFields(&input, &output), kJxOk);
  ASSERT_EQ(output.GetCount(), 2);
  EXPECT_STREQ(output.GetAt(0)->GetText(), "AB");
  EXPECT_STREQ(output.GetAt(1)->GetText(), "X");
}

TEST_F(NotesTranslator, PrepareWriteOfALocatedRecordWritesNothing) {
  Call call(kJxCallKindImport, notes::kCategoryJournal);
  ASSERT_EQ(call.xlate->BeginImport(), kJxOk);
  char unique[kJxIdTextSize] = {}, record[kJxIdTextSize] = {};
  EXPECT_EQ(call.xlate->PrepareWrite(kJxWriteLocated, unique, record), kJxFlagNoWrite);
}

}  // namespace
}  // namespace tess::test
