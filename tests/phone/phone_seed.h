// Records put on the stand-in phone's store before the code under test first opens it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "phone_model.h"

namespace tess::test {

inline phone::FieldValue phoneText(const std::string& s) {
  phone::FieldValue v;
  v.kind = phone::FieldValue::kText;
  v.data = s;
  return v;
}

inline phone::FieldValue phoneNumber(phone::FieldValue::Kind kind, std::uint32_t n) {
  phone::FieldValue v;
  v.kind = kind;
  v.number = n;
  return v;
}

// The records the phone's user sees: one deleted on the handset stays as a mark until a
// synchronisation has taken the change.
inline std::map<std::uint32_t, phone::Record> liveRecords(const phone::Section& section) {
  std::map<std::uint32_t, phone::Record> live;
  for (const auto& [id, record] : section.records)
    if (record.mark != phone::kMarkDeleted) live.emplace(id, record);
  return live;
}

// Adds one record and gives back its phone ID.
inline std::uint32_t seedRecord(const std::string& store, std::uint32_t dbId, phone::RecordClass cls,
                                const std::map<std::uint8_t, phone::FieldValue>& fields) {
  phone::PhoneModel model(store);
  model.setIds(dbId, 42);
  model.openSync(dbId);
  std::uint8_t session = 0;
  model.openSession(cls, true, false, &session);
  for (const auto& [id, value] : fields) model.putField(session, std::nullopt, id, value);
  std::uint32_t record = 0;
  bool compact = false;
  model.commit(session, &record, &compact);
  model.closeSession(session);
  model.closeSync(std::nullopt);
  return record;
}

}  // namespace tess::test
