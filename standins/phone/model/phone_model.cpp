// The phone's operations on its data.
#include "phone_model.h"

#include <algorithm>
#include <numeric>

namespace phone {

namespace {
// Keeps the phone's records in memory, answers each operation with a reply code and writes
// accepted changes to disk. A writer opens a session for one record class, collects fields with
// putField in a pending transaction, and commit merges them into the section; the readers see
// committed data only. The maps of sessions and transactions share the session ID as key, so
// nearly every record operation starts with classOfSession. used_ and wasted_ move with each
// change and together decide what still fits.
constexpr RecordClass kClasses[] = {kAppointments, kToDos, kContacts};
// What a record costs the phone's memory besides its fields.
constexpr std::uint32_t kRecordOverhead = 8;
constexpr std::uint32_t kFieldOverhead = 2;
}  // namespace

// Section codes do not follow the class numbers: code 1 is contacts (27) and code 2 is to-dos
// (26), so adding the code to kAppointments would swap the two.
std::optional<RecordClass> classOfSectionCode(int sectionCode) {
  switch (sectionCode) {
    case 0:
      return kAppointments;
    case 1:
      return kContacts;
    case 2:
      return kToDos;
    default:
      return std::nullopt;
  }
}

PhoneModel::PhoneModel(std::filesystem::path storeFile) : file_(std::move(storeFile)) {
  // The suffix is added to a copy of the whole name, so store.json gets store.json.journal and
  // file_ stays as it is. With an empty path journal_ stays empty too.
  if (!file_.empty()) journal_ = std::filesystem::path(file_) += ".journal";
  // Indexing creates each section, empty at first, because section() and mutableSection() use
  // at(), which throws for a missing key.
  for (const auto cls : kClasses) sections_[cls];
  load();
  // Comes after load() so that the sum covers the loaded records; from here on used_ is only
  // adjusted by differences.
  countUsed();
}

void PhoneModel::setMemorySize(std::uint32_t bytes) {
  memorySize_ = bytes;
  save();
}

void PhoneModel::setRecordLimit(std::uint32_t records) {
  recordLimit_ = records;
  save();
}

void PhoneModel::setIds(std::uint32_t dbId, std::uint32_t userId) {
  dbId_ = dbId;
  userId_ = userId;
  save();
}

const Section& PhoneModel::section(RecordClass cls) const { return sections_.at(cls); }
Section& PhoneModel::mutableSection(RecordClass cls) { return sections_.at(cls); }

// ---- The synchronisation session ---------------------------------------------------------------

PhoneReply PhoneModel::openSync(std::uint32_t dbId) {
  if (damaged_) return kReplyFailed;
  syncOpen_ = true;
  // Zero counts as no ID yet, so the phone takes the caller's. Once it has one, a different ID
  // leaves it unchanged and is still answered with ok.
  if (dbId_ == 0) {
    dbId_ = dbId;
    save();
  }
  return kReplyOk;
}

PhoneReply PhoneModel::beginSynchro(int sectionCode, bool /*import*/, std::optional<std::uint8_t> mode,
                                    std::optional<std::uint32_t> stamp,
                                    std::optional<std::uint8_t>* modeOut) {
  const auto cls = classOfSectionCode(sectionCode);
  if (!cls || !syncOpen_) return kReplyFailed;
  if (modeOut) {
    *modeOut = std::nullopt;
    // Only the presence of mode matters, not its value. With a section stamp of 7, a stamp of 7
    // gives 1, and 8 or none gives 0. Zero gives 0 even when the section's own stamp is still
    // zero, so a first synchronisation is slow.
    if (mode)
      *modeOut = static_cast<std::uint8_t>(stamp && *stamp != 0 && *stamp == section(*cls).stamp ? 1 : 0);
  }
  return kReplyOk;
}

PhoneReply PhoneModel::endSynchro(int sectionCode, std::uint32_t stamp) {
  const auto cls = classOfSectionCode(sectionCode);
  if (!cls) return kReplyFailed;
  // This is the value that the next beginSynchro compares with the client's stamp.
  mutableSection(*cls).stamp = stamp;
  return save() ? kReplyOk : kReplyFailed;
}

PhoneReply PhoneModel::closeSync(std::optional<std::uint32_t> userId) {
  syncOpen_ = false;
  // Fields not yet committed are dropped with their sessions, so a session ID from before the
  // close no longer works.
  sessions_.clear();
  transactions_.clear();
  if (userId) userId_ = *userId;
  return save() ? kReplyOk : kReplyFailed;
}

PhoneReply PhoneModel::abortSync() {
  syncOpen_ = false;
  transactions_.clear();
  return save() ? kReplyOk : kReplyFailed;
}

// ---- Record sessions ---------------------------------------------------------------------------

PhoneReply PhoneModel::openSession(RecordClass cls, bool /*synchro*/, bool reset, std::uint8_t* sessionId) {
  if (switches_.busy) return kReplyBusy;
  // The ID follows from the class: appointments 1, to-dos 2, contacts 3. There is thus one session
  // per class, and opening it again returns the same ID.
  const auto id = static_cast<std::uint8_t>(cls - kAppointments + 1);
  sessions_[id] = cls;
  if (reset) {
    // The PC is about to import the whole section: every record of it goes, and none is
    // reported back as a change. Record IDs are not reused after it.
    auto& records = mutableSection(cls).records;
    // The sizes must be taken before the records are cleared. The bytes move from used_ to
    // wasted_, so the available memory does not grow until compact().
    for (const auto& [recordId, record] : records) {
      const auto bytes = recordBytes(record);
      wasted_ += bytes;
      used_ -= bytes;
    }
    records.clear();
    if (!save()) return kReplyFailed;
  }
  if (sessionId) *sessionId = id;
  return kReplyOk;
}

PhoneReply PhoneModel::closeSession(std::uint8_t sessionId) {
  if (!sessions_.erase(sessionId)) return kReplyFailed;
  // A pending transaction ends with its session, without being committed.
  transactions_.erase(sessionId);
  return save() ? kReplyOk : kReplyFailed;
}

std::optional<RecordClass> PhoneModel::classOfSession(std::uint8_t sessionId) const {
  const auto it = sessions_.find(sessionId);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

// A record marked deleted counts as missing here, so it cannot be read, written or deleted again
// through a session. setSynced searches the map itself because it must still reach such records.
const Record* PhoneModel::findRecord(std::uint8_t sessionId, std::uint32_t recordId) const {
  const auto cls = classOfSession(sessionId);
  if (!cls) return nullptr;
  const auto& records = section(*cls).records;
  const auto it = records.find(recordId);
  return it == records.end() || it->second.mark == kMarkDeleted ? nullptr : &it->second;
}

// ---- Writing -----------------------------------------------------------------------------------

PhoneReply PhoneModel::putField(std::uint8_t sessionId, std::optional<std::uint32_t> recordId,
                                std::uint8_t fieldId, std::optional<FieldValue> value) {
  if (!classOfSession(sessionId)) return kReplyFailed;
  if (recordId && !findRecord(sessionId, *recordId)) return kReplyFailed;
  auto& transaction = transactions_[sessionId];
  // The first field fixes which record the transaction is for. An empty ID differs from every real
  // one, so fields of a new and of an existing record cannot mix either.
  if (transaction.fields.empty()) transaction.recordId = recordId;
  if (transaction.recordId != recordId) return kReplyFailed;  // one record per transaction
  // Checked with each field of a new record: with a limit of 1000, a count of 999 passes and 1000
  // is refused. Dropping the transaction makes a later commit fail instead of storing a partial
  // record.
  if (!recordId && recordCount() >= recordLimit_) {
    transactions_.erase(sessionId);
    return kReplyRecordLimit;
  }
  // A record being written is the phone's working memory until its commit, so nothing is stored.
  transaction.fields[fieldId] = std::move(value);
  return damaged_ ? kReplyFailed : kReplyOk;
}

PhoneReply PhoneModel::commit(std::uint8_t sessionId, std::uint32_t* recordId, bool* compactionRequired) {
  const auto cls = classOfSession(sessionId);
  const auto pending = transactions_.find(sessionId);
  if (!cls || pending == transactions_.end()) return kReplyFailed;
  const Transaction transaction = pending->second;

  auto& records = mutableSection(*cls).records;
  Record updated;
  std::uint32_t replaced = 0;
  if (transaction.recordId) {
    // Works on a copy, so fields that the transaction does not mention keep their values and a
    // refused commit leaves the stored record untouched.
    updated = records.at(*transaction.recordId);
    replaced = recordBytes(updated);
  }
  for (const auto& [fieldId, value] : transaction.fields) {
    if (value)
      updated.fields[fieldId] = *value;
    else
      updated.fields.erase(fieldId);
  }
  // Every commit marks the record changed, so changes() lists it until setSynced is called for it.
  updated.mark = kMarkChanged;
  const auto info = memory();
  // The old version's bytes count as room for the new one: with 10 available and 30 replaced, a
  // record of 40 passes and one of 41 does not. A refusal leaves the transaction pending, so
  // commit can be repeated after compact().
  if (switches_.full || recordBytes(updated) > info.avail + replaced) return kReplyFull;

  // The counter moves only past the memory check, so a refused commit uses up no ID.
  const std::uint32_t id = transaction.recordId.value_or(nextRecordId_);
  if (!transaction.recordId) ++nextRecordId_;
  wasted_ += replaced;
  // When the record shrinks the unsigned difference wraps, and the addition wraps back: from 30 to
  // 20 bytes, used_ ends 10 lower.
  used_ += recordBytes(updated) - replaced;
  records[id] = std::move(updated);
  transactions_.erase(sessionId);
  // Must follow the change in the map, because the journal takes the record's state as it now is.
  if (!journal(*cls, id)) return kReplyFailed;
  if (recordId) *recordId = id;
  // With a memory size of 65536, compaction is asked for from 16385 wasted bytes on.
  if (compactionRequired) *compactionRequired = wasted_ > memorySize_ / 4;
  return kReplyOk;
}

PhoneReply PhoneModel::cancel(std::uint8_t sessionId) {
  if (!classOfSession(sessionId)) return kReplyFailed;
  transactions_.erase(sessionId);
  return save() ? kReplyOk : kReplyFailed;
}

PhoneReply PhoneModel::deleteRecord(std::uint8_t sessionId, std::uint32_t recordId,
                                    bool* compactionRequired) {
  const auto cls = classOfSession(sessionId);
  if (!cls || !findRecord(sessionId, recordId)) return kReplyFailed;
  auto& records = mutableSection(*cls).records;
  const auto bytes = recordBytes(records.at(recordId));
  wasted_ += bytes;
  used_ -= bytes;
  // The PC asked for it, so it is not reported back as a change.
  records.erase(recordId);
  if (!journal(*cls, recordId)) return kReplyFailed;
  if (compactionRequired) *compactionRequired = wasted_ > memorySize_ / 4;
  return kReplyOk;
}

// Needs no session. The record stays in the map, so it still counts in used_ and towards the
// record limit until setSynced removes it.
PhoneReply PhoneModel::deleteOnHandset(RecordClass cls, std::uint32_t recordId) {
  auto& records = mutableSection(cls).records;
  const auto it = records.find(recordId);
  if (it == records.end() || it->second.mark == kMarkDeleted) return kReplyFailed;
  it->second.mark = kMarkDeleted;
  return save() ? kReplyOk : kReplyFailed;
}

PhoneReply PhoneModel::setSynced(std::uint8_t sessionId, std::uint32_t recordId) {
  const auto cls = classOfSession(sessionId);
  if (!cls) return kReplyFailed;
  auto& records = mutableSection(*cls).records;
  const auto it = records.find(recordId);
  if (it == records.end()) return kReplyFailed;
  // For a handset deletion this is the final step: changes() lists the record as deleted, the
  // client confirms it here, and the entry goes. A second call for the same ID then fails.
  if (it->second.mark == kMarkDeleted) {
    used_ -= recordBytes(it->second);
    records.erase(it);
  } else
    it->second.mark = kMarkSynced;
  return journal(*cls, recordId) ? kReplyOk : kReplyFailed;
}

PhoneReply PhoneModel::compact(std::uint8_t sessionId) {
  if (!classOfSession(sessionId)) return kReplyFailed;
  // The session only has to be open; the wasted bytes of all classes are freed. With 40000 used
  // and 20000 wasted of 65536, the available memory rises from 5536 to 25536.
  wasted_ = 0;
  return save() ? kReplyOk : kReplyFailed;
}

// A record with a five-byte text and one number costs 8 + (2 + 5) + (2 + 4) = 21 bytes. Kinds
// other than text and byte string count as 4, whatever their width.
std::uint32_t PhoneModel::recordBytes(const Record& record) const {
  std::uint32_t bytes = kRecordOverhead;
  for (const auto& [id, value] : record.fields)
    bytes += kFieldOverhead +
             static_cast<std::uint32_t>(
                 value.kind == FieldValue::kText || value.kind == FieldValue::kBytes ? value.data.size() : 4);
  return bytes;
}

std::uint32_t PhoneModel::recordCount() const {
  std::uint32_t count = 0;
  for (const auto& [cls, s] : sections_) count += static_cast<std::uint32_t>(s.records.size());
  return count;
}

void PhoneModel::countUsed() {
  used_ = 0;
  for (const auto& [cls, s] : sections_)
    for (const auto& [id, record] : s.records) used_ += recordBytes(record);
}

MemoryInfo PhoneModel::memory() const {
  MemoryInfo info;
  info.used = used_;
  info.wasted = wasted_;
  const auto taken = info.used + info.wasted;
  // The sum can exceed the size, for instance after setMemorySize lowers it, and the unsigned
  // subtraction would then give a huge value.
  info.avail = taken >= memorySize_ ? 0 : memorySize_ - taken;
  return info;
}

// ---- Reading -----------------------------------------------------------------------------------

PhoneReply PhoneModel::changes(std::uint8_t sessionId, std::vector<ChangeEntry>* out) const {
  const auto cls = classOfSession(sessionId);
  if (!cls) return kReplyFailed;
  out->clear();
  for (const auto& [id, record] : section(*cls).records)
    if (record.mark != kMarkSynced) out->push_back({id, record.mark});
  return kReplyOk;
}

PhoneReply PhoneModel::allIds(std::uint8_t sessionId, std::vector<std::uint32_t>* out) const {
  const auto cls = classOfSession(sessionId);
  if (!cls) return kReplyFailed;
  out->clear();
  for (const auto& [id, record] : section(*cls).records)
    if (record.mark != kMarkDeleted) out->push_back(id);
  return kReplyOk;
}

PhoneReply PhoneModel::fieldsPresent(std::uint8_t sessionId, std::uint32_t recordId,
                                     std::vector<std::uint8_t>* out) const {
  const auto* record = findRecord(sessionId, recordId);
  if (!record) return kReplyFailed;
  out->clear();
  for (const auto& [id, value] : record->fields) out->push_back(id);
  return kReplyOk;
}

PhoneReply PhoneModel::fieldValue(std::uint8_t sessionId, std::uint32_t recordId, std::uint8_t fieldId,
                                  FieldValue* out) const {
  const auto* record = findRecord(sessionId, recordId);
  if (!record) return kReplyFailed;
  const auto it = record->fields.find(fieldId);
  if (it == record->fields.end()) return kReplyFailed;
  *out = it->second;
  return kReplyOk;
}

// ---- Category lists ----------------------------------------------------------------------------

std::optional<RecordClass> PhoneModel::classOfList(std::uint8_t listId) const {
  if (listId == kContactListId) return kContacts;
  if (listId == kToDoListId) return kToDos;
  return std::nullopt;
}

PhoneReply PhoneModel::listIds(RecordClass cls, std::vector<std::uint8_t>* out) const {
  out->clear();
  for (const auto& [id, name] : section(cls).categories) out->push_back(id);
  return kReplyOk;
}

PhoneReply PhoneModel::listName(RecordClass cls, std::uint8_t itemId, std::string* out) const {
  const auto& categories = section(cls).categories;
  const auto it = categories.find(itemId);
  if (it == categories.end()) return kReplyFailed;
  *out = it->second;
  return kReplyOk;
}

PhoneReply PhoneModel::modifyList(RecordClass cls, std::optional<std::uint8_t> itemId,
                                  const std::string& name, std::uint8_t* itemIdOut) {
  auto& categories = mutableSection(cls).categories;
  std::uint8_t id = 0;
  if (itemId) {
    if (!categories.count(*itemId)) return kReplyFailed;
    id = *itemId;
  } else {
    // Only creation is limited, so a full list can still be renamed.
    if (categories.size() >= kMaxCategories) return kReplyFailed;
    // Takes the lowest free ID: with 1, 2 and 4 in use, the new entry gets 3.
    id = 1;
    while (categories.count(id)) ++id;
  }
  categories[id] = name;
  if (!save()) return kReplyFailed;
  if (itemIdOut) *itemIdOut = id;
  return kReplyOk;
}

}  // namespace phone
