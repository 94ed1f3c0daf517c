// The phone's data: contacts, to-dos and appointments with their change marks, the category
// lists, the open record sessions and their pending transactions, the memory and record limits
// and the switches that make the phone full, busy, aborting or ringing with alarms. Portable.
//
// Kept in a JSON file that is replaced whole when a record session or the synchronisation ends
// and after the rarer changes. Between those points each committed, deleted or synchronised
// record is appended to a journal beside the store before the phone acknowledges it, so that
// what the phone acknowledged survives the end of the process at any moment; loading replays
// the journal over the store, and the next whole write takes it in and removes it.
//
// Every operation answers with the phone's reply code (PhoneReply). The same model serves the
// link's wire side (phone_apdu.h) and the direct emulator library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace phone {

enum PhoneReply : std::uint8_t {
  kReplyOk = 0,
  kReplyFailed = 1,
  kReplyAborted = 2,
  kReplyBusy = 16,
  kReplyFull = 44,
  kReplyRecordLimit = 52,
};

// The object classes that hold records, and the section codes that the synchronisation uses.
enum RecordClass : std::uint8_t { kAppointments = 25, kToDos = 26, kContacts = 27 };
std::optional<RecordClass> classOfSectionCode(int sectionCode);  // 0, 2, 1

// Change marks: 0 new or changed since the last synchronisation, 1 deleted, 2 synchronised.
enum ChangeMark : std::uint8_t { kMarkChanged = 0, kMarkDeleted = 1, kMarkSynced = 2 };

// One field value as the wire carries it: which value form is present, and its content.
struct FieldValue {
  enum Kind : std::uint8_t { kByte, kNumber16, kNumber32, kBoolean, kDate, kTime, kText, kBytes };
  Kind kind = kByte;
  std::optional<std::uint8_t> dataType;
  std::uint32_t number = 0;  // byte, numbers, boolean; a date or time packed low byte first
  std::string data;          // text or byte string
  bool operator==(const FieldValue&) const = default;
};

struct Record {
  std::map<std::uint8_t, FieldValue> fields;
  ChangeMark mark = kMarkChanged;
};

struct Section {
  std::map<std::uint32_t, Record> records;
  std::map<std::uint8_t, std::string> categories;  // contacts and to-dos only
  std::uint32_t stamp = 0;                         // of the last completed synchronisation
};

// A record being written in an open record session, applied by its commit.
struct Transaction {
  std::optional<std::uint32_t> recordId;                     // nothing: a new record
  std::map<std::uint8_t, std::optional<FieldValue>> fields;  // nothing: the field is removed
};

struct Switches {
  bool full = false;   // every commit answers memory full
  bool busy = false;   // opening a record session answers busy
  bool abort = false;  // the next action is answered with "Sync Aborted"
  int alarms = 0;      // alarm signals sent before the next reply
};

struct MemoryInfo {
  std::uint32_t used = 0, wasted = 0, avail = 0;
};

struct ChangeEntry {
  std::uint32_t recordId;
  std::uint8_t status;
};

inline constexpr int kMaxCategories = 15;
inline constexpr std::uint8_t kContactListId = 150;
inline constexpr std::uint8_t kToDoListId = 155;

class PhoneModel {
 public:
  // Loads the store, or starts an empty phone when the file does not exist yet. A damaged
  // store is not overwritten: the model then refuses every change (see damaged()).
  explicit PhoneModel(std::filesystem::path storeFile);

  bool damaged() const { return damaged_; }
  Switches& switches() { return switches_; }
  void setMemorySize(std::uint32_t bytes);
  void setRecordLimit(std::uint32_t records);
  void setIds(std::uint32_t dbId, std::uint32_t userId);
  std::uint32_t dbId() const { return dbId_; }
  std::uint32_t userId() const { return userId_; }
  const Section& section(RecordClass cls) const;

  // The synchronisation session.
  PhoneReply openSync(std::uint32_t dbId);
  // The mode is given back (`*modeOut`) when it was asked for: 1 fast when the stamp matches the
  // last one of the section, else 0 slow.
  PhoneReply beginSynchro(int sectionCode, bool import, std::optional<std::uint8_t> mode,
                          std::optional<std::uint32_t> stamp, std::optional<std::uint8_t>* modeOut);
  PhoneReply endSynchro(int sectionCode, std::uint32_t stamp);
  PhoneReply closeSync(std::optional<std::uint32_t> userId);
  PhoneReply abortSync();

  // Record sessions of one class; a reset erases every record of the class.
  PhoneReply openSession(RecordClass cls, bool synchro, bool reset, std::uint8_t* sessionId);
  PhoneReply closeSession(std::uint8_t sessionId);
  std::optional<RecordClass> classOfSession(std::uint8_t sessionId) const;

  // Writing: fields of a new record (no ID) or of an existing one, then commit or cancel. A
  // field without a value is removed.
  PhoneReply putField(std::uint8_t sessionId, std::optional<std::uint32_t> recordId, std::uint8_t fieldId,
                      std::optional<FieldValue> value);
  PhoneReply commit(std::uint8_t sessionId, std::uint32_t* recordId, bool* compactionRequired);
  PhoneReply cancel(std::uint8_t sessionId);
  PhoneReply deleteRecord(std::uint8_t sessionId, std::uint32_t recordId, bool* compactionRequired);
  PhoneReply setSynced(std::uint8_t sessionId, std::uint32_t recordId);
  // A delete made on the handset: the record is gone for the phone's user and stays listed as
  // deleted until a synchronisation has taken the change.
  PhoneReply deleteOnHandset(RecordClass cls, std::uint32_t recordId);
  PhoneReply compact(std::uint8_t sessionId);
  MemoryInfo memory() const;

  // Reading.
  PhoneReply changes(std::uint8_t sessionId, std::vector<ChangeEntry>* out) const;
  PhoneReply allIds(std::uint8_t sessionId, std::vector<std::uint32_t>* out) const;
  PhoneReply fieldsPresent(std::uint8_t sessionId, std::uint32_t recordId,
                           std::vector<std::uint8_t>* out) const;
  PhoneReply fieldValue(std::uint8_t sessionId, std::uint32_t recordId, std::uint8_t fieldId,
                        FieldValue* out) const;

  // Category lists of contacts and to-dos, by list ID; the result is a list result code.
  std::optional<RecordClass> classOfList(std::uint8_t listId) const;
  PhoneReply listIds(RecordClass cls, std::vector<std::uint8_t>* out) const;
  PhoneReply listName(RecordClass cls, std::uint8_t itemId, std::string* out) const;
  // Creates (no item ID) or renames an entry; the new or renamed entry's ID comes back.
  PhoneReply modifyList(RecordClass cls, std::optional<std::uint8_t> itemId, const std::string& name,
                        std::uint8_t* itemIdOut);

 private:
  Section& mutableSection(RecordClass cls);
  const Record* findRecord(std::uint8_t sessionId, std::uint32_t recordId) const;
  std::uint32_t recordBytes(const Record& record) const;
  std::uint32_t recordCount() const;
  void countUsed();                                       // the memory that the records take, counted afresh
  bool save();                                            // the whole store; empties the journal
  bool journal(RecordClass cls, std::uint32_t recordId);  // the record's state as it now is
  void load();
  void loadStore();
  bool replayJournal();  // true when its last line was cut short

  std::filesystem::path file_;
  std::filesystem::path journal_;
  bool damaged_ = false;
  std::uint32_t dbId_ = 0, userId_ = 0;
  std::uint32_t nextRecordId_ = 1;
  std::uint32_t memorySize_ = 64 * 1024;
  std::uint32_t recordLimit_ = 1000;
  std::uint32_t wasted_ = 0;
  std::uint32_t used_ = 0;  // kept up to date by every change of a record
  Switches switches_;
  std::map<RecordClass, Section> sections_;
  std::map<std::uint8_t, RecordClass> sessions_;
  std::map<std::uint8_t, Transaction> transactions_;
  bool syncOpen_ = false;
};

}  // namespace phone
