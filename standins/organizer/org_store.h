// The stand-in's model of one Organizer file: its sections, their fields and records, kept
// in a readable JSON file that is read whole when the file is opened and replaced whole,
// atomically, when it is saved.
//
// Values are held in the very bytes that the API hands out (organizer_fields.h gives each
// field type's layout), so a pointer from a field read stays valid until that field changes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/organizer_fields.h"
#include "contracts/orgapi.h"

namespace tess::orgstandin {

using orgapi::OrgError;
using orgapi::OrgUniqueKey;
using Bytes = std::vector<std::uint8_t>;

struct Field {
  std::string name;
  std::int32_t id = 0;
  organizer::FieldType type = organizer::kTextField;
};

struct Record {
  std::uint32_t id = 0;
  OrgUniqueKey key{};
  std::optional<OrgUniqueKey> alarm;     // key of its alarm record in the reminder section
  std::map<std::int32_t, Bytes> values;  // fields without a value read as their type's empty value
};

struct Section {
  std::string name;
  std::int32_t kind = 0;
  std::uint32_t flags = 0;
  std::vector<Field> fields;
  std::map<std::uint32_t, Record> records;  // by record id, which is also creation order
  std::unordered_map<std::uint64_t, std::uint32_t> byKey;

  const Field* field(std::int32_t id) const;
  Record* find(const OrgUniqueKey& key);
};

std::uint64_t keyIndex(const OrgUniqueKey& key);

// The empty value of a field type, as a record without a value for the field gives it.
Bytes emptyValue(organizer::FieldType type);

// A value handed in by a caller, in the field type's layout. `length` is the byte length, or
// orgapi::kTextLength for a NUL-terminated text or list; nothing when it does not fit the type.
std::optional<Bytes> valueFromCaller(organizer::FieldType type, std::int32_t length, const void* value);

// A value given through a slot of a record-creating block: a pointer to the field's type.
std::optional<Bytes> valueFromSlot(organizer::FieldType type, const void* value);

class Store {
 public:
  // Reads a file; the error names what went wrong (not there, in use, damaged).
  static std::optional<Store> load(const std::string& path, OrgError& error);
  // Writes the file beside itself and moves it into place; the old file stays on failure.
  bool save(const std::string& path) const;

  bool passwordMatches(const std::string& password) const;
  bool hasPassword() const { return !passwordHash_.empty(); }

  std::vector<Section> sections;
  std::int32_t release = 97;  // the Organizer release the file was made for
  std::int32_t state = 0;
  std::int32_t flag = 0;

  Section* section(std::string_view name);
  Section* reminder();
  Record& create(Section& section);
  // Removes a record and, with it, its alarm record or the alarm link of its owner.
  void remove(Section& section, std::uint32_t recordId);

 private:
  std::uint32_t fileId_ = 0;
  std::uint32_t nextRecordId_ = 1;
  std::string passwordHash_;
};

}  // namespace tess::orgstandin
